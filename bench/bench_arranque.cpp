// Start-up time of the main program, from process start to the main window's first paint,
// with 10,000 declarants in the data database, against a bare Qt program that opens the
// same two SQLite files and shows a main window as the program's: a menu bar with its
// menus, an MDI area and a status bar with a text, so that its fonts are loaded and its
// texts drawn too. Each side best of 15 starts, alternated. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_arranque
#include "main/QZ110_MAIN.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

#include "ProgramaCopiado.h"

#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 ahoraNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Prints the time of the first paint of the window named "Mdi" and ends the process.
class AlPintar : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("Mdi")) {
            std::printf("%lld\n", static_cast<long long>(ahoraNs()));
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }
};

bool ejecutarSql(const QString &bd, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(bd).constData(), &db) != SQLITE_OK)
        return false;
    const bool ok =
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

int hijo(int argc, char **argv, bool desnudo)
{
    QApplication app(argc, argv);
    AlPintar filtro;
    app.installEventFilter(&filtro);
    platform::setProgramName(QStringLiteral("quelvix"));
    if (desnudo) {
        const QString carpeta = platform::programFolder();
        for (const char *f : {"QZ110_BDL.MDB", "QZ110_BDE.MDB"}) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(
                QFile::encodeName(carpeta + QLatin1Char('/') + QLatin1String(f)).constData(), &db,
                SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            // Left open, as the program keeps its databases.
        }
        auto *w = new QMainWindow;
        w->setObjectName(QStringLiteral("Mdi"));
        w->setWindowTitle(QStringLiteral("Declaraciones 110/111"));
        w->setCentralWidget(new QMdiArea(w));
        // The program's menus, with their items: their texts are measured before the first
        // paint and drawn by it.
        const QList<QStringList> menus = {
            {QStringLiteral("&Declarante"), QStringLiteral("&Abrir"), QStringLiteral("&Salir")},
            {QStringLiteral("&Utilidades"), QStringLiteral("Hacer Copia de Seguridad"),
             QStringLiteral("Recuperar Copia de Seguridad"),
             QStringLiteral("Importar Declarantes IVA"), QStringLiteral("Importar Declarantes 190"),
             QStringLiteral("Idioma")},
            {QStringLiteral("&Impresión/Internet")},
            {QStringLiteral("A&yuda"), QStringLiteral("Atención a consultas")}};
        for (const QStringList &m : menus) {
            if (m.size() == 1) {
                w->menuBar()->addAction(m.first());
                continue;
            }
            QMenu *menu = w->menuBar()->addMenu(m.first());
            for (const QString &item : m.mid(1))
                menu->addAction(item);
        }
        w->statusBar()->showMessage(QStringLiteral("Usuario_0001"));
        w->showMaximized();
        return app.exec();
    }
    if (!mainprogram::QZ110_MAIN::Main())
        return 1;
    return app.exec();
}

// One start's time from spawn to the first paint, in ms; -1 when it showed nothing.
double unaVez(const QString &exe, const QString &modo, const QString &carpeta)
{
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QZ_PROGRAM_DIR"), carpeta);
        env.insert(QStringLiteral("QZ_WINDOWS_DIR"), carpeta + QStringLiteral("/windows"));
        p.setProcessEnvironment(env);
        const qint64 inicio = ahoraNs();
        p.start(exe, {modo});
        p.waitForFinished(60000);
        const qint64 fin = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toLongLong();
        if (fin <= 0) {
            std::fprintf(stderr, "%s did not show its window\n", qPrintable(modo));
            return -1;
        }
        return double(fin - inicio) / 1e6;
    }
}

// The best run: the one the machine disturbed least.
double mejor(const std::vector<double> &v)
{
    double r = 0;
    for (double t : v)
        if (t > 0 && (r == 0 || t < r))
            r = t;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--programa"))
        return hijo(argc, argv, false);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--desnudo"))
        return hijo(argc, argv, true);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    if (!bench::copiarPrograma(carpeta))
        return 1;
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 0; i < 10000; ++i) {
        const QString nif = QStringLiteral("%1T").arg(i, 8, 10, QLatin1Char('0'));
        sql += QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'Declarante %2');"
                              "INSERT INTO DECLARANTES (NIF) VALUES ('%1');")
                   .arg(nif)
                   .arg(i);
    }
    sql += QStringLiteral("COMMIT;");
    if (!ejecutarSql(carpeta + QStringLiteral("/QZ110_BDE.MDB"), sql)) {
        std::fprintf(stderr, "could not fill the data database\n");
        return 1;
    }
    const QString exe = QCoreApplication::applicationFilePath();
    unaVez(exe, QStringLiteral("--programa"), carpeta); // warm the caches
    // Alternated, so that a change of machine load touches both alike.
    std::vector<double> tiemposPrograma, tiemposDesnudo;
    for (int i = 0; i < 15; ++i) {
        tiemposPrograma.push_back(unaVez(exe, QStringLiteral("--programa"), carpeta));
        tiemposDesnudo.push_back(unaVez(exe, QStringLiteral("--desnudo"), carpeta));
    }
    const double programa = mejor(tiemposPrograma);
    const double desnudo = mejor(tiemposDesnudo);
    std::printf("main program start, 10,000 declarants: ours %.1f ms, peer %.1f ms, ratio %.2f "
                "(goal <= 2)\n",
                programa, desnudo, desnudo > 0 ? programa / desnudo : 0.0);
    return 0;
}
