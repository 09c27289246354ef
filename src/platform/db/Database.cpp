#include "platform/db/Database.h"

#include "platform/Folders.h"
#include "platform/TextOrder.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/SqlText.h"
#include "runtime/Error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace platform::db {

namespace {

constexpr int kBusyTimeoutMs = 5000;
// While another connection writes, the lock is asked for again after this short a pause:
// SQLite's own wait sleeps up to 100 ms a time and so misses the short gaps between the
// other side's transactions, until it gives up although the lock was free many times.
constexpr useconds_t kBusyPauseUs = 2000;
// Waits for a sharing lock found held, each twice the one before.
constexpr int kLockWaits = 5;
constexpr useconds_t kLockWaitUs = 1000;

int busyWait(void *, int count)
{
    using clock = std::chrono::steady_clock;
    thread_local clock::time_point since;
    const clock::time_point now = clock::now();
    if (count == 0)
        since = now;
    if (now - since >= std::chrono::milliseconds(kBusyTimeoutMs))
        return 0;
    ::usleep(kBusyPauseUs);
    return 1;
}

void waitWhenBusy(sqlite3 *db)
{
    sqlite3_busy_handler(db, &busyWait, nullptr);
}

std::function<void(const QString &)> &statementObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

void observe(const QString &sql)
{
    if (statementObserver())
        statementObserver()(sql);
}

QString quoted(const QString &name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

// Texts as the user's language orders them (the collation named kTextCollation).
int compareInUsersLanguage(void *, int sizeA, const void *a, int sizeB, const void *b)
{
    const QString ta = QString::fromRawData(static_cast<const QChar *>(a), sizeA / 2);
    const QString tb = QString::fromRawData(static_cast<const QChar *>(b), sizeB / 2);
    return platform::compareText(ta, tb);
}

// Answered by openLockFile when no lock file exists and none can be made there.
constexpr int kNoLockFile = -2;

// The sharing lock is an flock on a companion file, never on the database file: SQLite's
// own POSIX locks on that file would be dropped by our closing any other descriptor of it,
// and over NFS an flock becomes a byte-range lock that would collide with them. The
// companion is named after the file's inode, in the folder of the real file (links
// resolved), so that every path to one file, a symbolic link or a hard link beside it,
// meets the same lock, and every workstation of a shared folder computes the same name
// (the device number is left out: an entry of a folder is on the folder's file system, and
// clients of a share see it under different device numbers). It is made with the database
// file's own permission bits, so that whoever may open the database may lock it; a
// read-only descriptor holds an flock as well as a writable one.
QString lockPathOf(const QString &file, struct stat &database)
{
    const QString real = QFileInfo(file).canonicalFilePath();
    if (real.isEmpty() || ::stat(QFile::encodeName(real).constData(), &database) != 0)
        return QString();
    return QFileInfo(real).absolutePath() + QStringLiteral("/~") +
           QString::number(qulonglong(database.st_ino)) + QStringLiteral(".lck");
}

int openLockFile(const QString &file, QString &lockPath)
{
    struct stat database;
    lockPath = lockPathOf(file, database);
    if (lockPath.isEmpty())
        return -1;
    const QByteArray lockName = QFile::encodeName(lockPath);
    int fd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::fchmod(fd, database.st_mode & 0666);
        if (database.st_uid != ::geteuid() || database.st_gid != ::getegid())
            (void)!::fchown(fd, database.st_uid, database.st_gid);
        return fd;
    }
    const int createError = errno;
    fd = ::open(lockName.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        fd = ::open(lockName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0)
        return fd;
    struct stat lock;
    if (createError != EEXIST && ::lstat(lockName.constData(), &lock) != 0)
        return kNoLockFile;
    return -1;
}

bool hotJournalSuspected(const QString &file)
{
    const QFileInfo journal(file + QStringLiteral("-journal"));
    return journal.exists() && journal.size() > 0;
}

// Rolling back needs the file and its folder (the journal is deleted) writable.
bool mayWrite(const QString &file)
{
    return ::access(QFile::encodeName(file).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK) == 0;
}

// Reading the schema through a read-write connection rolls a hot journal back; a journal
// of a live writer is left alone by SQLite itself.
void rollBackHotJournal(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        waitWhenBusy(db);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

QString firstWord(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("^\\s*([A-Za-z]+)"));
    const auto m = word.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// The engine error for a failed SQLite call.
[[noreturn]] void raiseSqlite(int rc, const QString &message, const QString &sql,
                              const QString &fileName)
{
    using namespace engine;
    const int primary = rc & 0xff;
    switch (primary) {
    case SQLITE_CONSTRAINT:
        switch (rc) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            raiseEngine(DuplicateKey);
        case SQLITE_CONSTRAINT_NOTNULL: {
            const QString column = message.section(QLatin1Char(':'), 1).trimmed();
            raiseEngine(FieldCannotBeNull,
                        QStringLiteral("El campo ") + quoted(column) +
                            QStringLiteral(" no puede contener un valor nulo. Escriba un valor "
                                           "en este campo."));
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            raiseEngine(firstWord(sql) == QLatin1String("DELETE") ? RelatedRecordsExist
                                                                  : RelatedRecordMissing);
        default:
            raiseEngine(ValidationRule);
        }
    case SQLITE_READONLY:
        raiseEngine(ReadOnly);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raiseEngine(Locked);
    case SQLITE_NOTADB:
        raiseEngine(UnrecognizedFormat, QStringLiteral("Formato de base de datos no reconocido: ") +
                                            quoted(fileName) + QLatin1Char('.'));
    case SQLITE_CORRUPT:
        raiseEngine(CorruptDatabase, QStringLiteral("No se puede abrir la base de datos ") +
                                         quoted(fileName) +
                                         QStringLiteral(". Puede que el archivo esté dañado."));
    case SQLITE_TOOBIG:
        raiseEngine(FieldTooSmall);
    case SQLITE_MISMATCH:
        raiseEngine(TypeMismatchInCriteria);
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
        raiseEngine(DiskOrNetwork);
    case SQLITE_ERROR: {
        static const QRegularExpression noTable(QStringLiteral("^no such table: (.*)$"));
        static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
        static const QRegularExpression exists(
            QStringLiteral("^(?:table|view|index) (.*) already exists$"));
        static const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"));
        QRegularExpressionMatch m;
        if ((m = noTable.match(message)).hasMatch()) {
            QString name = m.captured(1);
            if (name.startsWith(QLatin1String("main.")))
                name = name.mid(5);
            raiseEngine(TableNotFound,
                        QStringLiteral("El motor de base de datos no puede encontrar la tabla o "
                                       "consulta de entrada ") +
                            quoted(name) +
                            QStringLiteral(". Asegúrese de que existe y de que su nombre está "
                                           "escrito correctamente."));
        }
        if (noColumn.match(message).hasMatch())
            raiseEngine(TooFewParameters);
        if ((m = exists.match(message)).hasMatch())
            raiseEngine(TableExists, QStringLiteral("La tabla ") + quoted(m.captured(1)) +
                                         QStringLiteral(" ya existe."));
        if ((m = near.match(message)).hasMatch())
            raiseEngine(SyntaxError, QStringLiteral("Error de sintaxis en la instrucción SQL "
                                                    "cerca de ") +
                                         quoted(m.captured(1)) + QLatin1Char('.'));
        if (message.contains(QLatin1String("incomplete input")))
            raiseEngine(SyntaxError,
                        QStringLiteral("Error de sintaxis en la instrucción SQL: la instrucción "
                                       "está incompleta."));
        raiseEngine(SyntaxError,
                    QStringLiteral("Error en la instrucción SQL: ") + message + QLatin1Char('.'));
    }
    default:
        raiseEngine(DiskOrNetwork,
                    errorText(DiskOrNetwork) + QStringLiteral(" (") + message + QLatin1Char(')'));
    }
}

QString dateText(const runtime::Date &d)
{
    if (d.hasDate() && d.hasTime())
        return d.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (d.hasTime())
        return d.time().toString(QStringLiteral("HH:mm:ss"));
    return d.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// A value as SQLite takes it: NULL, a whole number, a real or UTF-8 text. Booleans are
// -1/0, Currency a real, dates ISO text; anything else raises 3464.
using SqlValue = std::variant<std::monostate, sqlite3_int64, double, QByteArray>;

SqlValue sqlValue(const runtime::Variant &v)
{
    switch (v.type()) {
    case runtime::VarType::Empty:
    case runtime::VarType::Null:
        return {};
    case runtime::VarType::Boolean:
        return sqlite3_int64(v.toBool() ? -1 : 0);
    case runtime::VarType::Integer:
    case runtime::VarType::Long:
        return sqlite3_int64(v.toLong());
    case runtime::VarType::Double:
    case runtime::VarType::Single:
    case runtime::VarType::Currency:
        return v.toDouble();
    case runtime::VarType::Date:
        return dateText(v.toDate()).toUtf8();
    case runtime::VarType::String:
        return v.toString().toUtf8();
    default:
        raiseEngine(engine::TypeMismatchInCriteria);
    }
}

template <typename... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

void bindValue(sqlite3_stmt *stmt, int index, const runtime::Variant &v, sqlite3 *db)
{
    const int rc =
        std::visit(Overloaded{[&](std::monostate) { return sqlite3_bind_null(stmt, index); },
                              [&](sqlite3_int64 n) { return sqlite3_bind_int64(stmt, index, n); },
                              [&](double d) { return sqlite3_bind_double(stmt, index, d); },
                              [&](const QByteArray &t) {
                                  return sqlite3_bind_text(stmt, index, t.constData(),
                                                           int(t.size()), SQLITE_TRANSIENT);
                              }},
                   sqlValue(v));
    if (rc != SQLITE_OK)
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db)), QString(), QString());
}

bool isDateType(const QString &declared)
{
    const QString t = declared.toUpper();
    return t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"));
}

bool isMoneyType(const QString &declared)
{
    const QString t = declared.toUpper();
    return t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY"));
}

bool parseIsoDate(const QString &s, runtime::Date &out)
{
    static const QRegularExpression full(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^(\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    QRegularExpressionMatch m = full.match(s);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            return false;
        if (m.capturedLength(4) == 0) {
            out = runtime::Date::fromDate(date);
            return true;
        }
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return false;
        out = runtime::Date::fromDateTime(date, time);
        return true;
    }
    m = timeOnly.match(s);
    if (m.hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!time.isValid())
            return false;
        out = runtime::Date::fromDateTime(QDate(1899, 12, 30), time);
        return true;
    }
    return false;
}

// What a column's declared type asks of its values, worked out once per statement.
struct ColumnKind
{
    bool money = false;
    bool date = false;
    explicit ColumnKind(const QString &declared)
        : money(isMoneyType(declared)), date(isDateType(declared))
    {}
};

runtime::Variant columnValue(sqlite3_stmt *stmt, int i, const ColumnKind &kind)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return runtime::Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (kind.money)
            return runtime::Currency::fromLong(v);
        if (v >= INT32_MIN && v <= INT32_MAX)
            return runtime::Variant(int(v));
        return runtime::Variant(double(v));
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, i);
        if (kind.money) {
            try {
                return runtime::Currency::fromDouble(v);
            } catch (const runtime::Error &) {
            }
        }
        return runtime::Variant(v);
    }
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        const QString s = QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
        runtime::Date d;
        if (kind.date && parseIsoDate(s, d))
            return d;
        return s;
    }
    default: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, i));
        return QString::fromLatin1(bytes, sqlite3_column_bytes(stmt, i));
    }
    }
}

