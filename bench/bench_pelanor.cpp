// The print module's speed, run by hand: 100 paper declarations to PDF against 10, an Internet
// run of 25 declarations against a bare Qt offscreen start, and the peak memory of a run of
// 1,000 paper declarations. Runs the built Vasquel/pelanor unattended in a temporary folder.

#include "platform/CodePages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

QString txt(const QString &v, int n)
{
    return v.leftJustified(n, QLatin1Char(' '), true);
}
QString num(qint64 v, int n)
{
    return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0'));
}

QString nif(int i)
{
    const int n = 10000000 + i;
    return QString::number(n) + QString("TRWAGMYFPDXBNJZSQVHLCKE").at(n % 23);
}

QStringList declaracion(int i)
{
    return {txt("R01", 5) + nif(i) + "110" + "2004" + txt("1", 3) + "C",
            txt("R02", 5) + txt("GARCIA LOPEZ ANA", 40) + txt("CL", 2) + txt("MAYOR", 30) +
                txt("1", 5) + QString(8, ' ') + txt("BILBAO", 30) + txt("BIZKAIA", 20) + "48001" +
                txt("944", 9) + QString(47, ' '),
            txt("R04", 5) + QString(15, ' ') + "NNN",
            txt("R05", 5) + txt("BILBAO", 20) + "20" + txt("ENERO", 20) + "2004",
            "P00N001+" + num(2, 9),
            "P00IM12+" + num(1000000, 13),
            "P00IM23+" + num(150000, 13),
            "P00N034+" + num(2, 9),
            "P00IM35+" + num(1000000, 13),
            "P00IM36+" + num(150000, 13),
            "P00IM39+" + num(150000, 13)};
}

void copiarCarpeta(const QString &origen, const QString &destino)
{
    QDir().mkpath(destino);
    for (const QFileInfo &f :
         QDir(origen).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            copiarCarpeta(f.filePath(), destino + "/" + f.fileName());
        else if (f.fileName() != "pelanor")
            QFile::copy(f.filePath(), destino + "/" + f.fileName());
    }
}

// One run; milliseconds, or -1 when it failed.
double correr(const QString &exe, const QString &carpeta, int n, bool internet)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << declaracion(i);
    QDir(carpeta + "/pdf").removeRecursively();
    QDir().mkpath(carpeta + "/pdf");
    QFile::remove(carpeta + "/envio.110");
    platform::writeAnsiFile(carpeta + "/datos.txt", l.join("\r\n") + "\r\n");
    platform::writeAnsiFile(
        carpeta + "/par.ini",
        QStringLiteral("[Parametros]\r\nFICHERODATOS=%1/datos.txt\r\nFICHEROERRORES=%1/err.txt\r\n"
                       "FICHEROINTERNET=%2\r\nCOPIASINTERESADO=0\r\nCOPIASADMINISTRACION=%3\r\n"
                       "IMPRESORA=Fichero PDF\r\nZEL=S\r\nIDIOMA=C\r\n")
            .arg(carpeta, internet ? carpeta + "/envio.110" : QString(), internet ? "0" : "1"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QZ_UNATTENDED", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QZ_PDF_FOLDER", carpeta + "/pdf");
    env.insert("QZ_PROGRAM_DIR", carpeta + "/Vasquel");
    env.insert("XDG_DATA_HOME", carpeta + "/xdg");
    env.insert("XDG_CONFIG_HOME", carpeta + "/xdg");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(exe, {carpeta + "/par.ini"});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

double desnudo(const QString &self)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(self, {"--desnudo"});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--desnudo")) {
        QApplication app(argc, argv);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    const QString vasquel = QStringLiteral(QZ_BINARY_DIR "/programa/Vasquel");
    const QString exe = vasquel + "/pelanor";
    QTemporaryDir dir;
    copiarCarpeta(QStringLiteral(QZ_SHIPPED_DIR "/Vasquel"), dir.path() + "/Vasquel");

    // Peak memory first: the children's maximum is then this run's.
    if (correr(exe, dir.path(), 1000, false) < 0) {
        std::fprintf(stderr, "the run of 1,000 declarations failed\n");
        return 1;
    }
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    const double pico = double(uso.ru_maxrss) / 1024.0;

    correr(exe, dir.path(), 10, false); // warm the caches
    std::vector<double> diez, cien, red, base;
    for (int i = 0; i < 3; ++i) {
        diez.push_back(correr(exe, dir.path(), 10, false));
        cien.push_back(correr(exe, dir.path(), 100, false));
        red.push_back(correr(exe, dir.path(), 25, true));
        base.push_back(desnudo(QString::fromLocal8Bit(argv[0])));
    }
    const double t10 = mediana(diez), t100 = mediana(cien), t25 = mediana(red), tq = mediana(base);
    std::printf(
        "paper: 10 declarations %.0f ms, 100 declarations %.0f ms, ratio %.2f (goal <= 11)\n", t10,
        t100, t10 > 0 ? t100 / t10 : 0.0);
    std::printf("Internet, 25 declarations: %.0f ms, bare Qt offscreen start %.0f ms, ratio %.2f "
                "(goal <= 3)\n",
                t25, tq, tq > 0 ? t25 / tq : 0.0);
    std::printf("peak memory, 1,000 paper declarations: %.1f MB (goal < 150)\n", pico);
    return 0;
}
