// The print module as the main program drives it: a data file written by the record engine
// with the shipped F_ENT.TXT from the declaration's objects, a parameter file with the keys
// in their order, the built program run unattended on its own program folder.

#include "../platform/print/PdfTools.h"
#include "CopiaCarpeta.h"
#include "Iconv.h"
#include "ModuloImpresion.h"
#include "ProgramaConstruido.h"
#include "SalidaModulo.h"
#include "TestRegistry.h"
#include "general/FuncionesBasicas.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/TempFiles.h"
#include "printmodule/clsDeclaracion110.h"
#include "printservices/clsInterfazAlmac.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Currency.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using runtime::Collection;
using runtime::Currency;

namespace {

// With no name this gives the shipped folder itself, ending in a slash, which is how preparar()
// copies the whole of it.
QString vasquel(const QString &n = QString())
{
    return testsupport::shippedFile(QStringLiteral("Vasquel/") + n);
}

// preparar() writes this key into the module's HALVENOR.INI and internet() checks the zip with it,
// so both must use the same constant. It goes through Latin-1 on its way to the INI, so keep it
// within that character set.
const QByteArray kClave = "CLAVE E2E";

using e2e::ejecutar;
using e2e::leer;

// One run of the print module with everything it needs, in a temporary folder of its own. The
// calls go in the order preparar, declaracion, ficheroDatos, ficheroParametros, correr: each uses
// what the earlier ones left in the object values or on disk. The outcome is then read from codigo
// and from the errors file.
struct Caso
{
    // Must stay ahead of the path fields below: members are initialised in declaration order and
    // those paths are built from this folder.
    QTemporaryDir dir;
    objects::clsgestorObjetos objetos;
    records::clsProcesadorFicheros motor;
    Collection valores;
    // Stays at -1 unless the module ended by itself, so a run that never started, hung or crashed
    // cannot pass for exit code 0.
    int codigo = -1;
    // The exchange files, named as the main program names them when a test says so.
    QString fDatos = dir.filePath("DATOS.TXT");
    // The three paths can be changed by a test, but only before the files are written, since
    // ficheroParametros() copies their current values into the parameter file.
    QString fErrores = dir.filePath("ERRORES.TXT");
    QString fParametros = dir.filePath("PARAM.INI");

    QString ruta(const QString &n) const { return dir.filePath(n); }
    QString prog(const QString &n = QString()) const { return dir.filePath("Vasquel/" + n); }

