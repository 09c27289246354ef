/*
 * Builds the fixture shared by the print-module tests: a declaration rendered as fixed-width data
 * lines, and an object that loads the services and wires them into the module under test. A test
 * fills a Declaracion, turns it into text with lineas(), calls preparar(), and passes the lines
 * through cargar() or straight to pv. The services are members of Entorno and pv holds plain
 * pointers to them, so pv is ready for use after preparar() has returned true. Free functions at
 * the end pull codes and descriptions out of an error collection for comparison.
 */
#pragma once

// A print-module run built from the shipped Vasquel/_PRN files: services, a parameter file
// in a temporary folder, pages on "Fichero PDF" into that folder.

#include "ProgramaConstruido.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "externals/clsPDF.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "printing/B_Impresion.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printmodule/clsDeclaracion110.h"
#include "printmodule/clsPV110.h"
#include "printservices/ClsGestorErrores.h"
#include "printservices/clsGestorMensajes.h"
#include "printservices/clsGestorParametros.h"
#include "printservices/clsInterfazAlmac.h"
#include "progress/clsGestorProgreso.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Currency.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

namespace entorno {

// With no argument this gives the path of the folder itself, ending in a slash.
inline QString vasquel(const QString &nombre = QString())
{
    return testsupport::shippedFile(QStringLiteral("Vasquel/") + nombre);
}
inline QString prn(const QString &nombre)
{
    return vasquel(QStringLiteral("_PRN/") + nombre);
}

using testsupport::ScopedEnv;

// Fixed-width field helpers for data-file lines.
inline QString txt(const QString &v, int n)
{
    // The last argument cuts longer text to n characters, so an overlong name cannot shift the
    // fields after it.
    return v.leftJustified(n, QLatin1Char(' '), true);
}
// Pads with zeros on the left but does not cut: a value with more than n digits widens the line
// and moves what follows. Callers that need a sign write it themselves and pass the absolute
// value.
inline QString num(qint64 v, int n)
{
    return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0'));
}

// Test data for one declaration. The defaults give well-formed lines, so a test changes just the
// fields it is about.
struct Declaracion
{
    QString nif = QStringLiteral("12345678Z");
    QString nombre = QStringLiteral("GARCIA LOPEZ ANA");
    QString modelo = QStringLiteral("110");
    int ejercicio = 2004;
    QString periodo = QStringLiteral("1");
    QString referencia;
    QString entidad, sucursal, dc, cuenta;
    // box number -> amount in cents (amount boxes) or count (count boxes)
    QMap<int, qint64> casillas;

