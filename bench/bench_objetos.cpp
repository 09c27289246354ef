// Saving and loading 10,000 declarants and 10,000 declarations through clsDeclarante and
// clsDeclaracion (object manager, SQL builder, database interface, one transaction per
// save) against a loop of prepared statements on the SQLite C API doing the same inserts,
// the same transactions (a declaration's counter read inside its own) and the same selects
// by key, on a fresh copy of the shipped data database. Both databases live on /dev/shm
// (a tmpfs) when it exists. Each figure is the best of the runs of each side, measured
// side by side in one process. Run by hand:
//   build/bench/bench_objetos [runs (5)] [count (10000)]
#include "database/clsInterfazAlmacDAO36.h"
#include "main/FicherosPrograma.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "runtime/Currency.h"
#include "sql/clsGestorConexSQL.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mainprogram::VarGlobal;

namespace {

// QZ_BINARY_DIR has to expand to a string literal, as it is joined to the rest of the path at
// compile time. The definitions database and the empty BDV.mdb that each run copies are both taken
// from this folder.
const QString kProgramaBase = QStringLiteral(QZ_BINARY_DIR "/programa");

// One declarant as the entry window leaves it: texts, the province code, empty boxes.
struct Declarante
{
    QString nif, nombre, siglas, via, portal, municipio, provincia, cp, telefono;
    int proCod = 0;
    QString actCla, actEpi, actPral, granEmpresa, entidad, sucursal, dc, cuenta;
};

// One declaration: its key, 11 counts and 28 amounts (boxes 12 to 39 but 34).
struct Declaracion
{
    QString nif;
    QString periodo;
    int contador = 0;
    int cuentas[12] = {};                // boxes 1..11 and 34 (index 11)
    // Slots 0 to 11 and 34 stay at zero: those boxes are counts and live in cuentas, so the box
    // number can index this array without an offset.
    runtime::Currency importes[40] = {}; // by box number
};

// The one test that says which array holds a box. The instance builder and the peer's INSERT both
// branch on it, so a change here moves a box on both sides at once.
bool esCuenta(int partida)
{
    return partida <= 11 || partida == 34;
}

// Two digits, padded with a zero: casilla(7) is PARTIDA07. The same text is the property name on
// the object side and the column name in the peer's SQL.
QString casilla(int n)
{
    return QStringLiteral("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0'));
}

std::vector<Declarante> declarantes(int n)
{
    std::vector<Declarante> out;
    out.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        const int numero = 10000000 + i;
        Declarante d;
        // The letter is picked by the number's remainder modulo 23. For i = 1 the number is
        // 10000001, the remainder is 15 and the NIF is 10000001S. As the number grows with i, no
        // two declarants share a key.
        d.nif = QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
        // The apostrophe has to survive being written into SQL, and the accented letter takes two
        // bytes in UTF-8, so text length and byte length differ.
        d.nombre = QStringLiteral("D'ALBA Y ASOCIADOS NÚMERO %1").arg(i);
        d.siglas = QStringLiteral("CL");
        d.via = QStringLiteral("SAN FRANCISCO");
        d.portal = QString::number(1 + i % 90);
        d.municipio = QStringLiteral("BILBAO");
        d.provincia = QStringLiteral("BIZKAIA");
        d.proCod = 48;
        d.cp = QStringLiteral("480%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        // One declarant in three has no telephone, so the saves also meet empty texts. For i = 7
        // the number is 944000007.
        d.telefono =
            i % 3 ? QStringLiteral("944%1").arg(i % 1000000, 6, 10, QLatin1Char('0')) : QString();
        d.actCla = QStringLiteral("1");
        d.actEpi = QStringLiteral("5011");
        d.actPral = QStringLiteral("COMERCIO AL POR MENOR");
        d.granEmpresa = i % 2 ? QStringLiteral("S") : QStringLiteral("N");
        // Every fourth declarant has no bank account: its four account texts stay empty together
        // and reach the table as NULL.
        if (i % 4) {
            d.entidad = QStringLiteral("2095");
            d.sucursal = QStringLiteral("0001");
            d.dc = QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0'));
            d.cuenta = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
        }
        out.push_back(d);
    }
    return out;
}

std::vector<Declaracion> declaraciones(const std::vector<Declarante> &ds)
{
    std::vector<Declaracion> out;
    out.reserve(ds.size());
    for (size_t i = 0; i < ds.size(); ++i) {
        Declaracion d;
        d.nif = ds[i].nif;
        d.periodo = QStringLiteral("%1T").arg(1 + i % 4);
        d.contador = int(i) + 1;
        // Counts repeat in a pattern with zeros in it. For i = 0, boxes 1 to 11 are 1, 2, 0, 4, 5,
        // 0, 7, 8, 0, 10 and 11, which gives 48 for the total kept at index 11.
        for (int p = 1; p <= 11; ++p)
            d.cuentas[p - 1] = (i + size_t(p)) % 3 == 0 ? 0 : int((i + size_t(p)) % 17);
        for (int p = 12; p <= 39; ++p) {
            if (esCuenta(p))
                continue;
            // The remainder is below 100,000,000, so the raw value can come near 10,000,000,000
            // and needs 64 bits. For i = 0 and box 12 it is 1256748 * 100 = 125674800.
            const int64_t raw = int64_t((i * 7919 + size_t(p) * 104729) % 100000000) * 100;
            // An amount is left at zero when i + p is a multiple of 5, so that NULL amounts are
            // written and read too.
            d.importes[p] =
                (i + size_t(p)) % 5 == 0 ? runtime::Currency() : runtime::Currency::fromRaw(raw);
        }
        // The totals as the entry window computes them.
        for (int p = 1; p <= 11; ++p)
            d.cuentas[11] += d.cuentas[p - 1];
        // The loop above has also put generated amounts in boxes 35 and 36. They are cleared
        // first, or the sums of boxes 12 to 22 and 23 to 33 would start from those amounts.
        d.importes[35] = d.importes[36] = runtime::Currency();
        for (int p = 12; p <= 22; ++p)
            d.importes[35] = d.importes[35] + d.importes[p];
        for (int p = 23; p <= 33; ++p)
            d.importes[36] = d.importes[36] + d.importes[p];
        // This has to follow the loop that fills box 36. Boxes 37 and 38 keep their generated
        // amounts, while the one generated for box 39 is replaced.
        d.importes[39] = d.importes[36] + d.importes[37] + d.importes[38];
        out.push_back(d);
    }
    return out;
}

// Only the call to f is timed. Callers do their setup before it, such as preparing statements or
// clearing lists, to keep that work out of the figure.
double msDe(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// ---- Ours: the business objects on the program's services ----

bool arrancar(const QString &datos)
{
    // The business objects are called without a connection or manager being passed to them, so
    // these globals must be in place before the first instance is built.
    goBDLectura = std::make_unique<database::clsInterfazAlmacDAO36>();
    goBDEscritura = std::make_unique<database::clsInterfazAlmacDAO36>();
    goGestorObjetos = std::make_shared<objects::clsgestorObjetos>();
    goGestorConexSQL = std::make_unique<sql::clsGestorConexSQL>();
    // The order counts: both managers load from goBDLectura, which has to be connected by then.
    // The chain stops at the first failure and main gives up.
    return goBDLectura->booConectar(
               QDir(kProgramaBase)
                   .filePath(QString::fromLatin1(mainprogram::ficheros::BD_DEFINICIONES)),
               false, true) &&
           goBDEscritura->booConectar(datos, false, false) &&
           goGestorObjetos->booCargarGestorObjetos(*goBDLectura) &&
           goGestorConexSQL->booCargarConexiones(*goBDLectura);
}

// Builds a full instance as the program would: booNUEVO supplies the property set and AsignarValor
// fills it by object and property name. booNUEVO must leave p set, since it is dereferenced right
// after.
runtime::CollectionPtr instanciaDeclarante(const Declarante &d)
{
    const objects::clsgestorObjetos &g = *goGestorObjetos;
    const QString o = QStringLiteral("DECLARANTE");
    runtime::CollectionPtr p;
    mainprogram::clsDeclarante().booNUEVO(p);
    // Pointers avoid copying each text into the table, and they hold because d outlives the loop.
    // PRO_COD is assigned apart because it is a number.
    const std::pair<const char *, const QString *> textos[] = {{"NIF", &d.nif},
                                                               {"NOMBRE", &d.nombre},
                                                               {"SIGLAS", &d.siglas},
                                                               {"VIA", &d.via},
                                                               {"PORTAL", &d.portal},
                                                               {"MUNICIPIO", &d.municipio},
                                                               {"PROVINCIA", &d.provincia},
                                                               {"CP", &d.cp},
                                                               {"TELEFONO", &d.telefono},
                                                               {"ACT_CLA", &d.actCla},
                                                               {"ACT_EPI", &d.actEpi},
                                                               {"ACT_PRAL", &d.actPral},
                                                               {"GRAN_EMPRESA", &d.granEmpresa},
                                                               {"ENTIDAD", &d.entidad},
                                                               {"SUCURSAL", &d.sucursal},
                                                               {"DC", &d.dc},
                                                               {"CUENTA", &d.cuenta}};
    for (const auto &t : textos)
        g.AsignarValor(o, QString::fromLatin1(t.first), *t.second, *p);
    g.AsignarValor(o, QStringLiteral("PRO_COD"), d.proCod, *p);
    return p;
}

// No CONTADOR is assigned here, as it is read back from the instance after the save. The year 2004
// must agree with the one used by the loads and by the peer, or the keys would not match.
runtime::CollectionPtr instanciaDeclaracion(const Declaracion &d)
{
    const objects::clsgestorObjetos &g = *goGestorObjetos;
    const QString o = QStringLiteral("DEC110");
    runtime::CollectionPtr p;
    mainprogram::clsDeclaracion().booNUEVA(p);
    g.AsignarValor(o, QStringLiteral("EJERCICIO"), 2004, *p);
    g.AsignarValor(o, QStringLiteral("PERIODO"), d.periodo, *p);
    for (int n = 1; n <= 39; ++n) {
        // Counts are packed by position: box 7 is at index 6, and box 34 takes the last place,
        // index 11. Amounts are indexed by the box number itself.
        if (esCuenta(n))
            g.AsignarValor(o, casilla(n), d.cuentas[n == 34 ? 11 : n - 1], *p);
        else
            g.AsignarValor(o, casilla(n), d.importes[n], *p);
    }
    g.AsignarValor(o, QStringLiteral("MODELO"), QStringLiteral("110"), *p);
    return p;
}

struct Nuestros
{
    // The lists run in parallel: entry i of each belongs to the same declarant. soloNif holds
    // instances with just the NIF filled in, which is what accompanies a declaration when it is
    // saved or loaded.
    std::vector<runtime::CollectionPtr> declarantes, declaraciones, soloNif;
    std::vector<int> contadores;
    bool ok = true;

    // Builds every instance ahead of the timed runs. It needs the object manager already loaded,
    // and the same instances are then saved again in each run.
    void preparar(const std::vector<Declarante> &ds, const std::vector<Declaracion> &decs)
    {
        declarantes.clear();
        declaraciones.clear();
        soloNif.clear();
        for (const Declarante &d : ds) {
            declarantes.push_back(instanciaDeclarante(d));
            runtime::CollectionPtr p;
            mainprogram::clsDeclarante().booNUEVO(p);
            goGestorObjetos->AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"),
                                          d.nif, *p);
            soloNif.push_back(p);
        }
        for (const Declaracion &d : decs)
            declaraciones.push_back(instanciaDeclaracion(d));
    }

    double guardarDeclarantes()
    {
        // Building the set is timed as part of the save, since the object takes its data in that
        // form, keyed by object name. A failure only lowers ok: the loop goes on and main looks at
        // the flag after the run.
        return msDe([&] {
            mainprogram::clsDeclarante o;
            for (const auto &p : declarantes) {
                runtime::Collection set;
                set.add(runtime::Variant(p), QStringLiteral("DECLARANTE"));
                if (!o.booMEM_BAS(set, true, QStringLiteral("C"), false))
                    ok = false;
            }
        });
    }
    double guardarDeclaraciones()
    {
        // Emptied on each run so that entry i is always the counter of declaration i in the
        // current database.
        contadores.clear();
        return msDe([&] {
            mainprogram::clsDeclaracion o;
            for (size_t i = 0; i < declaraciones.size(); ++i) {
                runtime::Collection set;
                set.add(runtime::Variant(declaraciones[i]), QStringLiteral("DEC110"));
                set.add(runtime::Variant(soloNif[i]), QStringLiteral("DECLARANTE"));
                if (!o.booMEM_BAS(set, true, QStringLiteral("C")))
                    ok = false;
                // The counter is part of the key, and the load cannot ask for the row without it.
                // This method therefore has to run before cargarDeclaraciones on either side.
                contadores.push_back(declaraciones[i]->item(QStringLiteral("CONTADOR")).toLong());
            }
        });
    }
    double cargarDeclarantes(const std::vector<Declarante> &ds)
    {
        // Only the returned flag is checked here. Each loaded instance is dropped at the end of
        // its turn, so releasing it is part of the time.
        return msDe([&] {
            mainprogram::clsDeclarante o;
            for (const Declarante &d : ds) {
                runtime::CollectionPtr p;
                if (!o.booBAS_MEM(p, d.nif))
                    ok = false;
            }
        });
    }
    double cargarDeclaraciones(const std::vector<Declaracion> &decs)
    {
        return msDe([&] {
            mainprogram::clsDeclaracion o;
            for (size_t i = 0; i < decs.size(); ++i) {
                runtime::CollectionPtr p;
                if (!o.booBAS_MEM(p, soloNif[i], 2004, decs[i].periodo, contadores[i]))
                    ok = false;
            }
        });
    }
};

// ---- The peer: prepared statements on the SQLite C API ----

struct Sentencia
{
    // If preparing fails this stays null. Stepping a null statement returns an error, which paso
    // turns into false, and finalizing one does nothing. An object must not be copied, or the same
    // statement would be finalized twice.
    sqlite3_stmt *st = nullptr;
    Sentencia(sqlite3 *db, const QByteArray &sql)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sql.constData());
    }
    // Statements have to be finalized before their connection closes, or sqlite3_close refuses
    // with a busy error. Being locals of the Peer methods, they are gone before ~Peer runs.
    ~Sentencia() { sqlite3_finalize(st); }
};