// A prepared statement that is finalized on every way out.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// A kept statement in use: reset and unbound on every way out, so that it holds no lock and
// no value between uses.
struct InUse
{
    sqlite3_stmt *stmt;
    ~InUse()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Statements kept per database; past this many, all are dropped and kept anew.
constexpr int kPreparedKept = 48;

int reprepareCount(sqlite3_stmt *stmt)
{
    return sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

// The value SQLite reads from a number held as its digits, when a bound value gives exactly
// that one: a whole number within 64 bits, or one with at most four decimals whose digits
// make less than 2^53 (a real then rounds once, as any reading of the text does). Otherwise
// false: the number is written in.
bool exactDigits(const Literal::Digits &d, SqlValue &out)
{
    if (d.decimals == 0) {
        if (d.all > quint64(INT64_MAX))
            return false;
        out = d.negative ? -sqlite3_int64(d.all) : sqlite3_int64(d.all);
        return true;
    }
    constexpr quint64 kLimit = quint64(1) << 53;
    if (d.decimals < 0 || d.decimals > 4 || d.all >= kLimit)
        return false;
    // Both exact, so the one division rounds as a correct reading of the text does.
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
    const double v = double(d.all) / kPowers[d.decimals];
    out = d.negative ? -v : v;
    return true;
}

// exactDigits for a plain number written in a statement ("-12", "3.25"): false for any other
// text, and for digits beyond 64 bits.
bool exactNumber(const QString &t, SqlValue &out)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    Literal::Digits d;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        d.negative = t[i++] == QLatin1Char('-');
    auto readDigits = [&] {
        int count = 0;
        for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i, ++count) {
            const quint64 c = quint64(t[i].unicode() - u'0');
            if (d.all > (quint64(INT64_MAX) - c) / 10)
                return -1;
            d.all = d.all * 10 + c;
        }
        return count;
    };
    if (readDigits() <= 0)
        return false;
    if (i < n) {
        if (t[i] != QLatin1Char('.'))
            return false;
        ++i;
        d.decimals = readDigits();
        if (d.decimals <= 0 || i != n)
            return false;
    }
    return exactDigits(d, out);
}

