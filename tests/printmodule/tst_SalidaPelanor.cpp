// What the built print module writes, byte for byte, against what it wrote when these files
// were recorded: the page texts (pdftotext), the barcode payloads (zxing, expanded with
// StormLib), the filing zip's one member (unzip, its seal checked with md5sum) and the
// errors file. Only today's date and the creation time are masked; every path the run is
// given is relative to its folder, so that no path of the machine reaches the outputs.

#include "../e2e/SalidaModulo.h"
#include "../platform/print/PdfTools.h"
#include "CopiaCarpeta.h"
#include "Entorno.h"
#include "ModuloImpresion.h"
#include "TestRegistry.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace entorno;

namespace {

const QByteArray kClave = "CLAVE REFERENCIA";

struct Corrida
{
    QTemporaryDir dir;
    QDate antes, despues;
    QString error;

    Corrida()
    {
        testsupport::copyFolder(vasquel(), prog());
        QDir().mkpath(ruta("pdf"));
        QDir().mkpath(QFileInfo(internetFichero()).path());
    }
    QString ruta(const QString &n) const { return dir.filePath(n); }
    // Longer than the sheet's 60 characters wherever the folder is: the sheet shows it as
    // 60 "#" (a path without backslashes is one file name).
    QString internetFichero() const
    {
        return ruta(QStringLiteral("Internet/") + QString(60, QLatin1Char('i')) + "/envio.110");
    }
    QString prog(const QString &n = QString()) const { return dir.filePath("prog/" + n); }

