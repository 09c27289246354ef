#include "../platform/print/PdfTools.h"
#include "Entorno.h"
#include "TestRegistry.h"
#include "printmodule/clsMain.h"
#include "progress/frmProgreso.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace entorno;
using runtime::Collection;

namespace {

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

// One run of the built program in a folder of its own: definition files copied from the
// program folder as built, parameter and data files written here.
struct Ejecucion
{
    QTemporaryDir dir;
    QString stdErr;

    Ejecucion()
    {
        copiarCarpeta(vasquel(), prog());
        QDir().mkpath(ruta("pdf"));
    }
    QString ruta(const QString &n) const { return dir.filePath(n); }
    QString prog(const QString &n = QString()) const { return dir.filePath("prog/" + n); }

    void parametros(const QString &internet = QString(), int adm = 1, int inter = 1,
                    const QString &idioma = QStringLiteral("C"))
    {
        const QString t =
            QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\n"
                           "FICHEROINTERNET=%3\r\nCOPIASINTERESADO=%4\r\n"
                           "COPIASADMINISTRACION=%5\r\nIMPRESORA=Fichero PDF\r\nZEL=S\r\n"
                           "IDIOMA=%6\r\n")
                .arg(ruta("datos.txt"), ruta("errores.txt"), internet)
                .arg(inter)
                .arg(adm)
                .arg(idioma);
        QVERIFY(platform::writeAnsiFile(ruta("par.ini"), t));
    }
    void datos(const QList<Declaracion> &ds)
    {
        QStringList l;
        for (const Declaracion &d : ds)
            l << d.lineas();
        QVERIFY(platform::writeAnsiFile(ruta("datos.txt"), l.join("\r\n") + "\r\n"));
    }
    int ejecutar(const QStringList &argumentos)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QZ_UNATTENDED", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QZ_PDF_FOLDER", ruta("pdf"));
        env.insert("QZ_PROGRAM_DIR", prog());
        env.insert("QZ_WINDOWS_DIR", ruta("win"));
        env.insert("XDG_DATA_HOME", ruta("xdg"));
        env.insert("XDG_CONFIG_HOME", ruta("xdg"));
        env.insert("QZ_HIDE_PDF_PRINTER", "0");
        p.setProcessEnvironment(env);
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
        records::clsProcesadorFicheros motor;
        if (!motor.booFormatos_Cargar(prn("F_LOG.TXT")))
            return {"<F_LOG>"};
        QString texto;
        if (!platform::readAnsiFile(ruta("errores.txt"), texto))
            return {};
        QStringList r;
        for (const QString &l : texto.split("\r\n", Qt::SkipEmptyParts)) {
            const QString codigo = motor.strFTO_ExtraerCampo(l, "CODIGO", QString(), 0).trimmed();
            const QString tipo = motor.strFTO_ExtraerCampo(l, "TIPO_ERROR", QString(), 0).trimmed();
            if (codigo != "000")
                r << codigo + " " + tipo;
        }
        return r;
    }
    QStringList pdfs() const
    {
        QStringList r;
        for (const QString &f : QDir(ruta("pdf")).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            r << ruta("pdf/" + f);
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
        if (!QFile::exists(testsupport::builtPrintModule()) || !QFile::exists(prn("F_ENT.TXT")))
            QSKIP("the print module is not built");
    }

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
        QCOMPARE(a.readAll(), b.readAll());
    }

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
        QVERIFY(platform::writeAnsiFile(e.ruta("errores.txt"), "anterior\r\n"));
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QVERIFY2(e.stdErr.contains("Error en la inicialización de objetos"), qPrintable(e.stdErr));
        QString texto;
        QVERIFY(platform::readAnsiFile(e.ruta("errores.txt"), texto));
        QCOMPARE(texto, QStringLiteral("anterior\r\n"));
        QVERIFY(!QFile::exists(e.prog("ZELPAR.TXT")));
    }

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
        mala.casillas[35] = 1;
        e.datos({Declaracion::valida(), mala, Declaracion::valida()});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QCOMPARE(e.registros(),
                 (QStringList{"094 MEN", "098 MEN", "154 GRV", "099 MEN", "210 GRV"}));
    }

    void internet()
    {
        Ejecucion e;
        e.parametros(e.ruta("envio.110"), 0, 0);
        Declaracion d = Declaracion::valida();
        d.entidad = "2095";
        d.sucursal = "0001";
        d.dc = dc("2095", "0001", "1234567890");
        d.cuenta = "1234567890";
        e.datos({d});
        const int codigo = e.ejecutar({e.ruta("par.ini")});
        QVERIFY2(e.registros() == (QStringList{"094 MEN", "098 MEN", "209 MEN"}),
                 qPrintable(e.registros().join(',') + "\n" + e.stdErr));
        QCOMPARE(codigo, 0);
        QVERIFY(QFile::exists(e.ruta("envio.110")));
        QVERIFY(!pdftools::run("unzip", {"-t", e.ruta("envio.110")}).isEmpty());
        QVERIFY(QFile::exists(e.prog("ZELNET.TXT")));
        QCOMPARE(e.pdfs().size(), 1); // the summary sheet
    }

    void internetConCaracterRechazado()
    {
        Ejecucion e;
        e.parametros(e.ruta("envio.110"), 0, 0);
        Declaracion d = Declaracion::valida();
        d.nombre = "GARCIA & LOPEZ ANA";
        e.datos({d});
        QCOMPARE(e.ejecutar({e.ruta("par.ini")}), 1);
        QCOMPARE(e.registros(), (QStringList{"094 MEN", "212 GRV", "099 MEN", "210 GRV"}));
        QVERIFY(!QFile::exists(e.ruta("envio.110")));
    }

    void extensionEquivocada()
    {
        Ejecucion e;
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
        ScopedEnv programa("QZ_PROGRAM_DIR", QFile::encodeName(e.prog()));
        ScopedEnv pdf("QZ_PDF_FOLDER", QFile::encodeName(e.ruta("pdf")));
        platform::printers::ScopedInstalledPrinters impresoras(QStringList{});
        platform::ScopedMessageRecorder cajas;
        platform::setMessageLanguage(idioma == "E" ? "C" : "E");
        printmodule::clsMain driver;
        driver.strLineaComandos = e.ruta("par.ini");
        progress::clsGestorProgreso progreso;
        QVERIFY(driver.booRealizarDeclaraciones(progreso));
        const QString dicho = platform::messageLanguage();
        platform::setMessageLanguage("C");
        QCOMPARE(dicho, idioma);
        // The copies' file is named after them in that language too.
        const QStringList pdfs = QDir(e.ruta("pdf")).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        QVERIFY2(pdfs[0].startsWith(idioma == "E" ? "110 ereduko aitorpena-"
                                                  : "Declaración modelo 110-"),
                 qPrintable(pdfs[0]));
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
        cajas->script(platform::Answer::Yes);
        printmodule::clsMain driver;
        driver.strLineaComandos = e.ruta("par.ini");
        progress::clsGestorProgreso progreso;
        bool pulsado = false;
        QTimer reloj;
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
        QVERIFY(pulsado);
        QVERIFY(driver.booCancelado());
        const QStringList r = e.registros();
        QVERIFY2(r.contains("111 MEN") && r.contains("099 MEN"), qPrintable(r.join(',')));
        QCOMPARE(r.last(), QStringLiteral("210 GRV"));
        printing::B_Impresion::AbandonarDocumento();
        printing::B_Impresion::setImpresoraActual(QString());
    }
};

QZ_REGISTER_TEST(tst_Pelanor)
#include "tst_Pelanor.moc"
