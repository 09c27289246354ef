#include "main/QZ110_MAIN.h"
#include "main/ClsImportador.h"

#include "backup/clsGestorCopiaSeguridad.h"
#include "common/B_Utilidades_Comun.h"
#include "common/KOV_FIC.h"
#include "database/clsInterfazAlmacDAO36.h"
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

namespace mainprogram::QZ110_MAIN {

using namespace VarGlobal;
namespace fic = ficheros;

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
    setInicializadorPantalla(
        [](const QString &clave, QWidget &ventana, const QString &idioma, bool centrar) {
            if (!goGestorPantallas)
                return false;
            const auto definicion = goGestorPantallas->definicion(clave);
            return definicion && definicion->booInicializarPantalla(&ventana, idioma, centrar);
        });
}

std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> f;
    return f;
}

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

void setObservadorEstados(std::function<void(const QString &)> p_Observador)
{
    observador() = std::move(p_Observador);
}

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

bool booCompletarInstalacion()
{
    return platform::failure::guarded(QStringLiteral("Completar Instalación"), false,
                                      [&]() -> bool {
                                          clsInstalacion oInstalacion;
                                          return oInstalacion.booCompletarInstalacion();
                                      });
}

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

bool booBuscarCampo(ctlTextBox &p_Caja, const QString &p_strLista, const QString &p_strIdioma)
{
    return platform::failure::guarded(QStringLiteral("booBuscarCampo"), false, [&]() -> bool {
        const QString clave = p_strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS")
                                                                : QStringLiteral("DES_CAS");
        const QString texto = runtime::uCase(runtime::trim(p_Caja.Text()));
        p_Caja.setText(texto);
        if (texto.isEmpty() || !colListas)
            return true;
        const auto lista = colListas->item(p_strLista).objectAs<runtime::Collection>();
        for (int i = 1; i <= lista->count(); ++i) {
            const auto item = lista->item(i).objectAs<runtime::Collection>();
            const QString des = runtime::trim(item->item(clave).toString());
            if (runtime::uCase(des.left(texto.size())) == texto) {
                p_Caja.setText(runtime::uCase(des));
                break;
            }
        }
        return true;
    });
}