// Empty texts and zero numbers are written as NULL, as the program writes them.
void texto(sqlite3_stmt *st, int i, const QString &s)
{
    if (s.isEmpty()) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy. The UTF-8 buffer is gone when this function
    // returns, before the statement is stepped.
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void entero(sqlite3_stmt *st, int i, int64_t v)
{
    if (v == 0)
        sqlite3_bind_null(st, i);
    else
        sqlite3_bind_int64(st, i, v);
}

void importe(sqlite3_stmt *st, int i, runtime::Currency c)
{
    if (c.isZero())
        sqlite3_bind_null(st, i);
    else
        sqlite3_bind_double(st, i, c.toDouble());
}

// Runs a statement whose rows are not wanted. The result code is kept before the reset, and the
// bindings are cleared so that a parameter left unbound next time is NULL, not the previous row's
// value. A query whose columns are needed must be stepped by hand, as the reset discards the row.
bool paso(sqlite3 *db, sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "peer: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// The columns of a row read as the program keeps them: texts, whole numbers, amounts.
struct FilaLeida
{
    std::vector<QString> textos;
    std::vector<int64_t> enteros;
    std::vector<double> reales;
};

void leerFila(sqlite3_stmt *st, FilaLeida &f)
{
    // Clearing keeps the capacity, so after the first row the three lists seldom need new memory.
    f.textos.clear();
    f.enteros.clear();
    f.reales.clear();
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        // The storage class of each value, not the column's declared type, picks the list. A NULL
        // goes in as a null text whatever its column, so positions in the lists do not match
        // column numbers.
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            f.enteros.push_back(sqlite3_column_int64(st, c));
            break;
        case SQLITE_FLOAT:
            f.reales.push_back(sqlite3_column_double(st, c));
            break;
        case SQLITE_NULL:
            f.textos.push_back(QString());
            break;
        default:
            f.textos.push_back(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                  sqlite3_column_bytes(st, c)));
        }
    }
}

