/*
 * Checks clsValidacion, the state holder behind a validated text: the text itself, the started and
 * changed marks, both verdicts, an error code and two tags. It judges nothing itself; its owner
 * writes a text, analyses it, stores the verdicts and then clears the changed mark. The tests play
 * the owner's part and pin down which writes keep those results and which wipe them.
 */
#include "TestRegistry.h"
#include "general/clsValidacion.h"
#include "platform/MessageService.h"

#include <QTest>

using general::clsValidacion;

class tst_clsValidacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fresh()
    {
        clsValidacion s;
        QCOMPARE(s.strValor(), QString());
        QCOMPARE(s.strTag(), QString());
        QVERIFY(!s.booValor_Iniciado());
        QVERIFY(!s.booValor_Cambiado());
        QVERIFY(!s.booFormato_Correcto());
        QVERIFY(!s.booValor_Correcto());
        QCOMPARE(int(s.intError()), 0);
        QCOMPARE(int(s.intTag()), 0);
    }

    void writeText()
    {
        clsValidacion s;
        s.strValor("abc");
        QVERIFY(s.booValor_Iniciado());
        QVERIFY(s.booValor_Cambiado());
        QVERIFY(!s.booFormato_Correcto());
        QCOMPARE(s.strValor(), QString("abc"));

        // The owner's analysis.
        s.booFormato_Correcto(true);
        s.intError(3);
        s.booValor_Cambiado(false);

        // With the changed mark cleared, writing the same text is ignored and the results stay.
        s.strValor("abc");
        QVERIFY(s.booFormato_Correcto());
        QCOMPARE(int(s.intError()), 3);
        QVERIFY(!s.booValor_Cambiado());

        // The comparison is case-sensitive, so this is a new text and the old results go.
        s.strValor("ABC");
        QVERIFY(!s.booFormato_Correcto());
        QCOMPARE(int(s.intError()), 0);
        QVERIFY(s.booValor_Cambiado());
    }

    // The changed mark is never cleared here, so the second write counts as new and wipes the
    // verdicts and the error. An owner must clear the mark after storing its results.
    void sameTextWhileChangedIsStoredAgain()
    {
        clsValidacion s;
        s.strValor("abc");
        s.booFormato_Correcto(true);
        s.booValor_Correcto(true);
        s.intError(2);
        s.strValor("abc");
        QVERIFY(!s.booFormato_Correcto());
        QVERIFY(!s.booValor_Correcto());
        QCOMPARE(int(s.intError()), 0);
    }

    void emptyTextAfterAnalysis()
    {
        clsValidacion s;
        s.strValor("abc");
        s.booFormato_Correcto(true);
        s.booValor_Correcto(true);
        s.booValor_Cambiado(false);
        s.strValor("");
        QCOMPARE(s.strValor(), QString());
        QVERIFY(!s.booFormato_Correcto());
        QVERIFY(!s.booValor_Correcto());
        QCOMPARE(int(s.intError()), 0);
        // Unlike other new text, an empty one leaves nothing to analyse, so the changed mark stays
        // off.
        QVERIFY(!s.booValor_Cambiado());
        QVERIFY(!s.booValor_Iniciado());
    }

    void flagRules()
    {
        clsValidacion s;
        s.strValor(" ");
        QVERIFY(s.booValor_Iniciado());
        // The value verdict is remembered but reads as false until the format is correct, as the
        // next steps show.
        s.booValor_Correcto(true);
        QVERIFY(!s.booValor_Correcto());
        s.booFormato_Correcto(true);
        QVERIFY(s.booValor_Correcto());
        // Setting the format to false also drops the remembered value verdict, so a later true
        // does not bring it back.
        s.booFormato_Correcto(false);
        QVERIFY(!s.booFormato_Correcto());
        QVERIFY(!s.booValor_Correcto());
        s.booFormato_Correcto(true);
        QVERIFY(!s.booValor_Correcto());
        s.intError(3);
        // Declaring the value correct clears the error code.
        s.booValor_Correcto(true);
        QCOMPARE(int(s.intError()), 0);
    }

    // The reset clears the text state and both tags but leaves the error code, so a caller can
    // still read it afterwards.
    void resetKeepsError()
    {
        clsValidacion s;
        s.strValor("x");
        s.intError(5);
        s.intTag(9);
        s.strTag("t");
        s.Iniciar_Propiedades();
        QCOMPARE(int(s.intError()), 5);
        QCOMPARE(int(s.intTag()), 0);
        QCOMPARE(s.strTag(), QString());
        QVERIFY(!s.booValor_Iniciado());
    }

    void errorBox()
    {
        platform::ScopedMessageRecorder boxes;
        // Called on the class, without an object; the caller passes the title, and the text is the
        // error's bracketed form.
        clsValidacion::MostrarError("Analizar", runtime::Error(6));
        QCOMPARE(boxes->titles(), QStringList{"Analizar"});
        QCOMPARE(boxes->texts(), QStringList{runtime::Error(6).bracketed()});
        QVERIFY(boxes->texts().first().startsWith("[6]:"));
    }
};

QZ_REGISTER_TEST(tst_clsValidacion)
#include "tst_clsValidacion.moc"
