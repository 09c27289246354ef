/*
 * Checks the helpers that put values and names into SQL text, and the texts that go with the
 * engine's error numbers. Quoting, names and numbers are driven by tables of rows, each pairing an
 * input with the expected answer. No database is needed: every check is on strings alone.
 */
#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/SqlText.h"

#include <QSet>
#include <QTest>

using namespace platform::db;
using namespace platform::db::engine;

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
        // An empty value still gives a literal, two quotes with nothing between them, so the
        // statement around it stays well formed.
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("apostrophe") << "D'Alba"
                                    << "'D''Alba'";
        // Each apostrophe inside is doubled, so the text cannot end its own literal and the OR
        // stays part of the value.
        QTest::newRow("injection") << "x' OR '1'='1"
                                   << "'x'' OR ''1''=''1'";
        // Two apostrophes become four, and the enclosing pair makes six.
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
        // Letters outside ASCII count as plain, in either case, since Spanish names use them.
        QTest::newRow("enye") << "AÑO" << true;
        QTest::newRow("accent") << "DESCRIPCIÓN" << true;
        QTest::newRow("lower") << "diseño" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank inside") << "DES CAS" << false;
        QTest::newRow("blank around") << " NIF" << false;
        QTest::newRow("bracketed") << "[NIF]" << false;
        // A closing bracket would end the bracketed name early and leave the rest to be read as
        // SQL, so the name is refused.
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
        // bracketName() throws for a name that is not plain, so the comparison inside is reached
        // just for plain ones. A failed QCOMPARE in the lambda leaves only the lambda; it is
        // recorded as a failure and the test goes on.
        const int error =
            dbtest::errorOf([&] { QCOMPARE(bracketName(name), "[" + name + "]"); }, &description);
        // errorOf gives 0 when nothing was thrown.
        QCOMPARE(error, plain ? 0 : InvalidName);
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
        // The decimal sign accepted here is the point. In SQL a comma separates items, so 12,5
        // would read as two numbers.
        QTest::newRow("comma") << "12,5" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("point only") << "." << false;
        QTest::newRow("blank") << " 1" << false;
        // Digits, one sign in front and a point are enough for a plain number; an exponent is
        // refused though SQL would take it.
        QTest::newRow("exponent") << "1E5" << false;
        QTest::newRow("injection") << "2004 OR 1=1" << false;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isPlainNumber(text), number);
    }

    // Each engine number has a text of its own; other numbers take the run-time library's.
    void errorTexts()
    {
        // The list is kept by hand: a new engine number is covered only once it is added here.
        const QList<int> numbers{DuplicateKey,
                                 FileNotFound,
                                 ReadOnly,
                                 ObjectNotValid,
                                 NoCurrentRecord,
                                 TableExists,
                                 InvalidPath,
                                 FileInUse,
                                 CorruptDatabase,
                                 CannotOpen,
                                 TooFewParameters,
                                 SelectNotExecutable,
                                 SyntaxError,
                                 TableNotFound,
                                 InvalidName,
                                 InvalidStatement,
                                 TextAfterStatement,
                                 FieldTooSmall,
                                 RelatedRecordsExist,
                                 RelatedRecordMissing,
                                 Locked,
                                 InvalidOperation,
                                 ItemNotFound,
                                 FieldCannotBeNull,
                                 ValidationRule,
                                 UnrecognizedFormat,
                                 OpenedExclusively,
                                 TypeMismatchInCriteria,
                                 DiskOrNetwork};
        // The text for 1 is the general one, pinned at the end of the test. An engine number
        // giving it would have no text of its own.
        const QString generic = errorText(1);
        QSet<QString> seen;
        for (int number : numbers) {
            const QString text = errorText(number);
            QVERIFY2(text != generic, qPrintable(QString::number(number)));
            // The number is printed on failure, to tell which of the list repeats an earlier text.
            QVERIFY2(!seen.contains(text), qPrintable(QString::number(number)));
            seen.insert(text);
        }
        // 13 is not in the list above and shows the run-time library's text coming through.
        QCOMPARE(errorText(13), QStringLiteral("No coinciden los tipos"));
        QCOMPARE(generic, QStringLiteral("Error definido por la aplicación o por el objeto"));
    }
};

QZ_REGISTER_TEST(tst_SqlText)
#include "tst_SqlText.moc"
