/*
 * Turns a Jet or ACE file into a database that platform::db can open, by way of an external
 * reader. BaseDatosOrigen checks the file, leaves other formats where they are, and otherwise has
 * booConvertir fill a temporary copy. The conversion lists tables and queries through the current
 * LectorJet, reads each table as CSV, and writes everything in one transaction. The reader, the
 * waiting time and the language of the messages are shared by the whole process through
 * function-local statics, so the reader must be called while booConvertir has its language set.
 */
#include "main/BaseDatosJet.h"

#include "main/QZ110_MAIN.h"
#include "platform/FailureBox.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace mainprogram::jet {

namespace {

int &esperaMaxima()
{
    // In milliseconds. Starting a tool and waiting for its end each get this much, so one run may
    // take up to twice as long.
    static int ms = 120000;
    return ms;
}

// The language of the copy under way, for the reader's own texts.
QString &idiomaEnCurso()
{
    static QString s = QStringLiteral("C");
    return s;
}

// A text of the import's messages in the user's language.
QString mensaje(int32_t p_lngNumero, const QString &p_strIdioma)
{
    return QZ110_MAIN::strObtenerMensaje(QStringLiteral("IMPORTAR"), p_lngNumero, p_strIdioma)
        .toString();
}

// mdbtools' tools, started without a shell.
class LectorMdbTools : public LectorJet
{
public:
    bool booTablas(const QString &p_strFichero, QStringList &p_Tablas, QString &p_strError) override
    {
        QByteArray salida;
        // The "-1" option prints one name per line, which is the form that lineas splits.
        if (!ejecutar(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), p_strFichero}, salida,
                      p_strError))
            return false;
        p_Tablas = lineas(salida);
        return true;
    }
    bool booConsultas(const QString &p_strFichero, QStringList &p_Consultas,
                      QString &p_strError) override
    {
        QByteArray salida;
        if (!ejecutar(QStringLiteral("mdb-queries"),
                      {QStringLiteral("-L"), QStringLiteral("-1"), p_strFichero}, salida,
                      p_strError))
            return false;
        p_Consultas = lineas(salida);
        return true;
    }
    bool booExportar(const QString &p_strFichero, const QString &p_strTabla, QByteArray &p_Csv,
                     QString &p_strError) override
    {
        // Binary columns are stripped, and dates are written year first whatever the tool's
        // defaults. The "--" ends the options, so a file or table whose name begins with a dash is
        // still taken as a name.
        return ejecutar(QStringLiteral("mdb-export"),
                        {QStringLiteral("-b"), QStringLiteral("strip"), QStringLiteral("-D"),
                         QStringLiteral("%Y-%m-%d"), QStringLiteral("-T"),
                         QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("--"), p_strFichero,
                         p_strTabla},
                        p_Csv, p_strError);
    }

private:
    static QStringList lineas(const QByteArray &p_Salida)
    {
        QStringList r;
        for (const QString &l : QString::fromUtf8(p_Salida).split(QLatin1Char('\n'))) {
            const QString t = l.trimmed();
            if (!t.isEmpty())
                r << t;
        }
        return r;
    }
    // The tool's run, bounded in time: a stuck tool is ended and its run fails.
    static bool ejecutar(const QString &p_strPrograma, const QStringList &p_Argumentos,
                         QByteArray &p_Salida, QString &p_strError)
    {
        QProcess p;
        p.setProgram(p_strPrograma);
        p.setArguments(p_Argumentos);
        // Its own process group, so that a time-out ends whatever the tool started too.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(QIODevice::ReadOnly);
        if (!p.waitForStarted(esperaMaxima())) {
            p_strError = mensaje(14, idiomaEnCurso()) + QStringLiteral(" (%1)").arg(p_strPrograma);
            return false;
        }
        p.closeWriteChannel();
        if (!p.waitForFinished(esperaMaxima())) {
            // The child made itself leader of its group, so its process id is also the group's,
            // and a negative id signals the whole group. The test for more than 0 matters: kill
            // with 0 would hit this program's own group.
            const qint64 grupo = p.processId();
            if (grupo > 0)
                ::kill(-pid_t(grupo), SIGKILL);
            p.kill();
            // Collects the ended process before the QProcess object is destroyed, waiting five
            // seconds at most.
            p.waitForFinished(5000);
            p_strError = mensaje(13, idiomaEnCurso()) + QStringLiteral(" (%1)").arg(p_strPrograma);
            return false;
        }
        p_Salida = p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            // The tool's own text, as it gave it, is the detail.
            p_strError = QString::fromUtf8(p.readAllStandardError()).trimmed().left(1000);
            // A tool that fails silently still leaves a reason, such as "mdb-export: 1".
            if (p_strError.isEmpty())
                p_strError = QStringLiteral("%1: %2").arg(p_strPrograma).arg(p.exitCode());
            return false;
        }
        return true;
    }
};

