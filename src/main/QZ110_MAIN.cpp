/*
 * Starts the program and fills the global managers and databases the rest of it works with. Main
 * runs the kPasosInicio table in order, passing one Inicio from step to step; after a failure only
 * the steps marked to run regardless still do. The order follows the dependencies: the settings
 * give the work folder, the definitions database feeds the managers and lists, and the data
 * database is checked against the design the SQL manager gives. A good start ends in an Mdi
 * window, a failed one in a box, the release of the globals and a null result. The functions
 * outside the start-up use those same globals and check the ones they need for null.
 */
#include "main/QZ110_MAIN.h"
#include "main/ClsImportador.h"

#include "backup/clsGestorCopiaSeguridad.h"
#include "common/B_Utilidades_Comun.h"
#include "common/KOV_FIC.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "externals/clsFicTemporal.h"
#include "general/clsFicheroTemporal.h"
#include "main/ClsConfInstalacion.h"
#include "main/ClsConversionBD.h"
#include "main/FicherosPrograma.h"
#include "main/Mdi.h"
#include "main/PantallasPrograma.h"
#include "main/ProgramaINI.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"
#include "main/clsInstalacion.h"
#include "main/ctlTextBox.h"
#include "messages/clsGestorMensajes.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/TempFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "records/clsProcesadorFicheros.h"
#include "rules/clsGesVal110.h"
#include "runtime/Strings.h"
#include "screens/F_INICIO.h"
#include "screens/clsDefinicionPantalla.h"
#include "screens/clsGestorPantallas.h"
#include "sql/clsGestorConexSQL.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mainprogram::QZ110_MAIN {

using namespace VarGlobal;
namespace fic = ficheros;

// The name as it is spelt on disk wins over the constant's. When no such file is found the plain
// joined path comes back, so a caller can still create the file there or report it missing; a
// non-empty answer does not prove that the file exists.
QString strFichero(const QString &p_strCarpeta, const char *p_strNombre)
{
    const QString nombre = QString::fromLatin1(p_strNombre);
    const QString encontrado = platform::findFileIgnoringCase(p_strCarpeta, nombre);
    return encontrado.isEmpty() ? platform::path::join(p_strCarpeta, nombre) : encontrado;
}

namespace {

// The screen manager gives windows such as the help window their texts.
void enlazarPantallas()
{
    // The callback looks the manager up at each call instead of capturing it. It can therefore be
    // bound before the definitions are loaded, and it answers false once LiberarObjetosGlobales
    // has emptied the pointer.
    setInicializadorPantalla(
        [](const QString &clave, QWidget &ventana, const QString &idioma, bool centrar) {
            if (!goGestorPantallas)
                return false;
            const auto definicion = goGestorPantallas->definicion(clave);
            return definicion && definicion->booInicializarPantalla(&ventana, idioma, centrar);
        });
}

// Empty until setObservadorEstados fills it, so MostrarEstado has to test it before calling.
std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> f;
    return f;
}

// One list to load: its name in colListas, the table it is read from, the columns for code and two
// texts, the ordering column and whether the code is numeric. The text columns need not hold
// texts: INI_PER puts DIAS and MESINI there. Several lists may read one table under different
// names, as CODIGOS, PERIODOS, INI_PER and FIN_PER do with LISTA_PERIODOS.
struct Lista
{
    const char *nombre, *tabla, *codigo, *cas, *eus, *orden;
    bool numerico;
};