// The statement to prepare for a bound one, and the values for its marks: a literal that
// cannot be bound exactly is written in at its mark.
QString boundText(const QString &sql, const std::vector<Literal> &literals,
                  std::vector<SqlValue> &values)
{
    values.clear();
    values.reserve(literals.size());
    bool any = false;
    for (const Literal &l : literals) {
        SqlValue &v = values.emplace_back();
        if (l.kind == Literal::Kind::Text)
            v = l.value.toUtf8();
        else if (l.kind == Literal::Kind::Number &&
                 !(l.digits ? exactDigits(*l.digits, v) : exactNumber(l.value, v)))
            any = true;
    }
    if (!any)
        return sql;
    // Written in: each number that cannot be bound, in place of its mark and its value.
    BoundStatement partly{sql, {}};
    std::vector<SqlValue> bound;
    for (size_t k = 0; k < literals.size(); ++k) {
        const Literal &l = literals[k];
        SqlValue v;
        if (l.kind == Literal::Kind::Number &&
            !(l.digits ? exactDigits(*l.digits, v) : exactNumber(l.value, v))) {
            partly.literals.push_back(l);
            continue;
        }
        partly.literals.push_back(Literal::number(QStringLiteral("?")));
        bound.push_back(std::move(values[k]));
    }
    values = std::move(bound);
    return partly.text();
}

} // namespace

