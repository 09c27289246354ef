// Loading the declaration list of the selection screen with 40,000 declarations (the
// manager's query with its bound filters and order, amounts formatted, rows through the
// list view wrapper) against a bare SQLite read of the same rows into a QTreeWidget. Run
// by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_seleccion
#include "../tests/submission/Fixtures.h"
#include "platform/MessageService.h"
#include "submission/F_SELECCION.h"
#include "submission/clsGesPresentacion.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFilas = 40000;
constexpr int kVueltas = 3;

QString datos()
{
    QString s =
        QStringLiteral("CREATE TABLE DECL (NIF TEXT, NOMBRE TEXT, IZENA TEXT, EJERCICIO INTEGER, "
                       "PERIODO TEXT, PARTIDA39 REAL);\nBEGIN;\n");
    for (int i = 0; i < kFilas; ++i)
        s += QStringLiteral(
                 "INSERT INTO DECL VALUES ('%1','Declarante %2','Aitorlea %2',%3,'%4T',%5);\n")
                 .arg(i, 8, 10, QLatin1Char('0'))
                 .arg(i)
                 .arg(2000 + i % 6)
                 .arg(1 + i % 4)
                 .arg(i * 1.25, 0, 'f', 2);
    return s + QStringLiteral("COMMIT;\nCREATE VIEW LST03 AS SELECT * FROM DECL;");
}

// The bare peer: the same columns, the same order, every value as text into the tree.
double lecturaDirecta(const QString &ruta, QTreeWidget &arbol)
{
    QElapsedTimer t;
    t.start();
    arbol.clear();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT NIF, NOMBRE, EJERCICIO, PERIODO, PARTIDA39 FROM LST03 "
                       "ORDER BY NIF, EJERCICIO",
                       -1, &st, nullptr);
    QList<QTreeWidgetItem *> filas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < 4; ++c)
            item->setText(
                c, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
        filas << item;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    arbol.addTopLevelItems(filas);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::ScopedMessageRecorder rec;
    QTemporaryDir dir;
    qputenv("QZ_PROGRAM_DIR", QFile::encodeName(dir.path()));
    const QString defs = dir.filePath("defs.db"), bd = dir.filePath("datos.db");
    if (!dbtest::buildDatabase(defs, subtest::definiciones()) ||
        !dbtest::buildDatabase(bd, datos())) {
        std::fprintf(stderr, "no se pudieron crear las bases de datos\n");
        return 1;
    }
    submission::clsGesPresentacion g;
    g.strBD = bd;
    g.strConsulta = QStringLiteral("LST03");
    g.strFicConfiguracion = dir.filePath("Brondel.INI");
    if (!g.booCargarConfiguracion(defs)) {
        std::fprintf(stderr, "no se pudo cargar la configuración\n");
        return 1;
    }
    submission::F_SELECCION w;
    w.objGesPresentacion = &g;
    QElapsedTimer t;
    t.start();
    w.show();
    const double primera = t.nsecsElapsed() / 1e6;
    auto *arbol = w.findChild<QTreeWidget *>(QStringLiteral("lstPresentacion"));
    auto *cbo = w.findChild<QComboBox *>(QStringLiteral("cboSeleccion_0"));
    double lista = 1e300, directa = 1e300;
    for (int v = 0; v < kVueltas; ++v) {
        // A filter picked and put back: the second change reloads the whole list.
        cbo->setCurrentIndex(1);
        t.restart();
        cbo->setCurrentIndex(0);
        lista = std::min(lista, t.nsecsElapsed() / 1e6);
        QTreeWidget peer;
        peer.setColumnCount(4);
        directa = std::min(directa, lecturaDirecta(bd, peer));
    }
    t.restart();
    g.booCargarDeclaraciones();
    const double consulta = t.nsecsElapsed() / 1e6;
    std::printf("filas en la lista: %d\n", arbol->topLevelItemCount());
    std::printf("de ello la consulta (booCargarDeclaraciones): %.1f ms\n", consulta);
    // The small message table of the fixture lacks the screen's captions.
    std::printf("avisos: %d\n", int(rec->messages().size()));
    std::printf("carga de la pantalla (primera): %.1f ms\n", primera);
    std::printf("CargarLista: %.1f ms; lectura directa: %.1f ms; razón %.2f\n", lista, directa,
                lista / directa);
    w.close();
    return arbol->topLevelItemCount() == kFilas ? 0 : 2;
}
