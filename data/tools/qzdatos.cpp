// Build tool of the shipped data: databases from SQL text and single-byte definition files
// from UTF-8 sources, with the numbers of the master counter table.
//
//   qzdatos base <database> <counters> <script.sql>...
//       Runs the scripts, in order, into a new SQLite file. When the file has an OBJETOS
//       table, its CONTADOR column is written from the master table.
//   qzdatos texto <source> <file> <counters> barra|arroba <columns> [<col>:<side>[:<objcol>]]...
//       Writes the source lines as Windows-1252 with CR LF. <columns> is the most items a
//       line may hold ("=n": exactly n). Each <col>:<side> names a column whose
//       "OBJECT.PROPERTY" values are replaced with the datum's number, the main program's
//       datum for side "p", the print module's for side "i"; with <objcol>, the print
//       object and property in columns <objcol> and <objcol>+1 must be the master line's.
//   qzdatos huellas <manifest> <file>...
//       Writes the manifest of the files: each one's name, the size and the SHA-256 of its
//       lines, which the programs compare at their start.
//
// Every failure is written to the error output and ends with exit code 1; no partial
// output is left behind.

#include "platform/CodePages.h"
#include "platform/ShippedFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Turns sources into shipped files and checks them strictly on the way, stopping at the first
// thing wrong. run picks the builder from the command word. The database and text builders first
// load the whole counter table into Counters, so a bad table stops them before their output is
// touched. Input passes through readUtf8, except in the manifest builder, which digests raw bytes.
// Problems are thrown as Failure through fail, and main turns them into a message and an exit
// code, so cleanup on the way out depends on destructors and on the catch block in buildDatabase.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Callers go on without a return after their check, so this must keep throwing. The message is
// stored as UTF-8.
[[noreturn]] void fail(const QString &message)
{
    throw Failure(message.toStdString());
}

QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: cannot be read").arg(path));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts when its result becomes a QString, so hasError says something only
    // after this line.
    const QString text = decoder(bytes);
    if (decoder.hasError())
        fail(QStringLiteral("%1: not UTF-8").arg(path));
    // Every character must have a Windows-1252 form.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Each line is converted separately, and the result dropped, only so that the failure can name
    // the line number.
    for (int i = 0; i < lines.size(); ++i) {
        bool ok = true;
        platform::toAnsi(lines.at(i), &ok);
        if (!ok)
            fail(QStringLiteral("%1:%2: a character outside Windows-1252").arg(path).arg(i + 1));
    }
    return text;
}

// The master counter table.
class Counters
{
public:
    // Accepts lines of the form "number|main datum|print datum", where one of the two data may be
    // empty. Blank lines and "#" lines are skipped but still counted, so reported line numbers
    // match the file. Numbers, main data and print data must each be unique.
    explicit Counters(const QString &path)
    {
        // Neither half admits a dot, so a datum has exactly one, and cutting it at the dot later
        // is unambiguous.
        static const QRegularExpression datum(QStringLiteral("^[A-Z0-9_]+\\.[A-Z0-9_]+$"));
        const QStringList lines = readUtf8(path).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QString where = QStringLiteral("%1:%2: ").arg(path).arg(i + 1);
            const QStringList items = line.split(QLatin1Char('|'));
            if (items.size() != 3)
                fail(where + QStringLiteral("three items expected"));
            bool ok = false;
            const int number = items.at(0).trimmed().toInt(&ok);
            if (!ok || number <= 0)
                fail(where + QStringLiteral("not a counter number"));
            const QString main = items.at(1).trimmed();
            const QString print = items.at(2).trimmed();
            if (main.isEmpty() && print.isEmpty())
                fail(where + QStringLiteral("no datum"));
            for (const QString &d : {main, print})
                if (!d.isEmpty() && !datum.match(d).hasMatch())
                    fail(where + QStringLiteral("%1 is not OBJECT.PROPERTY").arg(d));
            if (m_numbers.contains(number))
                fail(where + QStringLiteral("number %1 repeated").arg(number));
            // The main datum decides the range; the print datum does so only on lines without a
            // main one.
            checkRange(where, number, main.isEmpty() ? print : main);
            m_numbers.insert(number);
            if (!main.isEmpty()) {
                if (m_main.contains(main))
                    fail(where + QStringLiteral("%1 repeated").arg(main));
                m_main.insert(main, number);
                // Stored even when the print datum is empty. printOfMain therefore answers an
                // empty string both for a main datum without a print partner and for an unknown
                // one.
                m_printOfMain.insert(main, print);
            }
            if (!print.isEmpty()) {
                if (m_print.contains(print))
                    fail(where + QStringLiteral("%1 repeated").arg(print));
                m_print.insert(print, number);
            }
        }
    }

    const QHash<QString, int> &main() const { return m_main; }
    // The same number is reachable from either side of its line, but a datum is looked up only on
    // the side asked for. An unknown datum is a failure, never a zero.
    int number(const QString &datum, bool printSide) const
    {
        const auto &table = printSide ? m_print : m_main;
        const auto it = table.constFind(datum);
        if (it == table.constEnd())
            fail(QStringLiteral("%1 is not in the master counter table").arg(datum));
        return it.value();
    }
    QString printOfMain(const QString &main) const { return m_printOfMain.value(main); }