// A kept statement and what its columns are, read once: valid while the statement has not
// been prepared again (after a change of the database's design).
struct PreparedStatement
{
    sqlite3_stmt *stmt = nullptr;
    int layoutFor = -1; // reprepareCount when the columns were read
    std::shared_ptr<const std::vector<Field>> fields = std::make_shared<std::vector<Field>>();
    std::vector<ColumnKind> kinds;
    std::shared_ptr<const FieldIndex> index;

    ~PreparedStatement() { sqlite3_finalize(stmt); }

    void readColumns()
    {
        layoutFor = reprepareCount(stmt);
        auto fresh = std::make_shared<std::vector<Field>>();
        kinds.clear();
        const int columns = sqlite3_column_count(stmt);
        for (int i = 0; i < columns; ++i) {
            const char *type = sqlite3_column_decltype(stmt, i);
            const QString declared = type ? QString::fromUtf8(type) : QString();
            kinds.emplace_back(declared);
            fresh->emplace_back(QString::fromUtf8(sqlite3_column_name(stmt, i)), declared);
        }
        index = std::make_shared<const FieldIndex>(*fresh);
        fields = std::move(fresh);
    }
};

// Reaches the private state of a database from the SQLite callbacks.
struct DatabaseInternals
{
    static void parameterFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
    {
        auto *db = static_cast<Database *>(sqlite3_user_data(context));
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const QString name = text ? QString::fromUtf8(text) : QString();
        if (db->m_queryParameters) {
            for (const auto &p : *db->m_queryParameters) {
                if (p.first.compare(name, Qt::CaseInsensitive) != 0 || p.second.isEmpty())
                    continue;
                SqlValue value;
                try {
                    value = sqlValue(p.second);
                } catch (const runtime::Error &) {
                    break;
                }
                std::visit(Overloaded{[&](std::monostate) { sqlite3_result_null(context); },
                                      [&](sqlite3_int64 n) { sqlite3_result_int64(context, n); },
                                      [&](double d) { sqlite3_result_double(context, d); },
                                      [&](const QByteArray &t) {
                                          sqlite3_result_text(context, t.constData(), int(t.size()),
                                                              SQLITE_TRANSIENT);
                                      }},
                           value);
                return;
            }
        }
        db->m_missingParameter = name;
        sqlite3_result_error(context, "parameter without value", -1);
        (void)argc;
    }