const Lista kListas[] = {
    {"SIGLAS", "LISTA_SIGLAS", "CODIGO", "TXT_CAS", "TXT_EUS", "CODIGO", false},
    {"SECCIONES", "LISTA_SECCIONES", "CODIGO", "DES_CAS", "DES_EUS", "CODIGO", false},
    {"LISTA_EPIGRAFES_0", "CONSULTA_EPI_0", "CODIGO", "DES_CAS", "DES_EUS", "CODIGO", false},
    {"LISTA_EPIGRAFES_1", "CONSULTA_EPI_1", "CODIGO", "DES_CAS", "DES_EUS", "CODIGO", false},
    {"LISTA_EPIGRAFES_2", "CONSULTA_EPI_2", "CODIGO", "DES_CAS", "DES_EUS", "CODIGO", false},
    {"LISTA_EPIGRAFES_3", "CONSULTA_EPI_3", "CODIGO", "DES_CAS", "DES_EUS", "CODIGO", false},
    {"EPIGRAFES", "LISTA_EPIGRAFES", "CODIGO", "DES_CAS", "DES_EUS", "CODIGO", false},
    {"PROVINCIAS", "LISTA_PROVINCIAS", "CODIGO", "TXT_CAS", "TXT_EUS", "CODIGO", true},
    {"MESES", "LISTA_MESES", "CODIGO", "TXT_CAS", "TXT_EUS", "CODIGO", false},
    {"ERRORES", "LISTA_ERRORES", "CODIGO", "TXT_CAS", "TXT_EUS", "CODIGO", false},
    {"CODIGOS", "LISTA_PERIODOS", "ORDEN", "CODIGO", "CODIGO", "ORDEN", false},
    {"PERIODOS", "LISTA_PERIODOS", "ORDEN", "TXTCAS", "TXTEUS", "ORDEN", false},
    {"INI_PER", "LISTA_PERIODOS", "CODIGO", "DIAS", "MESINI", "MESINI", false},
    {"FIN_PER", "LISTA_PERIODOS", "CODIGO", "DIAS", "MESFIN", "MESFIN", false},
};

// The definitions tables the program reads: each must hold rows, or the program would start
// and fail at every save or print.
const char *const kTablasDefinicion[] = {"OBJETOS",
                                         "MENSAJES",
                                         "INTERFACES_BAS",
                                         "INTERFACES_PAN",
                                         "DEFINICIONES_PAN",
                                         "INTERFACES_PAN_FORMATOS",
                                         "LISTA_SIGLAS",
                                         "LISTA_SECCIONES",
                                         "LISTA_EPIGRAFES",
                                         "LISTA_PROVINCIAS",
                                         "LISTA_MESES",
                                         "LISTA_ERRORES",
                                         "LISTA_PERIODOS",
                                         "PRESENTACION_CAMPOS",
                                         "PRESENTACION_COMBOS",
                                         "PRESENTACION_MENSAJES"};

// The first of them that is empty; a missing one raises the engine's error.
QString strTablaDefinicionesVacia(platform::db::Database &p_Bd)
{
    for (const char *tabla : kTablasDefinicion) {
        // The tables are counted in the order of the array and the first with zero rows ends the
        // search, so the user is told of one table at a time. An empty result means that each of
        // them has rows.
        const QString nombre = QString::fromLatin1(tabla);
        if (p_Bd.openRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(nombre))
                ->field(0)
                .value()
                .toLong() == 0)
            return nombre;
    }
    return QString();
}

} // namespace

// Replaces the previous observer; an empty function switches the notices off.
void setObservadorEstados(std::function<void(const QString &)> p_Observador)
{
    observador() = std::move(p_Observador);
}

// Also runs after a start that failed halfway: resetting a pointer that was never filled does
// nothing. Exceptions stop here, so a failing release cannot keep the caller from finishing. The
// functions that test these globals for null answer false, or an empty value, from then on.
void LiberarObjetosGlobales()
{
    try {
        goGestorPantallas.reset();
        goGestorObjetos.reset();
        goGestorConexSQL.reset();
        goBDLectura.reset();
        goBDEscritura.reset();
        colListas.reset();
        goGestorValidaciones.reset();
        goGestorMensajes.reset();
        goGestorFicheros.reset();
    } catch (...) {
    }
}

// The false given to guarded is the answer when the installation object raises an error, so the
// step that calls this fails just as it does on a plain refusal.
bool booCompletarInstalacion()
{
    return platform::failure::guarded(QStringLiteral("Completar Instalación"), false,
                                      [&]() -> bool {
                                          clsInstalacion oInstalacion;
                                          return oInstalacion.booCompletarInstalacion();
                                      });
}

