/*
 * Checks a selection of declarations and runs their filing, from loading to stamping them in the
 * database. A run takes either the open declaration's objects, when no submission manager is
 * passed, or list rows whose declarations are loaded one by one. Each declaration is validated and
 * its lines are appended to one data file; a print module is then started with a parameters file
 * naming it. The module's exit code and errors file decide whether the declarations are stamped
 * with date and time. The steps share one state object, whose failure flag makes the later working
 * steps do nothing while copying and closing still run.
 */
#include "main/ClsPresentacion.h"

#include "common/FuncConversionMoneda.h"
#include "common/FuncConversionYColecciones.h"
#include "common/KOV_FIC.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "general/clsFicheroTemporal.h"
#include "main/ClsObjGrabarDatosBanco.h"
#include "main/FicherosPrograma.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "messages/clsGestorMensajes.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "records/clsProcesadorFicheros.h"
#include "rules/clsGesVal110.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "sql/clsGestorConexSQL.h"
#include "submission/F_IMPRESORA.h"
#include "submission/clsGesPresentacion.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainprogram {

using namespace VarGlobal;
using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// These names serve both as object types for the object manager and as keys in the collections of
// objects passed around here.
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DEC110");
const QString kOtros = QStringLiteral("OTROS");
const QString kTituloRun = QStringLiteral("Realizar Presentaci\u00F3n");

// Text of a list column. A missing key, an empty value and a null all give an empty text, so
// callers can trim or convert the result without testing first.
QString campo(const Collection &p_Fila, const QString &p_strClave)
{
    if (!p_Fila.contains(p_strClave))
        return QString();
    const Variant &v = p_Fila.item(p_strClave);
    return v.isEmpty() || v.isNull() ? QString() : v.toString();
}

// Screen amount of a list row, two decimals.
runtime::Currency importe(const Collection &p_Fila, const QString &p_strClave)
{
    return common::FuncConversionYColecciones::curCurrencyPAN_MEM(campo(p_Fila, p_strClave), 2);
}

// Turns a missing object manager into an error at the point of use. The helpers below rely on it
// and do no test of their own; the message is shown by the step or catch block around the caller.
objects::clsgestorObjetos &gestor()
{
    if (!goGestorObjetos)
        throw runtime::Error(91, QStringLiteral("No hay gestor de objetos."));
    return *goGestorObjetos;
}

// The callers dereference the result at once, so p_Objetos must hold a collection under this key.
CollectionPtr instancia(const Collection &p_Objetos, const QString &p_strObjeto)
{
    return p_Objetos.item(p_strObjeto).toCollection();
}

// Typed readers: texto, moneda and entero differ only in the variable they hand to RecuperarValor,
// which picks the overload and so the form the value comes back in.
QString texto(const Collection &p_Objetos, const QString &p_strObjeto, const QString &p_strProp)
{
    QString valor;
    gestor().RecuperarValor(p_strObjeto, p_strProp, valor, *instancia(p_Objetos, p_strObjeto));
    return valor;
}

runtime::Currency moneda(const Collection &p_Objetos, const QString &p_strObjeto,
                         const QString &p_strProp)
{
    runtime::Currency valor;
    gestor().RecuperarValor(p_strObjeto, p_strProp, valor, *instancia(p_Objetos, p_strObjeto));
    return valor;
}

// The zero set beforehand is what the caller gets if the manager leaves the variable untouched.
int32_t entero(const Collection &p_Objetos, const QString &p_strObjeto, const QString &p_strProp)
{
    int32_t valor = 0;
    gestor().RecuperarValor(p_strObjeto, p_strProp, valor, *instancia(p_Objetos, p_strObjeto));
    return valor;
}

void asignar(Collection &p_Objetos, const QString &p_strObjeto, const QString &p_strProp,
             const Variant &p_valor)
{
    gestor().AsignarValor(p_strObjeto, p_strProp, p_valor, *instancia(p_Objetos, p_strObjeto));
}

// Pads with zeros on the left and does not cut: "12" at length 4 gives "0012", "12345" at length 4
// stays as it is, and an empty text gives "0000".
QString rellenar(const QString &p_strValor, int p_intLongitud)
{
    return p_strValor.length() >= p_intLongitud
               ? p_strValor
               : QString(p_intLongitud - p_strValor.length(), QLatin1Char('0')) + p_strValor;
}

// The stored declarant and declaration through their business objects.
class CargadorPrograma : public ICargadorDeclaraciones
{
public:
    bool booCargarDeclarante(CollectionPtr &p_Datos, const QString &p_strNif) override
    {
        // No NIF is no stored declarant.
        if (runtime::trim(p_strNif).isEmpty())
            return false;
        return clsDeclarante().booBAS_MEM(p_Datos, p_strNif);
    }
    bool booCargarDeclaracion(CollectionPtr &p_Datos, const QString &p_strNif,
                              qint32 p_lngEjercicio, const QString &p_strPeriodo,
                              qint32 p_lngContador) override
    {
        // Without a full key only the defaults would come back: no stored declaration.
        if (runtime::trim(p_strNif).isEmpty() || runtime::trim(p_strPeriodo).isEmpty() ||
            p_lngEjercicio == 0)
            return false;
        // An exception in here is shown under this title and becomes false, which the run treats
        // like a declaration that could not be loaded.
        return platform::failure::guarded(
            QStringLiteral("(declaraci\u00F3n) BAS->MEM"), false, [&] {
                // The declaration's key NIF is the declarant's.
                CollectionPtr oDeclarante;
                // clsDeclaracion takes a declarant object, not a NIF, so a new one is made just to
                // carry the key; the stored declarant is not read here.
                clsDeclarante().booNUEVO(oDeclarante);
                // The key is normalised before the lookup: " x1 " from a list row searches for
                // "X1".
                gestor().AsignarValor(kDeclarante, QStringLiteral("NIF"),
                                      runtime::uCase(runtime::trim(p_strNif)), *oDeclarante);
                return clsDeclaracion().booBAS_MEM(p_Datos, oDeclarante, p_lngEjercicio,
                                                   p_strPeriodo, p_lngContador);
            });
    }
};

// The submission manager's printing-options window and file viewer.
class VentanasGestor : public IVentanasPresentacion
{
public:
    // Returns false, with p_Valores as it came, when there is no window or the user did not
    // accept. On acceptance the values the window holds replace or join those in the hash.
    bool booOpcionesImpresion(submission::clsGesPresentacion &p_Gestor, const QString &p_strIdioma,
                              bool p_booImpresion, bool p_booHabilDeudaAplaza,
                              QHash<QString, QString> &p_Valores) override
    {
        submission::F_IMPRESORA *ventana = p_Gestor.frmImpresora.get();
        if (!ventana)
            return false;
        ventana->strIdioma = p_strIdioma;
        ventana->booImpresion = p_booImpresion;
        ventana->booHabilDeudaAplaza = p_booHabilDeudaAplaza;
        // The proposed file name goes in before the window opens, so that the user can start from
        // it.
        ventana->strValorParametro(QStringLiteral("FIN"), p_Valores.value(QStringLiteral("FIN")));
        p_Gestor.MostrarFormularioImpresion();
        if (!ventana->booAceptarPulsado)
            return false;
        // Only the keys that belong to the mode are read back. In print mode "FIN" is not among
        // them, so the hash keeps the name that was proposed.
        const QStringList claves =
            p_booImpresion
                ? QStringList{QStringLiteral("DEU"), QStringLiteral("APL"), QStringLiteral("LOC"),
                              QStringLiteral("FEC"), QStringLiteral("IMP"), QStringLiteral("INT"),
                              QStringLiteral("ADM")}
                : QStringList{QStringLiteral("FIN"), QStringLiteral("IMP")};
        for (const QString &clave : claves)
            p_Valores.insert(clave, ventana->strValorParametro(clave));
        return true;
    }
    void MostrarFichero(submission::clsGesPresentacion &p_Gestor,
                        const QString &p_strFichero) override
    {
        p_Gestor.booMostrarFichero(p_strFichero);
    }
};

