// Filling the declarants list ("LISTA_DECLARANTES" with "LST01_ITEM") with 10,000 rows
// through the grid controller (real SQL builder, object manager, bindings and database
// interface, a yield after each row loaded and each row shown), and the declarant list
// window opened from the main menu of the main program on a copy of the program folder with
// 10,000 declarants, until its grid is filled and its row selected. Each against a bare
// peer that runs the same statement on the SQLite C API, formats every column the same way
// and fills a shown QTableWidget; the texts of both are compared. Each figure is the best
// of the runs of each side. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_grid [runs (5)]
#include "../tests/platform/db/DbFixture.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "screens/FlexGrid.h"
#include "screens/clsControladorGrid.h"
#include "screens/clsGestorPantallas.h"
#include "sql/clsGestorConexSQL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>

#include "ProgramaCopiado.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ImporteDesnudo.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_ESCUDO.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "platform/Folders.h"

#include <QAction>
#include <QDirIterator>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <sqlite3.h>

namespace {

// Both data sets are built with this many rows, and the checks after each load expect exactly this
// count plus the fixed rows.
constexpr int kFilas = 10000;
// main replaces it from the command line before the first loop reads it.
int kVueltas = 5; // runs of each side

// Quotes inside the text are not doubled, so it serves only for texts without one, as those that
// datos builds.
QString q(const QString &s)
{
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString objeto(int orden, const char *prop, const char *des, const char *tipo, int num, int dec)
{
    // The values follow the column order of OBJETOS in definiciones, as the INSERT names no
    // columns. %3 stands twice, so one caption fills both DES_CAS and DES_EUS.
    return QStringLiteral("('LST01_ITEM','%1','%2','%3','%3','%4','N','','%5','','0','0','','TEXTO'"
                          ",'%6','','0','','0','S','0','')")
        .arg(orden)
        .arg(QLatin1String(prop), QLatin1String(des), QLatin1String(tipo))
        .arg(num)
        .arg(dec);
}

// The script ties its tables together by name: each of the five properties is a row in OBJETOS, in
// INTERFACES_BAS with its database column, and in INTERFACES_PAN with its control. A new column
// needs all three rows, a field in datos, and a change to the grid's column count and the peer's
// kinds in main.
QString definiciones()
{
    QString s = QStringLiteral(
        "CREATE TABLE OBJETOS "
        "(OBJETO,ORDEN,CAMPO,DES_CAS,DES_EUS,TIPO,OBLIGATORIO,VAL_DEF,NUM,TAG,CONTADOR,"
        "PARTIDA,SUBPARTIDA,TIPO_DATO,DECIMALES,TIPO_EXT,LON_EXT,TIPO_SAL,LON_SAL,ADMITE_NEG,"
        "CONTADOR_ALTERNATIVO,MODALIDAD);\nINSERT INTO OBJETOS VALUES ");
    s += QStringList{objeto(1, "NIF", "NIF", "STR", 9, 0),
                     objeto(2, "NOMBRE", "Nombre", "STR", 40, 0),
                     objeto(3, "MUNICIPIO", "Municipio", "STR", 30, 0),
                     objeto(4, "IMPORTE", "Importe", "CUR", 12, 2),
                     objeto(5, "ORDEN", "Orden", "LNG", 5, 0)}
             .join(QLatin1Char(','));
    // Only IMPORTE has a screen format, with thousands separators and no zero shown. The peer must
    // give the same texts through bench::importe, so a change to this format has to be matched
    // there.
    s += QStringLiteral(
        ";\nCREATE TABLE INTERFACES_BAS (CONEXION,TABLA,CAMPO,CLAVE,OBJETO,PROPIEDAD,TIPO_BAS);\n"
        "INSERT INTO INTERFACES_BAS VALUES "
        "('LISTA_DECLARANTES','DECLARANTES','C010_NIF','S','LST01_ITEM','NIF','TXT'),"
        "('LISTA_DECLARANTES','DECLARANTES','C020_NOMBRE','','LST01_ITEM','NOMBRE','TXT'),"
        "('LISTA_DECLARANTES','DECLARANTES','C030_MUNICIPIO','','LST01_ITEM','MUNICIPIO','TXT'),"
        "('LISTA_DECLARANTES','DECLARANTES','C040_IMPORTE','','LST01_ITEM','IMPORTE','NUM'),"
        "('LISTA_DECLARANTES','DECLARANTES','C050_ORDEN','','LST01_ITEM','ORDEN','NUM');\n"
        "CREATE TABLE INTERFACES_PAN_FORMATOS "
        "(FORMATO,FORMATO_GENERICO,SEPARADORES_MILES,SIGNO,LONGITUD,"
        "DECIMALES,CEROS_IZQUIERDA,CEROS_DERECHA,MAYUSCULAS,MOSTRAR_CERO,PUNTO_COMA,CUALQUIER_"
        "CARACTER,"
        "ALFABETICOS,DIGITOS,ESPACIOS,OTROS_CARACTERES,PROHIBIDOS);\n"
        "INSERT INTO INTERFACES_PAN_FORMATOS VALUES "
        "('IMPORTE','IMPORTE','S','N','15','','','','','N','S','','','','','','');\n"
        "CREATE TABLE INTERFACES_PAN "
        "(PANTALLA,OBJETO,PROPIEDAD,CONTROL,INDICE,TIPOCONTROL,FORMATO,ALINEACION);\n"
        "INSERT INTO INTERFACES_PAN VALUES "
        "('LST01_ITEM','LST01_ITEM','NIF','c1','','TEXTBOX','',''),"
        "('LST01_ITEM','LST01_ITEM','NOMBRE','c2','','TEXTBOX','',''),"
        "('LST01_ITEM','LST01_ITEM','MUNICIPIO','c3','','TEXTBOX','',''),"
        "('LST01_ITEM','LST01_ITEM','IMPORTE','c4','','TEXTBOX','IMPORTE',''),"
        "('LST01_ITEM','LST01_ITEM','ORDEN','c5','','TEXTBOX','','');\n"
        "CREATE TABLE DEFINICIONES_PAN (PANTALLA,CONTROL,INDICE,DES_CAS,DES_EUS,TIPOCONTROL);\n");
    return s;
}

QString datos()
{
    QString s =
        QStringLiteral("CREATE TABLE DECLARANTES (C010_NIF TEXT PRIMARY KEY, C020_NOMBRE TEXT, "
                       "C030_MUNICIPIO TEXT, C040_IMPORTE NUMERIC, C050_ORDEN INTEGER);\nBEGIN;\n");
    // The names count down while the NIFs count up: row 1 is 00000001A with number 9999, and row
    // 10000 has number 0. An order by name therefore differs from the order by key. ORDEN is i %
    // 100, so every hundredth row holds a zero and exercises the empty text for it.
    for (int i = 1; i <= kFilas; ++i)
        s += QStringLiteral("INSERT INTO DECLARANTES VALUES (%1,%2,%3,%4,%5);\n")
                 .arg(q(QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0'))),
                      q(QStringLiteral("Declarante número %1 de la lista").arg(kFilas - i)),
                      q(QStringLiteral("Municipio %1").arg(i % 250)),
                      QString::number(i * 12.34, 'f', 2), QString::number(i % 100));
    // One transaction around all the rows spares a commit for each INSERT.
    return s + QStringLiteral("COMMIT;\n");
}

// The bare peer, best of kVueltas runs: the same statement on the SQLite C API, every
// column's text as the screens show it by its kind in p_strTipos ('T' a text, trimmed; 'I' an
// amount; 'N' a whole number, zero as the empty text), a shown QTableWidget emptied and
// filled with them under the captions, until the events are processed. p_Textos receives
// the table's texts (the captions first).
qint64 bucleDesnudo(const QString &p_strBD, const QString &p_strSQL, const QStringList &p_Titulos,
                    const QString &p_strTipos, QWidget *padre, QList<QStringList> &p_Textos)
{
    // The captions decide how many columns are read from each row, so there must be no more of
    // them than the statement returns.
    const int columnas = int(p_Titulos.size());
    // A child added to a window that is already shown stays hidden until its own show(); without
    // it the filling would cost no painting. It lives on the stack and so goes before its parent,
    // which belongs to the caller.
    QTableWidget tabla(padre);
    tabla.resize(800, 600);
    tabla.show();
    sqlite3 *db = nullptr;
    // Opened once, before the runs, so the peer's time covers the statement but not the
    // connection.
    sqlite3_open_v2(QFile::encodeName(p_strBD).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    qint64 mejor = -1;
    for (int v = 0; v < kVueltas; ++v) {
        // The items of the run before are deleted before the clock starts, so each run fills an
        // empty table and none pays for the clearing.
        tabla.clear();
        tabla.setRowCount(0);
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, p_strSQL.toUtf8().constData(), -1, &st, nullptr);
        // The rows are gathered first, so the table can be given its final row count once instead
        // of growing row by row.
        std::vector<QStringList> filas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            fila.reserve(columnas);
            for (int c = 0; c < columnas; ++c) {
                // SQLite owns this text and may drop it at the next step, so each branch below
                // copies it into a QString at once. Asking for the text before its byte count
                // makes that count the one of the UTF-8 form.
                const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                // A column beyond the end of the kinds is treated as text, so a short string still
                // covers a wider table.
                const QChar tipo = c < p_strTipos.size() ? p_strTipos.at(c) : QLatin1Char('T');
                if (tipo == QLatin1Char('I'))
                    fila << bench::importe(texto);
                else if (tipo == QLatin1Char('N'))
                    fila << (sqlite3_column_int64(st, c) == 0 ? QString()
                                                              : QString::fromLatin1(texto));
                else
                    fila << QString::fromUtf8(texto, sqlite3_column_bytes(st, c)).trimmed();
            }
            filas.push_back(std::move(fila));
        }
        sqlite3_finalize(st);
        // The table takes ownership of the items set below. Every cell gets one, even for an empty
        // text, and the reading after the loop relies on that: item() gives null for a cell never
        // set.
        tabla.setColumnCount(columnas);
        tabla.setRowCount(int(filas.size()));
        for (int c = 0; c < columnas; ++c)
            tabla.setHorizontalHeaderItem(c, new QTableWidgetItem(p_Titulos[c]));
        for (int f = 0; f < int(filas.size()); ++f)
            for (int c = 0; c < columnas; ++c)
                tabla.setItem(f, c, new QTableWidgetItem(filas[size_t(f)][c]));
        // Still inside the timed part, so the layout and painting that the filling leaves pending
        // are counted.
        QCoreApplication::processEvents();
        const qint64 ns = t.nsecsElapsed();
        mejor = mejor < 0 ? ns : qMin(mejor, ns);
    }
    sqlite3_close(db);
    // Read from the table itself after the last run, so the comparison covers what the widget
    // holds and adds nothing to the times.
    p_Textos.clear();
    p_Textos << p_Titulos;
    for (int f = 0; f < tabla.rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < columnas; ++c)
            fila << tabla.item(f, c)->text();
        p_Textos << fila;
    }
    return mejor;
}

// The fixed rows are included, so the captions come first, as in the list that bucleDesnudo fills,
// and the two can be compared whole.
QList<QStringList> textosDe(const screens::FlexGrid &grid)
{
    QList<QStringList> textos;
    for (int f = 0; f < grid.Rows(); ++f) {
        QStringList fila;
        for (int c = 0; c < grid.Cols(); ++c)
            fila << grid.TextMatrix(f, c);
        textos << fila;
    }
    return textos;
}

bool ejecutarSql(const QString &bd, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(bd).constData(), &db) != SQLITE_OK)
        return false;
    char *error = nullptr;
    // One call runs the whole script and stops at the first failing statement. If that happens
    // between BEGIN and COMMIT, closing the connection rolls back the rows already inserted.
    const bool ok =
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", error ? error : "?");
    // SQLite allocates the message, so it must be released with its own function; a null one is
    // accepted.
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// Answers the notice the main window shows on its first activation.
class CerrarEscudo : public QObject
{
public:
    // Polled by the wait loop of listaDeclarantes, which must tell a notice not yet shown from one
    // already closed.
    bool visto = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<mainprogram::F_ESCUDO *>(o)) {
            visto = true;
            auto *w = static_cast<QWidget *>(o);
            // The click waits for the next turn of the event loop, since the Show event arrives
            // while the notice is still being opened. With the window as the timer's context, the
            // click is dropped if the window goes first.
            QTimer::singleShot(0, w, [w] {
                if (auto *b = w->findChild<QPushButton *>(QStringLiteral("cmd")))
                    b->click();
            });
        }
        // The event always goes on to its receiver: the filter only watches.
        return false;
    }
};