    // The file to open, checked: a missing file or folder and a folder are refused.
    // Returns what a refusal to open says of it.
    static QString checkedFile(const QString &file)
    {
        using namespace engine;
        const QFileInfo info(file);
        if (file.isEmpty() || !info.exists()) {
            if (!file.isEmpty() && !info.absoluteDir().exists())
                raiseEngine(InvalidPath,
                            quoted(info.absolutePath()) +
                                QStringLiteral(" no es una ruta válida. Asegúrese de que la ruta "
                                               "de acceso está escrita correctamente y de que "
                                               "está conectado al servidor en el que reside el "
                                               "archivo."));
            raiseEngine(FileNotFound, QStringLiteral("No se encuentra el archivo ") + quoted(file) +
                                          QLatin1Char('.'));
        }
        const QString cannotOpen = QStringLiteral("El motor de base de datos no puede abrir el "
                                                  "archivo ") +
                                   quoted(file) +
                                   QStringLiteral(". Ya está abierto en modo exclusivo por otro "
                                                  "usuario, o necesita permiso para ver sus "
                                                  "datos.");
        // A FIFO or a device in its place would block the engine's open for ever.
        if (!info.isFile())
            raiseEngine(CannotOpen, cannotOpen);
        return cannotOpen;
    }

    // The sharing lock. The last holder deletes the lock file as it lets go, so a lock
    // taken on a file that no longer has the name is taken again on the new one (each such
    // try follows another's release), and a file found locked is tried a few times more:
    // its holder may have locked it only to delete it.
    static void takeSharingLock(Database &db, const QString &file, const QString &cannotOpen)
    {
        using namespace engine;
        QString lockPath;
        int fd = -1;
        int rc = 0;
        int error = 0;
        for (int waits = 0;;) {
            fd = openLockFile(file, lockPath);
            if (fd < 0)
                break;
            do {
                rc = ::flock(fd, (db.m_exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
            } while (rc != 0 && errno == EINTR);
            error = rc != 0 ? errno : 0;
            const bool named = lockfile::namesOpenFile(fd, lockPath);
            if (named && (rc == 0 || error != EWOULDBLOCK || waits == kLockWaits))
                break;
            ::close(fd);
            fd = -1;
            if (named)
                ::usleep(kLockWaitUs << waits++);
        }
        if (fd == kNoLockFile) {
            if (db.m_exclusive || !db.m_readOnly)
                raiseEngine(CannotOpen, cannotOpen);
            return;
        }
        if (fd < 0)
            raiseEngine(CannotOpen, cannotOpen);
        if (rc != 0) {
            ::close(fd);
            if (error != EWOULDBLOCK)
                raiseEngine(CannotOpen, cannotOpen);
            if (db.m_exclusive)
                raiseEngine(FileInUse, QStringLiteral("No se pudo usar ") + quoted(file) +
                                           QStringLiteral("; el archivo ya está en uso."));
            raiseEngine(OpenedExclusively,
                        QStringLiteral("Ha intentado abrir la base de datos ") + quoted(file) +
                            QStringLiteral(", que otro usuario ya tiene abierta en modo "
                                           "exclusivo. Inténtelo de nuevo cuando la base de "
                                           "datos esté disponible."));
        }
        db.m_lockFd = fd;
        db.m_lockPath = lockPath;
    }

    // The engine's connection, its time limit for locks, the PARAMETRO function and the
    // collation of the user's language.
    static void connect(Database &db, const QString &file, const QString &cannotOpen)
    {
        const QByteArray utf8 = file.toUtf8();
        const int flags = (db.m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                          SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(utf8.constData(), &db.m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString message =
                db.m_db ? QString::fromUtf8(sqlite3_errmsg(db.m_db)) : QString();
            db.close();
            if ((rc & 0xff) == SQLITE_CANTOPEN)
                raiseEngine(engine::CannotOpen, cannotOpen);
            raiseSqlite(rc, message, QString(), file);
        }
        sqlite3_extended_result_codes(db.m_db, 1);
        waitWhenBusy(db.m_db);
        sqlite3_create_function_v2(db.m_db, "PARAMETRO", 1, SQLITE_UTF8, &db, &parameterFunction,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_collation_v2(db.m_db, platform::kTextCollation, SQLITE_UTF16_ALIGNED,
                                    nullptr, &compareInUsersLanguage, nullptr);
    }

    // Reads the schema first, so that a file that is no database fails here. Related-row
    // checks only matter to a connection that writes. A file left half-written that this
    // process cannot mend says who can.
    static void setUp(Database &db, const QString &file, bool unrecoverable)
    {
        const char *setup = db.m_readOnly ? "SELECT count(*) FROM sqlite_master;"
                                          : "SELECT count(*) FROM sqlite_master;"
                                            "PRAGMA journal_mode=DELETE;"
                                            "PRAGMA foreign_keys=ON;";
        const int rc = sqlite3_exec(db.m_db, setup, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return;
        const QString message = QString::fromUtf8(sqlite3_errmsg(db.m_db));
        db.close();
        if (unrecoverable && hotJournalSuspected(file))
            raiseEngine(engine::CannotOpen,
                        QStringLiteral("La base de datos ") + quoted(file) +
                            QStringLiteral(" quedó a medio escribir y necesita recuperarse: "
                                           "ábrala una vez un usuario con permiso de escritura "
                                           "sobre el archivo y su carpeta."));
        raiseSqlite(rc, message, QString(), file);
    }
};

std::shared_ptr<Database> Database::open(const QString &path, bool exclusive, bool readOnly)
{
    const QString file = platform::path::native(path);
    const QString cannotOpen = DatabaseInternals::checkedFile(file);
    std::shared_ptr<Database> db(new Database());
    db->m_name = path;
    db->m_exclusive = exclusive;
    db->m_readOnly = readOnly;
    DatabaseInternals::takeSharingLock(*db, file, cannotOpen);
    // A writer that died mid-commit leaves a hot journal that a read-only connection cannot
    // roll back: a brief read-write connection does it first, when this process may write.
    bool unrecoverable = false;
    if (readOnly && hotJournalSuspected(file)) {
        if (mayWrite(file))
            rollBackHotJournal(file);
        else
            unrecoverable = true;
    }
    DatabaseInternals::connect(*db, file, cannotOpen);
    DatabaseInternals::setUp(*db, file, unrecoverable);
    return db;
}

QString Database::lockFilePath(const QString &path)
{
    struct stat database;
    return lockPathOf(platform::path::native(path), database);
}

Database::~Database()
{
    close();
}

void Database::setStatementObserver(std::function<void(const QString &)> observer)
{
    statementObserver() = std::move(observer);
}

void Database::close()
{
    forgetPrepared();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    if (m_lockFd >= 0) {
        lockfile::release(m_lockFd, m_lockPath);
        m_lockFd = -1;
    }
    m_transactionLevel = 0;
}

void Database::checkOpen() const
{
    if (!m_db)
        raiseEngine(engine::ObjectNotValid);
}

namespace {

// Prepares exactly one statement: an empty text raises 3129, text after the first
// statement 3142.
void prepareOne(sqlite3 *db, const QString &sql, const QString &fileName, Statement &out)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &out.stmt, &tail);
    if (rc != SQLITE_OK)
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db)), sql, fileName);
    if (!out.stmt)
        raiseEngine(engine::InvalidStatement);
    const QString rest = tail ? QString::fromUtf8(tail).trimmed() : QString();
    for (QChar c : rest) {
        if (c != QLatin1Char(';') && !c.isSpace())
            raiseEngine(engine::TextAfterStatement);
    }
}

void bindAll(sqlite3 *db, sqlite3_stmt *stmt, const QList<runtime::Variant> &parameters)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != parameters.size())
        raiseEngine(engine::TooFewParameters,
                    QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(expected));
    for (int i = 0; i < expected; ++i)
        bindValue(stmt, i + 1, parameters[i], db);
}

