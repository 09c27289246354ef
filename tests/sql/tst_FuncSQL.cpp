/*
 * Pins the text rules that the generated SQL rests on: how a value is quoted, which texts pass as
 * bare numbers, how a name is bracketed and how items are joined into a list. Each test takes its
 * rows from the function of the same name ending in _data, which Qt Test runs first, so a new case
 * is one more row there. The functions under test are called directly, with no database and no
 * loaded definitions.
 */
#include "TestRegistry.h"

#include "sql/FuncSQL.h"
#include "sql/clsConexionTabla.h"

#include <QTest>

// Names, literals and list joining of the statement texts.
class tst_FuncSQL : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void literal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "Norte"
                               << "'Norte'";
        QTest::newRow("apostrophe") << "D'Alba"
                                    << "'D''Alba'";
        // Two apostrophes double to four, and the enclosing pair makes six.
        QTest::newRow("two apostrophes") << "''"
                                         << "''''''";
        // Doubling keeps the whole text inside one literal, so the OR is never read as SQL.
        QTest::newRow("injection") << "x' OR '1'='1"
                                   << "'x'' OR ''1''=''1'";
        QTest::newRow("empty") << ""
                               << "''";
    }
    void literal()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(sql::FuncSQL::strLiteralTexto(text), literal);
    }

    void plainNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("digits") << "7" << true;
        QTest::newRow("negative decimal") << "-12.50" << true;
        // A point needs digits on both sides: 12. and .5 are refused while -12.50 passes.
        QTest::newRow("point without decimals") << "12." << false;
        QTest::newRow("leading point") << ".5" << false;
        QTest::newRow("comma") << "12,5" << false;
        QTest::newRow("letters") << "12A" << false;
        // An exponent or a leading plus is refused, although number parsers commonly accept both.
        QTest::newRow("exponent") << "1E5" << false;
        QTest::newRow("plus") << "+1" << false;
        QTest::newRow("expression") << "1 OR 1=1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void plainNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(sql::FuncSQL::booNumeroSimple(text), plain);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("bracketed");
        // The name is trimmed and upper-cased before the brackets go on.
        QTest::newRow("upper-cased") << " declarantes " << true << "[DECLARANTES]";
        QTest::newRow("digits and underscore") << "C020_NOMBRE" << true << "[C020_NOMBRE]";
        QTest::newRow("Spanish letters") << "AÑO" << true << "[AÑO]";
        // A closing bracket is doubled so that the name cannot end its own brackets early.
        QTest::newRow("bracket") << "A]" << false << "[A]]";
        QTest::newRow("blank inside") << "A B" << false << "[A B]";
        QTest::newRow("semicolon") << "A;DROP" << false << "[A;DROP]";
        QTest::newRow("empty") << "" << false << "[]";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QFETCH(QString, bracketed);
        // The two answers are independent: strNombreSQL brackets a name even when booNombreSimple
        // refuses it, as with A B.
        QCOMPARE(sql::FuncSQL::booNombreSimple(name), plain);
        QCOMPARE(sql::FuncSQL::strNombreSQL(name), bracketed);
    }

    void join_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("result");
        QTest::newRow("first item") << ""
                                    << "[A]"
                                    << "[A]";
        QTest::newRow("second item") << "[A]"
                                     << "[B]"
                                     << "[A], [B]";
        // An item of blanks adds neither text nor separator, so the list gets no trailing comma.
        QTest::newRow("empty item") << "[A]"
                                    << "  "
                                    << "[A]";
        QTest::newRow("trimmed") << " [A] "
                                 << " [B] "
                                 << "[A], [B]";
    }
    void join()
    {
        QFETCH(QString, list);
        QFETCH(QString, item);
        QFETCH(QString, result);
        QCOMPARE(sql::clsConexionTabla::strConcatenar(list, item, ", "), result);
    }
};

QZ_REGISTER_TEST(tst_FuncSQL)
#include "tst_FuncSQL.moc"