struct Peer
{
    sqlite3 *db = nullptr;
    bool ok = true;

    explicit Peer(const QString &ruta)
    {
        // The same file settings as the program's engine.
        ok = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE,
                             nullptr) == SQLITE_OK &&
             sqlite3_exec(db,
                          "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode=DELETE; "
                          "PRAGMA foreign_keys=ON;",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Peer() { sqlite3_close(db); }

    double guardarDeclarantes(const std::vector<Declarante> &ds)
    {
        // The statements are compiled once, outside the clock, so the loop times only binding and
        // stepping. BEGIN IMMEDIATE takes the write lock at the start of each transaction.
        Sentencia begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT");
        Sentencia personas(db, "INSERT INTO PERSONAS (CP, ESCALERA, LETRA, MANO, MUNICIPIO, NIF, "
                               "NOMBRE, PISO, PORTAL, PRO_COD, PROVINCIA, SIGLAS, TELEFONO, VIA) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Sentencia decl(db, "INSERT INTO DECLARANTES (ACT_CLA, ACT_EPI, ACT_PRAL, CUENTA, DC, "
                           "ENTIDAD, GRAN_EMPRESA, NIF, SUCURSAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?)");
        return msDe([&] {
            for (const Declarante &d : ds) {
                // paso stands to the left of && so that it still runs after an earlier failure;
                // the other way round the remaining steps would be skipped.
                ok = paso(db, begin.st) && ok;
                const QString vacio;
                // The first nine parameters in the column order of the INSERT. The empty text
                // fills ESCALERA, LETRA, MANO and PISO, which no declarant has, and is bound as
                // NULL.
                const QString *p[] = {&d.cp,  &vacio,    &vacio, &vacio,   &d.municipio,
                                      &d.nif, &d.nombre, &vacio, &d.portal};
                for (int i = 0; i < 9; ++i)
                    texto(personas.st, i + 1, *p[i]);
                entero(personas.st, 10, d.proCod);
                texto(personas.st, 11, d.provincia);
                texto(personas.st, 12, d.siglas);
                texto(personas.st, 13, d.telefono);
                texto(personas.st, 14, d.via);
                ok = paso(db, personas.st) && ok;
                const QString *q[] = {&d.actCla,  &d.actEpi,      &d.actPral, &d.cuenta,  &d.dc,
                                      &d.entidad, &d.granEmpresa, &d.nif,     &d.sucursal};
                for (int i = 0; i < 9; ++i)
                    texto(decl.st, i + 1, *q[i]);
                ok = paso(db, decl.st) && ok;
                ok = paso(db, commit.st) && ok;
            }
        });
    }

    double guardarDeclaraciones(const std::vector<Declaracion> &decs)
    {
        Sentencia begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT");
        Sentencia maximo(db, "SELECT MAX(CONTADOR) FROM DECLARACION110");
        QByteArray sql = "INSERT INTO DECLARACION110 (COMPLEMENTARIA, CONTADOR, EJERCICIO, "
                         "MODELO, NIF";
        for (int p = 1; p <= 39; ++p)
            sql += ", " + casilla(p).toLatin1();
        sql += ", PERIODO) VALUES (?";
        // There are 45 placeholders: five leading columns, 39 boxes and PERIODO. One is already in
        // the text above and the loop adds 44. Box p is thus parameter 5 + p, from 6 to 44, and
        // PERIODO is 45.
        for (int i = 1; i < 45; ++i)
            sql += ", ?";
        sql += ")";
        Sentencia insert(db, sql);
        return msDe([&] {
            for (const Declaracion &d : decs) {
                ok = paso(db, begin.st) && ok;
                int64_t contador = 0;
                // MAX yields one row even for an empty table, with NULL in it, which reads as 0;
                // the first counter is then 1. The value must be read before the reset, so paso
                // cannot be used here.
                if (sqlite3_step(maximo.st) == SQLITE_ROW)
                    contador = sqlite3_column_int64(maximo.st, 0);
                // Ends the read before the insert and the commit, and lets the statement be
                // stepped afresh for the next declaration.
                sqlite3_reset(maximo.st);
                texto(insert.st, 1, QStringLiteral("N"));
                entero(insert.st, 2, contador + 1);
                entero(insert.st, 3, 2004);
                texto(insert.st, 4, QStringLiteral("110"));
                texto(insert.st, 5, d.nif);
                for (int p = 1; p <= 39; ++p) {
                    if (esCuenta(p))
                        entero(insert.st, 5 + p, d.cuentas[p == 34 ? 11 : p - 1]);
                    else
                        importe(insert.st, 5 + p, d.importes[p]);
                }
                texto(insert.st, 45, d.periodo);
                ok = paso(db, insert.st) && ok;
                ok = paso(db, commit.st) && ok;
            }
        });
    }

    // Runs one keyed query n times under a single clock. atar binds the keys of item i, just the
    // first row is read, and a missing row counts as a failure.
    double cargar(const QByteArray &sql, int claves,
                  const std::function<void(sqlite3_stmt *, size_t)> &atar, size_t n)
    {
        Sentencia s(db, sql);
        FilaLeida fila;
        return msDe([&] {
            for (size_t i = 0; i < n; ++i) {
                atar(s.st, i);
                if (sqlite3_step(s.st) == SQLITE_ROW)
                    leerFila(s.st, fila);
                else
                    ok = false;
                // Binding is refused on a statement that has been stepped and not reset, so this
                // has to come before the next call to atar.
                sqlite3_reset(s.st);
                sqlite3_clear_bindings(s.st);
            }
            (void)claves;
        });
    }

    double cargarDeclarantes(const std::vector<Declarante> &ds)
    {
        auto nif = [&](sqlite3_stmt *st, size_t i) { texto(st, 1, ds[i].nif); };
        // A declarant is spread over two tables. Each table is read in its own pass over all keys,
        // and the two times are added to compare with one booBAS_MEM per declarant.
        return cargar("SELECT CP, ESCALERA, LETRA, MANO, MUNICIPIO, NIF, NOMBRE, PISO, PORTAL, "
                      "PRO_COD, PROVINCIA, SIGLAS, TELEFONO, VIA FROM PERSONAS WHERE NIF=?",
                      1, nif, ds.size()) +
               cargar("SELECT ACT_CLA, ACT_EPI, ACT_PRAL, CUENTA, DC, ENTIDAD, GRAN_EMPRESA, NIF, "
                      "SUCURSAL FROM DECLARANTES WHERE NIF=?",
                      1, nif, ds.size());
    }

    double cargarDeclaraciones(const std::vector<Declaracion> &decs,
                               const std::vector<int> &contadores)
    {
        QByteArray sql = "SELECT COMPLEMENTARIA, CONTADOR, EJERCICIO, MODELO, NIF";
        for (int p = 1; p <= 39; ++p)
            sql += ", " + casilla(p).toLatin1();
        sql += ", PERIODO FROM DECLARACION110 WHERE CONTADOR=? AND EJERCICIO=? AND NIF=? AND "
               "PERIODO=?";
        return cargar(
            sql, 4,
            [&](sqlite3_stmt *st, size_t i) {
                // These counters come from the other side's saves. They fit here because both
                // sides number from 1 in the same order on an empty table.
                sqlite3_bind_int64(st, 1, contadores[i]);
                sqlite3_bind_int64(st, 2, 2004);
                texto(st, 3, decs[i].nif);
                texto(st, 4, decs[i].periodo);
            },
            decs.size());
    }
};

// Every row of the three tables, each value with its storage class, in key order.
QStringList volcado(const QString &ruta)
{
    sqlite3 *db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return {QStringLiteral("?")};
    for (const char *tabla : {"PERSONAS", "DECLARANTES", "DECLARACION110"}) {
        sqlite3_stmt *st = nullptr;
        // The test data has one row per NIF in each table, so this order is complete and the two
        // lists can be compared entry by entry.
        sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + tabla + " ORDER BY NIF").constData(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString fila;
            // With the storage class in front, a NULL (5:) differs from an empty text (3:), and a
            // whole 1 (1:1) from a real one (2:1.0), although their values may look alike.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fila +=
                    QString::number(sqlite3_column_type(st, c)) + QLatin1Char(':') +
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))) +
                    QLatin1Char('|');
            out << fila;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

struct Mejor
{
    // Starts above any possible time, so the first measurement always replaces it.
    double v = 1e300;
    void operator<<(double x) { v = std::min(v, x); }
};

// Receives totals for n items and prints them per item; the ratio needs no division by n, as it
// cancels out. The goal is only printed and does not affect the exit code.
void linea(const char *figura, double nuestro, double par, double meta, int n)
{
    std::printf("%-34s ours %9.3f ms  peer %9.3f ms  ratio %5.2f  (goal <= %.1f)\n", figura,
                nuestro / n, par / n, nuestro / par, meta);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and the lower limit of 1 then applies to both
    // arguments, which also keeps the division by n valid.
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int n = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
    platform::setProgramName(QStringLiteral("quelvix"));
    platform::ScopedMessageRecorder mensajes;

    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/bench_objetos-XXXXXX"));
    const QString vacia = QDir(kProgramaBase).filePath(QStringLiteral("BDV.mdb"));
    const QString nuestra = dir.filePath(QStringLiteral("nuestra.mdb"));
    const QString suya = dir.filePath(QStringLiteral("suya.mdb"));
    // The copy has to exist before arrancar connects to it. It serves only to start the services,
    // as the first run replaces it.
    if (!QFile::copy(vacia, nuestra) || !arrancar(nuestra)) {
        std::fprintf(stderr, "start failed\n");
        return 1;
    }
    const std::vector<Declarante> ds = declarantes(n);
    const std::vector<Declaracion> decs = declaraciones(ds);
    Nuestros nuestros;
    nuestros.preparar(ds, decs);

    Mejor gdN, gdP, gcN, gcP, cdN, cdP, ccN, ccP;
    for (int v = 0; v < vueltas; ++v) {
        // A fresh, empty data database for each run of each side.
        goBDEscritura->CerrarBD();
        QFile::remove(nuestra);
        QFile::remove(suya);
        if (!QFile::copy(vacia, nuestra) || !QFile::copy(vacia, suya) ||
            !goBDEscritura->booConectar(nuestra, false, false)) {
            std::fprintf(stderr, "copy failed\n");
            return 1;
        }
        // The loads need the rows of the saves before them, and the declarations also need the
        // counters, so these four calls keep this order.
        gdN << nuestros.guardarDeclarantes();
        gcN << nuestros.guardarDeclaraciones();
        cdN << nuestros.cargarDeclarantes(ds);
        ccN << nuestros.cargarDeclaraciones(decs);
        {
            // The block ends the peer's life here, which closes its connection before volcado
            // opens the same file.
            Peer peer(suya);
            gdP << peer.guardarDeclarantes(ds);
            gcP << peer.guardarDeclaraciones(decs);
            cdP << peer.cargarDeclarantes(ds);
            ccP << peer.cargarDeclaraciones(decs, nuestros.contadores);
            if (!peer.ok) {
                std::fprintf(stderr, "peer failed\n");
                return 1;
            }
        }
        // Shows that both sides wrote the same values, without which the times could not be
        // compared. One check is enough, as later runs repeat the same data, and it falls outside
        // the timed calls.
        if (v == 0 && volcado(nuestra) != volcado(suya)) {
            std::fprintf(stderr, "the two databases differ\n");
            return 1;
        }
        // ok is never set back to true, so one failed call ends the benchmark after its run, and
        // so does a single recorded message even when the calls returned true.
        if (!nuestros.ok || !mensajes->messages().empty()) {
            std::fprintf(stderr, "unexpected result: %d boxes\n", int(mensajes->messages().size()));
            for (const QString &t : mensajes->texts())
                std::fprintf(stderr, "  %s\n", qPrintable(t));
            return 1;
        }
    }
    std::printf("%d declarants, %d declarations, best of %d, on %s (per item)\n", n, n, vueltas,
                qPrintable(base));
    linea("save declarant (per save)", gdN.v, gdP.v, 1.2, n);
    linea("save declaration (per save)", gcN.v, gcP.v, 1.2, n);
    linea("load declarant", cdN.v, cdP.v, 3, n);
    linea("load declaration", ccN.v, ccP.v, 3, n);
    // The globals would otherwise outlive main. Releasing them here closes the data database
    // before the temporary folder is deleted and while the application object still exists.
    goBDEscritura.reset();
    goBDLectura.reset();
    return 0;
}