// The values outlive the statement's use (its InUse guard ends first), so texts are not
// copied again.
void bindValues(sqlite3 *db, sqlite3_stmt *stmt, const std::vector<SqlValue> &values)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (size_t(expected) != values.size())
        raiseEngine(engine::TooFewParameters,
                    QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(expected));
    for (int i = 0; i < expected; ++i) {
        const int rc = std::visit(
            Overloaded{[&](std::monostate) { return sqlite3_bind_null(stmt, i + 1); },
                       [&](sqlite3_int64 n) { return sqlite3_bind_int64(stmt, i + 1, n); },
                       [&](double d) { return sqlite3_bind_double(stmt, i + 1, d); },
                       [&](const QByteArray &t) {
                           return sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()),
                                                    SQLITE_STATIC);
                       }},
            values[size_t(i)]);
        if (rc != SQLITE_OK)
            raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db)), QString(), QString());
    }
}

} // namespace

std::shared_ptr<PreparedStatement> Database::prepared(const QString &sql)
{
    // Storage of its own that a kept copy shares holds one text while kept (raw data that
    // another owns might change, and is looked up by its text).
    const bool owned = sql.capacity() > 0;
    if (owned)
        for (const Recent &r : m_recent)
            if (r.statement && r.sql.constData() == sql.constData() && r.sql.size() == sql.size())
                return r.statement;
    std::shared_ptr<PreparedStatement> kept;
    const auto it = m_prepared.constFind(sql);
    if (it != m_prepared.constEnd()) {
        kept = it.value();
    } else {
        Statement s;
        prepareOne(m_db, sql, m_name, s);
        if (m_prepared.size() >= kPreparedKept)
            forgetPrepared();
        kept = std::make_shared<PreparedStatement>();
        kept->stmt = s.stmt;
        s.stmt = nullptr;
        m_prepared.insert(sql, kept);
    }
    if (owned) {
        m_recent[m_nextRecent] = {sql, kept};
        m_nextRecent = (m_nextRecent + 1) % kRecent;
    }
    return kept;
}