    // Builds the program folder, then loads the object definitions and record formats from that
    // copy, so the test and the module work from the same tables. Returns false at the first step
    // that fails.
    bool preparar()
    {
        // The module leaves files such as ZELPDF.TXT and ZELNET.TXT in its program folder, so it
        // runs on a copy and the shipped folder stays as it was.
        testsupport::copyFolder(vasquel(), prog());
        QDir().mkpath(ruta("pdf"));
        QDir().mkpath(ruta("Internet"));
        if (!platform::writeAnsiFile(prog("HALVENOR.INI"), "[Sello]\r\nClave=\"" +
                                                               QString::fromLatin1(kClave) +
                                                               "\"\r\n"))
            return false;
        printservices::clsInterfazAlmac almac;
        almac.setStrFicheroObjetos(prog("_PRN/OBJ_OBJ.TXT"));
        almac.setStrFicheroPropiedades(prog("_PRN/OBJ_PRO.TXT"));
        printmodule::clsDeclaracion110 d;
        // The order matters: booNuevo() takes the object manager that the first call fills, and
        // the short circuit keeps it from running on one that failed to load.
        return objetos.booCargarGestorObjetos(almac) &&
               motor.booFormatos_Cargar(prog("_PRN/F_ENT.TXT")) && d.booNuevo(objetos, valores);
    }
    // Sets one property on the instance that valores holds for the object. The result tells
    // whether it was accepted, so that declaracion() can chain its calls and stop at the first
    // refusal.
    bool poner(const QString &obj, const QString &prop, const runtime::Variant &v)
    {
        return objetos.AsignarValor(obj, prop, v, printmodule::instancia(valores, obj));
    }
    // The declaration: a declarant with a bank account, one row of boxes.
    bool declaracion(Currency retencion, bool conCuenta,
                     const QString &nombre = QStringLiteral("ETXEBERRIA GOIKOETXEA MIREN"))
    {
        bool ok = poner("DECLARANTE", "NIF", QString("12345678Z")) &&
                  poner("DECLARANTE", "NOMBRE", nombre) &&
                  poner("DECLARANTE", "VIA", QString("KALE NAGUSIA")) &&
                  poner("DECLARANTE", "MUNICIPIO", QString("BILBAO")) &&
                  poner("OTROS", "MODELO", QString("110")) &&
                  poner("DEC110", "EJERCICIO", runtime::Variant::longValue(2004)) &&
                  poner("DEC110", "PERIODO", QString("1")) &&
                  poner("DEC110", "IDIOMA", QString("C")) &&
                  poner("OTROS", "LOCALIDAD", QString("BILBAO")) &&
                  poner("OTROS", "DIA", QString("20")) && poner("OTROS", "MES", QString("ABRIL")) &&
                  poner("OTROS", "ANYO", QString("2004"));
        // Without an account these four properties keep what booNuevo() gave them. ficheroDatos()
        // must then be called with the same flag, because it leaves out record R03 in that case.
        if (conCuenta)
            ok = ok && poner("DECLARANTE", "ENTIDAD", QString("2095")) &&
                 poner("DECLARANTE", "SUCURSAL", QString("0001")) &&
                 poner("DECLARANTE", "DC", QString("16")) &&
                 poner("DECLARANTE", "CUENTA", QString("1234567890"));
        Currency base;
        Currency::parse("12000.00", base);
        // With a single row the totals repeat it: 3 in box 01 returns in 34, the base of 12000.00
        // in 12 returns in 35, and the withholding in 23 returns in 36 and 39. Box 39 is the one
        // reglaDelModulo() drives over the limit.
        return ok && poner("DEC110", "PARTIDA01", runtime::Variant::longValue(3)) &&
               poner("DEC110", "PARTIDA12", base) && poner("DEC110", "PARTIDA23", retencion) &&
               poner("DEC110", "PARTIDA34", runtime::Variant::longValue(3)) &&
               poner("DEC110", "PARTIDA35", base) && poner("DEC110", "PARTIDA36", retencion) &&
               poner("DEC110", "PARTIDA39", retencion);
    }
    // The data file: records through the engine from the file-form map, then box lines.
    bool ficheroDatos(bool conCuenta)
    {
        Collection mapa;
        printmodule::clsDeclaracion110 d;
        if (!d.booObtenerMAC_FIC(objetos, valores, mapa))
            return false;
        QStringList lineas;
        for (const char *tipo : {"R01", "R02", "R03", "R04", "R05"}) {
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            if (QByteArray(tipo) == "R03" && !conCuenta)
                continue;
            // An empty string is how the engine's failure shows here, and it stops the file from
            // being written with a record less.
            const QString r = motor.strMAC_FTO(tipo, mapa);
            if (r.isEmpty())
                return false;
            lineas << r;
        }
        // A reference into mapa, not a copy, so mapa has to live until the loop ends.
        const Collection &tabla = *mapa.item(QStringLiteral("TABLA_PARTIDAS")).toCollection();
        for (const runtime::Variant &v : tabla) {
            const Collection &fila = *v.toCollection();
            const int partida = fila.item(QStringLiteral("PARTIDA")).toString().toInt();
            QString objeto, propiedad;
            objetos.booObtenerObjetoyPropiedadPorPartida(partida, objeto, propiedad);
            // The external type does two jobs: trimmed, it names the record format for
            // strCOL_FTO() and it decides below whether the box is read as an amount or as a whole
            // number.
            const QString tipo = objetos.strTipoExterno(objeto, propiedad).trimmed();
            Collection campos;
            campos.add(tipo);
            campos.add(QString::number(partida));
            // Amounts are read as Currency and written without a decimal point: the raw integer
            // divided by 100, which drops its last two digits. The sign travels in a field of its
            // own, and zero counts as positive.
            if (tipo == "P00IM") {
                Currency c;
                objetos.RecuperarValor(objeto, propiedad, c,
                                       printmodule::instancia(valores, objeto));
                campos.add(QString(c < Currency() ? "-" : "+"));
                campos.add(QString::number(qAbs(c.raw() / 100)));
            } else {
                // A whole number is written as it is, so a count of 3 in box 1 gives the fields
                // type, "1", "+" and "3".
                int32_t n = 0;
                objetos.RecuperarValor(objeto, propiedad, n,
                                       printmodule::instancia(valores, objeto));
                campos.add(QString(n < 0 ? "-" : "+"));
                campos.add(QString::number(qAbs(n)));
            }
            // The fields were added without keys, so their order is what counts: type, box number,
            // sign, magnitude.
            const QString r = motor.strCOL_FTO(tipo, campos);
            if (r.isEmpty())
                return false;
            lineas << r;
        }
        // Joining puts line ends only between records; the one added here closes the last record
        // too.
        return platform::writeAnsiFile(fDatos, lineas.join("\r\n") + "\r\n");
    }
    // Writes the keys for a paper run or an Internet run. Paper asks for one copy of each kind and
    // leaves FICHEROINTERNET empty; Internet names the output file and asks for no copies.
    bool ficheroParametros(bool internet)
    {
        namespace FB = general::FuncionesBasicas;
        const QString par = fParametros;
        // A list of pairs and not a map, because a map would sort the keys and lose the order in
        // which they have to be written.
        const QList<QPair<QString, QString>> claves = {
            {"FICHERODATOS", fDatos},
            {"FICHEROERRORES", fErrores},
            {"FICHEROINTERNET", internet ? ruta("Internet/12345678Z.110") : QString()},
            {"COPIASINTERESADO", internet ? "0" : "1"},
            {"COPIASADMINISTRACION", internet ? "0" : "1"},
            {"IMPRESORA", "Fichero PDF"},
            {"ZEL", "S"},
            {"IDIOMA", "C"}};
        for (const auto &[clave, valor] : claves)
            if (FB::INI_intEscribirString(par, "Parametros", clave, valor) == 0)
                return false;
        return true;
    }
    // The print module on the parameter file, in the locale given (LC_ALL).
    void correr(const QString &locale = QString())
    {
        // Cleared on each call, so that a second run on the same object does not show the exit
        // code of the first.
        codigo = -1;
        QProcess p;
        QProcessEnvironment env =
            testsupport::printModuleEnvironment(dir.path(), prog(), ruta("pdf"), dir.path());
        // LC_ALL takes precedence over LANG and the other LC_ variables, so this one entry sets
        // the whole locale of the process.
        if (!locale.isEmpty())
            env.insert("LC_ALL", locale);
        p.setProcessEnvironment(env);
        // The parameter file is the only argument; the module finds the data, errors and output
        // files through the paths written in it.
        p.start(testsupport::builtPrintModule(), {fParametros});
        // The wait is limited to two minutes. If it runs out, codigo stays at -1 and the QProcess
        // destructor kills the process when this function returns.
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
            codigo = p.exitCode();
    }
    // Gives each record of the errors file as its code and kind, such as "209 MEN", decoded with
    // the module's own F_LOG.TXT. It reads whatever fErrores names at the time of the call.
    QStringList tipos() const { return e2e::registrosErrores(fErrores, prog("_PRN/F_LOG.TXT")); }
    // The description of the first record of the code, its pieces joined by blanks.
    QString descripcion(const QString &p_strCodigo) const
    {
        return testsupport::errorDescription(fErrores, prog("_PRN/F_LOG.TXT"), p_strCodigo);
    }
};

} // namespace