// The print module runs with its own folder as program folder.
class CarpetaModuloImpresion
{
public:
    // Acts only when the variable is already set; if it is not, the environment is left alone and
    // the destructor has nothing to restore.
    CarpetaModuloImpresion()
    {
        m_booDefinida = qEnvironmentVariableIsSet("QZ_PROGRAM_DIR");
        if (m_booDefinida) {
            // The old value is saved before it is overwritten, as the destructor needs it to put
            // the environment back.
            m_valor = qgetenv("QZ_PROGRAM_DIR");
            qputenv("QZ_PROGRAM_DIR",
                    QFile::encodeName(QDir(platform::programFolder())
                                          .filePath(QLatin1String(ficheros::CARPETA_IMPRESION))));
        }
    }
    // Restoring in the destructor also covers the case where the call to the module throws. The
    // object must therefore live just as long as that call.
    ~CarpetaModuloImpresion()
    {
        if (m_booDefinida)
            qputenv("QZ_PROGRAM_DIR", m_valor);
    }

private:
    bool m_booDefinida = false;
    QByteArray m_valor;
};

} // namespace

// Both helpers start with the program's own implementations. The run tests each pointer before
// using it, so a caller may replace them.
ClsPresentacion::ClsPresentacion()
    : objVentanas(std::make_shared<VentanasGestor>()),
      objCargador(std::make_shared<CargadorPrograma>())
{}

ClsPresentacion::~ClsPresentacion() = default;

// Gives an empty text when there is no message manager. An empty text added to an error collection
// still counts as an error, so a check fails even if its wording is missing.
QString ClsPresentacion::strMensaje(const QString &p_strGrupo, int p_lngNumero) const
{
    if (!goGestorMensajes)
        return QString();
    return goGestorMensajes->strMensaje(p_strGrupo, p_lngNumero, strIdioma);
}

// An engine set in objFicheros takes precedence over the program's shared one. The result can be
// null, so the callers test it and raise an error.
records::clsProcesadorFicheros *ClsPresentacion::ficheros() const
{
    return objFicheros ? objFicheros : goGestorFicheros.get();
}

// ---------------------------------------------------------------------------------------
// Selection check

