/*
 * Checks clsTablaMensajes on its own, with texts added by hand and no database. A number and a
 * language form a key, each added message fills two keys, and both a repeated and an absent number
 * are reported through a box that the recorder catches.
 */
#include "TestRegistry.h"
#include "messages/clsTablaMensajes.h"
#include "platform/MessageService.h"

#include <QTest>

using messages::clsTablaMensajes;

class tst_clsTablaMensajes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void claves_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("clave");
        QTest::newRow("Spanish") << 20 << "C"
                                 << "K_000020_C";
        QTest::newRow("Basque") << 20 << "E"
                                << "K_000020_E";
        QTest::newRow("lower case with blanks") << 20 << " e "
                                                << "K_000020_E";
        // Once trimmed and upper-cased, anything but E falls back to C, so X and an empty language
        // share the Spanish key.
        QTest::newRow("any other language") << 7 << "X"
                                            << "K_000007_C";
        QTest::newRow("empty language") << 7 << ""
                                        << "K_000007_C";
        // Six digits is a minimum width: 1234567 is written whole and not cut.
        QTest::newRow("more than six digits") << 1234567 << "C"
                                              << "K_1234567_C";
        // The sign comes before the padding and is not counted in the six digits, so -7 becomes
        // -000007.
        QTest::newRow("negative") << -7 << "E"
                                  << "K_-000007_E";
        QTest::newRow("zero") << 0 << "C"
                              << "K_000000_C";
    }

    void claves()
    {
        QFETCH(int, numero);
        QFETCH(QString, idioma);
        QFETCH(QString, clave);
        QCOMPARE(clsTablaMensajes::strClaveMensaje(numero, idioma), clave);
    }

    void agregarYLeer()
    {
        platform::ScopedMessageRecorder recorder;
        clsTablaMensajes tabla;
        tabla.strNombre = QStringLiteral("PAN");
        QVERIFY(tabla.booAgregarMensaje(20, QStringLiteral("Hola"), QStringLiteral("Kaixo")));
        QCOMPARE(tabla.colTextos.count(), 2);
        QCOMPARE(tabla.colTextos.keyAt(1), QStringLiteral("K_000020_C"));
        QCOMPARE(tabla.colTextos.keyAt(2), QStringLiteral("K_000020_E"));
        QCOMPARE(tabla.strMensaje(20, "C"), QStringLiteral("Hola"));
        QCOMPARE(tabla.strMensaje(20, "e"), QStringLiteral("Kaixo"));

        // A number already stored keeps its first texts.
        QVERIFY(!tabla.booAgregarMensaje(20, QStringLiteral("Otro"), QStringLiteral("Beste")));
        // One box for each refused key, K_000020_C and K_000020_E: the Basque text is still tried
        // after the Spanish one fails.
        QCOMPARE(recorder->titles(), (QStringList{"Agregar Mensaje", "Agregar Mensaje"}));
        QCOMPARE(tabla.strMensaje(20, "C"), QStringLiteral("Hola"));

        // The reset clears the group name as well as the texts.
        tabla.Inicializar();
        QCOMPARE(tabla.strNombre, QString());
        QCOMPARE(tabla.colTextos.count(), 0);
    }

    void missing()
    {
        platform::ScopedMessageRecorder recorder;
        clsTablaMensajes tabla;
        tabla.strNombre = QStringLiteral("CON");
        QCOMPARE(tabla.strMensaje(7, "e"), QString());
        QCOMPARE(recorder->messages().size(), size_t(1));
        const auto &caja = recorder->messages()[0];
        QCOMPARE(caja.title, QStringLiteral("Mensaje"));
        QCOMPARE(caja.icon, platform::Icon::Exclamation);
        // The box quotes the language as it was passed, 'e', and not the upper-cased form used in
        // the key.
        QCOMPARE(caja.text, QStringLiteral("No se encuentra el mensaje número '7':'e' en la "
                                           "tabla 'CON'"));
    }
};

QZ_REGISTER_TEST(tst_clsTablaMensajes)
#include "tst_clsTablaMensajes.moc"
