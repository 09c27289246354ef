/*
 * Checks the basic helpers for text, numbers, settings files, processes and code pages against
 * fixed tables and, in two places, against an independent reference: a literal model of the
 * replacement rule and the iconv program. Each _data() slot fills a table and the slot of the same
 * name runs once per row. The settings and file tests work in temporary folders, and the one that
 * changes an environment variable puts it back before it checks anything. Several helpers change
 * their argument in place, so the tests keep a copy where they need the original.
 */
#include "TestRegistry.h"
#include "general/FuncionesBasicas.h"
#include "general/General.h"
#include "platform/CodePages.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using general::General;
namespace fb = general::FuncionesBasicas;

Q_DECLARE_METATYPE(runtime::Variant)

class tst_FuncionesBasicas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addBS_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks around, case kept") << " d:\\Data\\ "
                                                  << "d:/Data/";
        QTest::newRow("separator added") << "c:\\Temp"
                                         << "c:/Temp/";
        QTest::newRow("Linux path") << "/home/Ana/Trabajo"
                                    << "/home/Ana/Trabajo/";
        QTest::newRow("already ends") << "/srv/x/"
                                      << "/srv/x/";
        // An empty path does not stay empty: it becomes "/", which is the root folder on Linux, so
        // callers must rule out empty paths first.
        QTest::newRow("empty") << ""
                               << "/";
    }
    void addBS()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(General::strAddBS(path), expected);
    }

    void alinNumero_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("expected");
        // The sign stays in front of the fill and counts towards the length: "-42" to 5 is the
        // sign plus "42" padded to four digits, "-0042".
        QTest::newRow("negative right") << true << "-42" << 5 << "0"
                                        << "-0042";
        // Too long a number loses its leading digits with no error, so 123456 in four places reads
        // as 3456.
        QTest::newRow("keeps last digits") << true << "123456" << 4 << "0"
                                           << "3456";
        // Left alignment pads behind the digits, so a fill of "0" changes the value: 7 becomes
        // 700.
        QTest::newRow("left fills behind") << false << "7" << 3 << "0"
                                           << "700";
        QTest::newRow("left keeps first") << false << "123456" << 4 << "0"
                                          << "1234";
        QTest::newRow("plus sign") << true << "+5" << 3 << "0"
                                   << "+05";
        QTest::newRow("first fill character") << true << "5" << 3 << "*#"
                                              << "**5";
        // With no fill character there is nothing to pad with, and the result stays shorter than
        // the length asked for.
        QTest::newRow("empty fill leaves it") << true << "-5" << 4 << ""
                                              << "-5";
        QTest::newRow("negative length leaves it") << true << "12" << -1 << "0"
                                                   << "12";
    }
    void alinNumero()
    {
        QFETCH(bool, right);
        QFETCH(QString, number);
        QFETCH(int, length);
        QFETCH(QString, fill);
        QFETCH(QString, expected);
        // QFETCH needs the same type as the column, so the table holds int and the value is
        // narrowed here; rows must stay within the int16_t range.
        const QString got = right ? General::strAlinNumeroDer(number, int16_t(length), fill)
                                  : General::strAlinNumeroIzq(number, int16_t(length), fill);
        QCOMPARE(got, expected);
    }

    void alinCadena_data()
    {
        QTest::addColumn<QChar>("align");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left cut") << QChar('I') << "ABCDEF" << 4 << "ABCD";
        QTest::newRow("right cut") << QChar('D') << "ABCDEF" << 4 << "CDEF";
        // When the text is too long, centring cuts like left alignment and keeps the beginning.
        QTest::newRow("centre cut") << QChar('C') << "ABCDEF" << 4 << "ABCD";
        QTest::newRow("left fill") << QChar('I') << "AB" << 4 << "ABxx";
        QTest::newRow("right fill") << QChar('D') << "AB" << 4 << "xxAB";
        // For an odd number of missing characters the right side gets half, rounded to the even
        // number, and the left side gets the rest. Missing 1 gives 0 on the right and 1 on the
        // left; missing 3 gives 2 and 1; missing 5 gives 2 and 3; missing 7 gives 4 and 3. Plain
        // integer division would fail some of these rows.
        QTest::newRow("centre missing 1") << QChar('C') << "A" << 2 << "xA";
        QTest::newRow("centre missing 2") << QChar('C') << "AB" << 4 << "xABx";
        QTest::newRow("centre missing 3") << QChar('C') << "AB" << 5 << "xABxx";
        QTest::newRow("centre missing 5") << QChar('C') << "A" << 6 << "xxxAxx";
        QTest::newRow("centre missing 7") << QChar('C') << "A" << 8 << "xxxAxxxx";
    }
    void alinCadena()
    {
        QFETCH(QChar, align);
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, expected);
        const QString fill = QStringLiteral("x");
        const int16_t n = int16_t(length);
        const QString got = align == 'I'   ? General::strAlinCadenaIzq(text, n, fill)
                            : align == 'D' ? General::strAlinCadenaDer(text, n, fill)
                                           : General::strAlinCadenaCen(text, n, fill);
        QCOMPARE(got, expected);
    }

    void alinCadenaDefaultFill() { QCOMPARE(General::strAlinCadenaIzq("ab", 4), QString("ab  ")); }

    void dblRound_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 2.5 << 0 << 3.0;
        // Halves go up towards plus infinity and not away from zero: adding 0.5 to -2.5 and taking
        // the floor gives -2, where std::round would give -3.
        QTest::newRow("negative half towards +inf") << -2.5 << 0 << -2.0;
        QTest::newRow("two decimals") << 2.345 << 2 << 2.35;
        // Negative decimals round to the left of the point: with -1, 1234 is 123.4 tens and gives
        // 1230, while 1235 is 123.5 tens and gives 1240.
        QTest::newRow("tens") << 1234.0 << -1 << 1230.0;
        QTest::newRow("tens up") << 1235.0 << -1 << 1240.0;
        QTest::newRow("whole unchanged") << 7.0 << 2 << 7.0;
        QTest::newRow("below half") << 0.4999 << 0 << 0.0;
    }
    void dblRound()
    {
        QFETCH(double, number);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        const runtime::Variant got = General::dblRound(number, int16_t(decimals));
        QCOMPARE(got.type(), runtime::VarType::Double);
        QCOMPARE(got.toDouble(), expected);
    }
    void dblRoundOverflowIsEmpty()
    {
        // Scaling 123.456 by 10^307 gives about 1.2e309, above the largest double of about
        // 1.8e308, and 10^400 is itself beyond a double. The result is then an empty Variant, so
        // callers have to test isEmpty() before they use the number.
        QVERIFY(General::dblRound(123.456, 307).isEmpty());
        QVERIFY(General::dblRound(1.5, 400).isEmpty());
        // A whole number needs no arithmetic.
        QCOMPARE(General::dblRound(1.5e308, 2).toDouble(), 1.5e308);
    }

    void maxMin()
    {
        QCOMPARE(General::dblMax(2, 3), 3.0);
        QCOMPARE(General::dblMin(2, 3), 2.0);
        QCOMPARE(General::dblMax(-1, -1), -1.0);
    }

    void trocear_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("three") << "a|b|c"
                               << "|" << 3 << QStringList{"a", "b", "c"};
        QTest::newRow("empty piece") << "a||b"
                                     << "|" << 3 << QStringList{"a", "", "b"};
        // A separator at the end closes the last piece and opens no new one, while a separator at
        // the start does yield an empty first piece.
        QTest::newRow("separator at the end") << "a|"
                                              << "|" << 1 << QStringList{"a"};
        QTest::newRow("separator first") << "|a"
                                         << "|" << 2 << QStringList{"", "a"};
        // Count and list differ here: the count is 0 but the list holds one empty string. Callers
        // should loop by the returned count, not by the size of the list. An empty separator gives
        // the same result.
        QTest::newRow("empty text") << ""
                                    << "|" << 0 << QStringList{""};
        QTest::newRow("one") << "x"
                             << "|" << 1 << QStringList{"x"};
        // The separator is matched as a whole, so the single colon in "b:c" does not split.
        QTest::newRow("long separator") << "a::b:c"
                                        << "::" << 2 << QStringList{"a", "b:c"};
        QTest::newRow("empty separator refused") << "abc"
                                                 << "" << 0 << QStringList{""};
    }
    void trocear()
    {
        QFETCH(QString, line);
        QFETCH(QString, separator);
        QFETCH(int, count);
        QFETCH(QStringList, pieces);
        // The list starts with old values to prove that the call replaces its content and does not
        // append, even when it returns 0.
        QStringList out{"stale", "values"};
        QCOMPARE(int(General::intTrocear(line, separator, out)), count);
        QCOMPARE(out, pieces);
    }

    void sustituir_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all, ignoring case") << "aXbXc"
                                            << "x"
                                            << "-" << false << -1 << "a-b-c";
        QTest::newRow("case counts") << "aXbXc"
                                     << "x"
                                     << "-" << true << -1 << "aXbXc";
        QTest::newRow("first only") << "aXbXc"
                                    << "X"
                                    << "-" << true << 1 << "a-bXc";
        QTest::newRow("up to two") << "XXX"
                                   << "X"
                                   << "-" << true << 2 << "--X";
        QTest::newRow("empty text") << ""
                                    << "X"
                                    << "-" << true << -1 << "";
        QTest::newRow("empty search") << "abc"
                                      << ""
                                      << "-" << true << -1 << "abc";
        QTest::newRow("count 0") << "abc"
                                 << "a"
                                 << "-" << true << 0 << "abc";
        // The search resumes where the replacement begins, so new text can join with old text into
        // another match: "abb" becomes "cab", then the "ab" at position 1 gives "cca".
        QTest::newRow("found again at the replacement") << "abb"
                                                        << "ab"
                                                        << "ca" << true << -1 << "cca";
        // With no limit on the count, a replacement that contains the search text would match
        // itself for ever, so the search goes on after it: "aXa" gives "baXa", then "baXba".
        QTest::newRow("replacement holds the search") << "aXa"
                                                      << "a"
                                                      << "ba" << true << -1 << "baXba";
        QTest::newRow("replacement holds it, other case") << "A"
                                                          << "a"
                                                          << "Aa" << false << -1 << "Aa";
        // A positive count ends by itself, so here the replacement is searched again: "a" gives
        // "aa", "aaa" and then "aaaa" after the third pass.
        QTest::newRow("positive count rescans") << "a"
                                                << "a"
                                                << "aa" << true << 3 << "aaaa";
    }
    void sustituir()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(bool, caseSensitive);
        QFETCH(int, times);
        QFETCH(QString, expected);
        QCOMPARE(General::strSustituirString(text, find, with, caseSensitive, int16_t(times)),
                 expected);
    }

    // The one-pass build against the rule written out literally: replace, then search
    // again where the replacement begins.
    void sustituirComoLaRegla()
    {
        // Reference model, slow but direct: it rebuilds the whole text at every match. Keep it
        // independent of the function under test, or both could share the same error.
        auto regla = [](QString text, const QString &find, const QString &with, bool cs,
                        int times) {
            const auto sens = cs ? Qt::CaseSensitive : Qt::CaseInsensitive;
            // Whether the replacement contains the search text is judged with the same case rule
            // as the search itself, and only when the count has no limit.
            const bool skip = times < 0 && with.contains(find, sens);
            qsizetype from = 0;
            // The cap keeps the model finite whatever the input; the random texts have at most
            // seven pieces of three characters.
            for (int n = 0; n < 200; ++n) {
                const qsizetype at = text.indexOf(find, from, sens);
                if (at < 0)
                    break;
                text = text.left(at) + with + text.mid(at + find.size());
                if (times > 0 && --times == 0)
                    break;
                // After a match the next search starts either behind the replacement or at its
                // first character; this is the choice that the "found again" and "holds the
                // search" rows depend on.
                from = skip ? at + with.size() : at;
            }
            return text;
        };
        const QStringList pieces = {"a", "b", "A", "ab", "ba", "aa", "", "bab", "abb"};
        // The fixed seed makes each run produce the same cases, so a failure can be repeated.
        quint32 seed = 17;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            // The unsigned product wraps by definition. The upper bits are used because the low
            // bits of such a generator repeat after short cycles.
            return int((seed >> 16) % quint32(n));
        };
        for (int round = 0; round < 3000; ++round) {
            QString text;
            for (int k = next(8); k > 0; --k)
                text += pieces[next(pieces.size())];
            // Leaving out the last index keeps "abb" from being a search text; it still occurs in
            // texts and replacements.
            const QString find = pieces[next(pieces.size() - 1)];
            const QString with = pieces[next(pieces.size())];
            const bool cs = next(2) == 0;
            const int times = next(5) - 1; // -1 .. 3
            // The model does not cover these two cases: with 0 it would replace without counting,
            // and an empty search text matches at every position. The table rows "count 0" and
            // "empty search" test them.
            if (times == 0 || find.isEmpty())
                continue;
            QCOMPARE(General::strSustituirString(text, find, with, cs, int16_t(times)),
                     regla(text, find, with, cs, times));
        }
        // 40000 matches exceed 32767, the largest int16_t, although the count parameter has that
        // type: positions and totals inside the function need a wider one.
        const QString big = QString(40000, QLatin1Char('x'));
        QCOMPARE(General::strSustituirString(big, "x", "yz", true, -1),
                 QString(40000, QLatin1Char('y')).replace("y", "yz"));
    }

    void between()
    {
        // Both limits belong to the range, and the value comes first, followed by the lower and
        // the upper limit.
        QVERIFY(General::booBetween(5, 5, 5));
        QVERIFY(General::booBetween(-3, -5, 0));
        QVERIFY(!General::booBetween(4, 5, 6));
        QVERIFY(!General::booBetween(7, 5, 6));
    }

    void collections()
    {
        runtime::CollectionPtr col = runtime::newCollection();
        col->add(1);
        col->add(2, "b");
        col->add(3);
        // The second pointer keeps the collection alive after the first is dropped. It shows that
        // lngBorrarColeccion empties the shared object as well as resetting the caller's pointer,
        // and so affects every other holder.
        runtime::CollectionPtr alias = col;
        QCOMPARE(General::lngBorrarColeccion(col), 3);
        QVERIFY(!col);
        QCOMPARE(alias->count(), 0);

        alias->add(1);
        alias->add(2);
        // lngClearColeccion also empties and returns the former count, but leaves the pointer set
        // so that the collection can be filled again.
        QCOMPARE(General::lngClearColeccion(alias), 2);
        QVERIFY(alias);
        QCOMPARE(alias->count(), 0);

        // A null pointer is accepted by both and counts as zero elements.
        runtime::CollectionPtr none;
        QCOMPARE(General::lngBorrarColeccion(none), 0);
        QCOMPARE(General::lngClearColeccion(none), 0);
    }

    void settings()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("Prueba.ini");
        // Writing reports success as a nonzero number, and a file that does not exist yet is
        // created.
        QVERIFY(General::INI_intEscribirString(file, "Datos", "A", "uno") != 0);
        QVERIFY(General::INI_intEscribirString(file, "Datos", "B", "dos") != 0);
        // Section and key are found regardless of case. A missing key or a missing file gives the
        // default text and no error.
        QCOMPARE(General::INI_strLeerString(file, "datos", "b", "x"), QString("dos"));
        QCOMPARE(General::INI_strLeerString(file, "Datos", "C", "x"), QString("x"));
        QCOMPARE(General::INI_strLeerString(dir.filePath("no.ini"), "Datos", "A", "def"),
                 QString("def"));

        QStringList keys;
        QCOMPARE(int(General::INI_intLeerSeccion(file, "Datos", keys)), 2);
        QCOMPARE(keys, (QStringList{"A", "B"}));
        QCOMPARE(int(General::INI_intLeerSeccion(file, "Otra", keys)), 0);

        // The stored bytes are single-byte text.
        QVERIFY(General::INI_intEscribirString(file, "Datos", "N", QStringLiteral("Ñandú")));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().contains(platform::toAnsi(QStringLiteral("N=Ñandú"))));
        QCOMPARE(General::INI_strLeerString(file, "Datos", "N", ""), QStringLiteral("Ñandú"));

        // Backslash separators, as stored settings have them.
        QString windowsStyle = file;
        windowsStyle.replace('/', '\\');
        QCOMPARE(General::INI_strLeerString(windowsStyle, "Datos", "A", ""), QString("uno"));
    }

    void settingsValueLimit()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Largo.ini");
        const QString value(300, QChar('v'));
        QVERIFY(General::INI_intEscribirString(file, "S", "K", value) != 0);
        // All 300 characters are accepted on writing, but reading returns only the first 254.
        // Nothing signals the cut.
        QCOMPARE(General::INI_strLeerString(file, "S", "K", ""), value.left(254));
    }

    void settingsBareNameInWindowsFolder()
    {
        QTemporaryDir dir;
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing; isNull() below tells them apart, so the former state is restored exactly.
        const QByteArray previous = qgetenv("QZ_WINDOWS_DIR");
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(dir.path()));
        // Results are stored and checked only after the variable is restored: a failing QVERIFY
        // leaves the function at once and would leave later tests with the changed folder.
        const bool written = General::INI_intEscribirString("ZEL.INI", "Red", "Ruta", "x") != 0;
        const QString read = General::INI_strLeerString("ZEL.INI", "Red", "Ruta", "");
        if (previous.isNull())
            qunsetenv("QZ_WINDOWS_DIR");
        else
            qputenv("QZ_WINDOWS_DIR", previous);
        QVERIFY(written);
        QCOMPARE(read, QString("x"));
        QVERIFY(QFile::exists(dir.filePath("ZEL.INI")));
    }

    void files()
    {
        QTemporaryDir dir;
        QVERIFY(!General::booExisteFile("  "));
        // A folder counts as existing, so a true result does not mean that the path can be opened
        // as a file.
        QVERIFY(General::booExisteFile(dir.path()));
        QVERIFY(!General::booExisteFile(dir.filePath("nada.txt")));
        QVERIFY(General::strGetShortFileName(" ").isEmpty());
        // No short 8.3 name is made: a path with blanks comes back unchanged, while a blank one
        // gives an empty value.
        QCOMPARE(General::strGetShortFileName("/Una Ruta/Larga.txt").toString(),
                 QString("/Una Ruta/Larga.txt"));
        QVERIFY(General::strGetTempPath().endsWith('/'));
        QVERIFY(QDir(General::strGetTempPath()).exists());
    }

    void codePages()
    {
        // CP850 0xA4 is "ñ", which Windows-1252 shows as the currency sign.
        QCOMPARE(General::strAnsiToOem(QStringLiteral("ñ")), QStringLiteral("\u00A4"));
        QCOMPARE(General::strOemToAnsi(QStringLiteral("\u00A4")), QStringLiteral("ñ"));
        const QString text = QStringLiteral("Año Ñ");
        // Each character maps to one character, so the length is kept. The way back works for this
        // text because both code pages contain its letters.
        QCOMPARE(General::strAnsiToOem(text).size(), text.size());
        QCOMPARE(General::strOemToAnsi(General::strAnsiToOem(text)), text);
    }

    void processLiveness()
    {
        const int32_t self = int32_t(platform::currentProcessId());
        QVERIFY(General::booIsAppRunning(self));
        // The "window handle" is the process number itself while the process runs, and 0 once it
        // has ended.
        QCOMPARE(General::lngGetWinHandle(self), self);
        QVERIFY(!General::booIsAppRunning(0));

        const qint64 pid = platform::startProcess("true", {});
        QVERIFY(pid > 0);
        int code = -1;
        // The wait has to come before the checks: on Unix a child that has ended but has not been
        // collected still holds its process number and could pass for running.
        QVERIFY(platform::waitForProcess(pid, &code));
        QVERIFY(!General::booIsAppRunning(int32_t(pid)));
        QCOMPARE(General::lngGetWinHandle(int32_t(pid)), 0);
    }

    void computerName() { QVERIFY(!General::strGetComputerName().isEmpty()); }

    // Every Windows-1252 code to its host character.
    void tablaHost()
    {
        const auto esperado = [](int c) -> int {
            const auto entre = [c](int a, int b) { return c >= a && c <= b; };
            // These single codes are looked up before the ranges because many of them lie inside
            // one: 39 would otherwise come back unchanged as printable text. 209 is Ñ, which stays
            // a letter of its own and does not become N.
            const QList<QPair<QList<int>, int>> sueltos = {{{34, 39, 91, 93, 94, 96}, ' '},
                                                           {{128}, 'E'},
                                                           {{162, 169, 199, 231}, 'C'},
                                                           {{163}, 'L'},
                                                           {{165, 208, 209, 241}, 209},
                                                           {{174}, 'R'},
                                                           {{215}, 'X'},
                                                           {{216, 248}, '0'},
                                                           {{221, 253, 255}, 'Y'},
                                                           {{222, 254}, 'P'},
                                                           {{223}, 'B'},
                                                           {{247}, '/'},
                                                           {{240}, 'O'}};
            for (const auto &s : sueltos)
                if (s.first.contains(c))
                    return s.second;
            if (c <= 31 || entre(123, 127))
                return ' ';
            // Lower case must be tested before the wider range 32 to 126, which would return it
            // unchanged.
            if (entre(97, 122))
                return c - 32;
            if (entre(32, 126))
                return c;
            if (entre(192, 198) || entre(224, 230))
                return 'A';
            if (entre(200, 203) || entre(232, 235))
                return 'E';
            if (entre(204, 207) || entre(236, 239))
                return 'I';
            if (entre(210, 214) || entre(242, 246))
                return 'O';
            if (entre(217, 220) || entre(249, 252))
                return 'U';
            return ' '; // 129 to 191
        };
        QByteArray todos(256, '\0');
        for (int c = 0; c < 256; ++c)
            todos[c] = char(c);
        QString texto = platform::fromAnsi(todos);
        QVERIFY(general::FuncionesBasicas::booConvertir_Cadena_HOST(texto));
        const QByteArray convertido = platform::toAnsi(texto);
        // The size is checked before the loop reads by index, and it also proves that each code
        // gives exactly one character.
        QCOMPARE(convertido.size(), 256);
        // The cast to unsigned char matters where char is signed: 209 would read as -47 and never
        // equal the expected code.
        for (int c = 0; c < 256; ++c)
            QVERIFY2(static_cast<unsigned char>(convertido[c]) == esperado(c),
                     qPrintable(QStringLiteral("código %1 da %2")
                                    .arg(c)
                                    .arg(static_cast<unsigned char>(convertido[c]))));
    }

    void host_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("minúsculas") << "abc xyz"
                                    << "ABC XYZ";
        QTest::newRow("Peña") << "Peña"
                              << "PEÑA";
        // The accent on á is dropped but ñ keeps its tilde.
        QTest::newRow("Ibáñez") << "Ibáñez"
                                << "IBAÑEZ";
        QTest::newRow("Über") << "Über"
                              << "UBER";
        QTest::newRow("O'Neil") << "O'Neil"
                                << "O NEIL";
        QTest::newRow("tabulador") << "a\tb"
                                   << "A B";
        // The euro sign becomes E and each curly quote a blank, so the six characters stay six:
        // "5E", two blanks, "X" and a last blank.
        QTest::newRow("euro y comillas") << "5€ “x”"
                                         << "5E  X ";
        QTest::newRow("vacío") << ""
                               << "";
    }

    void host()
    {
        QFETCH(QString, texto);
        QVERIFY(general::FuncionesBasicas::booConvertir_Cadena_HOST(texto));
        QTEST(texto, "esperado");
    }

    // The OEM form against iconv's code page 850.
    void hostOem()
    {
        QByteArray todos(256, '\0');
        for (int c = 0; c < 256; ++c)
            todos[c] = char(c);
        QString texto = platform::fromAnsi(todos);
        // Both conversions overwrite their argument, so each gets its own copy of the 256
        // characters.
        QString host = texto;
        QVERIFY(general::FuncionesBasicas::booConvertir_Cadena_HOST(host));
        const QString oem = general::FuncionesBasicas::strConvertirHOST_OEM(texto);
        QCOMPARE(texto, host); // converted in place
        QProcess iconv;
        iconv.start("iconv", {"-f", "UTF-8", "-t", "CP850"});
        QVERIFY(iconv.waitForStarted());
        iconv.write(host.toUtf8());
        // iconv reads until its input ends; with the channel left open it would not finish and the
        // wait below would run out.
        iconv.closeWriteChannel();
        QVERIFY(iconv.waitForFinished(30000));
        QCOMPARE(iconv.exitCode(), 0);
        // The OEM text carries each code page 850 byte as the Windows-1252 character of the same
        // code, so toAnsi() yields the raw bytes to compare.
        QCOMPARE(platform::toAnsi(oem), iconv.readAllStandardOutput());
        QString vacio;
        QCOMPARE(general::FuncionesBasicas::strConvertirHOST_OEM(vacio), QString());
    }

    void acortarRuta_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("corta") << QString(30, 'a') << 40 << QString(30, 'a');
        const QString disco = "C:\\Carpeta\\Subcarpeta\\Otra\\Mas\\Ultima\\Fin\\"
                              "ABCDEFGH.TXT";
        // Pads the 54-character path to exactly 60 by putting six letters k after the drive root,
        // so that the cases below can be worked out by counting.
        const QString c60 = disco.left(3) + QString(60 - disco.size(), 'k') + disco.mid(3);
        // The root takes 3 characters and the dots 3, which leaves 14 of the 20 for the end of the
        // path.
        QTest::newRow("60 a 20") << c60 << 20 << "C:\\..." + c60.right(14);
        // Root and dots would leave 8 characters, too few for the 12-character name, so the name
        // stands alone. At width 10 not even the name fits and the result is a row of # signs.
        QTest::newRow("60 a 14") << c60 << 14 << "ABCDEFGH.TXT";
        QTest::newRow("60 a 10") << c60 << 10 << "##########";
        // A path exactly as long as the width is shortened all the same; only a strictly shorter
        // one is left alone.
        QTest::newRow("exacta") << "C:\\ab\\cd.txt" << 12 << "C:\\...cd.txt";
        const QString unix = "/home/ana/declaraciones/2003/ABCDEFGH.TXT";
        QTest::newRow("barras") << unix << 20 << "/..." + unix.right(16);
        // "datos/" and the dots take 9 characters. Width 20 leaves 11, one too few for the name,
        // while width 21 leaves 12 and the full form fits.
        QTest::newRow("relativa, el nombre") << "datos/sub/ABCDEFGH.TXT" << 20 << "ABCDEFGH.TXT";
        QTest::newRow("relativa") << "datos/sub/ABCDEFGH.TXT" << 21 << "datos/...ABCDEFGH.TXT";
        QTest::newRow("sin separador") << "ABCDEFGHIJKLMNOP.TXT" << 10 << "##########";
    }

    void acortarRuta()
    {
        QFETCH(QString, ruta);
        QFETCH(int, ancho);
        const QString r = general::FuncionesBasicas::strAcortarRuta(ruta, ancho);
        QTEST(r, "esperado");
        // Only the form with dots fills the width exactly. A name on its own may be shorter, such
        // as 12 characters for a width of 14, so it is left out of this check.
        if (ruta.size() >= ancho && r.startsWith(ruta.left(2)) && r.contains("..."))
            QCOMPARE(r.size(), ancho);
    }

    void versionAplicacion_data()
    {
        QTest::addColumn<int>("revision");
        QTest::addColumn<bool>("zel");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // A revision of 0 is omitted. The digit after the version is 1 with zel and 2 without it,
        // and the text follows after a hyphen unless it is blank.
        QTest::newRow("1.2 sin zel") << 0 << false << "2003"
                                     << "V1.2 2-2003";
        QTest::newRow("1.2.3 zel") << 3 << true << "2003"
                                   << "V1.2.3 1-2003";
        QTest::newRow("sin texto") << 3 << true << ""
                                   << "V1.2.3 1";
        QTest::newRow("texto en blanco") << 3 << false << "  "
                                         << "V1.2.3 2";
    }

    void versionAplicacion()
    {
        struct Parametros : general::FuncionesBasicas::InterfazBooZel
        {
            bool zel = false;
            bool BooZel() const override { return zel; }
        } parametros;
        QFETCH(int, revision);
        QFETCH(bool, zel);
        QFETCH(QString, texto);
        parametros.zel = zel;
        QTEST(general::FuncionesBasicas::strVersionAplicacion(parametros, texto, 1, 2, revision),
              "esperado");
        // Without explicit numbers the program's own version is used. Only the start is compared,
        // built from the same functions, so a new version does not break the test.
        const QString propia = general::FuncionesBasicas::strVersionAplicacion(parametros, texto);
        QVERIFY(propia.startsWith(QStringLiteral("V%1.%2")
                                      .arg(general::FuncionesBasicas::intVersionMayor())
                                      .arg(general::FuncionesBasicas::intVersionMenor())));
    }
};

QZ_REGISTER_TEST(tst_FuncionesBasicas)
#include "tst_FuncionesBasicas.moc"