    // Emits the R records in ascending order, then one P line per box. QMap iterates by key, so
    // the boxes come out by number whatever order they were set in; tests that insert at fixed
    // positions rely on this.
    QStringList lineas() const
    {
        QStringList l;
        l << txt("R01", 5) + txt(nif, 9) + txt(modelo, 3) + num(ejercicio, 4) + txt(periodo, 3) +
                 "C";
        l << txt("R02", 5) + txt(nombre, 40) + txt("CL", 2) + txt("MAYOR", 30) + txt("1", 5) +
                 txt("", 2) + txt("", 2) + txt("2", 2) + txt("A", 2) + txt("BILBAO", 30) +
                 txt("BIZKAIA", 20) + txt("48001", 5) + txt("944 12 34", 9) + txt("", 1) +
                 txt("", 6) + txt("", 40);
        // The R03 record depends on entidad alone. Setting just that field gives a record whose
        // other bank fields are blank but still full width.
        if (!entidad.isEmpty())
            l << txt("R03", 5) + txt(entidad, 4) + txt(sucursal, 4) + txt(dc, 2) + txt(cuenta, 10);
        l << txt("R04", 5) + txt(referencia, 15) + "NNN";
        l << txt("R05", 5) + txt("BILBAO", 20) + txt("20", 2) + txt("ENERO", 20) + txt("2004", 4);
        for (auto it = casillas.begin(); it != casillas.end(); ++it)
            l << linea(it.key(), it.value());
        return l;
    }
    // Count lines carry nine digits and amount lines thirteen. For example, linea(1, 2) gives
    // "P00N001+000000002" and linea(37, -1234) gives "P00IM37-0000000001234", which is -12.34.
    static QString linea(int casilla, qint64 valor)
    {
        const bool cuenta = casilla <= 11 || casilla == 34;
        const QString signo = valor < 0 ? "-" : "+";
        return cuenta ? txt("P00N0", 5) + num(casilla, 2) + signo + num(qAbs(valor), 9)
                      : txt("P00IM", 5) + num(casilla, 2) + signo + num(qAbs(valor), 13);
    }
    // A consistent declaration: one row, box 39 = box 36.
    static Declaracion valida(qint64 retencion = 150000)
    {
        // Amounts are in cents: 1000000 is 10000.00 and the default retencion of 150000 is
        // 1500.00. Boxes 23, 36 and 39 share the argument, so changing it keeps them equal.
        Declaracion d;
        d.casillas = {{1, 2},        {12, 1000000},   {23, retencion}, {34, 2},
                      {35, 1000000}, {36, retencion}, {39, retencion}};
        return d;
    }
};

// Bank check digits by the outside formula (weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6 mod 11).
inline QString dc(const QString &entidad, const QString &sucursal, const QString &cuenta)
{
    // The lambda reads exactly ten positions, so entidad and sucursal need four digits each and
    // cuenta needs ten; the "00" prefix fills the first string up to ten. Example: "2095" with
    // "0000" sums 2*4 + 9*5 + 5*10 = 103, 103 mod 11 is 4, and the digit is 7.
    const int pesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    auto digito = [&](const QString &s) {
        int suma = 0;
        for (int i = 0; i < 10; ++i)
            suma += s.at(i).digitValue() * pesos[i];
        const int d = 11 - suma % 11;
        // The subtraction yields 1 to 11, and two of those results do not fit one digit: 11
        // becomes 0 and 10 becomes 1.
        return d == 11 ? 0 : d == 10 ? 1 : d;
    };
    return QString::number(digito("00" + entidad + sucursal)) + QString::number(digito(cuenta));
}

// Adds the lines in order and without keys, so they are reached by position.
inline runtime::Collection coleccion(const QStringList &l)
{
    runtime::Collection c;
    for (const QString &s : l)
        c.add(s);
    return c;
}

// Owns everything one run needs. Members are destroyed in reverse order, so pv goes before the
// services it points to, and the temporary folder goes last, after whatever may still use files in
// it.
class Entorno
{
public:
    QTemporaryDir dir;
    std::unique_ptr<ScopedEnv> carpetaPdf, carpetaPrograma;
    std::unique_ptr<platform::printers::ScopedInstalledPrinters> impresoras;
    objects::clsgestorObjetos objetos;
    records::clsProcesadorFicheros ficheros, pdf;
    printservices::ClsGestorErrores errores;
    printservices::clsGestorMensajes mensajes;
    printservices::clsGestorParametros parametros;
    std::unique_ptr<printing::ClsProcesadorImpresion> impresion;
    progress::clsGestorProgreso progreso;
    printmodule::clsPV110 pv;
    // Property table that preparar() loads. A test that wants an edited table must replace this
    // path before calling preparar().
    QString objPro = prn(QStringLiteral("OBJ_PRO.TXT"));

