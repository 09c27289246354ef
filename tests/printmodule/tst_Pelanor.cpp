/*
 * Runs the built print module as a process of its own and judges it from outside: exit code,
 * standard error, errors file, PDFs and filing file. An Ejecucion holds one run. Its constructor
 * copies the program folder, parametros() and datos() write the input, the test then spoils what
 * it wants to spoil, and ejecutar() or ejecutarMidiendo() starts the program, after which
 * registros(), descripcion() and pdfs() read what it left. Input, damage and folder settings must
 * be in place before the start. The last two tests drive clsMain inside the test process, to reach
 * the message language and the progress window.
 */
#include "../platform/print/PdfTools.h"
#include "CopiaCarpeta.h"
#include "Entorno.h"
#include "ModuloImpresion.h"
#include "SmallFileSystem.h"
#include "TestRegistry.h"
#include "printmodule/clsMain.h"
#include "progress/frmProgreso.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace entorno;
using runtime::Collection;

namespace {

// One run of the built program in a folder of its own: definition files copied from the
// program folder as built, parameter and data files written here.
struct Ejecucion
{
    // QTemporaryDir deletes the folder with everything in it when the Ejecucion goes, so paths and
    // results are good just as long as the object lives.
    QTemporaryDir dir;
    // Filled by ejecutar() after a normal end. It stays as it was when the program crashed or ran
    // out of time, and ejecutarMidiendo() doesn't fill it.
    QString stdErr;
    // Starts as the run's own "pdf" folder. A test may point it elsewhere before the run:
    // entorno() hands it to the program and pdfs() looks in it.
    QString carpetaPdf;
    // The run's temporary folder; empty: the test's own.
    QString carpetaTemporal;
    // Bytes past which the program's writes into any file fail (0: no limit).
    rlim_t limiteFicheros = 0;

    Ejecucion()
    {
        // Tests delete and damage definition files and pictures, so each run works on a copy and
        // the built folder stays whole for the next one.
        testsupport::copyFolder(vasquel(), prog());
        QDir().mkpath(ruta("pdf"));
        carpetaPdf = ruta("pdf");
    }
    QString ruta(const QString &n) const { return dir.filePath(n); }
    QString prog(const QString &n = QString()) const { return dir.filePath("prog/" + n); }