// Needs colListas created and the read database open. It stops at the first list that fails, and
// the lists added before it stay in the collection, so after a false the collection may be partly
// filled. An exception counts as a plain false.
bool booCargarListas()
{
    if (!colListas || !goBDLectura)
        return false;
    for (const Lista &l : kListas) {
        try {
            if (!goBDLectura->booAgregarLista(
                    QString::fromLatin1(l.nombre), QString::fromLatin1(l.codigo), l.numerico,
                    QString::fromLatin1(l.cas), QString::fromLatin1(l.eus),
                    QString::fromLatin1(l.orden), QString::fromLatin1(l.tabla), *colListas))
                return false;
        } catch (...) {
            return false;
        }
    }
    return true;
}

// p_Valores works both ways: it brings the key values the SELECT is built from and receives the
// fields of the row found. Only the first statement and the first row are used. A missing manager,
// no statement, a failed query or no row gives false before booBAS_MEM is reached.
bool booRecuperarDatosConexion(const QString &p_strConexion, runtime::Collection &p_Valores,
                               sql::clsGestorConexSQL &p_GestorConexSQL,
                               objects::clsgestorObjetos &p_GestorObjetos,
                               database::clsInterfazAlmacDAO36 *p_BD)
{
    return platform::failure::guarded(
        QStringLiteral("Recuperar datos conexion"), false, [&]() -> bool {
            // The key's values bound: one prepared statement serves every load.
            sql::clsGestorConexSQL::Sentencias colSentencias;
            QList<QStringList> colFilas;
            if (!goGestorObjetos || !p_GestorConexSQL.booGenerarSELECT(
                                        p_strConexion, p_Valores, *goGestorObjetos, colSentencias))
                return false;
            // Without a database of the caller's own, the program's data database is read; it is
            // null until AbrirBaseEscritura has run.
            database::clsInterfazAlmacDAO36 *bd = p_BD ? p_BD : goBDEscritura.get();
            if (!bd || colSentencias.empty() ||
                !bd->booRecuperarFilasSQL(colSentencias.front(), colFilas))
                return false;
            if (colFilas.isEmpty())
                return false;
            return p_GestorConexSQL.booBAS_MEM(p_strConexion, colFilas.front(), p_Valores,
                                               p_GestorObjetos);
        });
}

// Gives an empty Variant, not an empty string, while the message manager is not loaded, so a
// caller can tell the two cases apart.
runtime::Variant strObtenerMensaje(const QString &p_strGrupo, int32_t p_lngNumero,
                                   const QString &p_strIdioma)
{
    return platform::failure::guarded(
        QStringLiteral("Obtener Mensaje"), runtime::Variant(), [&]() -> runtime::Variant {
            if (goGestorMensajes)
                return runtime::Variant(
                    goGestorMensajes->strMensaje(p_strGrupo, p_lngNumero, p_strIdioma));
            return runtime::Variant();
        });
}

// Completes what was typed with the first description that begins with it. With "ab" typed and a
// list holding "Bilbao" and then "Abanto", the box first shows "AB" and ends as "ABANTO". True
// does not mean that something was found: an empty box, no lists or no match also give it, and
// false is kept for a run-time error. Only an exact "E" selects the Basque descriptions.
bool booBuscarCampo(ctlTextBox &p_Caja, const QString &p_strLista, const QString &p_strIdioma)
{
    return platform::failure::guarded(QStringLiteral("booBuscarCampo"), false, [&]() -> bool {
        const QString clave = p_strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS")
                                                                : QStringLiteral("DES_CAS");
        const QString texto = runtime::uCase(runtime::trim(p_Caja.Text()));
        p_Caja.setText(texto);
        // An empty text would match the first item, since the first zero characters of any
        // description equal it, and the box would be filled without the user typing anything.
        if (texto.isEmpty() || !colListas)
            return true;
        const auto lista = colListas->item(p_strLista).objectAs<runtime::Collection>();
        // Collection positions start at 1, hence the limit includes count().
        for (int i = 1; i <= lista->count(); ++i) {
            const auto item = lista->item(i).objectAs<runtime::Collection>();
            const QString des = runtime::trim(item->item(clave).toString());
            // A description shorter than the text is compared whole and so cannot match. Both
            // sides are trimmed and in capitals, which makes the search ignore case and outer
            // blanks.
            if (runtime::uCase(des.left(texto.size())) == texto) {
                p_Caja.setText(runtime::uCase(des));
                break;
            }
        }
        return true;
    });
}