Mdi *Main()
{
    namespace B = common::B_Utilidades_Comun;
    bool booFallo = false;
    bool booPrimeraVez = false;
    bool booPrimerPuesto = true;
    QString strIdioma;
    screens::F_INICIO *frmInicio = nullptr;
    const QString strPrograma = platform::programFolder();
    const QString strEscribible = platform::writableProgramFolder();

    // A run-time error: its box, the failure flag, the next statement.
    const auto paso = [&booFallo](bool siempre, const auto &cuerpo) {
        if (booFallo && !siempre)
            return;
        if (!platform::failure::step(QStringLiteral("Main"), [&] {
                if (!cuerpo())
                    booFallo = true;
            }))
            booFallo = true;
    };
    const auto estado = [&frmInicio](const char *texto) {
        if (observador())
            observador()(QString::fromUtf8(texto));
        if (frmInicio)
            frmInicio->strMensaje(QString::fromUtf8(texto));
    };

    // 1. Language.
    paso(true, [&] {
        strIdioma = B::strLeerINI(strCarpetaINIPrograma(), strNombreINIPrograma(),
                                  QStringLiteral("Opciones"), QStringLiteral("Idioma"),
                                  QStringLiteral("C"));
        return true;
    });
    // 2. Installation configuration.
    paso(true, [&] {
        ClsConfInstalacion oConf;
        oConf.AgregarArchivosRed(strFichero(strPrograma, fic::BD_DATOS));
        oConf.AgregarArchivosRed(strFichero(strPrograma, fic::BD_BLOQUEOS));
        oConf.StrFicheroINI = strFicheroINIPrograma();
        const bool ok = oConf.booCompletarInstalacion();
        booPrimeraVez = oConf.booPrimeraVez();
        booPrimerPuesto = oConf.booPrimerPuesto();
        gstrCarpetaTrabajo = oConf.strCarpetaTrabajo();
        return ok;
    });
    // 3. The template of the data database, beside the settings file.
    paso(false, [&] {
        const QString strPlantilla = strFichero(strEscribible, fic::BD_DATOS_VACIA);
        const QString strOrigen = strFichero(strPrograma, fic::BD_DATOS);
        if (!common::KOV_FIC::booExisteFichero(strPlantilla))
            return common::KOV_FIC::booCopiarFichero(strOrigen, strPlantilla);
        ClsConversionBD oConversion;
        oConversion.AgregarTablasNuevas(QStringLiteral("T_VERSION"));
        oConversion.StrBDVacia = strPlantilla;
        if (oConversion.booEsNuevaVersion(strPlantilla, strOrigen))
            return true;
        return common::KOV_FIC::booCopiarFichero(strOrigen, strPlantilla);
    });
    // 4. Installation completion.
    paso(false, [] { return booCompletarInstalacion(); });
    // 5. Screen manager and start-up window.
    paso(true, [] {
        goGestorPantallas = std::make_unique<screens::clsGestorPantallas>();
        enlazarPantallas();
        return true;
    });
    paso(false, [&] {
        goGestorPantallas->ObtenerPantallaInicio(frmInicio);
        frmInicio->strAplicacion =
            kAplicacion + QStringLiteral("\r\n\r\n") + kModelos + QStringLiteral("\r\n");
        frmInicio->strEjercicio = kEjercicio;
        frmInicio->show();
        return true;
    });
    // 6. Network mode.
    paso(false, [&] {
        estado("Abriendo el Interfaz de Red");
        if (!goGestorRed)
            goGestorRed = std::make_unique<clsGestorRed>();
        if (!goGestorRed->booInicializar(
                platform::path::join(gstrCarpetaTrabajo, QStringLiteral("_Usuarios"))))
            return false;
        goGestorRed->strBD_RED = strFichero(gstrCarpetaTrabajo, fic::BD_BLOQUEOS);
        if (!goGestorRed->booConectarAccesoCompartido()) {
            platform::showInformation(
                QStringLiteral("Tarmendia"),
                QStringLiteral("El programa está bloqueado por otro usuario."));
            return false;
        }
        return true;
    });
    // 7. Definitions database.
    paso(false, [&] {
        estado("Abriendo base de datos de lectura");
        goBDLectura = std::make_unique<database::clsInterfazAlmacDAO36>();
        return goBDLectura->booConectar(strFichero(strPrograma, fic::BD_DEFINICIONES), false, true);
    });
    paso(false, [&] {
        const QString strVacia = strTablaDefinicionesVacia(*goBDLectura->Dtb);
        if (strVacia.isEmpty())
            return true;
        // The message table itself may be the empty one: the text is the program's own.
        platform::showInformation(
            QStringLiteral("Tarmendia"),
            (runtime::uCase(runtime::trim(strIdioma)) == QLatin1String("E")
                 ? QStringLiteral("Definizioen datu-baseko %1 taula hutsik dago.")
                 : QStringLiteral("La tabla %1 de la base de datos de definiciones está vacía."))
                .arg(strVacia));
        return false;
    });
    // 8. Data database.
    paso(false, [&] {
        estado("Abriendo base de datos de escritura");
        {
            // A restore cut short by a crash is completed or undone before the data opens.
            backup::clsGestorCopiaSeguridad oCopia;
            oCopia.strRuta = gstrCarpetaTrabajo;
            oCopia.booRecuperarRestauracion();
        }
        goBDEscritura = std::make_unique<database::clsInterfazAlmacDAO36>();
        return goBDEscritura->booConectar(strFichero(gstrCarpetaTrabajo, fic::BD_DATOS), false,
                                          false);
    });
    // 9. Message manager.
    paso(false, [&] {
        estado("Cargando el gestor de mensajes");
        goGestorMensajes = std::make_unique<messages::clsGestorMensajes>();
        return goGestorMensajes->booInicializar(strFichero(strPrograma, fic::BD_DEFINICIONES),
                                                QStringLiteral("CON"), QStringLiteral("CON"));
    });
    // 10. Screen definitions.
    paso(false, [&] {
        estado("Cargando el gestor de pantallas");
        return goGestorPantallas->booCargarGestorPantallas(*goBDLectura);
    });
    // 11. Object definitions.
    paso(false, [&] {
        estado("Cargando el gestor de objetos");
        goGestorObjetos = std::make_shared<objects::clsgestorObjetos>();
        return goGestorObjetos->booCargarGestorObjetos(*goBDLectura);
    });
    // 12. Code lists.
    paso(false, [] {
        colListas = runtime::newCollection();
        return booCargarListas();
    });
    // 13. Declaration rules.
    paso(false, [&] {
        estado("Cargando el gestor de validaciones");
        goGestorValidaciones = std::make_unique<rules::clsGesVal110>();
        return goGestorValidaciones->booInicializar(goGestorObjetos, QStringLiteral("DECLARANTE"),
                                                    QStringLiteral("DEC110"),
                                                    QStringLiteral("Titulo"), colListas);
    });
    // 14. SQL mappings and the data database's design.
    paso(false, [&] {
        estado("Cargando el gestor de conexiones SQL");
        goGestorConexSQL = std::make_unique<sql::clsGestorConexSQL>();
        return goGestorConexSQL->booCargarConexiones(*goBDLectura);
    });
    paso(false, [] {
        goGestorConexSQL->colTablasExternas().add(QStringLiteral("PERSONAS"));
        return true;
    });
    paso(false, [] {
        runtime::Collection colDiseno;
        goGestorConexSQL->DiseñoBaseDatos(colDiseno);
        return goBDEscritura->booValidarDiseñoBaseDatos(colDiseno);
    });
    // 15. Record formats.
    paso(false, [&] {
        estado("Cargando el gestor de ficheros");
        goGestorFicheros = std::make_unique<records::clsProcesadorFicheros>();
        return goGestorFicheros->booFormatos_Cargar(platform::path::join(
            strPrograma, QString::fromLatin1(fic::CARPETA_IMPRESION) + QLatin1Char('/') +
                             QString::fromLatin1(fic::CARPETA_DEFINICIONES) + QLatin1Char('/') +
                             QString::fromLatin1(fic::FORMATOS_ENTRADA)));
    });
    // 16. The previous year's declarants, on the very first start of the first workstation;
    // the start goes on whatever the import answers.
    if (!booFallo && booPrimeraVez && booPrimerPuesto) {
        try {
            runtime::Collection colDatos;
            ClsImportador importador;
            importador.objDeclarante = nuevoDeclarante();
            importador.strCodigoPrograma = QStringLiteral("WQ02v2");
            importador.strBaseDestino = strFichero(gstrCarpetaTrabajo, fic::BD_DATOS);
            importador.strNombreBaseDatosAnterior = QString::fromLatin1(fic::BD_DATOS);
            importador.strIdioma = runtime::uCase(runtime::trim(strIdioma)) == QLatin1String("E")
                                       ? QStringLiteral("E")
                                       : QStringLiteral("C");
            importador.booRecuperarDeclarantes(colDatos);
        } catch (...) {
        }
    }
    // 17. First start done.
    if (!booFallo && booPrimeraVez) {
        paso(false, [] {
            B::EscribirINI(strCarpetaINIPrograma(), strNombreINIPrograma(),
                           QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"),
                           QStringLiteral("N"));
            return true;
        });
    }
    // 18. The start-up window goes.
    if (frmInicio) {
        frmInicio->Descargar();
        frmInicio = nullptr;
    }
    // 19. Ending.
    if (booFallo) {
        platform::showCritical(QStringLiteral("Tarmendia"),
                               QStringLiteral("No se pudo iniciar correctamente la carga de la "
                                              "aplicación '") +
                                   kAplicacion + QLatin1Char('-') + kEjercicio +
                                   QStringLiteral("'."));
        LiberarObjetosGlobales();
        return nullptr;
    }
    auto *mdi = new Mdi;
    mdi->setStrIdioma(strIdioma);
    mdi->showMaximized();
    return mdi;
}

} // namespace mainprogram::QZ110_MAIN