    // Writes the parameter file. An empty internet makes it a paper run, a path makes it an
    // Internet run that files there. A QVERIFY that fails in here leaves this method alone: the
    // failure is recorded, but the calling test goes on.
    void parametros(const QString &internet = QString(), int adm = 1, int inter = 1,
                    const QString &idioma = QStringLiteral("C"),
                    const QString &impresora = QStringLiteral("Fichero PDF"))
    {
        // The arguments fill the markers by number, not by place: the three paths take %1 to %3,
        // then inter takes %4, adm %5, idioma %6 and impresora %7, although %7 stands before %6 in
        // the text. With adm 1 and inter 0 the file says COPIASINTERESADO=0 and
        // COPIASADMINISTRACION=1.
        const QString t = QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\n"
                                         "FICHEROINTERNET=%3\r\nCOPIASINTERESADO=%4\r\n"
                                         "COPIASADMINISTRACION=%5\r\nIMPRESORA=%7\r\nZEL=S\r\n"
                                         "IDIOMA=%6\r\n")
                              .arg(ruta("datos.txt"), ruta("errores.txt"), internet)
                              .arg(inter)
                              .arg(adm)
                              .arg(idioma, impresora);
        QVERIFY(platform::writeAnsiFile(ruta("par.ini"), t));
    }
    // Writes the lines of all the declarations one after another, each ended by CRLF. An empty
    // list would still write one blank line, so a truly empty data file has to be written by the
    // test itself.
    void datos(const QList<Declaracion> &ds)
    {
        QStringList l;
        for (const Declaracion &d : ds)
            l << d.lineas();
        QVERIFY(platform::writeAnsiFile(ruta("datos.txt"), l.join("\r\n") + "\r\n"));
    }
    // Built anew for each start from the folders as they are then, so a change to carpetaPdf or
    // carpetaTemporal counts if it is made before the run.
    QProcessEnvironment entorno() const
    {
        QProcessEnvironment env =
            testsupport::printModuleEnvironment(dir.path(), prog(), carpetaPdf, carpetaTemporal);
        // insert() replaces a value already there, so this setting holds whatever the helper or
        // the session put in the environment.
        env.insert("QZ_HIDE_PDF_PRINTER", "0");
        return env;
    }
    // One run of the program on the parameter file; its exit code and its peak resident
    // memory in KB as the kernel counts it (-1, -1 when it could not run).
    std::pair<int, long> ejecutarMidiendo()
    {
        // args and envp hold bare pointers into these byte arrays, so the list must live until the
        // program has been spawned. Growing the list moves the QByteArray objects but not the
        // characters they point to.
        QList<QByteArray> guardados;
        std::vector<char *> args, envp;
        auto texto = [&](const QString &t) {
            guardados << QFile::encodeName(t);
            return guardados.last().data();
        };
        // Both arrays must end with a null pointer, which is how posix_spawn finds their end. The
        // first argument is the program path, used below as the file to run as well.
        args = {texto(testsupport::builtPrintModule()), texto(ruta("par.ini")), nullptr};
        for (const QString &v : entorno().toStringList())
            envp.push_back(texto(v));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        // Descriptor 2, standard error, goes to /dev/null: this run is made for its measurements
        // and nobody reads its messages.
        posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
        pid_t hijo = 0;
        // posix_spawn returns its error number directly and leaves nothing to wait for when it
        // fails, so r is tested before wait4.
        const int r = posix_spawn(&hijo, args[0], &acciones, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&acciones);
        if (r != 0)
            return {-1, -1};
        int estado = 0;
        rusage uso{};
        // wait4 gives the resource use of this one child. The totals for all children would report
        // the largest so far, and a second, smaller run could not be told from the first. A
        // program ended by a signal counts as not run.
        if (wait4(hijo, &estado, 0, &uso) != hijo || !WIFEXITED(estado))
            return {-1, -1};
        return {WEXITSTATUS(estado), uso.ru_maxrss};
    }
    // Runs the program with the given arguments in the run's folder and returns its exit code. The
    // result is -1 when it could not start, crashed or took longer than two minutes, so a run that
    // hangs fails its test instead of stopping the whole suite.
    int ejecutar(const QStringList &argumentos)
    {
        QProcess p;
        p.setProcessEnvironment(entorno());
        if (limiteFicheros > 0) {
            const rlim_t limite = limiteFicheros;
            // The modifier runs in the child between fork and exec, so the limit touches the
            // program and not the test process. The value is captured by copy, and nothing but
            // plain system calls belongs in here.
            p.setChildProcessModifier([limite] {
                // By default this signal kills a process that writes past its limit. Ignored, and
                // it stays ignored across exec, the write fails with an error instead, which the
                // program can report like a full disk.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit l;
                ::getrlimit(RLIMIT_FSIZE, &l);
                // Just the soft limit is lowered, the hard one stays as read. It counts for each
                // file by itself, not for the sum of what the program writes.
                l.rlim_cur = limite;
                ::setrlimit(RLIMIT_FSIZE, &l);
            });
        }
        p.setWorkingDirectory(dir.path());
        p.start(testsupport::builtPrintModule(), argumentos);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        stdErr = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    // Code and type of every record of the errors file, read with the record engine.
    QStringList registros() const
    {
        // The format comes from the built folder, not from the run's copy, so the errors file can
        // be read even when the test has damaged the run's F_LOG.TXT.
        records::clsProcesadorFicheros motor;
        if (!motor.booFormatos_Cargar(prn("F_LOG.TXT")))
            return {"<F_LOG>"};
        QString texto;
        // No errors file and one without records both give an empty list. A test that must tell
        // them apart looks for the file itself.
        if (!platform::readAnsiFile(ruta("errores.txt"), texto))
            return {};
        QStringList r;
        for (const QString &l : texto.split("\r\n", Qt::SkipEmptyParts)) {
            const QString codigo = motor.strFTO_ExtraerCampo(l, "CODIGO", QString(), 0).trimmed();
            const QString tipo = motor.strFTO_ExtraerCampo(l, "TIPO_ERROR", QString(), 0).trimmed();
            // Records with code 000 are left out. The others read like "094 MEN", in file order,
            // which lets tests compare the whole course of a run.
            if (codigo != "000")
                r << codigo + " " + tipo;
        }
        return r;
    }
    // The description of the first record of that code, its pieces joined.
    QString descripcion(const QString &p_strCodigo) const
    {
        return testsupport::errorDescription(ruta("errores.txt"), prn("F_LOG.TXT"), p_strCodigo);
    }
    QStringList pdfs() const
    {
        // Reads the folder afresh at each call, sorted by name. Hidden files and those without the
        // pdf ending don't show, so tests that look for remains list the folder themselves.
        QStringList r;
        for (const QString &f : QDir(carpetaPdf).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            r << carpetaPdf + "/" + f;
        return r;
    }
};

} // namespace

class tst_Pelanor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build makes both: without them the build is broken.
        QVERIFY2(QFile::exists(testsupport::builtPrintModule()), "the print module is not built");
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    // The plain paper run: two declarations with one copy for each side give a PDF per
    // declaration, with a page per copy. The records tell the course: 094 first, a 098 for each
    // declaration and 209 at the end.
    void papel()
    {
        Ejecucion e;
        e.parametros(QString(), 1, 1);
        Declaracion otra = Declaracion::valida(20000);
        otra.nif = "87654321X";
        e.datos({Declaracion::valida(), otra});
        const int codigo = e.ejecutar({e.ruta("par.ini")});
        QVERIFY2(codigo == 0, qPrintable(e.registros().join(',') + "\n" + e.stdErr));
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "098 MEN", "098 MEN", "209 MEN"}));
        QCOMPARE(e.pdfs().size(), 2);
        for (const QString &pdf : e.pdfs())
            QCOMPARE(pdftools::pageCount(pdf), 2);
        // the run's copies
        for (const char *n : {"ZELPAR.TXT", "ZELDAT.TXT", "ZELERR.TXT", "ZELPDF.TXT"})
            QVERIFY2(QFile::exists(e.prog(n)), n);
        QFile a(e.ruta("errores.txt")), b(e.prog("ZELERR.TXT"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Equal to the last byte, so ZELERR.TXT has to be copied after the final record has gone
        // into the errors file.
        QCOMPARE(a.readAll(), b.readAll());
    }

    // The PDF printer is the same printer by either language's name, whatever the run's
    // language: the pages go to a PDF file.
    void impresoraPdfEnAmbosIdiomas_data()
    {
        // "Fichero PDF" in Spanish has no row of its own: it is the default of parametros(), which
        // papel() already runs.
        QTest::addColumn<QString>("impresora");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("Fichero PDF, euskera") << "Fichero PDF"
                                              << "E";
        QTest::newRow("PDF fitxategia, euskera") << "PDF fitxategia"
                                                 << "E";
        QTest::newRow("PDF fitxategia, castellano") << "PDF fitxategia"
                                                    << "C";
    }
    void impresoraPdfEnAmbosIdiomas()
    {
        QFETCH(QString, impresora);
        QFETCH(QString, idioma);
        Ejecucion e;
        e.parametros(QString(), 1, 1, idioma, impresora);
        e.datos({Declaracion::valida()});
        const int codigo = e.ejecutar({e.ruta("par.ini")});
        QVERIFY2(codigo == 0, qPrintable(e.registros().join(',') + "\n" + e.stdErr));
        QCOMPARE(e.pdfs().size(), 1);
        QCOMPARE(pdftools::pageCount(e.pdfs().first()), 2);
    }

    // The "Fichero PDF" folder fills up while a declaration prints: the run fails and says
    // why, and leaves no PDF, whole or cut, nor any part of one. The free space is a share
    // of what the declaration's PDF takes, so the levels follow the document's size.
    void discoLleno_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<int>("porcentaje");
        // Low shares make the writing fail early and high ones near the end, where most of a PDF
        // is already on disk and would be left behind. Each level is tried with a small file
        // system and with a limit on file size.
        for (int porcentaje : {5, 25, 60, 90}) {
            QTest::addRow("tmpfs, %d%% libre", porcentaje) << true << porcentaje;
            QTest::addRow("límite de tamaño %d%%", porcentaje) << false << porcentaje;
        }
    }
    void discoLleno()
    {
        QFETCH(bool, tmpfs);
        QFETCH(int, porcentaje);
        qint64 tamano = 0;
        {
            // A complete run first, to learn how large the PDF is on this machine. The block ends
            // its Ejecucion, so the folder is gone before the run that has to fail.
            Ejecucion completa;
            completa.parametros(QString(), 1, 1);
            completa.datos({Declaracion::valida()});
            QCOMPARE(completa.ejecutar({completa.ruta("par.ini")}), 0);
            QCOMPARE(completa.pdfs().size(), 1);
            tamano = QFileInfo(completa.pdfs().first()).size();
        }
        // A PDF of 200000 bytes at 25 % leaves 50000. Every level stays below 100, so the document
        // can't fit.
        const qint64 libres = tamano * porcentaje / 100;
        Ejecucion e;
        testsupport::SmallFileSystem fs("4m");
        if (tmpfs) {
            // Where nothing can be mounted just the tmpfs rows are skipped. The rows with a size
            // limit need no mount and still run.
            if (!fs.mounted())
                QSKIP(qPrintable(fs.reason()));
            QVERIFY(fs.fillLeaving(libres));
            e.carpetaPdf = fs.path();
        } else {
            e.limiteFicheros = rlim_t(libres);
        }
        e.parametros(QString(), 1, 1);
        e.datos({Declaracion::valida()});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        // Both ways of running out of room have to give the same message, with the PDF folder in
        // it.
        QVERIFY2(e.stdErr.contains("Finalizar Documento: Disco lleno: " + e.carpetaPdf),
                 qPrintable(e.stdErr));
        QVERIFY(e.pdfs().isEmpty());
        // Hidden files are listed too, so a partly written file under a dotted name would be
        // found. On the small file system the file that takes up the room is the one entry
        // allowed.
        QCOMPARE(QDir(e.carpetaPdf).entryList(QDir::Files | QDir::Hidden),
                 tmpfs ? QStringList{"filler.bin"} : QStringList{});
        QCOMPARE(e.registros().last(), QStringLiteral("210 GRV"));
    }

    // A data file without any declaration (empty, blank lines, blanks and tabs) prints
    // nothing: that is no success, neither on paper nor for the Internet.
    void sinDeclaraciones_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("internet");
        for (bool internet : {false, true}) {
            const char *modo = internet ? "Internet" : "papel";
            QTest::addRow("vacío, %s", modo) << QByteArray() << internet;
            QTest::addRow("líneas en blanco, %s", modo) << QByteArray("\r\n\r\n\r\n") << internet;
            QTest::addRow("blancos y tabuladores, %s", modo)
                << QByteArray("     \r\n\t\t\r\n \t \r\n") << internet;
        }
    }
    void sinDeclaraciones()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, internet);
        Ejecucion e;
        e.parametros(internet ? e.ruta("envio.110") : QString(), 1, 1);
        // Written byte by byte rather than through datos(), which would add a line end and turn
        // the empty file into one with a blank line.
        QFile f(e.ruta("datos.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        // No 098, as no declaration was read, and no 209, as the run didn't succeed: 214 gives the
        // reason and 210 closes it.
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "214 GRV", "210 GRV"}));
        QVERIFY(e.pdfs().isEmpty());
        QVERIFY(!QFile::exists(e.ruta("envio.110")));
        QString texto;
        QVERIFY(platform::readAnsiFile(e.ruta("errores.txt"), texto));
        QVERIFY2(texto.contains("El fichero de datos no contiene ninguna declaración"),
                 qPrintable(texto));
    }

    // A FIFO as the data file would block the run for ever: it is refused at once.
    void ficheroDeDatosFifo()
    {
        Ejecucion e;
        e.parametros();
        // Nothing ever opens the other end of the FIFO, so a program that simply opened it to read
        // would wait until ejecutar() gives up and returns -1.
        QVERIFY(::mkfifo(QFile::encodeName(e.ruta("datos.txt")).constData(), 0600) == 0);
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QVERIFY2(e.stdErr.contains("Leer Fichero de Datos: El fichero de datos no es un fichero "
                                   "normal: " +
                                   e.ruta("datos.txt")),
                 qPrintable(e.stdErr));
        // The reason shows in the box but has no record of its own, unlike the 214 of a file that
        // could be read and held no declaration.
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "210 GRV"}));
        QVERIFY(e.pdfs().isEmpty());
    }

    // A definition file that is cut short or damaged stops the run at its start with a box
    // naming it, instead of printing with what is left of it (a shorter barcode, an errors
    // file without its texts): cut mid-line or at a line end, zeroed, emptied, a FIFO. The
    // filing-file format is the exception (below).
    void definicionDanada_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("dano");
        QTest::addColumn<QString>("idioma");
        // Every file is cut in two ways: in the middle of its last line, and at a line end, where
        // what is left looks like a whole but shorter file and can't be told by its form.
        for (const char *f : {"F_PDF.TXT", "F_ENT.TXT", "F_LOG.TXT", "DEF_IMP.TXT", "MENSAJES.TXT",
                              "OBJ_OBJ.TXT", "OBJ_PRO.TXT", "PAR_ENTRADA.TXT"}) {
            QTest::addRow("%s cortado a media línea", f) << f << "cortado"
                                                         << "C";
            QTest::addRow("%s sin su segunda mitad", f) << f << "mitad"
                                                        << "C";
        }
        QTest::newRow("F_PDF.TXT con 10 de sus 21 líneas") << "F_PDF.TXT"
                                                           << "10 líneas"
                                                           << "C";
        QTest::newRow("F_PDF.TXT con ceros") << "F_PDF.TXT"
                                             << "ceros"
                                             << "C";
        QTest::newRow("F_PDF.TXT vacío") << "F_PDF.TXT"
                                         << "vacío"
                                         << "C";
        QTest::newRow("F_PDF.TXT es una FIFO") << "F_PDF.TXT"
                                               << "fifo"
                                               << "C";
        QTest::newRow("F_LOG.TXT sin su última línea") << "F_LOG.TXT"
                                                       << "línea"
                                                       << "C";
        QTest::newRow("F_PDF.TXT cortado, en euskera") << "F_PDF.TXT"
                                                       << "cortado"
                                                       << "E";
        QTest::newRow("sin HUELLAS.TXT") << "HUELLAS.TXT"
                                         << "borrado"
                                         << "C";
        QTest::newRow("HUELLAS.TXT cortado") << "HUELLAS.TXT"
                                             << "mitad"
                                             << "C";
    }
    void definicionDanada()
    {
        QFETCH(QString, fichero);
        QFETCH(QString, dano);
        QFETCH(QString, idioma);
        Ejecucion e;
        e.parametros(QString(), 1, 1, idioma);
        e.datos({Declaracion::valida()});
        const QString ruta = e.prog("_PRN/" + fichero);
        QByteArray bytes = testsupport::readFile(ruta);
        // The cuts below count on this ending: without it, "cortado" and "línea" would take away
        // something else than their names say.
        QVERIFY(bytes.endsWith("\r\n"));
        const QList<QByteArray> lineas = bytes.split('\n');
        // "cortado" drops five bytes, the last CRLF and three characters before it. "mitad" keeps
        // everything up to the first line end from the middle on. "ceros" overwrites 40 bytes and
        // keeps the size. "línea" searches back from before the final CRLF: in "a\r\nb\r\n", six
        // bytes, it starts at 3, finds the line end at 1 and keeps "a\r\n".
        if (dano == "cortado")
            bytes = bytes.left(bytes.size() - 5);
        else if (dano == "mitad")
            bytes = bytes.left(bytes.indexOf('\n', bytes.size() / 2) + 1);
        else if (dano == "10 líneas")
            bytes = lineas.mid(0, 10).join('\n') + '\n';
        else if (dano == "ceros")
            bytes.replace(bytes.size() / 2, 40, QByteArray(40, '\0'));
        else if (dano == "vacío")
            bytes.clear();
        else if (dano == "línea")
            bytes = bytes.left(bytes.lastIndexOf("\r\n", bytes.size() - 3) + 2);
        // Holds the row to its name: if the file gains or loses lines, this fails and the row has
        // to be rewritten.
        if (dano == "10 líneas")
            QCOMPARE(lineas.size(), 22); // 21 lines and what follows the last line end
        // The old file goes first because mkfifo refuses a path that exists. For "borrado" nothing
        // is put back.
        QVERIFY(QFile::remove(ruta));
        if (dano == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0);
        else if (dano != "borrado")
            QVERIFY(testsupport::writeFile(ruta, bytes));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        // The parameter definitions are read before the language is known.
        const QString texto = idioma == "E" && fichero != "PAR_ENTRADA.TXT"
                                  ? ruta + " definizio-fitxategia moztuta edo hondatuta dago."
                                  : "El fichero de definición " + ruta + " está cortado o dañado.";
        QVERIFY2(e.stdErr.contains("Inicializando Aplicación: ") && e.stdErr.contains(texto),
                 qPrintable(e.stdErr));
        QVERIFY(e.stdErr.contains("Error en la inicialización de objetos"));
        QVERIFY(e.pdfs().isEmpty());
        // The run stops before it writes any record, so the box on standard error is the one place
        // where the reason appears.
        QCOMPARE(e.registros(), QStringList());
    }

    // Valid files the start takes as they are: a message table whose last line has no line
    // end; on a paper run, a filing-file format that is empty (nothing of it is used).
    void definicionValida_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("cambio");
        QTest::newRow("MENSAJES.TXT sin el fin de su última línea") << "MENSAJES.TXT"
                                                                    << "sin fin";
        QTest::newRow("MENSAJES.TXT con saltos LF") << "MENSAJES.TXT"
                                                    << "LF";
        QTest::newRow("F_XML_110.TXT vacío, en papel") << "F_XML_110.TXT"
                                                       << "vacío";
        QTest::newRow("F_XML_110.TXT cortado, en papel") << "F_XML_110.TXT"
                                                         << "cortado";
        QTest::newRow("sin F_XML_110.TXT, en papel") << "F_XML_110.TXT"
                                                     << "borrado";
    }
    void definicionValida()
    {
        QFETCH(QString, fichero);
        QFETCH(QString, cambio);
        Ejecucion e;
        e.parametros(QString(), 1, 1);
        // The same declaration twice, and so the same NIF twice, is no error on paper: it gives
        // two PDFs. The repeated NIF is refused in an Internet batch.
        e.datos({Declaracion::valida(), Declaracion::valida()});
        const QString ruta = e.prog("_PRN/" + fichero);
        QByteArray bytes = testsupport::readFile(ruta);
        // "sin fin" takes off just the final CRLF and leaves the last line whole, which sets it
        // apart from the cut inside a line that definicionDanada() expects to be refused.
        if (cambio == "sin fin")
            bytes.chop(2);
        else if (cambio == "LF")
            bytes.replace("\r\n", "\n");
        else if (cambio == "vacío")
            bytes.clear();
        else if (cambio == "cortado")
            bytes = bytes.left(bytes.size() / 2);
        QVERIFY(QFile::remove(ruta));
        if (cambio != "borrado")
            QVERIFY(testsupport::writeFile(ruta, bytes));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 0);
        // The same records as an undamaged paper run of two declarations, so the change passes
        // without even a notice.
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "098 MEN", "098 MEN", "209 MEN"}));
        QCOMPARE(e.pdfs().size(), 2);
    }

    // An Internet run whose filing-file format did not load, or is not the one shipped,
    // fails when the first declaration goes into the filing file, naming the file; nothing
    // is filed.
    void formatoInternetFallido_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("vacío") << "vacío";
        QTest::newRow("cortado en una línea") << "cortado";
        QTest::newRow("borrado") << "borrado";
    }
    void formatoInternetFallido()
    {
        QFETCH(QString, cambio);
        Ejecucion e;
        e.parametros(e.ruta("envio.110"), 0, 0);
        e.datos({Declaracion::valida(), Declaracion::valida()});
        const QString ruta = e.prog("_PRN/F_XML_110.TXT");
        QByteArray bytes = testsupport::readFile(ruta);
        // The cut falls on the first line end from byte 1000 on, so whole lines remain and just
        // their number is wrong. In a file without a line end from there on, indexOf would give -1
        // and the cut would leave nothing, the same as "vacío".
        bytes = cambio == "vacío" ? QByteArray() : bytes.left(bytes.indexOf('\n', 1000) + 1);
        QVERIFY(QFile::remove(ruta));
        if (cambio != "borrado")
            QVERIFY(testsupport::writeFile(ruta, bytes));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        // Two declarations go in but a single 099 comes out and no 098: the run stops at the first
        // and doesn't try the second.
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "222 GRV", "099 MEN", "210 GRV"}));
        QString texto = e.descripcion("222");
        QVERIFY2(texto.startsWith("No se ha podido cargar el formato del fichero para Internet: "),
                 qPrintable(texto));
        // Blanks are dropped on both sides, so a path still matches where joining the record's
        // pieces changed them. remove() alters texto itself, so the check of its beginning, which
        // has blanks, must come first.
        QVERIFY2(texto.remove(' ').endsWith(QString(ruta).remove(' ')), qPrintable(texto));
        QVERIFY(!QFile::exists(e.ruta("envio.110")));
        QVERIFY(e.pdfs().isEmpty());
    }

    // datos() is not called, so the file named in the parameters doesn't exist. The errors file is
    // already open for records by then: it gets its 094 and the closing 210, while the reason is
    // in the box.
    void faltaFicheroDeDatos()
    {
        Ejecucion e;
        e.parametros();
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "210 GRV"}));
        QVERIFY(e.stdErr.contains("Leer Fichero de Datos"));
    }

    void faltaParEntrada()
    {
        Ejecucion e;
        e.parametros();
        e.datos({Declaracion::valida()});
        QVERIFY(QFile::remove(e.prog("_PRN/PAR_ENTRADA.TXT")));
        // An errors file from an earlier run has to come through untouched: without the parameter
        // definitions the run ends before it writes to that file or makes its ZELPAR.TXT copy.
        QVERIFY(platform::writeAnsiFile(e.ruta("errores.txt"), "anterior\r\n"));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QVERIFY2(e.stdErr.contains("Error en la inicialización de objetos"), qPrintable(e.stdErr));
        QString texto;
        QVERIFY(platform::readAnsiFile(e.ruta("errores.txt"), texto));
        QCOMPARE(texto, QStringLiteral("anterior\r\n"));
        QVERIFY(!QFile::exists(e.prog("ZELPAR.TXT")));
    }

    // A wrong number of arguments has an exit code of its own, 2, against 1 for a run that failed.
    // It is found before anything is written, so there is no errors file, no copy and no PDF,
    // although the input is good.
    void dosArgumentos()
    {
        Ejecucion e;
        e.parametros();
        e.datos({Declaracion::valida()});
        QCOMPARE(e.ejecutar({e.ruta("par.ini"), "otro"}), 2);
        QVERIFY(!QFile::exists(e.ruta("errores.txt")));
        QVERIFY(!QFile::exists(e.prog("ZELPAR.TXT")));
        QVERIFY(e.pdfs().isEmpty());
    }

    // The second declaration breaks a rule: the third is never read.
    void declaracionMala()
    {
        Ejecucion e;
        e.parametros();
        Declaracion mala = Declaracion::valida();
        // This one box is enough to break a rule in a declaration that is otherwise valid.
        mala.casillas[35] = 1;
        e.datos({Declaracion::valida(), mala, Declaracion::valida()});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        // 098 belongs to the first declaration, 154 and 099 to the second. A third one read would
        // have added a record between 099 and 210.
        QCOMPARE(e.registros(),
                 (QStringList{"094 MEN", "098 MEN", "154 GRV", "099 MEN", "210 GRV"}));
    }

    // Every background picture the run will draw is read at its start: one that is missing
    // or cannot be read stops the run before its first page with a box naming it; nothing
    // is printed or filed and the errors file holds no record. A picture the run does not
    // draw is not asked for.
    void fondoAusente_data()
    {
        // The number of declarations decides which Internet sheets are drawn: one uses M11002.PNG,
        // two use M11003.PNG and M11004.PNG. The rows pair each picture with a run that needs it,
        // as another run would not miss it.
        QTest::addColumn<QString>("imagen");
        QTest::addColumn<QString>("dano");
        QTest::addColumn<int>("declaraciones");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("papel, M11001.PNG borrada") << "M11001.PNG"
                                                   << "borrada" << 2 << false << "C";
        QTest::newRow("papel, M11001.PNG vacía") << "M11001.PNG"
                                                 << "vacía" << 2 << false << "C";
        QTest::newRow("papel, M11001.PNG cortada") << "M11001.PNG"
                                                   << "cortada" << 2 << false << "C";
        QTest::newRow("papel, M11101.PNG borrada") << "M11101.PNG"
                                                   << "borrada" << 2 << false << "C";
        QTest::newRow("papel, M11001.PNG borrada, en euskera") << "M11001.PNG"
                                                               << "borrada" << 2 << false << "E";
        QTest::newRow("Internet, M11002.PNG borrada") << "M11002.PNG"
                                                      << "borrada" << 1 << true << "C";
        QTest::newRow("Internet, M11002.PNG vacía") << "M11002.PNG"
                                                    << "vacía" << 1 << true << "C";
        QTest::newRow("Internet, M11003.PNG borrada") << "M11003.PNG"
                                                      << "borrada" << 2 << true << "C";
        QTest::newRow("Internet, M11004.PNG vacía") << "M11004.PNG"
                                                    << "vacía" << 2 << true << "C";
    }
    void fondoAusente()
    {
        QFETCH(QString, imagen);
        QFETCH(QString, dano);
        QFETCH(int, declaraciones);
        QFETCH(bool, internet);
        QFETCH(QString, idioma);
        Ejecucion e;
        // An Internet run asks for no paper copies, so the sheets are all it would draw.
        e.parametros(internet ? e.ruta("envio.110") : QString(), internet ? 0 : 1, internet ? 0 : 1,
                     idioma);
        Declaracion d = Declaracion::valida();
        // The copies share one NIF, which an Internet batch would refuse, but the run has to stop
        // long before that check.
        e.datos(QList<Declaracion>(declaraciones, d));
        const QString ruta = e.prog("_WMF/" + imagen);
        const QByteArray bytes = testsupport::readFile(ruta);
        // Makes sure that there is a real picture to damage and that half of it is a cut file, not
        // an almost empty one.
        QVERIFY(bytes.size() > 1000);
        QVERIFY(QFile::remove(ruta));
        if (dano != "borrada")
            QVERIFY(testsupport::writeFile(ruta, dano == "vacía" ? QByteArray()
                                                                 : bytes.left(bytes.size() / 2)));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        const QString texto = idioma == "E"
                                  ? ruta + " hondoko irudia falta da edo ezin da irakurri."
                                  : "Falta la imagen de fondo " + ruta + " o no se puede leer.";
        QVERIFY2(e.stdErr.contains("Inicializando Aplicación: Cargando definición de impresos "
                                   "...") &&
                     e.stdErr.contains(texto),
                 qPrintable(e.stdErr));
        QVERIFY(e.stdErr.contains("Error en la inicialización de objetos"));
        QVERIFY(e.pdfs().isEmpty());
        // Hidden files count too: not even the beginning of a document may be left in the folder.
        QVERIFY(QDir(e.carpetaPdf).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!QFile::exists(e.ruta("envio.110")));
        QCOMPARE(e.registros(), QStringList());
        QVERIFY(!QFile::exists(e.prog("ZELPAR.TXT")));
    }

    // A temporary folder that is missing, cannot be written or is full fails the first
    // declaration, saying why in a box and in the errors file, naming the folder, in the
    // run's language; nothing is printed or filed.
    void carpetaTemporal_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        // The three states of the folder are tried on paper and for the Internet, since both kinds
        // of run write there while they handle a declaration. The two rows in Basque below check
        // the message's language.
        for (bool internet : {false, true}) {
            const char *modo = internet ? "Internet" : "papel";
            QTest::addRow("no existe, %s", modo) << "no existe" << internet << "C"
                                                 << "219"
                                                 << "No existe la carpeta temporal:";
            QTest::addRow("sin escritura, %s", modo)
                << "sin escritura" << internet << "C"
                << "220"
                << "No se puede escribir en la carpeta temporal:";
            QTest::addRow("llena, %s", modo) << "llena" << internet << "C"
                                             << "221"
                                             << "La carpeta temporal está llena:";
        }
        QTest::newRow("llena, en euskera") << "llena" << false << "E"
                                           << "221"
                                           << "Aldi baterako karpeta beteta dago:";
        QTest::newRow("no existe, en euskera") << "no existe" << false << "E"
                                               << "219"
                                               << "Aldi baterako karpeta ez dago:";
    }
    void carpetaTemporal()
    {
        QFETCH(QString, caso);
        QFETCH(bool, internet);
        QFETCH(QString, idioma);
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        Ejecucion e;
        testsupport::SmallFileSystem fs("1m");
        // How the folder is spoiled depends on the user. A missing one needs nothing, root needs a
        // mounted file system, and any other user can take away the write permission but can't
        // make a full file system.
        if (caso == "no existe") {
            e.carpetaTemporal = e.ruta("no/hay");
        } else if (::geteuid() == 0) {
            // Root writes through any mode: a file system of its own, read-only or full.
            if (!fs.mounted())
                QSKIP(qPrintable(fs.reason()));
            QVERIFY(caso == "llena" ? fs.fill() : fs.makeReadOnly());
            e.carpetaTemporal = fs.path();
        } else if (caso == "sin escritura") {
            QVERIFY(QDir().mkpath(e.ruta("tmp")));
            // Read and enter, but not write: the folder is there and can be listed, so the refusal
            // has to come from the writing and not from a missing folder.
            QVERIFY(QFile::setPermissions(e.ruta("tmp"), QFile::ReadOwner | QFile::ExeOwner));
            e.carpetaTemporal = e.ruta("tmp");
        } else {
            QSKIP("a full file system needs root to mount");
        }
        e.parametros(internet ? e.ruta("envio.110") : QString(), internet ? 0 : 1, internet ? 0 : 1,
                     idioma);
        e.datos({Declaracion::valida(), Declaracion::valida()});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        // The same sentence, folder included, has to appear in the box and, joined from its
        // pieces, in the error record.
        const QString dicho = texto + " " + e.carpetaTemporal;
        QVERIFY2(e.stdErr.contains("Obtener Fichero PDF: " + dicho), qPrintable(e.stdErr));
        // Just one declaration of the two leaves records: its error, the 099 that goes with it and
        // the end of the run.
        QCOMPARE(e.registros(), (QStringList{"094 MEN", codigo + " GRV", "099 MEN", "210 GRV"}));
        QCOMPARE(e.descripcion(codigo), dicho);
        QVERIFY(e.pdfs().isEmpty());
        QVERIFY(!QFile::exists(e.ruta("envio.110")));
        if (caso == "sin escritura" && ::geteuid() != 0)
            QFile::setPermissions(e.ruta("tmp"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A run leaves nothing in the temporary folder, and ZELPDF.TXT holds the last
    // declaration's barcode record, written over the one of the run before.
    void sinRestosTemporales_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::newRow("papel") << false;
        QTest::newRow("Internet") << true;
    }
    void sinRestosTemporales()
    {
        QFETCH(bool, internet);
        Ejecucion e;
        QVERIFY(QDir().mkpath(e.ruta("tmp")));
        e.carpetaTemporal = e.ruta("tmp");
        // Longer than a barcode record, so a record written over it without cutting the file would
        // leave a tail of x and fail the check of its ending.
        QVERIFY(testsupport::writeFile(e.prog("ZELPDF.TXT"), QByteArray(5000, 'x')));
        // Qt's own folder, in a session that has none, would go to the temporary folder.
        QVERIFY(QDir().mkpath(e.ruta("run")));
        // Qt expects its runtime folder to be open to its owner alone and complains about other
        // modes.
        QVERIFY(QFile::setPermissions(e.ruta("run"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Must stand before ejecutar(), which puts the child's environment together at that
        // moment. It holds until the end of this row.
        ScopedEnv sesion("XDG_RUNTIME_DIR", QFile::encodeName(e.ruta("run")));
        e.parametros(internet ? e.ruta("envio.110") : QString(), internet ? 0 : 1, 0);
        Declaracion otra = Declaracion::valida();
        // A second NIF serves twice: the Internet batch would refuse a repeated one, and it shows
        // which declaration's record ended up in ZELPDF.TXT.
        otra.nif = "87654321X";
        e.datos({Declaracion::valida(), otra});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 0);
        // Hidden entries and folders count as remains too, not just ordinary files.
        const QStringList restos =
            QDir(e.ruta("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(restos.isEmpty(), qPrintable(restos.join(' ')));
        const QByteArray registro = testsupport::readFile(e.prog("ZELPDF.TXT"));
        // The record carries the NIF of the second declaration, and a single line end means that
        // the first one's record was replaced, not followed.
        QVERIFY2(registro.startsWith("PDF11011087654321X") && registro.endsWith("\r\n") &&
                     registro.count('\n') == 1,
                 registro.constData());
    }

    // A run draws only its own pictures: a paper run without the Internet sheets' pictures
    // prints, and an Internet run without the forms' picture files.
    void fondoDeOtraCorrida_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::newRow("papel") << false;
        QTest::newRow("Internet") << true;
    }
    void fondoDeOtraCorrida()
    {
        QFETCH(bool, internet);
        Ejecucion e;
        e.parametros(internet ? e.ruta("envio.110") : QString(), internet ? 0 : 1, 0);
        e.datos({Declaracion::valida()});
        // The counterpart of fondoAusente(): the pictures removed here are those the other kind of
        // run draws, so their absence must go unnoticed.
        const QStringList ajenas = internet ? QStringList{"M11001.PNG", "M11101.PNG"}
                                            : QStringList{"M11002.PNG", "M11003.PNG", "M11004.PNG",
                                                          "M11102.PNG", "M11103.PNG", "M11104.PNG"};
        for (const QString &f : ajenas)
            QVERIFY(QFile::remove(e.prog("_WMF/" + f)));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 0);
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "098 MEN", "209 MEN"}));
        // Either way there is one PDF: the declaration itself on paper, the summary sheet for the
        // Internet.
        QCOMPARE(e.pdfs().size(), 1);
    }

    // A printed run keeps nothing of a declaration once it is printed: 160 declarations
    // more take no more memory than their error records (today some 1.5 KB each).
    void memoriaDePapel()
    {
        long pico[2] = {};
        // Two sizes of run, since a single peak says little: subtracting them removes what the
        // program takes to start and leaves the growth per declaration.
        const int cuantas[2] = {40, 200};
        for (int i = 0; i < 2; ++i) {
            Ejecucion e;
            e.parametros(QString(), 1, 0);
            e.datos(QList<Declaracion>(cuantas[i], Declaracion::valida()));
            const auto [codigo, kb] = e.ejecutarMidiendo();
            QCOMPARE(codigo, 0);
            pico[i] = kb;
            QCOMPARE(e.pdfs().size(), cuantas[i]);
        }
        // With peaks of 50000 and 50800 KB, 800 over 160 declarations is 5 KB each and passes. At
        // 960 KB of growth, 6 each, it fails.
        const double porDeclaracion = double(pico[1] - pico[0]) / (cuantas[1] - cuantas[0]);
        QVERIFY2(porDeclaracion < 6, qPrintable(QStringLiteral("%1 KB a declaration (%2 KB, %3 KB)")
                                                    .arg(porDeclaracion)
                                                    .arg(pico[0])
                                                    .arg(pico[1])));
    }

    void internet()
    {
        Ejecucion e;
        e.parametros(e.ruta("envio.110"), 0, 0);
        Declaracion d = Declaracion::valida();
        d.entidad = "2095";
        d.sucursal = "0001";
        // The control digits are worked out from the same entity, branch and account given here,
        // so a change to one of them has to be made in this call too.
        d.dc = dc("2095", "0001", "1234567890");
        d.cuenta = "1234567890";
        e.datos({d});
        const int codigo = e.ejecutar({e.ruta("par.ini")});
        // Records are compared before the exit code, so a failed run shows what it recorded and
        // wrote to standard error instead of a bare number.
        QVERIFY2(e.registros() == (QStringList{"094 MEN", "098 MEN", "209 MEN"}),
                 qPrintable(e.registros().join(',') + "\n" + e.stdErr));
        QCOMPARE(codigo, 0);
        QVERIFY(QFile::exists(e.ruta("envio.110")));
        // The filing file is a zip archive: unzip -t reads every entry and checks it without
        // extracting, which finds a damaged file that merely exists.
        QVERIFY(!pdftools::run("unzip", {"-t", e.ruta("envio.110")}).isEmpty());
        QVERIFY(QFile::exists(e.prog("ZELNET.TXT")));
        QCOMPARE(e.pdfs().size(), 1); // the summary sheet
    }

    void internetConCaracterRechazado()
    {
        Ejecucion e;
        e.parametros(e.ruta("envio.110"), 0, 0);
        Declaracion d = Declaracion::valida();
        // The ampersand is the one thing wrong here. The Internet run refuses the declaration with
        // 212 and files nothing.
        d.nombre = "GARCIA & LOPEZ ANA";
        e.datos({d});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "212 GRV", "099 MEN", "210 GRV"}));
        QVERIFY(!QFile::exists(e.ruta("envio.110")));
    }

    void extensionEquivocada()
    {
        Ejecucion e;
        // The declarations are for model 110 but the file is named for 111. The 098 before the 208
        // shows that the name is judged after the declaration has been accepted, and no 099
        // follows, as the fault isn't the declaration's.
        e.parametros(e.ruta("envio.111"), 0, 0);
        e.datos({Declaracion::valida()});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "098 MEN", "208 GRV", "210 GRV"}));
    }

    // The print module's boxes and its files speak the language its parameters name.
    void idiomaDeLasCajas_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("E") << "E";
        QTest::newRow("C") << "C";
    }
    void idiomaDeLasCajas()
    {
        QFETCH(QString, idioma);
        Ejecucion e;
        e.parametros(QString(), 1, 1, idioma);
        e.datos({Declaracion::valida()});
        // The driver runs inside the test here, so the folders that ejecutar() passes to a child
        // have to be set in the test's own environment, and are put back at the end.
        ScopedEnv programa("QZ_PROGRAM_DIR", QFile::encodeName(e.prog()));
        ScopedEnv pdf("QZ_PDF_FOLDER", QFile::encodeName(e.ruta("pdf")));
        // An empty list stands in for the printers of the machine, so the outcome doesn't depend
        // on what is installed there.
        platform::printers::ScopedInstalledPrinters impresoras(QStringList{});
        platform::ScopedMessageRecorder cajas;
        // Starts from the other language: if the run didn't set its own, the language read
        // afterwards would be the wrong one. Starting from the expected one would prove nothing.
        platform::setMessageLanguage(idioma == "E" ? "C" : "E");
        printmodule::clsMain driver;
        driver.strLineaComandos = e.ruta("par.ini");
        progress::clsGestorProgreso progreso;
        QVERIFY(driver.booRealizarDeclaraciones(progreso));
        // The language belongs to the whole process. It is read and set back before the
        // comparison, since a QCOMPARE that fails leaves the function and would pass the wrong
        // language on to later tests.
        const QString dicho = platform::messageLanguage();
        platform::setMessageLanguage("C");
        QCOMPARE(dicho, idioma);
        // The copies' file is named after them in that language too.
        const QStringList pdfs = QDir(e.ruta("pdf")).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        QVERIFY2(pdfs[0].startsWith(idioma == "E" ? "110 ereduko aitorpena-"
                                                  : "Declaración modelo 110-"),
                 qPrintable(pdfs[0]));
        // The open document and the current printer are static state too, so they are cleared here
        // for the tests that follow in this process.
        printing::B_Impresion::AbandonarDocumento();
        printing::B_Impresion::setImpresoraActual(QString());
    }

    // A cancel confirmed in the progress window: "111", "099", then "210" of type GRV.
    void cancelar()
    {
        Ejecucion e;
        e.parametros();
        e.datos({Declaracion::valida(), Declaracion::valida()});
        ScopedEnv programa("QZ_PROGRAM_DIR", QFile::encodeName(e.prog()));
        ScopedEnv pdf("QZ_PDF_FOLDER", QFile::encodeName(e.ruta("pdf")));
        platform::printers::ScopedInstalledPrinters impresoras(QStringList{});
        platform::ScopedMessageRecorder cajas;
        // Answers the question that the cancel button raises: without a Yes the cancel would not
        // be confirmed.
        cajas->script(platform::Answer::Yes);
        printmodule::clsMain driver;
        driver.strLineaComandos = e.ruta("par.ini");
        progress::clsGestorProgreso progreso;
        bool pulsado = false;
        QTimer reloj;
        // booRealizarDeclaraciones() doesn't return until the run ends, so the click has to come
        // from a timer that fires while the run handles its events. It waits for a visible button
        // and a general label with text, which means the work has begun, and pulsado keeps it to
        // one click.
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            auto *boton = progreso.ventana().findChild<QPushButton *>("cmdCancelar");
            auto *general = progreso.ventana().findChild<QLabel *>("lblProcesoGeneral");
            if (!pulsado && boton && boton->isVisible() && general && !general->text().isEmpty()) {
                pulsado = true;
                QTest::mouseClick(boton, Qt::LeftButton);
            }
        });
        reloj.start(0);
        QVERIFY(!driver.booRealizarDeclaraciones(progreso));
        // Without this, a run that failed by itself before the click would look like a cancelled
        // one.
        QVERIFY(pulsado);
        QVERIFY(driver.booCancelado());
        const QStringList r = e.registros();
        QVERIFY2(r.contains("111 MEN") && r.contains("099 MEN"), qPrintable(r.join(',')));
        // The last record is the serious 210, as in a failed run: a cancel is no success either.
        QCOMPARE(r.last(), QStringLiteral("210 GRV"));
        printing::B_Impresion::AbandonarDocumento();
        printing::B_Impresion::setImpresoraActual(QString());
    }
};

QZ_REGISTER_TEST(tst_Pelanor)
#include "tst_Pelanor.moc"