std::shared_ptr<LectorJet> &lectorActual()
{
    // Never holds null: setLector puts the mdbtools reader back when it is given none.
    static std::shared_ptr<LectorJet> s = std::make_shared<LectorMdbTools>();
    return s;
}

// One CSV field: its text, and whether it was quoted (an empty unquoted field is null).
struct Campo
{
    QString texto;
    bool entrecomillado = false;
};

// Splits mdbtools' CSV into records; false on an unterminated quote.
bool booLeerCsv(const QString &p_strCsv, QList<QList<Campo>> &p_Registros)
{
    QList<Campo> registro;
    Campo campo;
    bool enComillas = false;
    // Tells that the current record has begun even if its text is still empty, so a line holding
    // just "" or a lone comma still gives a record.
    bool hayAlgo = false;
    const qsizetype n = p_strCsv.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p_strCsv.at(i);
        if (enComillas) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field stands for one quote, and the extra step
                // skips its twin. Commas and line breaks in there are plain text, so one record
                // may span several lines.
                if (i + 1 < n && p_strCsv.at(i + 1) == QLatin1Char('"')) {
                    campo.texto += c;
                    ++i;
                } else {
                    enComillas = false;
                }
            } else {
                campo.texto += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            enComillas = true;
            campo.entrecomillado = true;
            hayAlgo = true;
        } else if (c == QLatin1Char(',')) {
            registro << campo;
            campo = Campo();
            hayAlgo = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR followed by LF counts as a single line end.
            if (c == QLatin1Char('\r') && i + 1 < n && p_strCsv.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (hayAlgo || !campo.texto.isEmpty()) {
                registro << campo;
                p_Registros << registro;
            }
            registro.clear();
            campo = Campo();
            hayAlgo = false;
        } else {
            campo.texto += c;
            hayAlgo = true;
        }
    }
    if (enComillas)
        return false;
    // The last record may lack a line end, so it is added here.
    if (hayAlgo || !campo.texto.isEmpty()) {
        registro << campo;
        p_Registros << registro;
    }
    return true;
}

runtime::Variant valor(const Campo &p_Campo)
{
    // Quoting decides first, so a quoted "007" stays text. Of the unquoted fields, an empty one is
    // null, 42 becomes an integer, 3.5 a real, 3000000000 a real because it exceeds int, and 1e5
    // stays text because of its exponent.
    if (p_Campo.entrecomillado)
        return runtime::Variant(p_Campo.texto);
    if (p_Campo.texto.isEmpty())
        return runtime::Variant::null();
    bool ok = false;
    const int entero = p_Campo.texto.toInt(&ok);
    if (ok)
        return runtime::Variant(entero);
    const double real = p_Campo.texto.toDouble(&ok);
    if (ok && !p_Campo.texto.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return runtime::Variant(real);
    return runtime::Variant(p_Campo.texto);
}

QString entreComillas(const QString &p_strNombre)
{
    // Does not double quotes inside the name, so pass only names that booIdentificadorSimple has
    // accepted.
    return QLatin1Char('"') + p_strNombre + QLatin1Char('"');
}

} // namespace

