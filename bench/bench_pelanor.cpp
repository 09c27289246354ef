// The print module's speed, run by hand, against pelanor_desnudo: a bare program that does
// the same work with the libraries alone (QPdfWriter, zint, libzip, a window). Both are
// whole processes, run in turn, best of N runs each (default and least 5, the short runs
// four times as many; bench_pelanor [runs]):
//
//   print module start   a run over an empty data file (once started it fails, saying
//                        214) / the definition files read, the run's files copied, a
//                        progress window painted, an errors file
//   paper runs, 10, 100 and 200 declarations, one PDF each / the same number of PDF
//                        files of the same page: the form picture, the texts the print
//                        module printed at their places, a PDF417 symbol of the same size
//   Internet run, 25     25 declarations into the filing zip and its two-page sheet / the
//                        same zip content through libzip and the same sheet
//
// then the growth of a paper run (100 against 10 declarations) and the peak memory of a
// run of 1,000 paper declarations. Every line: ours, peer, ratio, goal. The texts and the
// zip content the peer writes are taken from a run of the print module beforehand, so
// that both sides write the same pages.
//
// bench_pelanor --preparar <folder> lays all of that out in the folder instead and prints,
// for the paper run of 100 and the Internet run of 25, the two command lines (ours, peer)
// to be timed in turn by an outside tool; each empties its output folder first.

#include "CopiaCarpeta.h"
#include "platform/CodePages.h"
#include "platform/dcl/Dcl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <vector>

extern char **environ;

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

void vaciar(const QString &carpeta)
{
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
}

struct Resultado
{
    double ms = -1;
    long kb = -1; // peak resident memory
};

// One whole process, its output thrown away: wall time and peak memory; ms -1 when it
// failed.
Resultado ejecutar(const QString &exe, const QStringList &argumentos, const QStringList &entorno,
                   int salida = 0)
{
    QList<QByteArray> guardados;
    auto c = [&](const QString &t) {
        guardados << QFile::encodeName(t);
        return guardados.last().data();
    };
    std::vector<char *> args{c(exe)}, envp;
    for (const QString &a : argumentos)
        args.push_back(c(a));
    args.push_back(nullptr);
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    for (const QString &v : entorno)
        envp.push_back(c(v));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t hijo = 0;
    const int r = posix_spawn(&hijo, args[0], &acciones, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    Resultado res;
    if (r != 0)
        return res;
    int estado = 0;
    rusage uso{};
    if (wait4(hijo, &estado, 0, &uso) != hijo)
        return res;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != salida)
        return res;
    res.ms = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
    res.kb = uso.ru_maxrss;
    return res;
}

class Banco
{
public:
    QTemporaryDir temporal;
    QDir dir{temporal.path()};
    QString exe = QStringLiteral(QZ_BINARY_DIR "/programa/Vasquel/pelanor");
    QString peer = QStringLiteral(QZ_BINARY_DIR "/bench/pelanor_desnudo");

    QString ruta(const QString &n) const { return dir.filePath(n); }
    QString vasquel(const QString &n = QString()) const { return ruta("Vasquel/" + n); }

    bool preparar()
    {
        testsupport::copyFolder(QStringLiteral(QZ_SHIPPED_DIR "/Vasquel"), vasquel());
        QDir().mkpath(ruta("desnudo"));
        return platform::writeAnsiFile(ruta("vacio.txt"), QString());
    }