    bool preparar(const QList<Declaracion> &ds, bool internet, int adm, int inter)
    {
        QStringList l;
        for (const Declaracion &d : ds)
            l << d.lineas();
        const QString par =
            QStringLiteral(
                "[Parametros]\r\nFICHERODATOS=datos.txt\r\nFICHEROERRORES=errores.txt\r\n"
                "FICHEROINTERNET=%1\r\nCOPIASINTERESADO=%2\r\n"
                "COPIASADMINISTRACION=%3\r\nIMPRESORA=Fichero PDF\r\nZEL=S\r\n"
                "IDIOMA=C\r\n")
                .arg(internet ? internetFichero() : QString())
                .arg(inter)
                .arg(adm);
        return platform::writeAnsiFile(ruta("datos.txt"), l.join("\r\n") + "\r\n") &&
               platform::writeAnsiFile(ruta("par.ini"), par) &&
               platform::writeAnsiFile(prog("HALVENOR.INI"), "[Sello]\r\nClave=\"" +
                                                                 QString::fromLatin1(kClave) +
                                                                 "\"\r\n");
    }
    int ejecutar()
    {
        QProcess p;
        const QProcessEnvironment env =
            testsupport::printModuleEnvironment(dir.path(), prog(), ruta("pdf"), dir.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        antes = QDate::currentDate();
        p.start(testsupport::builtPrintModule(), {ruta("par.ini")});
        const bool fin = p.waitForFinished(120000);
        despues = QDate::currentDate();
        error = QString::fromUtf8(p.readAllStandardError());
        return fin && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Today's date in the forms the outputs write it, and the envelope's creation time.
    QString sinFecha(QString t) const
    {
        for (const QDate &d : {antes, despues}) {
            t.replace(d.toString("dd/MM/yyyy"), "<dd/MM/yyyy>");
            t.replace(d.toString("yyyyMMdd"), "<yyyyMMdd>");
            t.replace(d.toString("yyMMdd"), "<yyMMdd>");
        }
        static const QRegularExpression hora(QStringLiteral("<HCREAC>\\d{6}</HCREAC>"));
        static const QRegularExpression sello(QStringLiteral("<HASH>[0-9A-F]{32}</HASH>"));
        t.replace(hora, "<HCREAC>hhmmss</HCREAC>");
        t.replace(sello, "<HASH>(md5sum)</HASH>");
        return t;
    }
    // Each byte as the character of that code.
    static QString bytes(const QByteArray &b) { return QString::fromLatin1(b); }
    // The PDF files in the order they were written.
    QStringList pdfs() const
    {
        QStringList r;
        for (const QFileInfo &f :
             QDir(ruta("pdf")).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
            r << f.filePath();
        return r;
    }

    // Every output of the run as one text.
    QString salida() const
    {
        QString s = "== errores.txt\n" + bytes(e2e::leer(ruta("errores.txt"))) + "\n";
        // The sheet's size of the zip, which the creation time changes by a byte or so.
        QString tamano = QString::number(QFileInfo(internetFichero()).size());
        for (qsizetype i = tamano.size() - 3; i > 0; i -= 3)
            tamano.insert(i, QLatin1Char('.'));
        int n = 0;
        for (const QString &pdf : pdfs()) {
            ++n;
            int pagina = 0;
            for (QStringList p : pdftools::pages(pdf)) {
                for (QString &l : p)
                    if (QFile::exists(internetFichero()) && l.trimmed() == tamano)
                        l.replace(tamano, QStringLiteral("<tamaño>"));
                s += QStringLiteral("== PDF %1, página %2\n").arg(n).arg(++pagina) + p.join('\n') +
                     "\n";
            }
            const QByteArray barras =
                e2e::codigoBarrasExpandido(pdf, ruta(QStringLiteral("img%1").arg(n)));
            if (!barras.isEmpty())
                s += QStringLiteral("== PDF %1, código de barras\n").arg(n) + bytes(barras) + "\n";
        }
        if (QFile::exists(internetFichero()))
            s += "== envio.110, su miembro\n" +
                 bytes(e2e::ejecutar("unzip", {"-p", internetFichero()})) + "\n";
        s += "== ZELPDF.TXT\n" + bytes(e2e::leer(prog("ZELPDF.TXT"))) + "\n";
        return sinFecha(s).replace(dir.path(), "<DIR>");
    }
};

QList<Declaracion> declaraciones(int n)
{
    QList<Declaracion> r;
    for (int i = 0; i < n; ++i) {
        Declaracion d = Declaracion::valida(150000 + 1234 * i);
        const int numero = 12345678 + 1111 * i;
        d.nif = QString::number(numero) + QString("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
        d.referencia = i == 1 ? QStringLiteral("REFPROPIA") : QString();
        if (i == 1)
            d.nombre = QStringLiteral("IBÁÑEZ PEÑA JOSÉ");
        if (i == 3) {
            d.modelo = QStringLiteral("111");
            d.periodo = QStringLiteral("12");
        }
        if (i != 2) {
            d.entidad = "2095";
            d.sucursal = "0001";
            d.cuenta = QStringLiteral("12345678%1").arg(i, 2, 10, QLatin1Char('0'));
            d.dc = dc(d.entidad, d.sucursal, d.cuenta);
        }
        r << d;
    }
    return r;
}

} // namespace

class tst_SalidaPelanor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void salida_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<int>("declaraciones");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<int>("copiasAdm");
        QTest::addColumn<int>("copiasInt");
        QTest::newRow("papel, 4 declaraciones") << "salida_papel.txt" << 4 << false << 1 << 2;
        QTest::newRow("Internet, 1 declaración") << "salida_internet1.txt" << 1 << true << 0 << 0;
        QTest::newRow("Internet, 3 declaraciones") << "salida_internet3.txt" << 3 << true << 0 << 0;
    }
    void salida()
    {
        QFETCH(QString, referencia);
        QFETCH(int, declaraciones);
        QFETCH(bool, internet);
        QFETCH(int, copiasAdm);
        QFETCH(int, copiasInt);
        Corrida c;
        QVERIFY(c.preparar(::declaraciones(declaraciones), internet, copiasAdm, copiasInt));
        const int codigo = c.ejecutar();
        QVERIFY2(codigo == 0, qPrintable(c.error));
        if (internet) {
            const QString fallos =
                e2e::fallosDelZip(c.internetFichero(), e2e::leer(c.prog("ZELNET.TXT")), kClave);
            QVERIFY2(fallos.isEmpty(), qPrintable(fallos));
        }
        const QString obtenida = c.salida();
        const QString fichero = QFINDTESTDATA("data/" + referencia);
        if (fichero.isEmpty() || obtenida != QString::fromUtf8(testsupport::readFile(fichero))) {
            const QString aparte = QDir::temp().filePath(referencia);
            testsupport::writeFile(aparte, obtenida.toUtf8());
            QFAIL(qPrintable("the outputs differ from data/" + referencia + "; this run's in " +
                             aparte));
        }
    }
};

QZ_REGISTER_TEST(tst_SalidaPelanor)
#include "tst_SalidaPelanor.moc"