void Database::forgetPrepared()
{
    for (Recent &r : m_recent)
        r = Recent();
    m_prepared.clear();
}

int Database::execute(const QString &sql, const QList<runtime::Variant> &parameters)
{
    return run(sql, parameters, nullptr);
}

int Database::execute(const BoundStatement &statement)
{
    return run(statement.sql, {}, &statement.literals);
}

int Database::run(const QString &sql, const QList<runtime::Variant> &parameters,
                  const std::vector<Literal> *literals)
{
    checkOpen();
    m_recordsAffected = 0;
    std::vector<SqlValue> values;
    const QString text = literals ? boundText(sql, *literals, values) : sql;
    observe(text);
    const std::shared_ptr<PreparedStatement> kept = prepared(text);
    sqlite3_stmt *stmt = kept->stmt;
    const InUse inUse{stmt};
    if (sqlite3_stmt_readonly(stmt) && sqlite3_column_count(stmt) > 0)
        raiseEngine(engine::SelectNotExecutable);
    if (literals)
        bindValues(m_db, stmt, values);
    else
        bindAll(m_db, stmt, parameters);
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        raiseSqlite(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), sql,
                    m_name);
    if (sqlite3_total_changes64(m_db) != before)
        m_recordsAffected = int(sqlite3_changes64(m_db));
    return m_recordsAffected;
}

std::unique_ptr<Recordset> Database::openRecordset(const QString &sql,
                                                   const QList<runtime::Variant> &parameters)
{
    return query(sql, parameters, nullptr);
}

std::unique_ptr<Recordset> Database::openRecordset(const BoundStatement &statement)
{
    return query(statement.sql, {}, nullptr, &statement.literals);
}