bool ClsPresentacion::booValidarSeleccion(Collection &p_Datos, const QString &p_strTipo,
                                          Collection &p_colErrores, bool p_booPantalla)
{
    // The collection may arrive with errors in it, so success is judged by growth: with 2 on entry
    // and 1 added here, 3 differs from 2 and the check fails.
    const int inicial = p_colErrores.count();
    const bool internet = p_strTipo == QLatin1String("I");
    try {
        // In this mode p_Datos holds the objects of the open declaration, not list rows, so none
        // of the row checks below apply.
        if (p_booPantalla) {
            if (!internet)
                return true;
            if (!moneda(p_Datos, kDeclaracion, QStringLiteral("PARTIDA37")).isZero())
                p_colErrores.add(strMensaje(QStringLiteral("VAL"), 14));
            // Either flag is enough, and both together still add the message only once.
            if (texto(p_Datos, kDeclaracion, QStringLiteral("APLAZAMIENTO")) ==
                    QLatin1String("S") ||
                texto(p_Datos, kDeclaracion, QStringLiteral("DEUDA")) == QLatin1String("S"))
                p_colErrores.add(strMensaje(QStringLiteral("VAL"), 18));
            return p_colErrores.count() == inicial;
        }
        const int filas = p_Datos.count();
        if (internet) {
            submission::clsGesPresentacion oGestor;
            // The rows of one Internet filing go out under a common year, period and model. Each
            // column that fails adds its own message, so the same text can appear up to three
            // times.
            for (const char *columna : {"EJERCICIO", "PERIODO", "MODELO"}) {
                if (!oGestor.booComprobarCampoComun(QString::fromLatin1(columna), p_Datos))
                    p_colErrores.add(strMensaje(QStringLiteral("VAL"), 13));
            }
            // Each trimmed NIF is compared with that of the row before it, so equal NIFs are found
            // when their rows are neighbours. The first match ends the loop, which keeps message
            // 16 to one appearance.
            if (filas > 1) {
                QString anterior;
                for (int i = 1; i <= filas; ++i) {
                    const QString nif = runtime::trim(
                        campo(*p_Datos.item(i).toCollection(), QStringLiteral("NIF")));
                    if (nif == anterior) {
                        p_colErrores.add(strMensaje(QStringLiteral("VAL"), 16));
                        break;
                    }
                    anterior = nif;
                }
            }
        }
        // An empty selection is refused for paper as well as for Internet.
        if (filas < 1)
            p_colErrores.add(strMensaje(QStringLiteral("VAL"), 10));
        if (internet) {
            // The limit is inclusive: 100 rows pass and 101 add the error.
            if (filas > 100)
                p_colErrores.add(strMensaje(QStringLiteral("VAL"), 11));
            // PARTIDA37 is examined only when a single row is chosen; in a larger selection its
            // amounts do not stop the filing here.
            if (filas == 1 &&
                !importe(*p_Datos.item(1).toCollection(), QStringLiteral("PARTIDA37")).isZero())
                p_colErrores.add(strMensaje(QStringLiteral("VAL"), 14));
        }
        return p_colErrores.count() == inicial;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Validar Seleccion"), e);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Filing run

// What the steps of one run share.
struct ClsPresentacion::EstadoPresentacion
{
    // The references are kept for the whole run, so the arguments must outlive this object. A null
    // manager marks a run of the open declaration. Every type other than "P" counts as an Internet
    // filing.
    EstadoPresentacion(Collection &p_Datos, const QString &p_strTipo, bool &p_booRefresh,
                       submission::clsGesPresentacion *p_Presentacion)
        : Datos(p_Datos), strTipo(p_strTipo), booRefresh(p_booRefresh),
          propio(p_Presentacion == nullptr), internet(p_strTipo != QLatin1String("P")),
          gesPres(p_Presentacion)
    {}

    // Runs one step: a failure is shown and fails the run, and the next step goes on.
    template <typename F> void paso(F &&p_Paso)
    {
        // The flag is only set here, not cleared by a step that succeeds, so one failure marks the
        // whole run.
        if (!platform::failure::step(kTituloRun, p_Paso))
            booFallo = true;
    }

    // Holds list rows, counted from 1, when propio is false, and the objects keyed by name when it
    // is true. Every step that reads it must look at propio first.
    Collection &Datos;
    const QString &strTipo;
    // Refers to the caller's variable, so a refresh requested midway reaches the caller even if
    // the run fails afterwards.
    bool &booRefresh;
    // A run of the open declaration has its own manager; a selection's uses the caller's.
    const bool propio;
    const bool internet;
    // Nothing in the run sets this back to false. Steps that do real work test it themselves,
    // because booRealizarPresentacion goes on calling them after a failure.
    bool booFallo = false;
    // Kept apart from booFallo so that a declarant with errors does not stop the checking of the
    // following ones. MostrarErroresDeclarantes turns it into a failure once all have been seen.
    bool booValidacion = false;
    // Owns the manager of a run of the open declaration and stays empty for a selection. gesPres
    // points either here or to the caller's manager and owns nothing.
    std::unique_ptr<submission::clsGesPresentacion> oPropio;
    submission::clsGesPresentacion *gesPres;
    // One object serves all the declarations of the run. Place and date are common to them, while
    // the page footer is rewritten for each one before its records are built.
    CollectionPtr oOtros = runtime::newCollection();
    general::clsFicheroTemporal oTemporal;
    QString strDatos, strParametros, strErrores;
    QString strLocalidad, strDia, strMes, strAnyo, strImpresora, strInternet;
    // These defaults are what an Internet filing assigns to its declarations, since it does not
    // read the two answers from the options window.
    QString strDeuda = QStringLiteral("N"), strAplazamiento = QStringLiteral("N");
    qint32 intCopiasInt = 0, intCopiasAdm = 0;
    // Filled by CalcularFormaPago for a selection; they stay at zero for the open declaration,
    // which does not use them.
    qint32 lngDomi = 0, lngCarta = 0;
    QString strModelo, strPeriodo, strNif, strNombre;
    qint32 intEjercicio = 0, lngNumero = 0;
    runtime::Currency curImporte;
    bool booHabilDeudaAplaza = false;
    // Borrowed from the manager and possibly null, so each use tests it.
    submission::F_AVANCE *avance = nullptr;
};

// One declaration of the run: its objects and the group of its errors.
struct ClsPresentacion::DeclaracionPresentada
{
    // Keyed "DECLARANTE", "DEC110" and "OTROS". All three must be in place before the declaration
    // is checked and written.
    Collection objetos;
    CollectionPtr oDeclarante;
    QString strNif, strNombre;
    // The row number in a selection, and 1 for the open declaration. It forms the key of the error
    // group and also tells AvisarFormaPago which row is the first.
    int intGrupo = 1;
};

// The order matters: each step uses what earlier ones left in the shared state. Steps after a
// failure are still called and decide for themselves whether to act, which lets the files be kept
// and the manager closed on every path past the manager check.
bool ClsPresentacion::booRealizarPresentacion(Collection &p_Datos, const QString &p_strTipo,
                                              bool &p_booRefresh,
                                              submission::clsGesPresentacion *p_Presentacion)
{
    p_booRefresh = false;
    // The exit code stays at -2 unless the print module is actually started, so a caller can tell
    // a module that did not run from one that ended with an error.
    intCodigoSalida = -2;
    EstadoPresentacion e(p_Datos, p_strTipo, p_booRefresh, p_Presentacion);
    e.paso([&] { CrearGestorPropio(e); });
    // Everything after this line dereferences the manager, so without one the run ends here
    // instead of going on to the closing steps.
    if (!e.gesPres) {
        platform::failure::show(kTituloRun, QStringLiteral("No hay gestor de presentaci\u00F3n."));
        return false;
    }
    e.paso([&] { CrearFicherosIntercambio(e); });
    e.paso([&] { LeerDatosClave(e); });
    e.paso([&] { PedirOpcionesImpresion(e); });
    e.paso([&] { CrearObjetoOtros(e); });
    e.paso([&] { InicializarArbolErrores(e); });
    // After a failure in the preparation no declaration is read and the data file gets no lines.
    if (!e.booFallo)
        ProcesarDeclaraciones(e);
    // Has to come before the parameters are written: it converts validation errors into a failure,
    // and that is what keeps the print module from starting.
    e.paso([&] { MostrarErroresDeclarantes(e); });
    e.paso([&] { EscribirFicheroParametros(e); });
    e.paso([&] { LlamarModuloImpresion(e); });
    e.paso([&] { RegistrarPresentacion(e); });
    // The copies of the last run are kept whatever happened.
    e.paso([&] { GuardarCopiasEjecucion(e); });
    e.paso([&] { CerrarGestor(e); });
    return !e.booFallo;
}

// Prepares a manager for the open declaration, with the data database of the work folder and the
// program's INI file in the writable folder. A selection already brings its manager and leaves at
// once.
void ClsPresentacion::CrearGestorPropio(EstadoPresentacion &e)
{
    if (!e.propio)
        return;
    e.oPropio = std::make_unique<submission::clsGesPresentacion>();
    submission::clsGesPresentacion &oGestor = *e.oPropio;
    oGestor.strIdioma = strIdioma;
    oGestor.strBD =
        common::KOV_FIC::strComponerRuta(gstrCarpetaTrabajo, QLatin1String(ficheros::BD_DATOS));
    oGestor.strCaption = QString();
    oGestor.strConsulta = QStringLiteral("LST03");
    oGestor.strFicConfiguracion = common::KOV_FIC::strComponerRuta(
        platform::writableProgramFolder(), platform::programName() + QStringLiteral(".INI"));
    oGestor.booExclusivo = false;
    oGestor.booCargarConfiguracion(
        QDir(platform::programFolder()).filePath(QLatin1String(ficheros::BD_DEFINICIONES)));
    // Assigned last, so an exception in the configuration leaves gesPres null and the caller stops
    // the run rather than use a half-prepared manager.
    e.gesPres = e.oPropio.get();
}

void ClsPresentacion::CrearFicherosIntercambio(EstadoPresentacion &e)
{
    e.strDatos = e.oTemporal.strCrear(QString(), QStringLiteral("ZEL"), 0);
    e.strParametros = e.oTemporal.strCrear(QString(), QStringLiteral("ZEL"), 0);
    e.strErrores = e.oTemporal.strCrear(QString(), QStringLiteral("ZEL"), 0);
    // An empty name means that a file was not created. The error is shown by the step and marks
    // the run as failed; names already obtained are still handled by GuardarCopiasEjecucion.
    if (e.strDatos.isEmpty() || e.strParametros.isEmpty() || e.strErrores.isEmpty())
        throw runtime::Error(75, QStringLiteral("No se han podido crear los ficheros temporales."));
}

// Gathers what identifies the filing: from the list rows for a selection, from the loaded objects
// for the open declaration.
void ClsPresentacion::LeerDatosClave(EstadoPresentacion &e)
{
    if (!e.propio) {
        e.lngNumero = e.Datos.count();
        if (e.lngNumero > 0) {
            // The first row speaks for all of them, which is why booValidarSeleccion requires
            // year, period and model to be common in an Internet filing.
            const Collection &primera = *e.Datos.item(1).toCollection();
            e.strModelo = campo(primera, QStringLiteral("MODELO"));
            e.strPeriodo = campo(primera, QStringLiteral("PERIODO"));
            e.intEjercicio = qint32(runtime::val(campo(primera, QStringLiteral("EJERCICIO"))));
            // With several rows there is no single NIF or amount. Both stay empty or zero, and so
            // the debt and deferral options end up disabled below.
            if (e.lngNumero == 1) {
                e.strNif = campo(primera, QStringLiteral("NIF"));
                e.curImporte = importe(primera, QStringLiteral("PARTIDA39"));
            }
        }
        CalcularFormaPago(e.lngDomi, e.lngCarta, e.Datos);
    } else {
        e.strModelo = texto(e.Datos, kDeclaracion, QStringLiteral("MODELO"));
        e.strNif = texto(e.Datos, kDeclarante, QStringLiteral("NIF"));
        e.strPeriodo = texto(e.Datos, kDeclaracion, QStringLiteral("PERIODO"));
        e.intEjercicio = entero(e.Datos, kDeclaracion, QStringLiteral("EJERCICIO"));
        e.strNombre = texto(e.Datos, kDeclarante, QStringLiteral("NOMBRE"));
        e.curImporte = moneda(e.Datos, kDeclaracion, QStringLiteral("PARTIDA39"));
        e.lngNumero = 1;
    }
    // Only a positive amount to pay enables these options; zero and negative results do not.
    e.booHabilDeudaAplaza = e.curImporte > runtime::Currency();
}

// Fills the state from the options window. A missing window and a user who gives up both mark the
// run as failed, the second without a message.
void ClsPresentacion::PedirOpcionesImpresion(EstadoPresentacion &e)
{
    if (e.booFallo)
        return;
    QHash<QString, QString> valores;
    // The name is worked out before the window opens, for paper filings too. The call also trims
    // e.strNif in place, as it takes that text by reference.
    valores.insert(QStringLiteral("FIN"),
                   strNombreFicheroInternet(*e.gesPres, e.intEjercicio, e.strPeriodo, e.lngNumero,
                                            e.strModelo, e.strNif));
    if (!objVentanas) {
        platform::failure::show(kTituloRun,
                                QStringLiteral("No hay ventana de opciones de impresi\u00F3n."));
        e.booFallo = true;
        return;
    }
    if (!objVentanas->booOpcionesImpresion(*e.gesPres, strIdioma, !e.internet,
                                           e.booHabilDeudaAplaza, valores)) {
        e.booFallo = true;
        return;
    }
    // An Internet filing needs just the file and the printer. Copies, place and signing date keep
    // their initial values.
    if (e.internet) {
        e.strInternet = valores.value(QStringLiteral("FIN"));
        e.strImpresora = valores.value(QStringLiteral("IMP"));
        return;
    }
    e.strDeuda = valores.value(QStringLiteral("DEU"), QStringLiteral("N"));
    e.strAplazamiento = valores.value(QStringLiteral("APL"), QStringLiteral("N"));
    e.strLocalidad = valores.value(QStringLiteral("LOC"));
    e.strImpresora = valores.value(QStringLiteral("IMP"));
    // The window gives texts; a blank one is read as 0 copies.
    e.intCopiasInt = qint32(runtime::val(valores.value(QStringLiteral("INT"))));
    e.intCopiasAdm = qint32(runtime::val(valores.value(QStringLiteral("ADM"))));
    TomarFechaFirma(e, valores.value(QStringLiteral("FEC")));
}

// The signing date as day, month name in the user's language and year.
void ClsPresentacion::TomarFechaFirma(EstadoPresentacion &e, const QString &p_strFecha)
{
    // An invalid text leaves day, month and year empty without failing the run. With "05/03/2024"
    // the day becomes "5", without its leading zero, and the year "2024".
    const QDate fecha = QDate::fromString(p_strFecha, QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid())
        return;
    e.strDia = QString::number(fecha.day());
    e.strAnyo = QString::number(fecha.year());
    const CollectionPtr meses =
        colListas ? colListas->item(QStringLiteral("MESES")).toCollection() : nullptr;
    // The list counts from 1 like QDate's months, so March takes item 3. If the list is missing or
    // too short, only the month name stays empty.
    if (meses && fecha.month() <= meses->count()) {
        const CollectionPtr mes = meses->item(fecha.month()).toCollection();
        e.strMes = mes->item(strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS")
                                                             : QStringLiteral("DES_EUS"))
                       .toString();
    }
}

void ClsPresentacion::CrearObjetoOtros(EstadoPresentacion &e)
{
    if (e.booFallo)
        return;
    if (!gestor().booCrearObjeto(kOtros, *e.oOtros)) {
        e.booFallo = true;
        return;
    }
    // Only a paper filing carries a place and a signing date; for Internet the object keeps the
    // values it was created with.
    if (!e.internet) {
        gestor().AsignarValor(kOtros, QStringLiteral("LOCALIDAD"), e.strLocalidad, *e.oOtros);
        gestor().AsignarValor(kOtros, QStringLiteral("DIA"), e.strDia, *e.oOtros);
        gestor().AsignarValor(kOtros, QStringLiteral("MES"), e.strMes, *e.oOtros);
        gestor().AsignarValor(kOtros, QStringLiteral("ANYO"), e.strAnyo, *e.oOtros);
    }
}

void ClsPresentacion::InicializarArbolErrores(EstadoPresentacion &e)
{
    // The tree belongs to the manager, which for a selection comes from the caller, so it is
    // initialised before this run adds any group.
    if (e.gesPres->objArbolErrores)
        e.gesPres->objArbolErrores->Inicializar();
}

// Each declaration is loaded, checked and written to the data file, under a progress window.
void ClsPresentacion::ProcesarDeclaraciones(EstadoPresentacion &e)
{
    e.avance = e.gesPres->frmAvance.get();
    e.paso([&] { MostrarAvance(e); });
    // The open declaration is a single one and is already in memory, so nothing is loaded and the
    // progress window is not advanced.
    if (e.propio) {
        DeclaracionPresentada d;
        PrepararDeclaracionPropia(e, d);
        ComprobarYEscribirDeclaracion(e, d);
    } else {
        // The loop has no early exit. After a failure the steps inside skip their checking and
        // writing, and after a validation error the remaining rows are still validated so that the
        // user sees all the errors together.
        for (int i = 1; i <= e.Datos.count(); ++i) {
            DeclaracionPresentada d;
            CargarDeclaracionSeleccion(e, i, d);
            ComprobarYEscribirDeclaracion(e, d);
            e.paso([&] { AvanzarAvance(e, d); });
        }
    }
    // A step of its own, so the window is unloaded after failures as well. Handling the pending
    // events lets it disappear before the next window opens.
    e.paso([&] {
        if (e.avance)
            e.avance->Descargar(true);
        QCoreApplication::processEvents();
    });
}

void ClsPresentacion::MostrarAvance(EstadoPresentacion &e)
{
    if (!e.avance)
        return;
    // The range is not tied to the number of rows: the window moves by itself and turns back at
    // the end, as the time per declaration is not known.
    e.avance->lngIncremento = 1;
    e.avance->lngMaximo = 10000;
    e.avance->lngMinimo = 1;
    e.avance->booAutoReverse = true;
    e.avance->booAutoIncremento = true;
    e.avance->setStrMensaje(QString());
    e.gesPres->MostrarFormularioAvance();
}

void ClsPresentacion::AvanzarAvance(EstadoPresentacion &e, const DeclaracionPresentada &d)
{
    // The name comes from the loaded declarant, not from the list row, and stays empty when the
    // load produced no object.
    QString nombreCargado;
    if (d.oDeclarante)
        gestor().RecuperarValor(kDeclarante, QStringLiteral("NOMBRE"), nombreCargado,
                                *d.oDeclarante);
    if (e.avance)
        e.avance->Avanzar(nombreCargado);
    // The loop runs in the interface thread, so the window would not be repainted without this.
    QCoreApplication::processEvents();
}

// The open declaration: its own objects, with the run's language and options.
void ClsPresentacion::PrepararDeclaracionPropia(EstadoPresentacion &e, DeclaracionPresentada &d)
{
    d.strNif = e.strNif;
    d.strNombre = e.strNombre;
    e.paso([&] {
        if (e.booFallo)
            return;
        // Language and payment options are written into the caller's own objects, before these are
        // gathered for the file.
        asignar(e.Datos, kDeclaracion, QStringLiteral("IDIOMA"), strIdioma);
        AsignarValorAplazamientoDeuda(e.Datos, e.strDeuda, e.strAplazamiento);
    });
    e.paso([&] {
        d.objetos.add(e.Datos.item(kDeclarante), kDeclarante);
        d.objetos.add(e.Datos.item(kDeclaracion), kDeclaracion);
        d.objetos.add(Variant(e.oOtros), kOtros);
    });
}

// Row p_intFila of the selection: its stored declarant and declaration.
void ClsPresentacion::CargarDeclaracionSeleccion(EstadoPresentacion &e, int p_intFila,
                                                 DeclaracionPresentada &d)
{
    // The row supplies only the key fields and the name; the rest comes from the stored objects,
    // so the file does not depend on which columns the list shows.
    const CollectionPtr fila = e.Datos.item(p_intFila).toCollection();
    d.strNif = campo(*fila, QStringLiteral("NIF"));
    const qint32 ejercicio = qint32(runtime::val(campo(*fila, QStringLiteral("EJERCICIO"))));
    const QString periodo = campo(*fila, QStringLiteral("PERIODO"));
    d.strNombre = campo(*fila, QStringLiteral("NOMBRE"));
    const qint32 contador = qint32(runtime::val(campo(*fila, QStringLiteral("CONTADOR"))));
    d.intGrupo = p_intFila;
    CollectionPtr oDeclaracion;
    e.paso([&] {
        // A missing loader counts as a failed load. The next step relies on this: it uses
        // objCargador without testing it because booFallo is already set in that case.
        if (!objCargador || !objCargador->booCargarDeclarante(d.oDeclarante, d.strNif))
            e.booFallo = true;
    });
    e.paso([&] {
        if (e.booFallo)
            return;
        if (!objCargador->booCargarDeclaracion(oDeclaracion, d.strNif, ejercicio, periodo,
                                               contador))
            e.booFallo = true;
    });
    e.paso([&] {
        if (e.booFallo)
            return;
        gestor().AsignarValor(kDeclaracion, QStringLiteral("IDIOMA"), strIdioma, *oDeclaracion);
        d.objetos.add(Variant(d.oDeclarante), kDeclarante);
        d.objetos.add(Variant(oDeclaracion), kDeclaracion);
        d.objetos.add(Variant(e.oOtros), kOtros);
        // The answers given once in the options window are applied to each declaration of the
        // selection.
        AsignarValorAplazamientoDeuda(d.objetos, e.strDeuda, e.strAplazamiento);
    });
}

// Validation, payment form and writing run in that order. The payment form may change the bank
// data, which goes into the records, so it must be settled before the file is written.
void ClsPresentacion::ComprobarYEscribirDeclaracion(EstadoPresentacion &e, DeclaracionPresentada &d)
{
    e.paso([&] {
        if (!e.booFallo)
            ValidarDeclarante(e, d);
    });
    e.paso([&] {
        if (e.booFallo || e.booValidacion || !e.internet)
            return;
        AvisarFormaPago(e, d);
    });
    e.paso([&] {
        // Once a declarant has errors no later declaration is written either, although the
        // following ones are still validated.
        if (e.booFallo || e.booValidacion)
            return;
        if (!booCrearFichero(d.objetos, e.strDatos))
            e.booFallo = true;
    });
}

void ClsPresentacion::ValidarDeclarante(EstadoPresentacion &e, DeclaracionPresentada &d)
{
    if (!goGestorValidaciones)
        throw runtime::Error(91, QStringLiteral("No hay gestor de validaciones."));
    goGestorValidaciones->strIdioma(strIdioma);
    Collection errores;
    if (!goGestorValidaciones->booValidarDeclarante(*instancia(d.objetos, kDeclarante), errores)) {
        // Marks a validation error and not a failure, so that the loop continues with the next
        // declarant. The errors are grouped under the NIF and name known from the row or the open
        // declaration.
        e.booValidacion = true;
        MostrarMensajesError(*e.gesPres, errores, d.strNif, d.strNombre, d.intGrupo);
    }
}

// Filing a single declaration offers its payment form; filing several says once how
// many are paid by direct debit and how many by payment letter.
void ClsPresentacion::AvisarFormaPago(EstadoPresentacion &e, DeclaracionPresentada &d)
{
    bool cancelado = false;
    if (e.propio || e.Datos.count() == 1) {
        bool modificado = false;
        AvisoInternetDatosBancarios(*e.gesPres, d.objetos, cancelado, modificado, e.avance);
        // Set at once, because the bank data may have changed even if the filing does not succeed
        // later.
        if (modificado)
            e.booRefresh = true;
    } else if (d.intGrupo == 1) {
        e.gesPres->MostrarMensajeDomiciliacionCartaPago(qint16(e.lngDomi), qint16(e.lngCarta),
                                                        cancelado, e.avance);
    }
    // Giving up in either window ends the run as failed, before the current declaration is
    // written.
    if (cancelado)
        e.booFallo = true;
}

void ClsPresentacion::MostrarErroresDeclarantes(EstadoPresentacion &e)
{
    // Without validation errors there is nothing to show and the failure flag keeps its value.
    if (!e.booValidacion)
        return;
    e.booFallo = true;
    if (e.gesPres->objArbolErrores && e.gesPres->objGestorMensajes)
        e.gesPres->objArbolErrores->MostrarVentana(*e.gesPres->objGestorMensajes, true);
}

void ClsPresentacion::EscribirFicheroParametros(EstadoPresentacion &e)
{
    if (e.booFallo)
        return;
    booEscribirParametros(e.strParametros, e.strDatos, e.strErrores, e.strTipo, e.strInternet,
                          e.intCopiasInt, e.intCopiasAdm, e.strImpresora);
}

void ClsPresentacion::LlamarModuloImpresion(EstadoPresentacion &e)
{
    if (e.booFallo)
        return;
    const QString programa =
        QDir(platform::programFolder()).filePath(QLatin1String(ficheros::MODULO_IMPRESION));
    int codigo = -1;
    bool iniciado = false;
    {
        // The braces limit the changed program folder to the call: the destructor restores it
        // before the rest of the run builds any path.
        CarpetaModuloImpresion carpeta;
        iniciado = e.gesPres->booLlamarBrekovar(programa, {e.strParametros}, &codigo);
    }
    // The module's own code is kept when it started, and -2 when it did not. The -1 set above
    // survives only if the call reports a start without giving a code.
    intCodigoSalida = iniciado ? codigo : -2;
    if (!iniciado)
        e.booFallo = true;
}

// A run that ended well stamps its declarations as filed.
void ClsPresentacion::RegistrarPresentacion(EstadoPresentacion &e)
{
    if (e.booFallo)
        return;
    // The declarations are stamped only after the module's result has been checked, so a failed
    // print or file leaves them as not filed.
    if (!booModuloTerminoBien(e)) {
        e.booFallo = true;
        return;
    }
    // Requested before stamping, so the list is reloaded even when only part of the rows could be
    // stamped.
    e.booRefresh = true;
    const QStringList sinRegistrar = lstMarcarPresentadas(e);
    // Failed stamps are reported by NIF but do not make the run fail, since the filing itself has
    // already taken place.
    if (!sinRegistrar.isEmpty()) {
        const QString texto =
            strIdioma == QLatin1String("C")
                ? QStringLiteral("No se ha podido registrar la presentaci\u00F3n de las "
                                 "declaraciones de: ")
                : QStringLiteral("Ezin izan da honako hauen aitorpenen aurkezpena "
                                 "erregistratu: ");
        platform::showInformation(kTituloRun, texto + sinRegistrar.join(QStringLiteral(", ")));
    }
    if (e.internet && e.propio)
        booVelHoriaMostrado = e.gesPres->booMostrarConexionVelHoria();
}

// The print module's errors file holds no grave error, and the module ended well and left
// it readable; else what went wrong is shown.
bool ClsPresentacion::booModuloTerminoBien(EstadoPresentacion &e)
{
    const QString formatos =
        QDir(platform::programFolder())
            .filePath(QLatin1String(ficheros::CARPETA_IMPRESION) + QStringLiteral("/") +
                      QLatin1String(ficheros::CARPETA_DEFINICIONES) + QStringLiteral("/") +
                      QLatin1String(ficheros::FORMATOS_ERRORES));
    bool leido = false;
    // Looked at before the exit code: a grave error in the file fails the run even if the module
    // ended with 0. The file itself is shown to explain why.
    if (booHayErrorGrave(e.strErrores, formatos, &leido)) {
        if (objVentanas)
            objVentanas->MostrarFichero(*e.gesPres, e.strErrores);
        return false;
    }
    // Both conditions are needed. An errors file that could not be read also gives no grave error,
    // so code 0 alone would not prove a good end.
    if (intCodigoSalida == 0 && leido)
        return true;
    const QString texto =
        strIdioma == QLatin1String("C")
            ? QStringLiteral("El m\u00F3dulo de impresi\u00F3n no ha terminado "
                             "correctamente (c\u00F3digo %1). No se ha registrado la "
                             "presentaci\u00F3n de ninguna declaraci\u00F3n.")
            : QStringLiteral("Inprimatze-moduluak ez du behar bezala amaitu (%1 kodea). "
                             "Ez da aitorpenik aurkeztutzat erregistratu.");
    platform::showInformation(kTituloRun, texto.arg(intCodigoSalida));
    // The file is opened for the user only if the module wrote something in it.
    if (QFileInfo(e.strErrores).size() > 0 && objVentanas)
        objVentanas->MostrarFichero(*e.gesPres, e.strErrores);
    return false;
}

// Stamps the run's declarations; the NIFs of those that could not be stamped.
QStringList ClsPresentacion::lstMarcarPresentadas(EstadoPresentacion &e)
{
    QStringList sinRegistrar;
    if (!e.propio) {
        for (int i = 1; i <= e.Datos.count(); ++i) {
            const Collection &fila = *e.Datos.item(i).toCollection();
            // A row that cannot be stamped does not stop the others; its NIF joins the list to be
            // reported.
            if (!booActualizarTabla(fila, e.strTipo))
                sinRegistrar << runtime::trim(campo(fila, QStringLiteral("NIF")));
        }
        return sinRegistrar;
    }
    // Built with the same column names as a list row, so that booActualizarTabla serves both kinds
    // of run. It includes CONTADOR, which limits the stamp to the open declaration.
    Collection solicitud;
    solicitud.add(texto(e.Datos, kDeclarante, QStringLiteral("NIF")), QStringLiteral("NIF"));
    solicitud.add(texto(e.Datos, kDeclaracion, QStringLiteral("PERIODO")),
                  QStringLiteral("PERIODO"));
    solicitud.add(int(entero(e.Datos, kDeclaracion, QStringLiteral("EJERCICIO"))),
                  QStringLiteral("EJERCICIO"));
    solicitud.add(int(entero(e.Datos, kDeclaracion, QStringLiteral("CONTADOR"))),
                  QStringLiteral("CONTADOR"));
    if (!booActualizarTabla(solicitud, e.strTipo))
        sinRegistrar << runtime::trim(campo(solicitud, QStringLiteral("NIF")));
    return sinRegistrar;
}

// Moves the three temporary files to fixed names in the writable folder, replacing those of the
// previous run. It must follow the reading of the errors file, because the temporary names are
// gone afterwards. An empty name belongs to a file that was not created.
void ClsPresentacion::GuardarCopiasEjecucion(EstadoPresentacion &e)
{
    const QDir carpeta(platform::writableProgramFolder());
    if (!e.strDatos.isEmpty())
        MoverFichero(e.strDatos, carpeta.filePath(QLatin1String(ficheros::FICHERO_DATOS)));
    if (!e.strErrores.isEmpty())
        MoverFichero(e.strErrores, carpeta.filePath(QLatin1String(ficheros::FICHERO_ERRORES)));
    if (!e.strParametros.isEmpty())
        MoverFichero(e.strParametros,
                     carpeta.filePath(QLatin1String(ficheros::FICHERO_PARAMETROS)));
    e.oOtros.reset();
}

void ClsPresentacion::CerrarGestor(EstadoPresentacion &e)
{
    // The run's own manager is closed and destroyed, which leaves gesPres pointing to nothing, so
    // this has to stay the last step. The caller's manager lives on and only gets its selection
    // window back.
    if (e.propio) {
        e.oPropio->Cerrar();
        e.oPropio.reset();
    } else {
        e.gesPres->booActivarFormularioSeleccion();
    }
}

void ClsPresentacion::MostrarMensajesError(submission::clsGesPresentacion &p_Presentacion,
                                           const Collection &p_colErrores, const QString &p_strNif,
                                           const QString &p_strNombre, int p_intGrupo)
{
    try {
        if (!p_Presentacion.objArbolErrores)
            return;
        // The key ties the errors to their group: row 3 uses "K_3" for the group and for each
        // error added below.
        const QString clave = QStringLiteral("K_") + QString::number(p_intGrupo);
        p_Presentacion.objArbolErrores->AgregarGrupo(p_strNif + QStringLiteral(" ") + p_strNombre,
                                                     clave, QString(), true,
                                                     QStringLiteral("INFORMATIVO"));
        // Stays null if the validator has no list "ERRORES". The errors are then added with an
        // empty description instead of being lost.
        CollectionPtr lista;
        if (goGestorValidaciones && goGestorValidaciones->colListas() &&
            goGestorValidaciones->colListas()->contains(QStringLiteral("ERRORES")))
            lista =
                goGestorValidaciones->colListas()->item(QStringLiteral("ERRORES")).toCollection();
        const QString columna =
            strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        for (const Variant &v : p_colErrores) {
            const CollectionPtr error = v.toCollection();
            // The list of descriptions is keyed with the same "K_" prefix, so code 7 is looked up
            // as "K_7".
            const QString cod =
                QStringLiteral("K_") + error->item(QStringLiteral("COD")).toString();
            QString descripcion;
            if (lista && lista->contains(cod))
                descripcion = lista->item(cod).toCollection()->item(columna).toString();
            // An error need not refer to a field; without CMP1 the field column of the tree stays
            // empty.
            const QString cmp = error->contains(QStringLiteral("CMP1"))
                                    ? error->item(QStringLiteral("CMP1")).toString()
                                    : QString();
            const QString campoError =
                cmp.isEmpty() ? QString() : gestor().strDescripcion(kDeclarante, cmp, strIdioma);
            p_Presentacion.objArbolErrores->booAgregarError(clave, descripcion, campoError,
                                                            QString());
        }
    } catch (const std::exception &e) {
        platform::failure::show(kTituloRun, e);
    }
}

void ClsPresentacion::AsignarValorAplazamientoDeuda(Collection &p_Objetos,
                                                    const QString &p_strDeuda,
                                                    const QString &p_strAplazamiento)
{
    asignar(p_Objetos, kDeclaracion, QStringLiteral("APLAZAMIENTO"), p_strAplazamiento);
    asignar(p_Objetos, kDeclaracion, QStringLiteral("DEUDA"), p_strDeuda);
}

// Proposes the file name for an Internet filing, or an empty text when period, year or model
// cannot form one. p_strNif is trimmed in the caller's variable, not just for this call.
QString ClsPresentacion::strNombreFicheroInternet(submission::clsGesPresentacion &p_Presentacion,
                                                  qint32 p_intEjercicio,
                                                  const QString &p_strPeriodo, qint32 p_lngNumero,
                                                  const QString &p_strModelo, QString &p_strNif)
{
    p_strNif = runtime::trim(p_strNif);
    const QString periodo = runtime::trim(p_strPeriodo);
    // With three characters at most there are no more than two digits, so the number fits the
    // qint16 used below.
    if (periodo.isEmpty() || periodo.length() > 3)
        return QString();
    // The last character is the kind of period and what precedes it its number: "12M" splits into
    // "12" and "M".
    const QString cifras = periodo.left(periodo.length() - 1);
    if (!runtime::allDigits(cifras))
        return QString();
    if (p_intEjercicio < 0 || runtime::trim(p_strModelo).isEmpty())
        return QString();
    const int numero = cifras.isEmpty() ? 0 : cifras.toInt();
    // The proposed folder is made when missing, so a first filing has somewhere to go.
    const QString carpeta = common::KOV_FIC::strComponerRuta(platform::writableProgramFolder(),
                                                             QStringLiteral("Internet"));
    QDir().mkpath(carpeta);
    // The year is capped at 32767 before narrowing, as a larger value would not fit in a qint16.
    return p_Presentacion.strNombreFicheroInternet(qint16(qMin<qint32>(p_intEjercicio, 32767)),
                                                   periodo.right(1), qint16(numero), p_lngNumero,
                                                   p_strNif, runtime::trim(p_strModelo), carpeta);
}

void ClsPresentacion::MoverFichero(const QString &p_strOrigen, const QString &p_strDestino)
{
    // The original is removed only after a successful copy, so a failed one leaves the data in the
    // temporary file.
    if (platform::copyFileReplacing(p_strOrigen, p_strDestino))
        QFile::remove(p_strOrigen);
}

bool ClsPresentacion::booEscribirParametros(const QString &p_strFichero, const QString &p_strDatos,
                                            const QString &p_strErrores, const QString &p_strTipo,
                                            const QString &p_strInternet,
                                            qint32 p_intCopiasInteresado,
                                            qint32 p_intCopiasAdministracion,
                                            const QString &p_strImpresora)
{
    const bool internet = p_strTipo != QLatin1String("P");
    const QString seccion = QStringLiteral("Parametros");
    // The keys are the same in both modes, with neutral values where one does not apply: an
    // Internet filing writes 0 copies, and a paper one an empty FICHEROINTERNET.
    const std::pair<const char *, QString> claves[] = {
        {"FICHERODATOS", p_strDatos},
        {"FICHEROERRORES", p_strErrores},
        {"FICHEROINTERNET", internet ? p_strInternet : QString()},
        {"COPIASINTERESADO",
         internet ? QStringLiteral("0") : QString::number(p_intCopiasInteresado)},
        {"COPIASADMINISTRACION",
         internet ? QStringLiteral("0") : QString::number(p_intCopiasAdministracion)},
        {"IMPRESORA", p_strImpresora},
        {"ZEL", QStringLiteral("S")},
        {"IDIOMA", strIdioma},
    };
    bool correcto = true;
    // A key that fails is shown and the loop goes on, so each key that could not be written is
    // named to the user. The result is false if one of them failed.
    for (const auto &c : claves) {
        if (!platform::profile::writeString(p_strFichero, seccion, QString::fromLatin1(c.first),
                                            c.second)) {
            platform::failure::show(QStringLiteral("Leer INI"),
                                    QStringLiteral("No se ha podido escribir la clave '") +
                                        QString::fromLatin1(c.first) + QStringLiteral("' en '") +
                                        p_strFichero + QStringLiteral("'."));
            correcto = false;
        }
    }
    return correcto;
}

// ---------------------------------------------------------------------------------------
// Data file

bool ClsPresentacion::booCrearFichero(Collection &p_Objetos, const QString &p_strFichero)
{
    const QString titulo = QStringLiteral("Crear Fichero");
    try {
        records::clsProcesadorFicheros *motor = ficheros();
        if (!motor)
            throw runtime::Error(91, QStringLiteral("No hay procesador de ficheros."));
        bool correcto = true;
        Collection mac;
        QStringList lineas;
        const bool banco = booDatosBancarios(p_Objetos);
        QString pie;
        if (banco) {
            // The footer shows the account in fixed widths: "12", "34", "5" and "678" appear as
            // 0012-0034-05-0000000678 after the message text.
            pie = strMensaje(QStringLiteral("IMP"), 1) + QStringLiteral(" ") +
                  rellenar(texto(p_Objetos, kDeclarante, QStringLiteral("ENTIDAD")), 4) +
                  QStringLiteral("-") +
                  rellenar(texto(p_Objetos, kDeclarante, QStringLiteral("SUCURSAL")), 4) +
                  QStringLiteral("-") +
                  rellenar(texto(p_Objetos, kDeclarante, QStringLiteral("DC")), 2) +
                  QStringLiteral("-") +
                  rellenar(texto(p_Objetos, kDeclarante, QStringLiteral("CUENTA")), 10);
        }
        // Assigned even when empty, because the object is shared by the run and would otherwise
        // keep the footer of the previous declaration. It must precede booCargarMAC, which takes
        // its values from this object.
        asignar(p_Objetos, kOtros, QStringLiteral("PIE_PAG"), pie);
        QStringList rechazados;
        if (booCargarMAC(p_Objetos, mac)) {
            for (const char *registro : {"R01", "R02", "R03", "R04", "R05", "R06"}) {
                // Record R03 is written only with bank data; leaving it out is not an error.
                if (QLatin1String(registro) == QLatin1String("R03") && !banco)
                    continue;
                const QString linea = motor->strGenerarRegistro(QString::fromLatin1(registro), mac);
                if (linea.isEmpty())
                    correcto = false;
                // Each rejected field is named with its record, so a field X of R01 is reported as
                // "R01.X".
                for (const QString &c : motor->colCamposRechazados())
                    rechazados << QString::fromLatin1(registro) + QStringLiteral(".") + c;
                lineas << linea;
            }
        } else {
            correcto = false;
        }
        QStringList partidas;
        if (!booRecuperarPartidas(kDeclaracion, p_Objetos, partidas))
            correcto = false;
        // An empty line means that the engine could not format an item, and the whole declaration
        // is then held back.
        for (const QString &l : std::as_const(partidas))
            if (l.isEmpty())
                correcto = false;
        lineas << partidas;
        if (!rechazados.isEmpty()) {
            platform::failure::show(
                titulo,
                (strIdioma == QLatin1String("C")
                     ? QStringLiteral("La declaraci\u00F3n de %1 no se ha escrito: valores "
                                      "no admitidos en ")
                     : QStringLiteral("%1 aitorpena ez da idatzi: balio onartezinak hemen: "))
                        .arg(runtime::trim(texto(p_Objetos, kDeclarante, QStringLiteral("NIF")))) +
                    rechazados.join(QStringLiteral(", ")));
            correcto = false;
        }
        // Only a declaration whose lines were all built reaches the file.
        if (!correcto)
            return false;
        return booGuardarRegistros(lineas, p_strFichero);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
    }
    return false;
}

bool ClsPresentacion::booDatosBancarios(const Collection &p_Objetos)
{
    try {
        // The entity alone decides whether there is bank data. An exception is shown and counts as
        // having none.
        return !gestor().booVacio(kDeclarante, QStringLiteral("ENTIDAD"),
                                  *instancia(p_Objetos, kDeclarante));
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Datos Bancarios"), e);
    }
    return false;
}

// Gathers the values of the three objects in the single collection from which the records are
// built. A failing object does not stop the others, so all the messages appear, but the result is
// then false.
bool ClsPresentacion::booCargarMAC(const Collection &p_Objetos, Collection &p_MAC)
{
    bool correcto = true;
    for (const QString &objeto : {kDeclaracion, kDeclarante, kOtros}) {
        if (!platform::failure::step(QStringLiteral("Cargar MAC"), [&] {
                if (!gestor().booObtenerMAC_FIC(*instancia(p_Objetos, objeto), objeto, p_MAC))
                    correcto = false;
            }))
            correcto = false;
    }
    return correcto;
}

bool ClsPresentacion::booRecuperarPartidas(const QString &p_strObjeto, const Collection &p_Objetos,
                                           QStringList &p_Lineas)
{
    try {
        records::clsProcesadorFicheros *motor = ficheros();
        if (!motor)
            throw runtime::Error(91, QStringLiteral("No hay procesador de ficheros."));
        const Collection &obj = *instancia(p_Objetos, p_strObjeto);
        Collection propiedades;
        gestor().ObtenerListaPropiedades(p_strObjeto, propiedades);
        // Walks the properties and adds one line for each that has an item number above zero and a
        // type handled below. The order of the lines is that of the manager's property list.
        for (const Variant &v : propiedades) {
            const QString prop = v.toString();
            const int32_t partida = gestor().lngPartida(p_strObjeto, prop);
            if (partida <= 0)
                continue;
            const QString tipo = gestor().strTipoDato(p_strObjeto, prop);
            Collection col;
            QString formato;
            if (tipo == QLatin1String("IMPORTE")) {
                runtime::Currency valor;
                gestor().RecuperarValor(p_strObjeto, prop, valor, obj);
                // Zero amounts are left out of the file.
                if (valor.isZero())
                    continue;
                formato = QStringLiteral("P00IM");
                col.add(formato);
                col.add(int(partida));
                col.add(valor < runtime::Currency() ? QStringLiteral("-") : QStringLiteral("+"));
                const runtime::Currency absoluto = valor < runtime::Currency() ? -valor : valor;
                // Sign and size travel separately, the size in hundredths: -12.34 becomes "-" and
                // 1234.
                col.add(absoluto * int64_t(100));
            } else if (tipo == QLatin1String("ENTERO")) {
                // Unlike amounts and percentages, an integer gets its line even when it is zero.
                int32_t valor = 0;
                gestor().RecuperarValor(p_strObjeto, prop, valor, obj);
                formato = QStringLiteral("P00N0");
                col.add(formato);
                col.add(int(partida));
                col.add(valor > 0 ? QStringLiteral("+") : QStringLiteral("-"));
                col.add(int(valor));
            } else if (tipo == QLatin1String("PORCENTAJE")) {
                runtime::Currency valor;
                gestor().RecuperarValor(p_strObjeto, prop, valor, obj);
                if (valor.isZero())
                    continue;
                const QString textoFic = common::FuncConversionMoneda::strCurrencyMEM_FIC(valor, 2);
                formato = QStringLiteral("P00P2");
                col.add(formato);
                col.add(int(partida));
                // The text ends in a separator and two decimals, so cutting three characters
                // leaves the whole part: 12.50 gives "12" and "50". The separator is replaced by a
                // fixed point.
                col.add(textoFic.left(textoFic.length() - 3));
                col.add(QStringLiteral("."));
                col.add(textoFic.right(2));
            } else {
                continue;
            }
            p_Lineas << motor->strCOL_FTO(formato, col);
        }
        return true;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Recuperar partidas"), e);
    }
    return false;
}

// Appends the lines of one declaration, so that those of a run follow one another in the same
// file. p_Lineas is emptied on success and on failure alike.
bool ClsPresentacion::booGuardarRegistros(QStringList &p_Lineas, const QString &p_strFichero)
{
    try {
        QByteArray bytes;
        // All the lines are converted before the file is opened; a character outside the ANSI code
        // page raises the error while the file is still untouched.
        for (const QString &l : std::as_const(p_Lineas)) {
            bool representable = true;
            bytes += platform::toAnsi(l, &representable) + "\r\n";
            if (!representable)
                throw runtime::Error(5, QStringLiteral("La l\u00EDnea '") + l +
                                            QStringLiteral("' tiene caracteres que no admite el "
                                                           "fichero de datos."));
        }
        p_Lineas.clear();
        QFile f(p_strFichero);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            throw runtime::Error(75, QStringLiteral("No se puede abrir '") + p_strFichero +
                                         QStringLiteral("': ") + f.errorString());
        // The size before writing is the point to return to if the write fails.
        const qint64 antes = f.size();
        // The flush is part of the test because write may only fill Qt's buffer, and a full disk
        // would show up later.
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            // A partial write is cut back, so the file keeps whole declarations only.
            f.resize(antes);
            throw runtime::Error(61, QStringLiteral("No se ha podido escribir en '") +
                                         p_strFichero + QStringLiteral("'."));
        }
        return true;
    } catch (const std::exception &e) {
        p_Lineas.clear();
        platform::failure::show(QStringLiteral("Guardar Registros"), e);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Read-back and stamp

bool ClsPresentacion::booHayErrorGrave(const QString &p_strFichero, const QString &p_strFormatos,
                                       bool *p_booLeido)
{
    bool grave = false;
    if (p_booLeido)
        *p_booLeido = false;
    try {
        // A separate engine loads the formats of the errors file, so the definitions held by the
        // engine that writes the records are not disturbed.
        records::clsProcesadorFicheros motor;
        if (!QFileInfo(p_strFormatos).isFile() || !motor.booFormatos_Cargar(p_strFormatos))
            return false;
        QFile f(p_strFichero);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QString contenido = platform::fromAnsi(f.readAll());
        f.close();
        // Set as soon as the contents are in memory, so an empty errors file counts as read and
        // without grave errors.
        if (p_booLeido)
            *p_booLeido = true;
        const QStringList lineas = contenido.split(QLatin1Char('\n'));
        for (QString linea : lineas) {
            // Splitting at line feeds and dropping a final carriage return accepts both kinds of
            // line ending.
            if (linea.endsWith(QLatin1Char('\r')))
                linea.chop(1);
            if (runtime::trim(linea).isEmpty())
                continue;
            if (runtime::trim(motor.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_ERROR"),
                                                        QString(), 0)) == QLatin1String("GRV")) {
                // One grave error settles the answer, so the rest of the file is not examined.
                grave = true;
                break;
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral(" Hay Error Grave"), e);
    }
    return grave;
}

// Stamps date, time and destination on the declaration that p_Datos names, which can be a list row
// or the small request built for the open declaration.
bool ClsPresentacion::booActualizarTabla(const Collection &p_Datos, const QString &p_strDestino)
{
    try {
        if (!goBDEscritura)
            return false;
        const QString nif = campo(p_Datos, QStringLiteral("NIF"));
        const int ejercicio = int(runtime::val(campo(p_Datos, QStringLiteral("EJERCICIO"))));
        const QString periodo = campo(p_Datos, QStringLiteral("PERIODO"));
        // One reading of the clock serves both columns; two readings around midnight could join
        // the date of one day with the time of another.
        const QDateTime ahora = platform::now();
        // The values are bound by position and must keep the order of the question marks in the
        // statement below.
        QList<Variant> parametros{ahora.toString(QStringLiteral("dd/MM/yyyy")),
                                  ahora.toString(QStringLiteral("HH:mm:ss")),
                                  p_strDestino,
                                  nif,
                                  ejercicio,
                                  periodo};
        QString sql = QStringLiteral("UPDATE [DECLARACION110] SET [FECHA] = ?, [HORA] = ?, "
                                     "[DESTINO] = ? WHERE [NIF] = ? AND [EJERCICIO] = ? AND "
                                     "[PERIODO] = ?");
        // Only the declaration filed, when the request names it.
        if (p_Datos.contains(QStringLiteral("CONTADOR"))) {
            // Added at the end of the text and of the list alike, which keeps both in step.
            // Without it the update covers all the declarations with that NIF, year and period.
            sql += QStringLiteral(" AND [CONTADOR] = ?");
            parametros << int(runtime::val(campo(p_Datos, QStringLiteral("CONTADOR"))));
        }
        return goBDEscritura->booEjecutarSQL(sql, false, false, true, parametros);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Actualizar Tabla"), e);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Payment form

void ClsPresentacion::CalcularFormaPago(qint32 &p_lngDomiciliacion, qint32 &p_lngCartaPago,
                                        const Collection &p_Datos)
{
    p_lngDomiciliacion = 0;
    p_lngCartaPago = 0;
    for (const Variant &v : p_Datos) {
        // Each row is a step of its own: one that cannot be read is shown and left out of both
        // counts, and the others are still counted.
        platform::failure::step(QStringLiteral("Calculo Forma Pago"), [&] {
            const Collection &fila = *v.toCollection();
            // Only amounts to pay count. Rows of 50 with an entity, 20 without one and -5 give one
            // direct debit and one payment letter.
            if (importe(fila, QStringLiteral("PARTIDA39")) > runtime::Currency()) {
                if (!runtime::trim(campo(fila, QStringLiteral("ENTIDAD"))).isEmpty())
                    ++p_lngDomiciliacion;
                else
                    ++p_lngCartaPago;
            }
        });
    }
}

// Lets the user change how the declaration of a list row is paid. True means that the user
// accepted, or that there was nothing to pay and a message said so.
bool ClsPresentacion::booModificarFormaPago(submission::clsGesPresentacion *p_Presentacion,
                                            Collection &p_Datos)
{
    try {
        if (!p_Presentacion)
            return false;
        if (importe(p_Datos, QStringLiteral("PARTIDA39")) <= runtime::Currency()) {
            p_Presentacion->MostrarMensajeSinOpcionCambioFP(QStringLiteral("M_MENSAJE3"));
            return true;
        }
        submission::F_CAMBIARFP *ventana = p_Presentacion->frmCambiarFP.get();
        if (!ventana)
            return false;
        // Judged by number and not by text, so an entity of "0000" counts as no direct debit.
        ventana->booDomiciliacion = runtime::val(campo(p_Datos, QStringLiteral("ENTIDAD"))) != 0;
        ventana->strCuenta = campo(p_Datos, QStringLiteral("CUENTA"));
        ventana->strEntidad = campo(p_Datos, QStringLiteral("ENTIDAD"));
        ventana->strDC = campo(p_Datos, QStringLiteral("DC"));
        ventana->strSucursal = campo(p_Datos, QStringLiteral("SUCURSAL"));
        ventana->strNif = campo(p_Datos, QStringLiteral("NIF"));
        // The object that stores the bank data is put in the manager before the window opens,
        // since the window works through the manager's interface.
        p_Presentacion->objGrabDatosBanco = std::make_shared<ClsObjGrabarDatosBanco>();
        ventana->objGesPresentacion = p_Presentacion->interfaz();
        p_Presentacion->MostrarFormularioCambiarFP();
        return ventana->booAceptar;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Modificar Forma  Pago"), e);
    }
    return false;
}

void ClsPresentacion::AvisoInternetDatosBancarios(submission::clsGesPresentacion &p_Presentacion,
                                                  Collection &p_Objetos, bool &p_booCancelado,
                                                  bool &p_booModificado, QWidget *p_Formulario)
{
    // Cleared first, so every early return below means that the filing may go on and nothing has
    // changed.
    p_booCancelado = false;
    p_booModificado = false;
    try {
        const runtime::Currency cantidad =
            moneda(p_Objetos, kDeclaracion, QStringLiteral("PARTIDA39"));
        const QString nif = texto(p_Objetos, kDeclarante, QStringLiteral("NIF"));
        // With nothing to pay, or an amount in the declarant's favour, no payment form is asked
        // for.
        if (cantidad <= runtime::Currency())
            return;
        const QString entidad = texto(p_Objetos, kDeclarante, QStringLiteral("ENTIDAD"));
        const QString sucursal = texto(p_Objetos, kDeclarante, QStringLiteral("SUCURSAL"));
        const QString dc = texto(p_Objetos, kDeclarante, QStringLiteral("DC"));
        const QString cuenta = texto(p_Objetos, kDeclarante, QStringLiteral("CUENTA"));
        submission::F_AVISOFORMAPAGO *aviso = p_Presentacion.frmAvisoCartaPago.get();
        if (!aviso)
            return;
        p_Presentacion.objGrabDatosBanco = std::make_shared<ClsObjGrabarDatosBanco>();
        aviso->strEntidad = entidad;
        aviso->strSucursal = sucursal;
        aviso->strDC = dc;
        aviso->strCuenta = cuenta;
        aviso->strNif = nif;
        // The four parts are added up, so one non-zero part is enough to start the window as
        // direct debit; blank or all-zero parts start it as payment letter.
        aviso->booDomiciliacion = runtime::val(entidad) + runtime::val(sucursal) +
                                      runtime::val(dc) + runtime::val(cuenta) !=
                                  0;
        aviso->objGesPresentacion = p_Presentacion.interfaz();
        p_Presentacion.MostrarFormularioAvisoCartaPago(p_Formulario);
        QCoreApplication::processEvents();
        // The answers are read after the window has been shown, and refusing it counts as
        // cancelling the filing.
        p_booModificado = aviso->booModificado;
        p_booCancelado = !aviso->booAceptar;
        // The data file is built afterwards from these objects, so the accepted account has to be
        // copied back into them; otherwise the records would carry the old one.
        if (!p_booCancelado && p_booModificado) {
            asignar(p_Objetos, kDeclarante, QStringLiteral("ENTIDAD"), aviso->strEntidad);
            asignar(p_Objetos, kDeclarante, QStringLiteral("SUCURSAL"), aviso->strSucursal);
            asignar(p_Objetos, kDeclarante, QStringLiteral("DC"), aviso->strDC);
            asignar(p_Objetos, kDeclarante, QStringLiteral("CUENTA"), aviso->strCuenta);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Aviso Internet-Datos Bancarios"), e);
    }
}

} // namespace mainprogram