    // The parameter file of a run of n declarations (0: the empty data file).
    QString parametros(int n, bool internet)
    {
        const QString datos =
            n == 0 ? ruta("vacio.txt") : ruta(QStringLiteral("datos%1.txt").arg(n));
        if (n > 0 && !QFile::exists(datos)) {
            QStringList l;
            for (int i = 0; i < n; ++i)
                l << declaracion(i);
            platform::writeAnsiFile(datos, l.join("\r\n") + "\r\n");
        }
        const QString par = ruta(QStringLiteral("par%1%2.ini").arg(n).arg(internet ? "i" : "p"));
        platform::writeAnsiFile(
            par,
            QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\n"
                           "FICHEROINTERNET=%3\r\nCOPIASINTERESADO=0\r\nCOPIASADMINISTRACION=%4\r\n"
                           "IMPRESORA=Fichero PDF\r\nZEL=S\r\nIDIOMA=C\r\n")
                .arg(datos, ruta("err.txt"), internet ? ruta("envio.110") : QString(),
                     internet ? "0" : "1"));
        return par;
    }

    QByteArray leerErrores() const
    {
        QFile f(ruta("err.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Resultado nuestro(int n, bool internet)
    {
        const QString par = parametros(n, internet);
        vaciar(ruta("pdf"));
        QFile::remove(ruta("envio.110"));
        // A run without declarations does the whole start and then fails, saying so (214).
        const Resultado r =
            ejecutar(exe, {par},
                     {"QZ_UNATTENDED=1", "QT_QPA_PLATFORM=offscreen",
                      "QZ_PDF_FOLDER=" + ruta("pdf"), "QZ_PROGRAM_DIR=" + vasquel(),
                      "XDG_DATA_HOME=" + ruta("xdg"), "XDG_CONFIG_HOME=" + ruta("xdg")},
                     n == 0 ? 1 : 0);
        if (n == 0 && !leerErrores().contains(" 214 GRV "))
            return Resultado();
        return r;
    }

    Resultado desnudo(const QStringList &argumentos)
    {
        vaciar(ruta("desnudo"));
        return ejecutar(peer, argumentos, {"QT_QPA_PLATFORM=offscreen"});
    }

    QStringList pdfs() const
    {
        QStringList r;
        for (const QString &f : QDir(ruta("pdf")).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            r << ruta("pdf/" + f);
        return r;
    }

    // The words of a page of a PDF with their top-left corners in points, one a line.
    bool palabras(const QString &pdf, int pagina, const QString &destino) const
    {
        QProcess p;
        p.start("pdftotext",
                {"-bbox", "-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return false;
        static const QRegularExpression re(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
        QString salida;
        for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
             it.hasNext();) {
            const auto m = it.next();
            QString t = m.captured(3);
            t.replace("&amp;", "&")
                .replace("&lt;", "<")
                .replace("&gt;", ">")
                .replace("&quot;", "\"");
            salida += m.captured(1) + ' ' + m.captured(2) + ' ' + t + '\n';
        }
        QFile f(destino);
        return !salida.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(salida.toUtf8()) > 0;
    }
};

double mejor(const std::vector<double> &v)
{
    double r = -1;
    for (double t : v)
        if (t > 0 && (r < 0 || t < r))
            r = t;
    return r;
}

void linea(const char *figura, double nuestro, double desnudo, const char *objetivo)
{
    std::printf("%-38s ours %8.1f ms, peer %8.1f ms, ratio %5.2f %s\n", figura, nuestro, desnudo,
                desnudo > 0 ? nuestro / desnudo : 0.0, objetivo);
    std::fflush(stdout);
}

} // namespace

// A command line of sh that empties `salida`, then runs the program with the environment.
QString orden(const QString &salida, const QStringList &entorno, const QString &exe,
              const QStringList &argumentos)
{
    auto q = [](const QString &t) {
        return QLatin1Char('\'') + QString(t).replace("'", "'\\''") + QLatin1Char('\'');
    };
    QString s = QStringLiteral("rm -rf ") + q(salida) + QStringLiteral(" && mkdir ") + q(salida) +
                QStringLiteral(" && exec env");
    for (const QString &v : entorno)
        s += QLatin1Char(' ') + q(v);
    s += QLatin1Char(' ') + q(exe);
    for (const QString &a : argumentos)
        s += QLatin1Char(' ') + q(a);
    return QStringLiteral("sh -c ") + q(s);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool preparar = args.size() > 2 && args.at(1) == QLatin1String("--preparar");
    const int veces = argc > 1 && !preparar ? std::max(5, std::atoi(argv[1])) : 5;
    Banco b;
    if (preparar) {
        QDir().mkpath(args.at(2));
        b.dir = QDir(QFileInfo(args.at(2)).absoluteFilePath());
    }
    if (!b.preparar()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    // What the peer writes: the texts of our pages, our zip's content, our barcode's size.
    if (b.nuestro(1, false).ms < 0 || b.pdfs().size() != 1 ||
        !b.palabras(b.pdfs().first(), 1, b.ruta("textos_papel.txt"))) {
        std::fprintf(stderr, "the paper run of one declaration failed\n");
        return 1;
    }
    QFile registro(b.vasquel("ZELPDF.TXT"));
    QByteArray comprimido;
    if (!registro.open(QIODevice::ReadOnly) ||
        platform::dcl::implode(registro.readAll(), comprimido) != platform::dcl::Ok) {
        std::fprintf(stderr, "no barcode record\n");
        return 1;
    }
    if (b.nuestro(25, true).ms < 0 || b.pdfs().size() != 1 ||
        !b.palabras(b.pdfs().first(), 1, b.ruta("textos_hoja1.txt")) ||
        !b.palabras(b.pdfs().first(), 2, b.ruta("textos_hoja2.txt"))) {
        std::fprintf(stderr, "the Internet run of 25 declarations failed\n");
        return 1;
    }
    {
        QProcess unzip;
        unzip.start("unzip", {"-p", b.ruta("envio.110")});
        QFile contenido(b.ruta("contenido.txt"));
        if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0 ||
            !contenido.open(QIODevice::WriteOnly) ||
            contenido.write(unzip.readAllStandardOutput()) <= 0) {
            std::fprintf(stderr, "the filing file cannot be read\n");
            return 1;
        }
    }
    const QString wmf = b.vasquel("_WMF/");
    auto papel = [&](int n) {
        return QStringList{"papel",
                           QString::number(n),
                           wmf + "M11001.PNG",
                           b.ruta("textos_papel.txt"),
                           "600,12440",
                           QString::number(comprimido.size()),
                           b.ruta("desnudo")};
    };
    const QStringList internet = {"internet",
                                  wmf + "M11003.PNG",
                                  b.ruta("textos_hoja1.txt"),
                                  wmf + "M11004.PNG",
                                  b.ruta("textos_hoja2.txt"),
                                  b.ruta("datos25.txt"),
                                  b.ruta("contenido.txt"),
                                  b.ruta("desnudo")};
    const QStringList arranque = {"arranque", b.vasquel("_PRN"), b.parametros(0, false),
                                  b.ruta("vacio.txt"), b.ruta("desnudo")};
    if (preparar) {
        for (const auto &[nombre, n, enInternet, peer] :
             {std::tuple{"paper run, 100 declarations", 100, false, papel(100)},
              std::tuple{"Internet run, 25 declarations", 25, true, internet}}) {
            const QString par = b.parametros(n, enInternet);
            std::printf(
                "%s\n  ours: %s\n  peer: %s\n", nombre,
                qPrintable(
                    orden(b.ruta("pdf"),
                          {"QZ_UNATTENDED=1", "QT_QPA_PLATFORM=offscreen",
                           "QZ_PDF_FOLDER=" + b.ruta("pdf"), "QZ_PROGRAM_DIR=" + b.vasquel(),
                           "XDG_DATA_HOME=" + b.ruta("xdg"), "XDG_CONFIG_HOME=" + b.ruta("xdg")},
                          b.exe, {par})),
                qPrintable(orden(b.ruta("desnudo"), {"QT_QPA_PLATFORM=offscreen"}, b.peer, peer)));
        }
        return 0;
    }

    std::printf("best of %d runs each (short runs: %d), whole processes in turn\n", veces,
                4 * veces);
    // Short runs are run four times as often: their best is the less disturbed.
    struct Figura
    {
        const char *nombre;
        int n;
        bool internet;
        QStringList peer;
        const char *objetivo;
        int veces;
    };
    const std::vector<Figura> figuras = {
        {"print module start:", 0, false, arranque, "(goal <= 1.5)", 4 * veces},
        {"paper run, 10 declarations:", 10, false, papel(10), "", 4 * veces},
        {"paper run, 100 declarations:", 100, false, papel(100), "(goal <= 1.3)", veces},
        {"paper run, 200 declarations:", 200, false, papel(200), "", veces},
        {"Internet run, 25 declarations:", 25, true, internet, "(goal <= 2)", 4 * veces}};
    double ours10 = 0, ours100 = 0, peer10 = 0, peer100 = 0;
    for (const Figura &f : figuras) {
        b.nuestro(f.n, f.internet); // warm the caches
        b.desnudo(f.peer);
        std::vector<double> nuestros, desnudos;
        for (int i = 0; i < f.veces; ++i) {
            nuestros.push_back(b.nuestro(f.n, f.internet).ms);
            desnudos.push_back(b.desnudo(f.peer).ms);
        }
        const double o = mejor(nuestros), p = mejor(desnudos);
        if (o < 0 || p < 0) {
            std::fprintf(stderr, "%s a run failed\n", f.nombre);
            return 1;
        }
        linea(f.nombre, o, p, f.objetivo);
        if (f.n == 10)
            ours10 = o, peer10 = p;
        if (f.n == 100)
            ours100 = o, peer100 = p;
    }
    std::printf("%-38s ours %8.2f,    peer %8.2f (goal <= 11)\n",
                "paper growth, 100 / 10 declarations:", ours100 / ours10, peer100 / peer10);

    const Resultado doscientas = b.nuestro(200, false);
    const Resultado mil = b.nuestro(1000, false);
    if (doscientas.kb < 0 || mil.kb < 0) {
        std::fprintf(stderr, "the runs of 200 and 1,000 declarations failed\n");
        return 1;
    }
    std::printf("%-38s ours %8.1f MB, %.1f KB a declaration more than at 200\n",
                "peak memory, 1,000 paper declarations:", double(mil.kb) / 1024.0,
                double(mil.kb - doscientas.kb) / 800.0);
    return 0;
}
