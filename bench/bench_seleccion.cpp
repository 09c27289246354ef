// The declaration list of the selection screen with 10,000 declarations, on the shipped
// definitions (columns, combos, order) and a copy of the shipped data database: the list
// reloaded by a filter put back to "all" (the manager's query, every column's value
// formatted, the visible ones into the list view) against a bare peer that runs the same
// statement on the SQLite C API, formats every shown and hidden column the same way and
// fills a QTreeWidget with the visible ones. The two lists are compared text by text. Each
// figure is the best of the runs of each side, measured side by side in one process.
// Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_seleccion [runs (5)] [count (10000)]
#include "ImporteDesnudo.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "submission/F_SELECCION.h"
#include "submission/clsCampoConsulta.h"
#include "submission/clsGesPresentacion.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString kPrograma = QStringLiteral(QZ_BINARY_DIR "/programa");

bool ejecutar(const QString &ruta, const QString &sql)
{
    sqlite3 *db = nullptr;
    char *error = nullptr;
    const bool ok =
        sqlite3_open(QFile::encodeName(ruta).constData(), &db) == SQLITE_OK &&
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// n declarations of n / 4 declarants, four quarters each; some printed or filed.
QString datos(int n)
{
    QString s = QStringLiteral("BEGIN;");
    const int declarantes = std::max(1, n / 4);
    for (int i = 1; i <= declarantes; ++i) {
        const int numero = 10000000 + i;
        const QString nif =
            QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
        s += QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'DECLARANTE "
                            "NÚMERO %2 DE LA LISTA');"
                            "INSERT INTO DECLARANTES (NIF, ENTIDAD, SUCURSAL, DC, CUENTA) VALUES "
                            "('%1', '2095', '0001', '%3', '%4');")
                 .arg(nif)
                 .arg(declarantes - i)
                 .arg(i % 100, 2, 10, QLatin1Char('0'))
                 .arg(i, 10, 10, QLatin1Char('0'));
    }
    for (int k = 0; k < n; ++k) {
        const int i = 1 + k % declarantes;
        const int numero = 10000000 + i;
        const QString nif =
            QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
        const QString p37 = k % 7 ? QStringLiteral("NULL") : QString::number(k % 100 * 1.5, 'f', 2);
        const QString p39 =
            k % 9 ? QString::number(k * 12.34 - 5000, 'f', 2) : QStringLiteral("NULL");
        const QString sello = k % 3 ? QStringLiteral("NULL, NULL, NULL")
                                    : QStringLiteral("'20/01/2005', '10:30:00', '%1'")
                                          .arg(k % 2 ? QLatin1Char('P') : QLatin1Char('I'));
        s += QStringLiteral("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, "
                            "MODELO, PARTIDA37, PARTIDA39, FECHA, HORA, DESTINO) VALUES ('%1', "
                            "2004, '%2T', %3, '110', %4, %5, %6);")
                 .arg(nif)
                 .arg(1 + k / declarantes % 4)
                 .arg(k + 1)
                 .arg(p37, p39, sello);
    }
    return s + QStringLiteral("COMMIT;");
}

struct Columna
{
    bool visible = false;
    bool esImporte = false;
    Qt::Alignment alineacion;
};

// The order of texts the list's statement asks for (COLLATE ALFABETICO): Spanish, letter
// case ignored, by Qt's collator.
int alfabetico(void *collator, int na, const void *a, int nb, const void *b)
{
    return static_cast<const QCollator *>(collator)->compare(
        QStringView(static_cast<const QChar *>(a), na / 2),
        QStringView(static_cast<const QChar *>(b), nb / 2));
}

// The bare peer: the statement, every column's text, the visible ones into the tree; a
// negative time when the statement fails.
double peer(const QString &ruta, const QString &sql, const QList<Columna> &columnas,
            QTreeWidget &arbol)
{
    QElapsedTimer t;
    t.start();
    arbol.clear();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QCollator collator{QLocale(QLocale::Spanish, QLocale::Spain)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    sqlite3_create_collation_v2(db, "ALFABETICO", SQLITE_UTF16_ALIGNED, &collator, &alfabetico,
                                nullptr);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "peer: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return -1;
    }
    QList<QTreeWidgetItem *> filas;
    QStringList textos(columnas.size());
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columnas.size(); ++c) {
            const auto *v = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            textos[c] = columnas[c].esImporte ? bench::importe(v)
                                              : QString::fromUtf8(v, sqlite3_column_bytes(st, c));
        }
        auto *item = new QTreeWidgetItem;
        int k = 0;
        for (int c = 0; c < columnas.size(); ++c) {
            if (!columnas[c].visible)
                continue;
            item->setText(k, textos[c]);
            item->setTextAlignment(k, columnas[c].alineacion);
            ++k;
        }
        filas << item;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    arbol.addTopLevelItems(filas);
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

