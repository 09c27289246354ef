// The print module's load of a long declaration, run by hand: one declaration of 64,000 box
// lines against one of 32,000, less a run of seven (a linear load gives a ratio near 2, a
// quadratic one near 4),
// and the time per megabyte of a 10 MB data file. Runs the built Vasquel/pelanor unattended
// in a temporary folder.

#include "CopiaCarpeta.h"
#include "platform/CodePages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString txt(const QString &v, int n)
{
    return v.leftJustified(n, QLatin1Char(' '), true);
}
QString num(qint64 v, int n)
{
    return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0'));
}

// A valid declaration whose box lines are repeated until it has `lineas` of them.
QStringList declaracion(int lineas)
{
    QStringList l{txt("R01", 5) + "12345678Z" + "110" + "2004" + txt("1", 3) + "C",
                  txt("R02", 5) + txt("GARCIA LOPEZ ANA", 40) + txt("CL", 2) + txt("MAYOR", 30) +
                      txt("1", 5) + QString(8, ' ') + txt("BILBAO", 30) + txt("BIZKAIA", 20) +
                      "48001" + txt("944", 9) + QString(47, ' '),
                  txt("R04", 5) + QString(15, ' ') + "NNN",
                  txt("R05", 5) + txt("BILBAO", 20) + "20" + txt("ENERO", 20) + "2004"};
    const QStringList casillas{"P00N001+" + num(2, 9),        "P00IM12+" + num(1000000, 13),
                               "P00IM23+" + num(150000, 13),  "P00N034+" + num(2, 9),
                               "P00IM35+" + num(1000000, 13), "P00IM36+" + num(150000, 13),
                               "P00IM39+" + num(150000, 13)};
    for (int i = 0; i < lineas; ++i)
        l << casillas.at(i % casillas.size());
    return l;
}

// One paper run over the lines; milliseconds, or -1 when it failed.
double correr(const QString &exe, const QString &carpeta, const QStringList &lineas)
{
    QDir(carpeta + "/pdf").removeRecursively();
    QDir().mkpath(carpeta + "/pdf");
    platform::writeAnsiFile(carpeta + "/datos.txt", lineas.join("\r\n") + "\r\n");
    platform::writeAnsiFile(
        carpeta + "/par.ini",
        QStringLiteral("[Parametros]\r\nFICHERODATOS=%1/datos.txt\r\nFICHEROERRORES=%1/err.txt\r\n"
                       "COPIASINTERESADO=0\r\nCOPIASADMINISTRACION=1\r\n"
                       "IMPRESORA=Fichero PDF\r\nZEL=S\r\nIDIOMA=C\r\n")
            .arg(carpeta));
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString vasquel = QStringLiteral(QZ_BINARY_DIR "/programa/Vasquel");
    const QString exe = vasquel + "/pelanor";
    QTemporaryDir dir;
    testsupport::copyFolder(QStringLiteral(QZ_SHIPPED_DIR "/Vasquel"), dir.path() + "/Vasquel");

    const QStringList corta = declaracion(32000);
    const QStringList larga = declaracion(64000);
    QStringList diez = declaracion(0);
    while (diez.join("\r\n").size() < 10 * 1024 * 1024)
        diez << declaracion(10000).mid(4);
    // The start-up and the printing of the page are taken off: a run of seven box lines.
    const double t0 = correr(exe, dir.path(), declaracion(7));
    const double t32 = correr(exe, dir.path(), corta);
    const double t64 = correr(exe, dir.path(), larga);
    const double t10 = correr(exe, dir.path(), diez);
    if (t0 < 0 || t32 < 0 || t64 < 0 || t10 < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("7 box lines        %8.0f ms\n", t0);
    std::printf("32,000 box lines   %8.0f ms\n", t32);
    std::printf("64,000 box lines   %8.0f ms   ratio %.2f (linear: about 2)\n", t64,
                (t64 - t0) / (t32 - t0));
    std::printf("10 MB data file    %8.0f ms   %.0f ms per MB\n", t10, t10 / 10);
    return 0;
}