// The declarant list window opened from the main menu of the main program started on a
// copy of the built program folder (in p_Dir) with 10,000 declarants; 0 when it ran, its
// texts in p_Textos, the best time in p_Mejor, the list's statement in p_strSQL and the
// data database in p_strBD.
int listaDeclarantes(QTemporaryDir &dir, QList<QStringList> &p_Textos, qint64 &p_Mejor,
                     platform::MessageRecorder &p_Mensajes, QString &p_strSQL, QString &p_strBD)
{
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    if (!bench::copiarPrograma(carpeta))
        return 1;
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 1; i <= kFilas; ++i) {
        // Eight-digit numbers with the check letter of a Spanish NIF, picked by the remainder of
        // 23. For i = 1, 10000001 % 23 is 15, which gives the letter S and so 10000001S.
        const int n = 10000000 + i;
        const QString nif =
            QString::number(n) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(n % 23);
        // Each declarant needs a row in both tables under the same NIF; %1 stands in both
        // statements and one arg() fills it.
        sql += QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE, MUNICIPIO) VALUES ('%1', "
                              "'DECLARANTE NUMERO %2 DE LA LISTA', 'MUNICIPIO %3');"
                              "INSERT INTO DECLARANTES (NIF) VALUES ('%1');")
                   .arg(nif)
                   .arg(kFilas - i)
                   .arg(i % 250);
    }
    sql += QStringLiteral("COMMIT;");
    p_strBD = carpeta + QStringLiteral("/QZ110_BDE.MDB");
    if (!ejecutarSql(p_strBD, sql))
        return 1;
    // Set before Main() runs, so that the program finds its folders inside the temporary one and
    // the user's own data and settings folders are left alone.
    qputenv("QZ_PROGRAM_DIR", QFile::encodeName(carpeta));
    qputenv("QZ_WINDOWS_DIR", QFile::encodeName(dir.filePath(QStringLiteral("windows"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("datos"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    platform::setProgramName(QStringLiteral("quelvix"));

    CerrarEscudo escudo;
    // Installed before Main(), as the notice may already show while the main window is being
    // built.
    qApp->installEventFilter(&escudo);
    std::unique_ptr<mainprogram::Mdi> mdi(mainprogram::QZ110_MAIN::Main());
    if (!mdi)
        return 1;
    QElapsedTimer espera;
    espera.start();
    // Waits until the notice has been seen and no modal window is left. The limit of ten seconds
    // keeps a notice that never comes or never closes from hanging the run; a modal window still
    // open then fails the check below.
    while ((!escudo.visto || QApplication::activeModalWidget()) && espera.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // An application-wide filter sees every event, so it is taken out before the timed runs.
    qApp->removeEventFilter(&escudo);
    QAction *menu = mdi->findChild<QAction *>(QStringLiteral("MnuDec_1"));
    if (!menu || QApplication::activeModalWidget())
        return 1;
    p_Mejor = -1;
    for (int v = 0; v < kVueltas; ++v) {
        QElapsedTimer t;
        // Opening the window may run other statements, so only one that names CONSULTA_DECLARANTES
        // is kept, for the peer to run later. The observer is removed after each timing, as it
        // refers to this function's variables.
        platform::db::Database::setStatementObserver([&](const QString &s) {
            if (s.contains(QLatin1String("CONSULTA_DECLARANTES")))
                p_strSQL = s;
        });
        t.start();
        // The clock covers the action and the events it leaves pending, so the painting of the
        // filled list counts as it does for the peer.
        menu->trigger();
        QCoreApplication::processEvents();
        const qint64 ns = t.nsecsElapsed();
        platform::db::Database::setStatementObserver({});
        auto *lista = mdi->findChild<mainprogram::F_DECLARANTE_LISTA *>();
        auto *grid = lista ? lista->findChild<screens::FlexGrid *>(QStringLiteral("grdDeclarantes"))
                           : nullptr;
        // A time counts only if the list is complete and a row below the captions is selected; a
        // window that opened empty would otherwise pass for a fast one.
        if (!grid || grid->Rows() != kFilas + grid->FixedRows() ||
            grid->Row() < grid->FixedRows()) {
            std::fprintf(stderr, "list window: unexpected result (%d rows, %d fixed, row %d)\n",
                         grid ? grid->Rows() : -1, grid ? grid->FixedRows() : -1,
                         grid ? grid->Row() : -1);
            return 1;
        }
        // A box is reported, not answered: the recorder gives its first button at once.
        for (int i = 0; i < p_Mensajes.texts().size(); ++i)
            std::fprintf(stderr, "list window, box shown: %s: %s\n",
                         qPrintable(p_Mensajes.titles().value(i)),
                         qPrintable(p_Mensajes.texts().at(i)));
        // Emptied in each run, so that a box is printed only once.
        p_Mensajes.clear();
        p_Mejor = p_Mejor < 0 ? ns : qMin(p_Mejor, ns);
        if (v == kVueltas - 1)
            p_Textos = textosDe(*grid);
        // Its exit button closes it.
        if (auto *salir = lista->findChild<QPushButton *>(QStringLiteral("Cmd_4")))
            salir->click();
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions waiting here, so they are sent by hand.
        // Otherwise the next run's findChild could return the old window instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each run must open the window afresh; one left open would make the next figure measure
        // something else.
        if (!mdi->mdiArea()->subWindowList().isEmpty()) {
            std::fprintf(stderr, "list window: not closed\n");
            return 1;
        }
    }
    // The main window is destroyed here, before main lets the peer read the same database file.
    mdi.reset();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        kVueltas = std::max(1, atoi(argv[1]));
    // Lives through the whole of main, so that a message box is recorded instead of stopping an
    // unattended run.
    platform::ScopedMessageRecorder mensajes;
    QTemporaryDir dir;
    const QString def = dir.filePath(QStringLiteral("QZ110_BDL.MDB"));
    const QString dat = dir.filePath(QStringLiteral("datos.mdb"));
    QString error;
    if (!dbtest::buildDatabase(def, definiciones(), &error) ||
        !dbtest::buildDatabase(dat, datos(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The controller receives pointers to these objects once, in Inicializar, and CargarGrid takes
    // only the order. They are declared before it so that they are destroyed after it.
    database::clsInterfazAlmacDAO36 definicion, datosBD;
    objects::clsgestorObjetos objetos;
    sql::clsGestorConexSQL conexiones;
    screens::clsGestorPantallas pantallas;
    // The order matters: the three managers load from the definitions database, so it has to be
    // connected first, and the first failure skips the rest.
    if (!definicion.booConectar(def, false, true) || !datosBD.booConectar(dat, false, true) ||
        !objetos.booCargarGestorObjetos(definicion) ||
        !conexiones.booCargarConexiones(definicion) ||
        !pantallas.booCargarGestorPantallas(definicion)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }

    QWidget ventana;
    auto *grid = new screens::FlexGrid(&ventana);
    grid->setObjectName(QStringLiteral("grdLista"));
    // Five columns for the five properties of LST01_ITEM, one fixed row for the captions and one
    // row to start with. The window owns the grid, so nothing deletes it here.
    grid->setCols(5);
    grid->setFixedRows(1);
    grid->setRows(2);
    grid->resize(800, 600);
    ventana.show();
    screens::clsControladorGrid controlador;
    controlador.Inicializar(&pantallas, &conexiones, &datosBD, &objetos, &ventana,
                            QStringLiteral("LISTA_DECLARANTES"), QStringLiteral("LST01_ITEM"),
                            QStringLiteral("C"), grid);
    runtime::Collection orden;
    orden.add(QStringLiteral("C020_NOMBRE"));

    qint64 mejorControlador = -1;
    QString sentencia;
    for (int v = 0; v < kVueltas; ++v) {
        QElapsedTimer t;
        // Keeps the last statement of the load, so the peer runs exactly the SQL that the builder
        // produced and not a copy written by hand.
        platform::db::Database::setStatementObserver([&](const QString &s) { sentencia = s; });
        t.start();
        controlador.CargarGrid(orden);
        const qint64 ns = t.nsecsElapsed();
        platform::db::Database::setStatementObserver({});
        mejorControlador = mejorControlador < 0 ? ns : qMin(mejorControlador, ns);
    }
    // Checked before any figure is printed: all the rows loaded, as many shown under the single
    // caption row, and no message box raised on the way.
    if (controlador.lngFilas() != kFilas || grid->Rows() != kFilas + 1 ||
        !mensajes->messages().empty()) {
        std::fprintf(stderr, "unexpected result: %d rows, %d messages\n", controlador.lngFilas(),
                     int(mensajes->messages().size()));
        return 1;
    }
    const QList<QStringList> textosGrid = textosDe(*grid);
    QList<QStringList> textosPeer;
    // The kinds follow the grid's columns: three texts, the amount and the whole number. The
    // captions are taken from our own grid, so the first row of both lists agrees by construction
    // and the comparison really tests the data rows.
    const qint64 mejorBase = bucleDesnudo(dat, sentencia, textosGrid.value(0),
                                          QStringLiteral("TTTIN"), &ventana, textosPeer);
    // An optional figure: 20,000 event-loop turns, two for each row, which tells how much of the
    // controller's time the yields alone can take.
    if (qEnvironmentVariableIsSet("QZ_BENCH_FASES")) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 2 * kFilas; ++i)
            QCoreApplication::processEvents();
        std::printf("yields (2 a row): %.1f ms\n", t.nsecsElapsed() / 1e6);
    }
    std::printf("statement: %s\n", qPrintable(sentencia));
    std::printf("same texts as the peer: %s\n", textosGrid == textosPeer ? "yes" : "NO");
    // Only the first differing row is printed, since one shift in the order would make nearly all
    // the later rows differ too.
    for (int f = 0; f < textosGrid.size() && f < textosPeer.size(); ++f)
        if (textosGrid[f] != textosPeer[f]) {
            std::printf("  first difference, row %d: %s | %s\n", f,
                        qPrintable(textosGrid[f].join(QLatin1Char('|'))),
                        qPrintable(textosPeer[f].join(QLatin1Char('|'))));
            break;
        }
    std::printf("grid controller, %d rows:  ours %8.1f ms  peer %8.1f ms  ratio %5.2f  (goal "
                "<= 2)\n",
                kFilas, mejorControlador / 1e6, mejorBase / 1e6,
                double(mejorControlador) / double(mejorBase));
    QTemporaryDir dirLista;
    QList<QStringList> textosLista;
    qint64 mejorLista = -1;
    QString sentenciaLista, bdLista;
    if (listaDeclarantes(dirLista, textosLista, mejorLista, *mensajes, sentenciaLista, bdLista) !=
        0)
        return 1;
    QList<QStringList> textosPeerLista;
    // Both columns of this list are plain texts. The peer reads the database that listaDeclarantes
    // filled in dirLista, so that folder must still exist here.
    const qint64 mejorBaseLista = bucleDesnudo(bdLista, sentenciaLista, textosLista.value(0),
                                               QStringLiteral("TT"), &ventana, textosPeerLista);
    std::printf("statement: %s\n", qPrintable(sentenciaLista));
    std::printf("same texts as the peer: %s\n", textosLista == textosPeerLista ? "yes" : "NO");
    std::printf("declarant list, %d:         ours %8.1f ms  peer %8.1f ms  ratio %5.2f  (goal "
                "<= 2)\n",
                kFilas, mejorLista / 1e6, mejorBaseLista / 1e6,
                double(mejorLista) / double(mejorBaseLista));
    // 0 means that both lists agree with their peers, 2 that some text differs, and 1 that a step
    // before failed. The ratios do not affect the code.
    return textosGrid == textosPeer && textosLista == textosPeerLista ? 0 : 2;
}