    // Loads every service; the parameters are written as a parameter file first.
    bool preparar(const QString &internet = QString(), int copiasAdm = 1, int copiasInt = 0,
                  const QString &zel = QStringLiteral("N"))
    {
        // The folder has to exist before the variable below names it as the place for the pages.
        QDir(dir.path()).mkpath(QStringLiteral("pdf"));
        carpetaPdf = std::make_unique<ScopedEnv>("QZ_PDF_FOLDER", QFile::encodeName(ruta("pdf")));
        carpetaPrograma =
            std::make_unique<ScopedEnv>("QZ_PROGRAM_DIR", QFile::encodeName(dir.path()));
        // An empty printer list keeps the run independent of the printers set up on the machine;
        // the printer is the one named in the parameter file.
        impresoras = std::make_unique<platform::printers::ScopedInstalledPrinters>(QStringList{});
        printservices::clsInterfazAlmac almac;
        almac.setStrFicheroObjetos(prn("OBJ_OBJ.TXT"));
        almac.setStrFicheroPropiedades(objPro);
        if (!objetos.booCargarGestorObjetos(almac) ||
            !ficheros.booFormatos_Cargar(prn("F_ENT.TXT")) ||
            !pdf.booFormatos_Cargar(prn("F_PDF.TXT")) || !errores.booInicializar(prn("F_LOG.TXT")))
            return false;
        mensajes.setStrFicheroMensajes(prn("MENSAJES.TXT"));
        if (!mensajes.booCargarTabla() ||
            !parametros.booCargar_FicConfiguracion(prn("PAR_ENTRADA.TXT")))
            return false;
        const QString par = ruta("par.ini");
        // The first arg call fills %1 to %3 in one pass, and each later one fills the lowest
        // marker left. The interesado count therefore comes before the administration count, the
        // reverse of this method's parameters.
        QString texto =
            QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\n"
                           "FICHEROINTERNET=%3\r\nCOPIASINTERESADO=%4\r\n"
                           "COPIASADMINISTRACION=%5\r\nIMPRESORA=Fichero PDF\r\nZEL=%6\r\n"
                           "IDIOMA=C\r\n")
                .arg(ruta("datos.txt"), ruta("errores.txt"), internet)
                .arg(copiasInt)
                .arg(copiasAdm)
                .arg(zel);
        if (!platform::writeAnsiFile(par, texto))
            return false;
        bool aceptado = false;
        if (!parametros.booCargar_FicParametros(par, aceptado))
            return false;
        // Made after the parameters are loaded, because the printer name is read from them. The
        // picture folder and the printer are set before the printer is initialised.
        impresion = std::make_unique<printing::ClsProcesadorImpresion>();
        if (!impresion->booCargar(prn("DEF_IMP.TXT")))
            return false;
        impresion->setStrRutaArchivo(vasquel(QStringLiteral("_WMF")));
        impresion->setStrImpresora(parametros.strParametro(QStringLiteral("IMPRESORA")));
        if (!impresion->booInicializarImpresora())
            return false;
        // pv is wired last, so a false return from an earlier step leaves it without these
        // pointers.
        pv.clsGestorObjetos = &objetos;
        pv.clsProcesadorFicheros = &ficheros;
        pv.clsProcesadorPDF = &pdf;
        pv.ClsProcesadorImpresion = impresion.get();
        pv.clsGestorParametros = &parametros;
        pv.clsGestorErrores = &errores;
        pv.clsGestorMensajes = &mensajes;
        pv.clsGestorProgreso = &progreso;
        pv.setIntNumeroDeclaracionProceso(1);
        return true;
    }
    // The document and the current printer are reached through static calls, not through this
    // object, so they are reset here to keep one test's state from reaching the next.
    ~Entorno()
    {
        printing::B_Impresion::AbandonarDocumento();
        printing::B_Impresion::setImpresoraActual(QString());
        impresion.reset();
    }

    QString ruta(const QString &nombre) const { return dir.filePath(nombre); }
    QStringList pdfs() const
    {
        QStringList r;
        for (const QString &f :
             QDir(ruta("pdf")).entryList({"*.pdf", "*.PDF"}, QDir::Files, QDir::Name))
            r << ruta("pdf/") + f;
        return r;
    }
    // Looks up the text in the loaded table, in the language the parameter file sets, so tests
    // compare with the shipped wording instead of copies of it.
    QString mensaje(const QString &codigo, const QString &tipo = QStringLiteral("GRV"))
    {
        return mensajes.strMensaje(codigo, tipo, QStringLiteral("C"));
    }

    // A value set loaded from the lines of a declaration (fails the test's caller on false).
    bool cargar(const QStringList &lineas, runtime::Collection &valores, runtime::Collection &errs,
                runtime::Collection *internet = nullptr)
    {
        // The value sets must be created before the load fills them. The optional internet set is
        // created too, but no line is loaded into it here.
        printmodule::clsDeclaracion110 d;
        if (!d.booNuevo(objetos, valores))
            return false;
        if (internet && !d.booNuevo(objetos, *internet))
            return false;
        // The load takes lines out of the collection it is given, so it works on a fresh one and
        // the caller's list stays whole.
        runtime::Collection l = coleccion(lineas);
        return pv.booCargarDeclaracion(l, valores, errs, QStringLiteral("REF0000001"));
    }
};

// Codes and descriptions of an error list.
inline QStringList codigos(const runtime::Collection &errs)
{
    QStringList r;
    // An error is itself a collection with named items. The order of the list is kept, so tests
    // can compare it with the order of the lines.
    for (const runtime::Variant &v : errs)
        r << v.toCollection()->item(QStringLiteral("CODIGO")).toString();
    return r;
}
inline QStringList descripciones(const runtime::Collection &errs)
{
    QStringList r;
    for (const runtime::Variant &v : errs)
        r << v.toCollection()->item(QStringLiteral("DESCRIPCION")).toString();
    return r;
}

} // namespace entorno
