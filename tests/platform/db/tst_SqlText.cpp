#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/SqlText.h"

#include <QTest>

using namespace platform::db;

class tst_SqlText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quote_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "PAN"
                               << "'PAN'";
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("apostrophe") << "D'Alba"
                                    << "'D''Alba'";
        QTest::newRow("injection") << "x' OR '1'='1"
                                   << "'x'' OR ''1''=''1'";
        QTest::newRow("only quotes") << "''"
                                     << "''''''";
    }

    void quote()
    {
        QFETCH(QString, value);
        QFETCH(QString, literal);
        QCOMPARE(quoteText(value), literal);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("upper") << "OBJETO" << true;
        QTest::newRow("digits and underscore") << "C010_NIF" << true;
        QTest::newRow("enye") << "AÑO" << true;
        QTest::newRow("accent") << "DESCRIPCIÓN" << true;
        QTest::newRow("lower") << "diseño" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank inside") << "DES CAS" << false;
        QTest::newRow("blank around") << " NIF" << false;
        QTest::newRow("bracketed") << "[NIF]" << false;
        QTest::newRow("closing bracket") << "NIF]; DROP TABLE X; --" << false;
        QTest::newRow("quote") << "NIF'" << false;
        QTest::newRow("dot") << "T.NIF" << false;
        QTest::newRow("semicolon") << "A;B" << false;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainName(name), plain);
        QString description;
        const int error =
            dbtest::errorOf([&] { QCOMPARE(bracketName(name), "[" + name + "]"); }, &description);
        QCOMPARE(error, plain ? 0 : engine::InvalidName);
        if (!plain)
            QVERIFY(description.contains(name));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "2004" << true;
        QTest::newRow("signed") << "-7" << true;
        QTest::newRow("plus") << "+7" << true;
        QTest::newRow("decimal point") << "12.50" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("trailing point") << "5." << true;
        QTest::newRow("comma") << "12,5" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("point only") << "." << false;
        QTest::newRow("blank") << " 1" << false;
        QTest::newRow("exponent") << "1E5" << false;
        QTest::newRow("injection") << "2004 OR 1=1" << false;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isPlainNumber(text), number);
    }

    void errorTexts()
    {
        QVERIFY(errorText(engine::DuplicateKey).contains("duplicados"));
        QCOMPARE(errorText(engine::ReadOnly),
                 QStringLiteral("No se puede actualizar. La base de datos o el objeto es de "
                                "sólo lectura."));
        // Numbers the engine does not know take the run-time library's text.
        QCOMPARE(errorText(13), QStringLiteral("No coinciden los tipos"));
    }
};

QZ_REGISTER_TEST(tst_SqlText)
#include "tst_SqlText.moc"