std::unique_ptr<Recordset>
Database::query(const QString &sql, const QList<runtime::Variant> &parameters,
                const std::vector<std::pair<QString, runtime::Variant>> *queryParameters,
                const std::vector<Literal> *literals)
{
    checkOpen();
    // A bare table or query name opens all its rows.
    QString text = sql.trimmed();
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        text = text.mid(1, text.size() - 2);
    std::vector<SqlValue> values;
    const QString statement = isPlainName(text)
                                  ? QStringLiteral("SELECT * FROM [") + text + QLatin1Char(']')
                              : literals ? boundText(sql, *literals, values)
                                         : sql;

    observe(statement);
    const std::shared_ptr<PreparedStatement> keptStatement = prepared(statement);
    PreparedStatement &kept = *keptStatement;
    sqlite3_stmt *stmt = kept.stmt;
    const InUse inUse{stmt};
    if (!sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) == 0)
        raiseEngine(engine::InvalidOperation);
    if (literals)
        bindValues(m_db, stmt, values);
    else
        bindAll(m_db, stmt, parameters);

    std::vector<std::vector<runtime::Variant>> rows;
    m_queryParameters = queryParameters;
    m_missingParameter.clear();
    int rc;
    // A statement prepared again while stepping (the design changed meanwhile) may have
    // other columns: its rows are read once more with them.
    for (int attempt = 0;; ++attempt) {
        if (kept.layoutFor != reprepareCount(stmt))
            kept.readColumns();
        const int columns = int(kept.fields->size());
        rows.clear();
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (attempt == 0 && kept.layoutFor != reprepareCount(stmt))
                break;
            const int present = std::min(columns, sqlite3_column_count(stmt));
            std::vector<runtime::Variant> row;
            row.reserve(size_t(columns));
            for (int i = 0; i < present; ++i)
                row.push_back(columnValue(stmt, i, kept.kinds[size_t(i)]));
            row.resize(size_t(columns), runtime::Variant::null());
            rows.push_back(std::move(row));
        }
        if (kept.layoutFor == reprepareCount(stmt) || attempt > 0)
            break;
        sqlite3_reset(stmt);
    }
    m_queryParameters = nullptr;
    if (rc != SQLITE_DONE) {
        if (!m_missingParameter.isEmpty())
            raiseEngine(engine::TooFewParameters);
        raiseSqlite(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)),
                    statement, m_name);
    }
    return std::make_unique<Recordset>(kept.fields, std::move(rows), kept.index);
}

bool Database::lookUp(const QString &name, const QString &type, QString &storedName,
                      QString *sql) const
{
    checkOpen();
    Statement s;
    const int rc = sqlite3_prepare_v2(
        m_db,
        "SELECT name, sql FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\'",
        -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), QString(), m_name);
    const QByteArray kind = type.toUtf8();
    sqlite3_bind_text(s.stmt, 1, kind.constData(), int(kind.size()), SQLITE_TRANSIENT);
    int step;
    while ((step = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const QString stored =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, 0)));
        if (stored.compare(name, Qt::CaseInsensitive) == 0) {
            storedName = stored;
            if (sql)
                *sql = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, 1)));
            return true;
        }
    }
    if (step != SQLITE_DONE)
        raiseSqlite(step, QString::fromUtf8(sqlite3_errmsg(m_db)), QString(), m_name);
    return false;
}

std::vector<FieldDef> Database::fieldsOf(const QString &storedName) const
{
    Statement s;
    int rc = sqlite3_prepare_v2(m_db, "SELECT name, type FROM pragma_table_info(?)", -1, &s.stmt,
                                nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), QString(), m_name);
    const QByteArray name = storedName.toUtf8();
    sqlite3_bind_text(s.stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    std::vector<FieldDef> out;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto *n = reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, 0));
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, 1));
        out.push_back({QString::fromUtf8(n), t ? QString::fromUtf8(t) : QString()});
    }
    if (rc != SQLITE_DONE)
        raiseSqlite(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)),
                    QString(), m_name);
    return out;
}

bool Database::hasTable(const QString &name) const
{
    QString stored;
    return lookUp(name, QStringLiteral("table"), stored);
}

bool Database::hasQuery(const QString &name) const
{
    QString stored;
    return lookUp(name, QStringLiteral("view"), stored);
}

TableDef Database::tableDef(const QString &name) const
{
    QString stored;
    if (!lookUp(name, QStringLiteral("table"), stored))
        raiseEngine(engine::ItemNotFound);
    return TableDef(stored, fieldsOf(stored));
}

QueryDef Database::queryDef(const QString &name)
{
    QString stored, sql;
    if (!lookUp(name, QStringLiteral("view"), stored, &sql))
        raiseEngine(engine::ItemNotFound);
    return QueryDef(*this, stored, sql, fieldsOf(stored));
}

namespace {

QStringList namesOf(sqlite3 *db, const char *type, const QString &fileName)
{
    Statement s;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE "
                                "'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                                -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db)), QString(), fileName);
    sqlite3_bind_text(s.stmt, 1, type, -1, SQLITE_STATIC);
    QStringList out;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, 0)));
    if (rc != SQLITE_DONE)
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db)), QString(), fileName);
    return out;
}

} // namespace

QStringList Database::tableNames() const
{
    checkOpen();
    return namesOf(m_db, "table", m_name);
}

QStringList Database::queryNames() const
{
    checkOpen();
    return namesOf(m_db, "view", m_name);
}

} // namespace platform::db