// Each test makes its own Caso, so folders, object values and results are not shared between
// tests. A finished run is judged by its exit code and by the last record of its errors file: 209
// MEN when it went well, 210 GRV when it failed.
class tst_ModuloImpresion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When this fails Qt Test runs none of the test functions, so an unbuilt module gives one
    // clear message in place of a failure in every test.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(testsupport::builtPrintModule()), "the print module is not built");
    }

    // The page shows the name in the host form; its barcode holds it in the OEM code page
    // (850, "Ñ" 0xA5), as iconv writes it.
    void papel_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("enLaHoja");
        QTest::newRow("plain") << "ETXEBERRIA GOIKOETXEA MIREN"
                               << "ETXEBERRIA GOIKOETXEA MIREN";
        // The host form drops the accents but keeps the Ñ: "IBÁÑEZ MUÑOZ JOSÉ" is looked for on
        // the page as "IBAÑEZ MUÑOZ JOSE".
        QTest::newRow("eñe and accents") << "IBÁÑEZ MUÑOZ JOSÉ"
                                         << "IBAÑEZ MUÑOZ JOSE";
    }
    void papel()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, enLaHoja);
        // Converted from the printed form and not from the typed name, since the barcode carries
        // the name without its accents. An empty result means the conversion failed, and searching
        // for an empty string would succeed anywhere.
        const QByteArray oem = testsupport::iconvTo("CP850", enLaHoja);
        QVERIFY(!oem.isEmpty());
        platform::ScopedMessageRecorder cajas;
        Caso c;
        QVERIFY(c.preparar());
        Currency r;
        Currency::parse("1800.00", r);
        QVERIFY(c.declaracion(r, true, nombre));
        QVERIFY(c.ficheroDatos(true));
        QVERIFY(c.ficheroParametros(false));
        c.correr();
        // On failure the record codes are printed, which tells why the module refused the run.
        QVERIFY2(c.codigo == 0, qPrintable(c.tipos().join(",")));
        QCOMPARE(c.tipos().last(), QStringLiteral("209 MEN"));
        const QStringList pdfs = QDir(c.ruta("pdf")).entryList({"*.pdf"});
        // The test does not know the name of the PDF, so it counts on finding exactly one in the
        // folder.
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = c.ruta("pdf/" + pdfs.first());
        // value(0) gives an empty page when the PDF has none, so the checks below fail with a
        // message and do not crash.
        const QString texto = pdftools::pages(pdf).value(0).join('\n');
        QVERIFY2(texto.contains("12345678Z"), qPrintable(texto));
        QVERIFY2(texto.contains(enLaHoja), qPrintable(texto));
        QVERIFY(texto.contains("1.800,00"));
        QVERIFY(texto.contains("12.000,00"));
        // the barcode of the page is ZELPDF.TXT compressed
        const QByteArray expandido = e2e::codigoBarrasExpandido(pdf, c.ruta("img"));
        // Checked first because two empty arrays would compare as equal on the next line.
        QVERIFY(!expandido.isEmpty());
        QCOMPARE(expandido, leer(c.prog("ZELPDF.TXT")));
        QVERIFY(expandido.startsWith("PDF110110"));
        // On failure the bytes are shown percent-encoded, so an OEM "Ñ" can be read as %A5.
        QVERIFY2(expandido.contains(oem), expandido.toPercentEncoding(" +").constData());
    }

    void internet()
    {
        platform::ScopedMessageRecorder cajas;
        Caso c;
        QVERIFY(c.preparar());
        Currency r;
        Currency::parse("1800.00", r);
        QVERIFY(c.declaracion(r, true));
        QVERIFY(c.ficheroDatos(true));
        QVERIFY(c.ficheroParametros(true));
        c.correr();
        QVERIFY2(c.codigo == 0, qPrintable(c.tipos().join(",")));
        QCOMPARE(c.tipos().last(), QStringLiteral("209 MEN"));
        const QString zip = c.ruta("Internet/12345678Z.110");
        // The helper returns a description of what is wrong with the zip, empty when nothing is.
        // It is given the key that preparar() wrote and the ZELNET.TXT left by the run.
        const QString fallos = e2e::fallosDelZip(zip, leer(c.prog("ZELNET.TXT")), kClave);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos));
        // Option -p sends the contents to standard output, so the declarant's number is looked for
        // in what a separate tool unpacks.
        const QByteArray sobre = ejecutar("unzip", {"-p", zip});
        QVERIFY(sobre.contains("12345678Z"));
    }

    // The first record's date is day/month/year whatever the locale of the process.
    void firstRecordDate_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *l : {"C", "C.UTF-8", "es_ES.UTF-8", "eu_ES.UTF-8", "en_US.UTF-8"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void firstRecordDate()
    {
        QFETCH(QString, locale);
        Caso c;
        QVERIFY(c.preparar());
        // An empty data file: the run writes its first record, says there was no declaration
        // and fails.
        QVERIFY(platform::writeAnsiFile(c.fDatos, QString()));
        QVERIFY(c.ficheroParametros(false));
        // The date is taken on both sides of the run because midnight may pass in between; a
        // record with either day is accepted.
        const QDate antes = QDate::currentDate();
        c.correr(locale);
        const QDate despues = QDate::currentDate();
        QCOMPARE(c.tipos(), (QStringList{"094 MEN", "214 GRV", "210 GRV"}));
        QCOMPARE(c.codigo, 1);
        const QString texto = c.descripcion("094");
        // The blank after the date belongs to the check: it makes sure the four-digit year ends
        // there.
        QVERIFY2(texto.startsWith("Inicio del proceso " + antes.toString("dd/MM/yyyy") + " ") ||
                     texto.startsWith("Inicio del proceso " + despues.toString("dd/MM/yyyy") + " "),
                 qPrintable(texto));
    }

    // The exchange files are the main program's held temporary files. Another print-module
    // start in the same temporary folder while the run is not over (its first temporary
    // name sweeps the files there that nobody holds) leaves them all, and the errors file
    // keeps the run's records.
    void exchangeFilesOutlastAnotherProcess()
    {
        platform::ScopedMessageRecorder cajas;
        Caso c;
        QVERIFY(c.preparar());
        // The names are replaced before anything is written, because ficheroDatos() and
        // ficheroParametros() use the paths held at that moment.
        c.fDatos = platform::tempFileName(c.dir.path(), "ZEL");
        c.fParametros = platform::tempFileName(c.dir.path(), "ZEL");
        c.fErrores = platform::tempFileName(c.dir.path(), "ZEL");
        QVERIFY(!c.fDatos.isEmpty() && !c.fParametros.isEmpty() && !c.fErrores.isEmpty());
        Currency r;
        Currency::parse("1800.00", r);
        QVERIFY(c.declaracion(r, true));
        QVERIFY(c.ficheroDatos(true));
        QVERIFY(c.ficheroParametros(false));
        c.correr();
        QVERIFY2(c.codigo == 0, qPrintable(c.tipos().join(",")));
        // Kept aside because the second run below needs other values in the same two fields.
        const QString errores = c.fErrores, parametros = c.fParametros;

        // The second run reads the same data file but has its own errors and parameter files, so
        // it cannot overwrite the records of the first.
        c.fErrores = c.ruta("ERRORES2.TXT");
        c.fParametros = c.ruta("PARAM2.INI");
        QVERIFY(c.ficheroParametros(false));
        c.correr();
        QCOMPARE(c.codigo, 0);

        for (const QString &f : {c.fDatos, parametros, errores})
            QVERIFY2(QFile::exists(f), qPrintable(f));
        // Points tipos() back at the first run's errors file, which must still begin with its
        // start record and end with its success record.
        c.fErrores = errores;
        QCOMPARE(c.tipos().value(0), QStringLiteral("094 MEN"));
        QCOMPARE(c.tipos().last(), QStringLiteral("209 MEN"));
    }

    // An Internet filing without bank data whose box 39 is above 99999999.99.
    void reglaDelModulo()
    {
        platform::ScopedMessageRecorder cajas;
        Caso c;
        QVERIFY(c.preparar());
        Currency r;
        // One cent above the limit of 99999999.99, the smallest amount the rule has to refuse.
        Currency::parse("100000000.00", r);
        // Both this call and ficheroDatos() get false: no account in the objects and no R03 record
        // in the file.
        QVERIFY(c.declaracion(r, false));
        QVERIFY(c.ficheroDatos(false));
        QVERIFY(c.ficheroParametros(true));
        c.correr();
        QVERIFY(c.codigo != 0);
        // 211 GRV is the record looked for as the refusal itself, while 210 GRV closes failed runs
        // in general, as firstRecordDate() also shows.
        QVERIFY2(c.tipos().contains("211 GRV"), qPrintable(c.tipos().join(',')));
        QCOMPARE(c.tipos().last(), QStringLiteral("210 GRV"));
        // A refused filing must not leave an Internet file that could be taken for a good one.
        QVERIFY(!QFile::exists(c.ruta("Internet/12345678Z.110")));
    }
};

QZ_REGISTER_TEST(tst_ModuloImpresion)
#include "tst_ModuloImpresion.moc"