LectorJet &lector()
{
    return *lectorActual();
}

void setEsperaMaxima(int p_intMilisegundos)
{
    // Zero or a negative time brings back the default of two minutes.
    esperaMaxima() = p_intMilisegundos > 0 ? p_intMilisegundos : 120000;
}

void setLector(std::shared_ptr<LectorJet> p_Lector)
{
    lectorActual() = p_Lector ? std::move(p_Lector) : std::make_shared<LectorMdbTools>();
}

bool booFicheroNormal(const QString &p_strFichero)
{
    struct stat st;
    // stat looks at the file without opening it and follows links, so a link to a regular file
    // passes; a missing file gives false.
    return ::stat(QFile::encodeName(p_strFichero).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool booEsJet(const QString &p_strFichero)
{
    if (!booFicheroNormal(p_strFichero))
        return false;
    QFile f(p_strFichero);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cabecera = f.read(20);
    // The mark is 4 bytes followed by a 15-character name, hence the minimum of 19. The length 4
    // is given explicitly because the bytes include zeros, where a C string would end.
    return cabecera.size() >= 19 && cabecera.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           (cabecera.mid(4, 15) == "Standard Jet DB" || cabecera.mid(4, 15) == "Standard ACE DB");
}

bool booIdentificadorSimple(const QString &p_strNombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Letters outside A to Z, blanks and a leading digit all fail: neither "Año" nor "Order
    // Details" is accepted. Names that pass can go between quotes in SQL unchanged.
    return p_strNombre.size() <= 64 && re.match(p_strNombre).hasMatch();
}

// Fills the database at p_strDestino from the Jet file. On false the destination may be partly
// made, and it is the caller who deletes it.
bool booConvertir(const QString &p_strJet, const QString &p_strDestino, QString &p_strError,
                  const QString &p_strIdioma)
{
    // The former language is put back by the destructor of reponer, so every way out restores it,
    // early returns and exceptions included.
    const QString idiomaAnterior = std::exchange(idiomaEnCurso(), p_strIdioma);
    struct Reponer
    {
        QString idioma;
        ~Reponer() { idiomaEnCurso() = idioma; }
    } reponer{idiomaAnterior};
    try {
        QStringList tablas;
        QStringList consultas;
        if (!lector().booTablas(p_strJet, tablas, p_strError))
            return false;
        // A file whose queries cannot be listed still gives its tables.
        QString sinConsultas;
        if (!lector().booConsultas(p_strJet, consultas, sinConsultas))
            consultas.clear();

        auto bd = platform::db::Database::open(p_strDestino, true, false);
        platform::db::Transaction t(*bd);
        for (const QString &tabla : tablas) {
            if (!booIdentificadorSimple(tabla))
                continue;
            QByteArray csv;
            if (!lector().booExportar(p_strJet, tabla, csv, p_strError))
                return false;
            QList<QList<Campo>> registros;
            // The first record holds the column names, so even a table without rows must give one;
            // no record at all counts as a failed read.
            if (!booLeerCsv(QString::fromUtf8(csv), registros) || registros.isEmpty()) {
                p_strError = mensaje(15, p_strIdioma) + QStringLiteral(" '%1'.").arg(tabla);
                return false;
            }
            // A table with an odd column name is passed over whole, as one with an odd name:
            // no table is copied without some of its columns.
            QStringList columnas;
            for (const Campo &c : registros.first())
                columnas << c.texto;
            if (!std::all_of(columnas.cbegin(), columnas.cend(), booIdentificadorSimple))
                continue;
            for (QString &c : columnas)
                c = entreComillas(c);
            bd->execute(QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(entreComillas(tabla), columnas.join(QLatin1Char(','))));
            QStringList marcas;
            for (int i = 0; i < columnas.size(); ++i)
                marcas << QStringLiteral("?");
            // For columns a and b of table T this is INSERT INTO "T" ("a","b") VALUES (?,?). The
            // values travel as parameters, so their text needs no escaping.
            const QString insercion =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(entreComillas(tabla), columnas.join(QLatin1Char(',')),
                         marcas.join(QLatin1Char(',')));
            // Starts at 1 to pass over the column names.
            for (int r = 1; r < registros.size(); ++r) {
                const auto &registro = registros.at(r);
                // A row with more or fewer fields can't be matched to its columns, so the whole
                // conversion fails rather than storing shifted values.
                if (registro.size() != columnas.size()) {
                    p_strError = mensaje(15, p_strIdioma) + QStringLiteral(" '%1'.").arg(tabla);
                    return false;
                }
                QList<runtime::Variant> valores;
                for (const Campo &c : registro)
                    valores << valor(c);
                bd->execute(insercion, valores);
            }
        }
        // Runs after the tables so that a query sharing the name of a copied table is passed over.
        // The view keeps only the query's name: it has one column, VACIO, and gives no rows.
        for (const QString &consulta : consultas) {
            if (booIdentificadorSimple(consulta) && !bd->hasTable(consulta) &&
                !bd->hasQuery(consulta))
                bd->execute(QStringLiteral("CREATE VIEW %1 AS SELECT NULL AS VACIO WHERE 0")
                                .arg(entreComillas(consulta)));
        }
        // Reached only when every table and query went through; the copy is committed and closed
        // before the caller gets its path.
        t.commit();
        bd->close();
        return true;
    } catch (const std::exception &e) {
        p_strError = platform::failure::describe(e);
    }
    return false;
}

BaseDatosOrigen::~BaseDatosOrigen()
{
    borrar();
}

// May be called repeatedly. The lock file is removed only for a copy made here; when the original
// file is used in place, its lock is left alone.
void BaseDatosOrigen::borrar()
{
    // The copy's lock companion goes with it: nobody else knows the copy.
    const QString lck = m_booCopia ? platform::db::Database::lockFilePath(m_strRuta) : QString();
    m_Temporal.Borrar();
    if (!lck.isEmpty())
        QFile::remove(lck);
    m_booCopia = false;
}

// On true m_strRuta is the path to open: the copy for a Jet file, the given path for anything
// else, including a file that does not exist. On false m_strRuta is empty and p_strError holds the
// message.
bool BaseDatosOrigen::booPreparar(const QString &p_strFichero, QString &p_strError)
{
    // Drops the copy of an earlier call first, so one object holds at most one copy.
    borrar();
    m_strRuta = p_strFichero;
    // What failed, in the user's language, and below it the reason (the tool's own text).
    const auto fallo = [&](const QString &p_strDetalle) {
        const QString titular = mensaje(11, strIdioma);
        p_strError = titular.isEmpty()
                         ? p_strDetalle
                         : titular + QLatin1Char(' ') + QDir::toNativeSeparators(p_strFichero) +
                               QStringLiteral("\n\n") + p_strDetalle;
        m_strRuta.clear();
        return false;
    };
    // A FIFO or a device would block the program (and any reader of it) for ever.
    if (QFileInfo::exists(p_strFichero) && !booFicheroNormal(p_strFichero))
        return fallo(mensaje(12, strIdioma));
    if (!booEsJet(p_strFichero))
        return true;
    const QString copia = m_Temporal.strCrear();
    if (copia.isEmpty())
        return fallo(mensaje(17, strIdioma));
    QString detalle;
    if (!booConvertir(p_strFichero, copia, detalle, strIdioma)) {
        // m_booCopia is still false at this point, so borrar would not look for the lock file; it
        // is removed here instead.
        const QString lck = platform::db::Database::lockFilePath(copia);
        m_Temporal.Borrar();
        if (!lck.isEmpty())
            QFile::remove(lck);
        return fallo(detalle);
    }
    // Set only after a complete conversion, so the path never leads to a half-filled copy.
    m_strRuta = copia;
    m_booCopia = true;
    return true;
}

} // namespace mainprogram::jet