private:
    // Ties a number to its object: each object owns a block of numbers, and a datum of an object
    // without a block is refused.
    static void checkRange(const QString &where, int number, const QString &datum)
    {
        const QString object = datum.section(QLatin1Char('.'), 0, 0);
        const QString property = datum.section(QLatin1Char('.'), 1);
        static const QHash<QString, int> first{{QStringLiteral("DECLARANTE"), 1},
                                               {QStringLiteral("DEC110"), 100},
                                               {QStringLiteral("OTROS"), 200},
                                               {QStringLiteral("XMLIMP"), 300}};
        if (!first.contains(object))
            fail(where + QStringLiteral("object %1 has no counter range").arg(object));
        const int low = first.value(object);
        // The first block is 1 to 99, as zero is no counter number; the others hold a full
        // hundred, for instance 200 to 299 for OTROS.
        if (number < low || number > (low == 1 ? 99 : low + 99))
            fail(where + QStringLiteral("%1 outside the range of %2").arg(number).arg(object));
        // A numbered box of DEC110 has no free choice within its block: PARTIDA07 captures "07"
        // and must be 100 + 7 = 107.
        static const QRegularExpression box(QStringLiteral("^PARTIDA(\\d\\d)$"));
        const auto m = box.match(property);
        if (object == QStringLiteral("DEC110") && m.hasMatch() &&
            number != 100 + m.captured(1).toInt())
            fail(where + QStringLiteral("box %1 must be numbered %2")
                             .arg(m.captured(1))
                             .arg(100 + m.captured(1).toInt()));
    }

    QSet<int> m_numbers;
    QHash<QString, int> m_main;
    QHash<QString, int> m_print;
    QHash<QString, QString> m_printOfMain;
};