QStringList textos(const QTreeWidget &arbol)
{
    QStringList out;
    for (int i = 0; i < arbol.topLevelItemCount(); ++i)
        for (int c = 0; c < arbol.columnCount(); ++c)
            out << arbol.topLevelItem(i)->text(c);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int n = argc > 2 ? std::max(4, atoi(argv[2])) : 10000;
    platform::ScopedMessageRecorder rec;
    QTemporaryDir dir;
    qputenv("QZ_PROGRAM_DIR", QFile::encodeName(dir.path()));
    const QString defs = QDir(kPrograma).filePath(QStringLiteral("QZ110_BDL.MDB"));
    const QString bd = dir.filePath(QStringLiteral("QZ110_BDE.MDB"));
    if (!QFile::copy(QDir(kPrograma).filePath(QStringLiteral("BDV.mdb")), bd) ||
        !ejecutar(bd, datos(n))) {
        std::fprintf(stderr, "no se pudo crear la base de datos\n");
        return 1;
    }
    submission::clsGesPresentacion g;
    g.strBD = bd;
    g.strConsulta = QStringLiteral("LST03");
    g.strFicConfiguracion = dir.filePath(QStringLiteral("Brondel.INI"));
    if (!g.booCargarConfiguracion(defs)) {
        std::fprintf(stderr, "no se pudo cargar la configuración\n");
        return 1;
    }
    submission::F_SELECCION w;
    w.objGesPresentacion = &g;
    w.show();
    auto *arbol = w.findChild<QTreeWidget *>(QStringLiteral("lstPresentacion"));
    auto *cbo = w.findChild<QComboBox *>(QStringLiteral("cboSeleccion_0"));
    if (!arbol || !cbo || cbo->count() < 2) {
        std::fprintf(stderr, "pantalla incompleta\n");
        return 1;
    }

    // The columns as the manager defines them, in statement order.
    QList<Columna> columnas;
    for (const runtime::Variant &v : *g.colCampos) {
        const auto c = v.objectAs<submission::clsCampoConsulta>();
        Columna col;
        col.visible = c->booVisible;
        col.esImporte = c->strFormateo == QLatin1String("IMPORTE");
        columnas << col;
    }
    QTreeWidget arbolPeer;
    arbolPeer.setColumnCount(arbol->columnCount());
    for (int c = 0, k = 0; c < columnas.size(); ++c)
        if (columnas[c].visible) {
            columnas[c].alineacion = Qt::Alignment(arbol->headerItem()->textAlignment(k));
            arbolPeer.headerItem()->setText(k, arbol->headerItem()->text(k));
            ++k;
        }
    arbolPeer.resize(arbol->size());
    arbolPeer.show();

    double lista = 1e300, consulta = 1e300, directa = 1e300;
    QString sentencia;
    for (int v = 0; v < vueltas; ++v) {
        // A filter picked and put back: the second change reloads the whole list.
        cbo->setCurrentIndex(1);
        QStringList vistas;
        platform::db::Database::setStatementObserver([&](const QString &s) { vistas << s; });
        QElapsedTimer t;
        t.start();
        cbo->setCurrentIndex(0);
        QCoreApplication::processEvents();
        lista = std::min(lista, double(t.nsecsElapsed()) / 1e6);
        platform::db::Database::setStatementObserver({});
        for (const QString &s : vistas)
            if (s.contains(QLatin1String("LST03")))
                sentencia = s;
        t.restart();
        g.booCargarDeclaraciones();
        consulta = std::min(consulta, double(t.nsecsElapsed()) / 1e6);
        const double p = peer(bd, sentencia, columnas, arbolPeer);
        if (p < 0)
            return 2;
        directa = std::min(directa, p);
    }
    const bool iguales = textos(*arbol) == textos(arbolPeer);
    std::printf("%d rows in the list, %d in the peer's; same texts: %s\n",
                arbol->topLevelItemCount(), arbolPeer.topLevelItemCount(), iguales ? "yes" : "NO");
    std::printf("statement: %s\n", qPrintable(sentencia));
    std::printf("boxes shown: %d\n", int(rec->messages().size()));
    std::printf("selection list, %d rows, best of %d:\n", n, vueltas);
    std::printf("  list reload   ours %8.1f ms  peer %8.1f ms  ratio %5.2f  (goal <= 2)\n", lista,
                directa, lista / directa);
    std::printf("  of which the manager's query and formatting (booCargarDeclaraciones): %.1f "
                "ms\n",
                consulta);
    w.close();
    return arbol->topLevelItemCount() == n && iguales ? 0 : 2;
}