namespace {

namespace B = common::B_Utilidades_Comun;

const QString kTituloAviso = QStringLiteral("Tarmendia");

// What the steps of the start-up share.
struct Inicio
{
    bool booFallo = false;
    bool booPrimeraVez = false;
    bool booPrimerPuesto = true;
    QString strIdioma;
    screens::F_INICIO *frmInicio = nullptr;
    const QString strPrograma = platform::programFolder();
    const QString strEscribible = platform::writableProgramFolder();
};

// A step of the start-up: whether it runs after an earlier one failed, the status shown
// before it (none when null) and its work, which fails the start by returning false.
struct PasoInicio
{
    bool booSiempre;
    const char *strEstado;
    bool (*cuerpo)(Inicio &);
};

// The text goes to the start window if there is one and to the observer if one is set, each
// independently of the other. The statuses are UTF-8 literals, hence fromUtf8.
void MostrarEstado(Inicio &e, const char *p_strTexto)
{
    if (e.frmInicio)
        e.frmInicio->strMensaje(QString::fromUtf8(p_strTexto));
    if (observador())
        observador()(QString::fromUtf8(p_strTexto));
}

// A run-time error: its box, the failure flag, the next step.
void EjecutarPaso(Inicio &e, const PasoInicio &p_Paso)
{
    if (e.booFallo && !p_Paso.booSiempre)
        return;
    if (!platform::failure::step(QStringLiteral("Main"), [&] {
            if (p_Paso.strEstado)
                MostrarEstado(e, p_Paso.strEstado);
            if (!p_Paso.cuerpo(e))
                e.booFallo = true;
        }))
        e.booFallo = true;
}

// Accepts the setting as the user may have written it: " e " counts as "E". Anything else means
// Spanish.
bool booEnEuskera(const Inicio &e)
{
    return runtime::uCase(runtime::trim(e.strIdioma)) == QLatin1String("E");
}

// Comes first so that the message language is set before a later step can show a box. A missing
// setting gives "C", and the value is kept as read; booEnEuskera and the main window tidy it up.
bool LeerIdioma(Inicio &e)
{
    e.strIdioma =
        B::strLeerINI(strCarpetaINIPrograma(), strNombreINIPrograma(), QStringLiteral("Opciones"),
                      QStringLiteral("Idioma"), QStringLiteral("C"));
    platform::setMessageLanguage(e.strIdioma);
    return true;
}

// The files and the settings path have to be in place before the call that completes the
// installation, and the answers are read after it. They are copied even when it fails, because the
// object dies here. The work folder set here is the one the network, recovery, data database and
// import steps use.
bool ConfigurarInstalacion(Inicio &e)
{
    ClsConfInstalacion oConf;
    oConf.AgregarArchivosRed(strFichero(e.strPrograma, fic::BD_DATOS));
    oConf.AgregarArchivosRed(strFichero(e.strPrograma, fic::BD_BLOQUEOS));
    oConf.StrFicheroINI = strFicheroINIPrograma();
    const bool ok = oConf.booCompletarInstalacion();
    e.booPrimeraVez = oConf.booPrimeraVez();
    e.booPrimerPuesto = oConf.booPrimerPuesto();
    gstrCarpetaTrabajo = oConf.strCarpetaTrabajo();
    return ok;
}

// The template of the data database, beside the settings file.
bool ActualizarPlantillaDatos(Inicio &e)
{
    const QString strPlantilla = strFichero(e.strEscribible, fic::BD_DATOS_VACIA);
    const QString strOrigen = strFichero(e.strPrograma, fic::BD_DATOS);
    // With no template yet there is nothing to compare versions with, so the program's own data
    // database is copied straight away.
    if (!common::KOV_FIC::booExisteFichero(strPlantilla))
        return common::KOV_FIC::booCopiarFichero(strOrigen, strPlantilla);
    ClsConversionBD oConversion;
    oConversion.AgregarTablasNuevas(QStringLiteral("T_VERSION"));
    oConversion.StrBDVacia = strPlantilla;
    if (oConversion.booEsNuevaVersion(strPlantilla, strOrigen))
        return true;
    return common::KOV_FIC::booCopiarFichero(strOrigen, strPlantilla);
}

bool CompletarInstalacion(Inicio &)
{
    return booCompletarInstalacion();
}

// The manager is created empty, because the start window is asked of it before the definitions
// database is open. Its definitions arrive later, in CargarGestorPantallas.
bool CrearGestorPantallas(Inicio &)
{
    goGestorPantallas = std::make_unique<screens::clsGestorPantallas>();
    enlazarPantallas();
    return true;
}

bool MostrarVentanaInicio(Inicio &e)
{
    goGestorPantallas->ObtenerPantallaInicio(e.frmInicio);
    // The texts are set before show(), so the window does not appear without them.
    e.frmInicio->strAplicacion =
        kAplicacion + QStringLiteral("\r\n\r\n") + kModelos + QStringLiteral("\r\n");
    e.frmInicio->strEjercicio = kEjercicio;
    e.frmInicio->show();
    return true;
}

bool AbrirInterfazRed(Inicio &)
{
    // A manager left by an earlier start in the same process is used again instead of being
    // replaced.
    if (!goGestorRed)
        goGestorRed = std::make_unique<clsGestorRed>();
    if (!goGestorRed->booInicializar(
            platform::path::join(gstrCarpetaTrabajo, QStringLiteral("_Usuarios"))))
        return false;
    // The lock database's path must be set before the shared connection is asked for. If that is
    // refused the user sees this box first and then the general one from AvisarInicioFallido.
    goGestorRed->strBD_RED = strFichero(gstrCarpetaTrabajo, fic::BD_BLOQUEOS);
    if (!goGestorRed->booConectarAccesoCompartido()) {
        platform::showInformation(kTituloAviso,
                                  QStringLiteral("El programa está bloqueado por otro usuario."));
        return false;
    }
    return true;
}

// The definitions are read from the program folder, while the data database is opened from the
// work folder.
bool AbrirBaseLectura(Inicio &e)
{
    goBDLectura = std::make_unique<database::clsInterfazAlmacDAO36>();
    return goBDLectura->booConectar(strFichero(e.strPrograma, fic::BD_DEFINICIONES), false, true);
}

// Needs the database opened by the step before. This box is for empty tables only: a missing one
// raises an error that leaves through EjecutarPaso and fails the start there.
bool ComprobarTablasDefinicion(Inicio &e)
{
    const QString strVacia = strTablaDefinicionesVacia(*goBDLectura->Dtb);
    if (strVacia.isEmpty())
        return true;
    // The message table itself may be the empty one: the text is the program's own.
    platform::showInformation(
        kTituloAviso,
        (booEnEuskera(e)
             ? QStringLiteral("Definizioen datu-baseko %1 taula hutsik dago.")
             : QStringLiteral("La tabla %1 de la base de datos de definiciones está vacía."))
            .arg(strVacia));
    return false;
}

// What a killed restore or print run left in the work folder and the temporary folder, and
// no process holds, goes; a restore cut short is completed or undone first, in the user's
// language, and a record of one that names anything but the data database is set aside.
void RecuperarRestauracion(Inicio &e)
{
    backup::clsGestorCopiaSeguridad oCopia;
    oCopia.strIdioma = booEnEuskera(e) ? QStringLiteral("E") : QStringLiteral("C");
    oCopia.strRuta = gstrCarpetaTrabajo;
    // The file is registered by name alone, spelt as it is on disk, since strRuta already holds
    // the folder. If it cannot be registered the recovery is skipped, yet the sweeps still run.
    // Nothing here reports back to the start: whether the data can be used is decided when the
    // database is opened.
    if (oCopia.booAgregarFichero(
            QString(), QFileInfo(strFichero(gstrCarpetaTrabajo, fic::BD_DATOS)).fileName()))
        oCopia.booRecuperarRestauracion();
    // The restore's own in the work folder wait while a record of one is still there.
    oCopia.BarrerTemporales();
    const QString strTemporales = platform::tempPath();
    platform::sweepTempFiles(strTemporales, externals::clsFicTemporal::strPrefijo());
    platform::sweepTempFiles(strTemporales, general::clsFicheroTemporal::strPrefijoDefecto());
    platform::sweepTempFiles(gstrCarpetaTrabajo, general::clsFicheroTemporal::strPrefijoDefecto());
}

// The recovery has to end before the connection is made, because it may complete or undo a restore
// of the very file that is opened next.
bool AbrirBaseEscritura(Inicio &e)
{
    RecuperarRestauracion(e);
    goBDEscritura = std::make_unique<database::clsInterfazAlmacDAO36>();
    return goBDEscritura->booConectar(strFichero(gstrCarpetaTrabajo, fic::BD_DATOS), false, false);
}

// Opens the definitions by path and not through goBDLectura. Until this step has run,
// strObtenerMensaje has only an empty value to give, which is why earlier steps carry their own
// texts.
bool CargarGestorMensajes(Inicio &e)
{
    goGestorMensajes = std::make_unique<messages::clsGestorMensajes>();
    return goGestorMensajes->booInicializar(strFichero(e.strPrograma, fic::BD_DEFINICIONES),
                                            QStringLiteral("CON"), QStringLiteral("CON"));
}

bool CargarGestorPantallas(Inicio &)
{
    return goGestorPantallas->booCargarGestorPantallas(*goBDLectura);
}

bool CargarGestorObjetos(Inicio &)
{
    // Shared, unlike the other managers, because the validation manager is handed the same pointer
    // in CargarGestorValidaciones.
    goGestorObjetos = std::make_shared<objects::clsgestorObjetos>();
    return goGestorObjetos->booCargarGestorObjetos(*goBDLectura);
}

bool CargarListas(Inicio &)
{
    // The collection must exist before booCargarListas, which answers false without it. A new one
    // each time also keeps lists from an earlier attempt out.
    colListas = runtime::newCollection();
    return booCargarListas();
}

// Takes the object manager and the lists, so both must be loaded by then; moving this step before
// either would hand it a null pointer or lists from an earlier start.
bool CargarGestorValidaciones(Inicio &)
{
    goGestorValidaciones = std::make_unique<rules::clsGesVal110>();
    return goGestorValidaciones->booInicializar(goGestorObjetos, QStringLiteral("DECLARANTE"),
                                                QStringLiteral("DEC110"), QStringLiteral("Titulo"),
                                                colListas);
}

bool CargarGestorConexiones(Inicio &)
{
    goGestorConexSQL = std::make_unique<sql::clsGestorConexSQL>();
    return goGestorConexSQL->booCargarConexiones(*goBDLectura);
}

// Placed after the connections are loaded, since it needs their manager, and before
// ValidarDisenoBaseDatos asks that manager for the design.
bool AgregarTablasExternas(Inicio &)
{
    goGestorConexSQL->colTablasExternas().add(QStringLiteral("PERSONAS"));
    return true;
}

// The SQL manager writes the design it expects into colDiseno and the data database is compared
// with it. A mismatch fails the start here, before the import writes to that database.
bool ValidarDisenoBaseDatos(Inicio &)
{
    runtime::Collection colDiseno;
    goGestorConexSQL->DiseñoBaseDatos(colDiseno);
    return goBDEscritura->booValidarDiseñoBaseDatos(colDiseno);
}

bool CargarGestorFicheros(Inicio &e)
{
    goGestorFicheros = std::make_unique<records::clsProcesadorFicheros>();
    return goGestorFicheros->booFormatos_Cargar(platform::path::join(
        e.strPrograma, QString::fromLatin1(fic::CARPETA_IMPRESION) + QLatin1Char('/') +
                           QString::fromLatin1(fic::CARPETA_DEFINICIONES) + QLatin1Char('/') +
                           QString::fromLatin1(fic::FORMATOS_ENTRADA)));
}

// The previous year's declarants, on the very first start of the first workstation; the
// start goes on whatever the import answers.
bool ImportarDeclarantesAnteriores(Inicio &e)
{
    // Both conditions are needed: a second workstation on its first start shares data that the
    // first one has already set up, and a later start would import again.
    if (!e.booPrimeraVez || !e.booPrimerPuesto)
        return true;
    try {
        runtime::Collection colDatos;
        ClsImportador importador;
        importador.objDeclarante = nuevoDeclarante();
        importador.strCodigoPrograma = QStringLiteral("WQ02v2");
        importador.strBaseDestino = strFichero(gstrCarpetaTrabajo, fic::BD_DATOS);
        importador.strNombreBaseDatosAnterior = QString::fromLatin1(fic::BD_DATOS);
        importador.strIdioma = booEnEuskera(e) ? QStringLiteral("E") : QStringLiteral("C");
        // The answer and colDatos are dropped on purpose. The catch keeps an error from reaching
        // EjecutarPaso, which would show a box and fail the whole start over an optional import.
        importador.booRecuperarDeclarantes(colDatos);
    } catch (...) {
    }
    return true;
}

// Last in the table, so a start that fails earlier leaves the setting as it was. It is written
// even when the import brought nothing, because that step always answers true.
bool MarcarPrimeraVezHecha(Inicio &e)
{
    if (e.booPrimeraVez)
        B::EscribirINI(strCarpetaINIPrograma(), strNombreINIPrograma(),
                       QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"),
                       QStringLiteral("N"));
    return true;
}

// In order; the first two run even after a failure, as does the screen manager's creation.
const PasoInicio kPasosInicio[] = {
    {true, nullptr, LeerIdioma},
    {true, nullptr, ConfigurarInstalacion},
    {false, nullptr, ActualizarPlantillaDatos},
    {false, nullptr, CompletarInstalacion},
    {true, nullptr, CrearGestorPantallas},
    {false, nullptr, MostrarVentanaInicio},
    {false, "Abriendo el Interfaz de Red ...", AbrirInterfazRed},
    {false, "Abriendo base de datos de lectura", AbrirBaseLectura},
    {false, nullptr, ComprobarTablasDefinicion},
    {false, "Abriendo base de datos de escritura", AbrirBaseEscritura},
    {false, "Cargando el gestor de mensajes", CargarGestorMensajes},
    {false, "Cargando el gestor de pantallas", CargarGestorPantallas},
    {false, "Cargando el gestor de objetos", CargarGestorObjetos},
    {false, nullptr, CargarListas},
    {false, "Cargando el gestor de validaciones", CargarGestorValidaciones},
    {false, "Cargando el gestor de conexiones SQL", CargarGestorConexiones},
    {false, nullptr, AgregarTablasExternas},
    {false, nullptr, ValidarDisenoBaseDatos},
    {false, "Cargando el gestor de ficheros", CargarGestorFicheros},
    {false, nullptr, ImportarDeclarantesAnteriores},
    {false, nullptr, MarcarPrimeraVezHecha},
};

// Runs after good and failed starts alike; the pointer is null when the start stopped before the
// window was made.
void CerrarVentanaInicio(Inicio &e)
{
    if (e.frmInicio) {
        e.frmInicio->Descargar();
        e.frmInicio = nullptr;
    }
}

void AvisarInicioFallido()
{
    platform::showCritical(kTituloAviso,
                           QStringLiteral("No se pudo iniciar correctamente la carga de la "
                                          "aplicación '") +
                               kAplicacion + QLatin1Char('-') + kEjercicio + QStringLiteral("'."));
    LiberarObjetosGlobales();
}

// The language is set before the window is shown. setStrIdioma reduces the raw setting to "E" or
// "C". The window has no parent and is handed to the caller as a plain pointer.
Mdi *AbrirVentanaPrincipal(const Inicio &e)
{
    auto *mdi = new Mdi;
    mdi->setStrIdioma(e.strIdioma);
    mdi->showMaximized();
    return mdi;
}

} // namespace

// The start window goes before either outcome, so it does not stay up behind the failure box or
// the main window. Null tells the caller that the start failed, that the user has been told and
// that the globals have been released.
Mdi *Main()
{
    Inicio e;
    for (const PasoInicio &p : kPasosInicio)
        EjecutarPaso(e, p);
    CerrarVentanaInicio(e);
    if (e.booFallo) {
        AvisarInicioFallido();
        return nullptr;
    }
    return AbrirVentanaPrincipal(e);
}

} // namespace mainprogram::QZ110_MAIN