// Owns one connection and closes it on destruction. Pass it by reference, as writeCounters takes
// it: a copy would close the same connection twice.
class Sqlite
{
public:
    explicit Sqlite(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("%1: %2").arg(path, error()));
    }
    ~Sqlite() { sqlite3_close(m_db); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

    // Runs any number of statements and drops their rows; where only names the source in the
    // failure text.
    void exec(const QString &script, const QString &where)
    {
        char *message = nullptr;
        if (sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &message) !=
            SQLITE_OK) {
            // SQLite allocated the message, so it is copied and released before fail throws.
            const QString text = QString::fromUtf8(message);
            sqlite3_free(message);
            fail(QStringLiteral("%1: %2").arg(where, text));
        }
    }
    // Runs one statement with text parameters; answers the first column of every row.
    QStringList query(const QString &sql, const QStringList &parameters = {})
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail(error());
        for (int i = 0; i < parameters.size(); ++i) {
            const QByteArray value = parameters.at(i).toUtf8();
            // Parameters count from 1, matching ?1, ?2 in the SQL. SQLITE_TRANSIENT makes SQLite
            // take its own copy, needed because value dies at the end of each pass.
            sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        QStringList rows;
        int rc;
        // A NULL in the first column comes out as an empty string.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // Finalized before the result is judged, because fail throws and an open statement would
        // keep the connection from closing.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(error());
        return rows;
    }
    int changes() const { return sqlite3_changes(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

// Gives each main datum's number to its row in OBJETOS; numbers that have only a print datum are
// not written here. A database without that table is left alone.
void writeCounters(Sqlite &db, const Counters &counters)
{
    if (db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'OBJETOS'")).isEmpty())
        return;
    // The master table is the only source of counters, so a nonzero one set by a script stops the
    // build. One offending row is enough for the message.
    const QStringList set = db.query(
        QStringLiteral("SELECT OBJETO || '.' || CAMPO FROM OBJETOS WHERE CONTADOR <> 0 LIMIT 1"));
    if (!set.isEmpty())
        fail(QStringLiteral("OBJETOS: the counter of %1 is written in the script; it comes "
                            "from the master counter table")
                 .arg(set.first()));
    for (auto it = counters.main().constBegin(); it != counters.main().constEnd(); ++it) {
        db.query(
            QStringLiteral("UPDATE OBJETOS SET CONTADOR = ?1 WHERE OBJETO = ?2 AND CAMPO = ?3"),
            {QString::number(it.value()), it.key().section(QLatin1Char('.'), 0, 0),
             it.key().section(QLatin1Char('.'), 1)});
        // Zero rows means the table lacks the property, two or more that it is there repeatedly;
        // either way the counter would not identify one row.
        if (db.changes() != 1)
            fail(QStringLiteral("OBJETOS: no property %1 for counter %2")
                     .arg(it.key())
                     .arg(it.value()));
    }
}

// Works on a temporary file beside the target, and replaces the target only after the scripts,
// counters and integrity check have succeeded.
void buildDatabase(const QString &target, const QString &countersPath, const QStringList &scripts)
{
    const Counters counters(countersPath);
    const QString temporary = target + QStringLiteral(".tmp");
    // Opening does not empty an existing file, so a leftover from an interrupted run would mix its
    // tables with the new ones.
    QFile::remove(temporary);
    try {
        {
            // The inner block closes the connection before the file is renamed. On a failure,
            // unwinding closes it before the catch block removes the file.
            Sqlite db(temporary);
            // All scripts and counters share this one transaction, so a script must not contain
            // its own BEGIN.
            db.exec(QStringLiteral("PRAGMA journal_mode = DELETE; BEGIN"), temporary);
            for (const QString &script : scripts)
                db.exec(readUtf8(script), script);
            writeCounters(db, counters);
            db.exec(QStringLiteral("COMMIT"), temporary);
            const QStringList check = db.query(QStringLiteral("PRAGMA integrity_check"));
            // SQLite answers a single row "ok" for a sound database, and otherwise rows describing
            // the problems, which go into the message.
            if (check != QStringList{QStringLiteral("ok")})
                fail(QStringLiteral("%1: %2").arg(target, check.join(QLatin1Char(' '))));
            // VACUUM cannot run inside a transaction, hence its place after COMMIT.
            db.exec(QStringLiteral("VACUUM"), temporary);
        }
        // QFile::rename does not overwrite an existing file, so the old target has to go first.
        QFile::remove(target);
        if (!QFile::rename(temporary, target))
            fail(QStringLiteral("%1: cannot be written").arg(target));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

// Column numbers count from 1, as on the command line. An objectColumn of 0 means that the print
// object and property are not compared.
struct CounterColumn
{
    int column = 0;
    bool printSide = false;
    int objectColumn = 0;
};

void buildText(const QString &source, const QString &target, const QString &countersPath,
               const QString &separator, const QString &columns,
               const QList<CounterColumn> &counterColumns)
{
    const Counters counters(countersPath);
    const bool exact = columns.startsWith(QLatin1Char('='));
    // Text that is not a number becomes 0, and then every line fails the count, since a line has
    // at least one item.
    const int most = columns.mid(exact ? 1 : 0).toInt();
    static const QRegularExpression datum(QStringLiteral("^[A-Z0-9_]+\\.[A-Z0-9_]+$"));

    QString text = readUtf8(source);
    if (!text.endsWith(QLatin1Char('\n')))
        fail(QStringLiteral("%1: the last line has no line end").arg(source));
    // Without this, the final line end would yield an empty last line, which the blank line check
    // would refuse.
    text.chop(1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1:%2: ").arg(source).arg(i + 1);
        QString &line = lines[i];
        if (line.trimmed().isEmpty())
            fail(where + QStringLiteral("blank line"));
        // Line ends are written as CR LF at the end, so a source that already has CR is refused
        // rather than given a second one.
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\t')))
            fail(where + QStringLiteral("CR or TAB in a line"));
        // "a|b|" splits into "a", "b" and "", and counts as 2 items. The empty tail stays in the
        // list, so joining puts the final separator back.
        QStringList items = line.split(separator);
        // A final separator gives no last item.
        const int count = items.size() - (items.last().isEmpty() && items.size() > 1 ? 1 : 0);
        if (exact ? count != most : count > most)
            fail(where + QStringLiteral("%1 items, %2%3 expected (a separator inside a value?)")
                             .arg(count)
                             .arg(exact ? QString() : QStringLiteral("at most "))
                             .arg(most));
        for (const CounterColumn &c : counterColumns) {
            // Lines may be shorter than the widest column named; a column they lack is passed
            // over.
            if (c.column > items.size())
                continue;
            QString &item = items[c.column - 1];
            const QString name = item.trimmed();
            // Anything not shaped like OBJECT.PROPERTY, such as a plain number or an empty item,
            // stays exactly as it is.
            if (!datum.match(name).hasMatch())
                continue;
            // With objcol 5, the object is read from column 5 and the property from column 6. The
            // comparison is made only when the line has an object and the master table gives this
            // datum a print partner.
            if (c.objectColumn > 0) {
                const QString object = items.value(c.objectColumn - 1).trimmed();
                const QString property = items.value(c.objectColumn).trimmed();
                const QString print = counters.printOfMain(name);
                if (!object.isEmpty() && !print.isEmpty() &&
                    object + QLatin1Char('.') + property != print)
                    fail(where + QStringLiteral("%1 goes to %2 in the master counter table, not "
                                                "%3.%4")
                                     .arg(name, print, object, property));
            }
            const int number = counters.number(name, c.printSide);
            // Replaces the item in place, surrounding spaces included, so later column definitions
            // see the number instead of the name.
            item = QString::number(number);
        }
        line = items.join(separator);
    }
    bool representable = true;
    if (!platform::writeAnsiFile(
            target, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &representable) ||
        !representable)
        fail(QStringLiteral("%1: cannot be written").arg(target));
}

// Entries follow the order of the arguments and carry the bare file name, without its directory.
void buildManifest(const QString &target, const QStringList &files)
{
    QByteArray manifest;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("%1: cannot be read").arg(path));
        manifest += platform::shipped::manifestLine(
            QFileInfo(path).fileName(), platform::shipped::digestOfLines(file.readAll()));
    }
    // QSaveFile keeps the data apart until commit, so a failed write leaves an earlier manifest as
    // it was.
    QSaveFile out(target);
    if (files.isEmpty() || !out.open(QIODevice::WriteOnly) ||
        out.write(manifest) != manifest.size() || !out.commit())
        fail(QStringLiteral("%1: cannot be written").arg(target));
}

int run(const QStringList &args)
{
    if (args.size() >= 4 && args.at(1) == QStringLiteral("huellas")) {
        buildManifest(args.at(2), args.mid(3));
        return 0;
    }
    if (args.size() >= 4 && args.at(1) == QStringLiteral("base")) {
        buildDatabase(args.at(2), args.at(3), args.mid(4));
        return 0;
    }
    if (args.size() >= 7 && args.at(1) == QStringLiteral("texto")) {
        QList<CounterColumn> counterColumns;
        // "3:i:5" gives column 3, print side, object column 5. Without the third part, value
        // answers an empty string, which becomes 0 and turns the comparison off.
        for (const QString &columna : args.mid(7)) {
            const QStringList parts = columna.split(QLatin1Char(':'));
            CounterColumn c;
            c.column = parts.value(0).toInt();
            c.printSide = parts.value(1) == QStringLiteral("i");
            c.objectColumn = parts.value(2).toInt();
            if (c.column <= 0 ||
                (parts.value(1) != QStringLiteral("i") && parts.value(1) != QStringLiteral("p")))
                fail(QStringLiteral("bad counter column %1").arg(columna));
            counterColumns << c;
        }
        // Separators by name: a bare "|" or "@" would need quoting in a build command.
        static const QHash<QString, QString> separators{
            {QStringLiteral("barra"), QStringLiteral("|")},
            {QStringLiteral("arroba"), QStringLiteral("@")}};
        if (!separators.contains(args.at(5)))
            fail(QStringLiteral("unknown separator %1").arg(args.at(5)));
        buildText(args.at(2), args.at(3), args.at(4), separators.value(args.at(5)), args.at(6),
                  counterColumns);
        return 0;
    }
    std::fputs("usage: qzdatos base <database> <counters> <script>...\n"
               "       qzdatos texto <source> <file> <counters> barra|arroba <columns> "
               "[<col>:<p|i>[:<objcol>]]...\n"
               "       qzdatos huellas <manifest> <file>...\n",
               stderr);
    // A command line that matches no command ends with 2, which tells it apart from a failed
    // build.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before run, which gets its arguments from it.
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const Failure &e) {
        std::fprintf(stderr, "qzdatos: %s\n", e.what());
        return 1;
    }
}
