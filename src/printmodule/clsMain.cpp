#include "printmodule/clsMain.h"

#include "common/KOV_FIC.h"
#include "filing/clsGestor_XML.h"
#include "general/FuncionesBasicas.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/ShippedFiles.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printmodule/clsFicherosPDF.h"
#include "printmodule/clsPV110.h"
#include "printservices/ClsGestorErrores.h"
#include "printservices/clsGestorMensajes.h"
#include "printservices/clsGestorParametros.h"
#include "printservices/clsInterfazAlmac.h"
#include "progress/clsGestorProgreso.h"
#include "records/ClsFormato.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using runtime::Collection;
using runtime::Currency;
using runtime::Variant;

namespace printmodule {

namespace {
const QString kMEN = QStringLiteral("MEN");
const QString kGRV = QStringLiteral("GRV");
// The reference of a message that belongs to no declaration.
const QString kGuiones(10, QLatin1Char('-'));

QString programa(const QString &p_strRelativa)
{
    return QDir(platform::programFolder()).filePath(p_strRelativa);
}
QString copia(const QString &p_strNombre)
{
    return QDir(platform::writableProgramFolder()).filePath(p_strNombre);
}

constexpr int kNoEsFicheroNormal = -1;

// Opens a file for reading without ever waiting on a FIFO or a device: 0, the errno of a
// file that cannot be opened, or kNoEsFicheroNormal for anything but a regular file.
int intAbrirFicheroNormal(const QString &p_strRuta, QFile &p_Fichero)
{
    const int fd =
        ::open(QFile::encodeName(p_strRuta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno ? errno : EIO;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNoEsFicheroNormal;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!p_Fichero.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return EIO;
    }
    return 0;
}

// The shipped definition files are a few kilobytes of text lines.
constexpr qint64 kMaxDefinicion = 4 << 20;

QString strDefinicionDanada(const QString &p_strFichero, const QString &p_strIdioma)
{
    return (p_strIdioma.trimmed().toUpper() == QLatin1String("E")
                ? QStringLiteral("%1 definizio-fitxategia moztuta edo hondatuta dago.")
                : QStringLiteral("El fichero de definición %1 está cortado o dañado."))
        .arg(QDir::toNativeSeparators(p_strFichero));
}

QString strImagenAusente(const QString &p_strFichero, const QString &p_strIdioma)
{
    return (p_strIdioma.trimmed().toUpper() == QLatin1String("E")
                ? QStringLiteral("%1 hondoko irudia falta da edo ezin da irakurri.")
                : QStringLiteral("Falta la imagen de fondo %1 o no se puede leer."))
        .arg(QDir::toNativeSeparators(p_strFichero));
}

// The bytes of a definition file; false for one that cannot be opened (the loader then
// says what is missing, as it always did). Anything but a regular file of a sensible size
// (a FIFO, a device) is damaged.
bool booLeerDefinicion(const QString &p_strFichero, const QString &p_strIdioma, QByteArray &p_bytes)
{
    QFile fichero;
    const int intError = intAbrirFicheroNormal(p_strFichero, fichero);
    if (intError > 0)
        return false;
    if (intError == 0 && fichero.size() <= kMaxDefinicion) {
        p_bytes = fichero.readAll();
        if (p_bytes.size() == fichero.size())
            return true;
    }
    runtime::raise(runtime::err::InputPastEnd, strDefinicionDanada(p_strFichero, p_strIdioma));
}

// The definition files as the build made them (HUELLAS.TXT): a file whose lines are not
// the ones shipped, cut short at a line end or mid-line, zeroed by a crash, emptied, stops
// the run naming it, instead of loading what is left of it. A last line without its line
// end is the same line.
class Huellas
{
public:
    void Comprobar(const QString &p_strFichero, const QString &p_strIdioma)
    {
        QByteArray bytes;
        if (!booLeerDefinicion(p_strFichero, p_strIdioma, bytes))
            return;
        const QString manifiesto =
            QFileInfo(p_strFichero).dir().filePath(QStringLiteral("HUELLAS.TXT"));
        if (!m_booLeidas) {
            QByteArray lista;
            if (!booLeerDefinicion(manifiesto, p_strIdioma, lista) ||
                !platform::shipped::readManifest(lista, m_entradas))
                runtime::raise(runtime::err::InputPastEnd,
                               strDefinicionDanada(manifiesto, p_strIdioma));
            m_booLeidas = true;
        }
        // A manifest that does not know a shipped file is the damaged one.
        const auto it = m_entradas.constFind(QFileInfo(p_strFichero).fileName().toUpper());
        if (it == m_entradas.constEnd())
            runtime::raise(runtime::err::InputPastEnd,
                           strDefinicionDanada(manifiesto, p_strIdioma));
        if (platform::shipped::digestOfLines(bytes) != *it)
            runtime::raise(runtime::err::InputPastEnd,
                           strDefinicionDanada(p_strFichero, p_strIdioma));
    }

private:
    bool m_booLeidas = false;
    QHash<QString, platform::shipped::Digest> m_entradas;
};
// The errors file is written by position into the format "ERROR", and read back by the main
// program with the same file: every field it needs must be there, or each record would
// fail on its own box and the file come out unreadable.
void ComprobarFormatoErrores(records::clsProcesadorFicheros &p_Procesador,
                             const QString &p_strFichero, const QString &p_strIdioma)
{
    static const QStringList kCampos{
        QStringLiteral("CORRELATIVO"),      QStringLiteral("SEPARADOR1"),
        QStringLiteral("REFERENCIA"),       QStringLiteral("SEPARADOR2"),
        QStringLiteral("CODIGO"),           QStringLiteral("SEPARADOR3"),
        QStringLiteral("TIPO_ERROR"),       QStringLiteral("SEPARADOR4"),
        QStringLiteral("DESCRIPCION_ERROR")};
    const auto formato = p_Procesador.formato(QStringLiteral("ERROR"));
    bool booCompleto = formato && formato->colCampos().count() >= kCampos.size();
    for (qsizetype i = 0; booCompleto && i < kCampos.size(); ++i)
        booCompleto = formato->colCampos().keyAt(int(i) + 1).toUpper() == kCampos.at(i);
    if (!booCompleto)
        runtime::raise(runtime::err::InputPastEnd, strDefinicionDanada(p_strFichero, p_strIdioma));
}

// A definition file of the print module's folder.
QString definicion(const char *p_strNombre)
{
    return programa(QStringLiteral("_PRN/") + QString::fromLatin1(p_strNombre));
}

// A plain file is emptied where it is rather than deleted and made again: the main program
// holds the one it named for the whole run, which keeps other processes from sweeping it
// away as a stray temporary file. A link (or a file of several names) is removed, as
// before, so that no other file is emptied through it.
bool booVaciarFicheroErrores(const QString &p_strFichero)
{
    if (QFileInfo(p_strFichero).isDir()) {
        platform::showExclamation(QStringLiteral("Fichero INI"),
                                  QStringLiteral("El fichero de errores es una carpeta: ") +
                                      p_strFichero);
        return false;
    }
    struct stat datos;
    const bool existe = ::lstat(QFile::encodeName(p_strFichero).constData(), &datos) == 0;
    const bool propio = existe && S_ISREG(datos.st_mode) && datos.st_nlink == 1;
    if (!existe || (propio ? QFile::resize(p_strFichero, 0) : QFile::remove(p_strFichero)))
        return true;
    platform::showExclamation(QStringLiteral("Fichero INI"),
                              QStringLiteral("No se puede borrar el fichero de errores: ") +
                                  p_strFichero);
    return false;
}
} // namespace

clsMain::clsMain()
    : clsGestorParametros(std::make_unique<printservices::clsGestorParametros>()),
      clsProcesadorFicheros(std::make_unique<records::clsProcesadorFicheros>()),
      ClsProcesadorImpresion(std::make_unique<printing::ClsProcesadorImpresion>()),
      objAlmacenamiento(std::make_unique<printservices::clsInterfazAlmac>()),
      clsGestorObjetos(std::make_unique<objects::clsgestorObjetos>()),
      clsGestorErrores(std::make_unique<printservices::ClsGestorErrores>()),
      clsProcesadorPDF(std::make_unique<records::clsProcesadorFicheros>()),
      clsGestorXML(std::make_unique<filing::clsGestor_XML>()),
      clsGestorMensajes(std::make_unique<printservices::clsGestorMensajes>()),
      objFicherosPDF(std::make_unique<clsFicherosPDF>())
{
    // A test build marks every page as not valid.
    if (objects::clsgestorObjetos::VersionRevision() > 0)
        ClsProcesadorImpresion->strBorradorWMF = programa(QStringLiteral("_WMF/WQ03110Borr.bmp"));
}

clsMain::~clsMain() = default;

void clsMain::AsignarServicios(clsPV110 &p_PV)
{
    p_PV.clsGestorObjetos = clsGestorObjetos.get();
    p_PV.clsProcesadorFicheros = clsProcesadorFicheros.get();
    p_PV.ClsProcesadorImpresion = ClsProcesadorImpresion.get();
    p_PV.clsProcesadorPDF = clsProcesadorPDF.get();
    p_PV.clsGestorParametros = clsGestorParametros.get();
    p_PV.clsGestorXML = clsGestorXML.get();
    p_PV.clsGestorErrores = clsGestorErrores.get();
    p_PV.clsGestorMensajes = clsGestorMensajes.get();
    p_PV.strFormatoInternetFallido = m_strFormatoInternetFallido;
    p_PV.objFicherosPDF = objFicherosPDF.get();
}

QString clsMain::strMensaje(const QString &p_strCodigo, const QString &p_strTipo)
{
    return clsGestorMensajes->strMensaje(
        p_strCodigo, p_strTipo, clsGestorParametros->strParametro(QStringLiteral("IDIOMA")));
}

bool clsMain::booRealizarDeclaraciones(progress::clsGestorProgreso &p_GestorProgreso)
{
    bool correcto = true;
    try {
        if (!booInicializarAplicacion()) {
            platform::showExclamation(QStringLiteral("Inicializar Objetos"),
                                      QStringLiteral("Error en la inicialización de objetos"));
            return false;
        }
        if (!m_booAceptado) {
            m_booCancelado = true;
            return false;
        }
        Principal::booCopiarSinAviso(clsGestorParametros->strFicheroParametros,
                                     copia(QStringLiteral("ZELPAR.TXT")));
        Principal::booCopiarSinAviso(clsGestorParametros->strParametro(QStringLiteral("F_DATOS")),
                                     copia(QStringLiteral("ZELDAT.TXT")));
        if (!booLeerFicheroDatos(p_GestorProgreso))
            correcto = false;
        Principal::booCopiarSinAviso(clsGestorParametros->strParametro(QStringLiteral("F_ERRORES")),
                                     copia(QStringLiteral("ZELERR.TXT")));
    } catch (const std::exception &) {
        correcto = false;
    }
    return correcto;
}

// What the stages of the start-up share.
struct clsMain::Arranque
{
    // The run's language, once the parameters are read; the definition checks speak it.
    QString strIdioma;
    Huellas huellas;
    void ComprobarDefinicion(const QString &p_strFichero)
    {
        huellas.Comprobar(p_strFichero, strIdioma);
    }
};

bool clsMain::booInicializarAplicacion()
{
    // Each stage under the text that names it in a failure's box.
    struct Etapa
    {
        const char *strTexto;
        bool (clsMain::*cuerpo)(Arranque &);
    };
    static const Etapa kEtapas[] = {
        {"Cargando fichero de configuración ...", &clsMain::booCargarConfiguracion},
        {"Cargando fichero de parámetros ...", &clsMain::booCargarParametros},
        {"Validando Fichero de parámetros ...", &clsMain::booValidarParametros},
        {"Obteniendo nombre del fichero de datos ...", &clsMain::booObtenerNombreDatos},
        {"Configurando el interfaz de almacenamiento ...", &clsMain::booConfigurarAlmacenamiento},
        {"Cargando el gestor de Objetos ...", &clsMain::booCargarGestorObjetos},
        {"Cargando el gestor de Ficheros ...", &clsMain::booCargarGestorFicheros},
        {"Cargando el procesador del PDF ...", &clsMain::booCargarProcesadorPDF},
        {"Cargando el gestor XML ...", &clsMain::booCargarGestorXML},
        {"Cargando el gestor de Errores ...", &clsMain::booCargarGestorErrores},
        {"Cargando definición de impresos ...", &clsMain::booCargarImpresos},
        {"Cargando gestor de mensajes ...", &clsMain::booCargarGestorMensajes},
    };
    QString paso = QStringLiteral("Inicializando variables ...");
    try {
        Arranque e;
        for (const Etapa &etapa : kEtapas) {
            paso = QString::fromUtf8(etapa.strTexto);
            if (!(this->*etapa.cuerpo)(e))
                return false;
            // Parameters the user did not accept: nothing more is loaded.
            if (!m_booAceptado)
                return true;
        }
        return true;
    } catch (const std::exception &e) {
        platform::showInformation(QStringLiteral("Inicializando Aplicación"),
                                  paso + QStringLiteral("\r\n") + platform::failure::describe(e));
    }
    return false;
}

bool clsMain::booCargarConfiguracion(Arranque &e)
{
    const QString parEntrada = definicion("PAR_ENTRADA.TXT");
    e.ComprobarDefinicion(parEntrada);
    return clsGestorParametros->booCargar_FicConfiguracion(parEntrada);
}

bool clsMain::booCargarParametros(Arranque &)
{
    bool aceptado = false;
    if (!clsGestorParametros->booCargar_FicParametros(strLineaComandos, aceptado))
        return false;
    m_booAceptado = aceptado;
    if (m_booAceptado)
        platform::setMessageLanguage(clsGestorParametros->strParametro(QStringLiteral("IDIOMA")));
    return true;
}

bool clsMain::booValidarParametros(Arranque &)
{
    QString error;
    if (clsGestorParametros->booValidarParametros(error))
        return true;
    platform::showExclamation(QStringLiteral("Fichero INI"), error);
    return false;
}

bool clsMain::booObtenerNombreDatos(Arranque &)
{
    clsGestorParametros->strParametro(QStringLiteral("F_DATOS"));
    return true;
}

bool clsMain::booConfigurarAlmacenamiento(Arranque &e)
{
    objAlmacenamiento->setStrFicheroObjetos(definicion("OBJ_OBJ.TXT"));
    objAlmacenamiento->setStrFicheroPropiedades(definicion("OBJ_PRO.TXT"));
    e.strIdioma = clsGestorParametros->strParametro(QStringLiteral("IDIOMA"));
    return true;
}

bool clsMain::booCargarGestorObjetos(Arranque &e)
{
    e.ComprobarDefinicion(definicion("OBJ_OBJ.TXT"));
    e.ComprobarDefinicion(definicion("OBJ_PRO.TXT"));
    return clsGestorObjetos->booCargarGestorObjetos(*objAlmacenamiento);
}

bool clsMain::booCargarGestorFicheros(Arranque &e)
{
    const QString fEnt = definicion("F_ENT.TXT");
    e.ComprobarDefinicion(fEnt);
    return clsProcesadorFicheros->booFormatos_Cargar(fEnt);
}

bool clsMain::booCargarProcesadorPDF(Arranque &e)
{
    const QString fPdf = definicion("F_PDF.TXT");
    e.ComprobarDefinicion(fPdf);
    return clsProcesadorPDF->booFormatos_Cargar(fPdf);
}

bool clsMain::booCargarGestorXML(Arranque &e)
{
    clsGestorXML->setStrZELNET(copia(QStringLiteral("ZELNET.TXT")));
    clsGestorXML->setLngMaxDeclaraciones(25);
    clsGestorXML->setLngMaxTamaño(5000000);
    // A filing-file format that does not load, or is not the one shipped, does not stop
    // the start-up: a printed run never uses it, an Internet run fails when it files.
    const QString formato = definicion("F_XML_110.TXT");
    bool booSano = true;
    try {
        e.ComprobarDefinicion(formato);
    } catch (const std::exception &) {
        booSano = false;
    }
    if (!booSano || !clsGestorXML->booCargarFormato(formato))
        m_strFormatoInternetFallido = formato;
    return true;
}

bool clsMain::booCargarGestorErrores(Arranque &e)
{
    const QString errores = clsGestorParametros->strParametro(QStringLiteral("F_ERRORES"));
    clsGestorErrores->strFicheroErrores = errores;
    if (!booVaciarFicheroErrores(errores))
        return false;
    const QString fLog = definicion("F_LOG.TXT");
    e.ComprobarDefinicion(fLog);
    if (!clsGestorErrores->booInicializar(fLog))
        return false;
    ComprobarFormatoErrores(clsGestorErrores->objProcesador(), fLog, e.strIdioma);
    return true;
}

bool clsMain::booCargarImpresos(Arranque &e)
{
    e.ComprobarDefinicion(definicion("DEF_IMP.TXT"));
    if (!ClsProcesadorImpresion->booCargar(definicion("DEF_IMP.TXT")))
        return false;
    ClsProcesadorImpresion->setStrImpresora(
        clsGestorParametros->strParametro(QStringLiteral("IMPRESORA")));
    if (!ClsProcesadorImpresion->booInicializarImpresora())
        return false;
    ClsProcesadorImpresion->setStrRutaArchivo(programa(QStringLiteral("_WMF")));
    // Every picture the run will draw, checked now: a missing or unreadable one stops the run
    // before its first page, as a damaged definition file does.
    const bool internet =
        !clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).isEmpty();
    for (const QString &pagina : clsPV110::colPaginasCorrida(internet)) {
        QString ruta;
        if (!ClsProcesadorImpresion->booComprobarFondo(pagina, ruta))
            runtime::raise(runtime::err::FileNotFound, strImagenAusente(ruta, e.strIdioma));
    }
    return true;
}

bool clsMain::booCargarGestorMensajes(Arranque &e)
{
    clsGestorMensajes->setStrFicheroMensajes(definicion("MENSAJES.TXT"));
    e.ComprobarDefinicion(definicion("MENSAJES.TXT"));
    return clsGestorMensajes->booCargarTabla();
}

// What the stages of reading the data file share.
struct clsMain::LecturaDatos
{
    explicit LecturaDatos(progress::clsGestorProgreso &p_Progreso) : progreso(p_Progreso) {}

    progress::clsGestorProgreso &progreso;
    Collection colDatosInternet, colErrores, colRegistros;
    bool booError = false;
    bool booLeidoEntero = false;
    // Only the Internet batch reads the declarations' filing values: a printed run keeps
    // none of them (some 20 KB a declaration).
    bool booGuardarInternet = false;
    QString strDatos;
    QFile fichero;

    // Runs one stage: a failure shows its box and marks the run, and the next stage runs.
    template <typename F> void etapa(F &&p_Cuerpo)
    {
        try {
            p_Cuerpo();
        } catch (const std::exception &ex) {
            platform::failure::show(QStringLiteral("Leer Fichero de Datos"), ex);
            booError = true;
        }
    }
};

bool clsMain::booLeerFicheroDatos(progress::clsGestorProgreso &p_GestorProgreso)
{
    LecturaDatos e(p_GestorProgreso);
    e.etapa([&] {
        PrepararLectura(e);
        AbrirFicheroDatos(e);
        LeerDeclaraciones(e);
        TratarUltimaDeclaracion(e);
    });
    e.etapa([&] { GenerarLoteInternet(e); });
    bool booCorrecto = false;
    e.etapa([&] { booCorrecto = booCerrarLote(e); });
    return booCorrecto;
}

void clsMain::AnotarError(LecturaDatos &e, const QString &p_strCodigo, const QString &p_strTipo,
                          const QString &p_strTexto, const QString &p_strReferencia)
{
    if (!clsGestorErrores->booActualizarColeccionErrores(0, p_strCodigo, p_strTipo, p_strTexto,
                                                         p_strReferencia, e.colErrores))
        e.booError = true;
}

void clsMain::PrepararLectura(LecturaDatos &e)
{
    e.strDatos = clsGestorParametros->strParametro(QStringLiteral("F_DATOS"));
    const QString idioma = clsGestorParametros->strParametro(QStringLiteral("IDIOMA"));
    e.booGuardarInternet =
        !clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).trimmed().isEmpty();
    e.progreso.setStrIdioma(idioma);
    e.progreso.setStrTituloProceso(QStringLiteral("ZEL"));
    e.progreso.setStrIconoAplicacion(programa(QStringLiteral("zel.ico")));
    e.progreso.setStrMensajeCancelacion(strMensaje(QStringLiteral("112"), kMEN));
    e.progreso.setCurProgreso(Currency());
    e.progreso.Mostrar();

    AnotarError(e, QStringLiteral("094"), kMEN,
                strMensaje(QStringLiteral("094"), kMEN) + QLatin1Char(' ') +
                    platform::today().toString(runtime::regional().shortDatePattern) +
                    QLatin1Char(' ') + e.strDatos,
                kGuiones);
}

void clsMain::AbrirFicheroDatos(LecturaDatos &e)
{
    // A FIFO or a device as the data file would block the run or never end.
    const int intApertura =
        QFileInfo(e.strDatos).isDir() ? ENOENT : intAbrirFicheroNormal(e.strDatos, e.fichero);
    if (intApertura == kNoEsFicheroNormal)
        runtime::raise(75, strMensaje(QStringLiteral("215"), kGRV) + QLatin1Char(' ') + e.strDatos);
    if (intApertura != 0)
        runtime::raise(53, QStringLiteral("No se encuentra el fichero de datos: ") + e.strDatos);
}

QString clsMain::strLeerLinea(LecturaDatos &e)
{
    QByteArray b = e.fichero.readLine();
    if (b.endsWith('\n'))
        b.chop(1);
    if (b.endsWith('\r'))
        b.chop(1);
    if (clsGestorParametros->strParametro(QStringLiteral("TIPO_CARACTERES")).toUpper() ==
        QLatin1String("ASCII"))
        return platform::fromOem(b);
    return platform::fromAnsi(b);
}

void clsMain::LeerDeclaraciones(LecturaDatos &e)
{
    while (!e.progreso.booCancelado() && !e.booError && !e.fichero.atEnd()) {
        QString linea = strLeerLinea(e);
        if (!general::FuncionesBasicas::booConvertir_Cadena_HOST(linea))
            e.booError = true;
        if (e.booError || linea.trimmed().isEmpty())
            continue;
        const QString tipo =
            clsProcesadorFicheros
                ->strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_REG"), QString(), 0)
                .trimmed();
        // A declaration's first record ends the one gathered before it.
        if (tipo == QLatin1String("R01")) {
            auto decl = runtime::newCollection();
            if (!booTratarDeclaracion(e.colRegistros, *decl, e.colErrores, e.progreso))
                e.booError = true;
            else if (decl->count() > 0 && e.booGuardarInternet)
                e.colDatosInternet.add(decl);
            e.colRegistros.clear();
        }
        if (!e.booError)
            e.colRegistros.add(linea);
    }
    e.fichero.close();
}

// The lines gathered so far, also those before a line that could not be converted.
void clsMain::TratarUltimaDeclaracion(LecturaDatos &e)
{
    if (!e.progreso.booCancelado()) {
        auto decl = runtime::newCollection();
        if (!booTratarDeclaracion(e.colRegistros, *decl, e.colErrores, e.progreso))
            e.booError = true;
        else if (e.booGuardarInternet)
            e.colDatosInternet.add(decl);
        // A run that has no declaration to print or file is no success.
        if (!e.booError && m_intContadorDeclaraciones == 0) {
            AnotarError(e, QStringLiteral("214"), kGRV, strMensaje(QStringLiteral("214"), kGRV),
                        kGuiones);
            e.booError = true;
        }
        e.booLeidoEntero = !e.booError;
    }
    e.colRegistros.clear();
}

void clsMain::GenerarLoteInternet(LecturaDatos &e)
{
    if (e.progreso.booCancelado() || e.booError)
        return;
    e.progreso.setCurProgreso(Currency());
    const QString internet = clsGestorParametros->strParametro(QStringLiteral("F_INTERNET"));
    if (internet.trimmed().isEmpty())
        return;
    e.progreso.setStrProcesoEnCurso(strMensaje(QStringLiteral("113"), kMEN));
    clsPV110 pv;
    AsignarServicios(pv);
    Collection colXML;
    QCoreApplication::processEvents();
    if (!e.progreso.booCancelado() &&
        !pv.booValidarModeloEjercicioPeriodoXML(e.colDatosInternet, e.colErrores, colXML))
        e.booError = true;
    QCoreApplication::processEvents();
    if (!e.booError && !e.progreso.booCancelado()) {
        if (colXML.isEmpty() ||
            common::KOV_FIC::strExtensionFichero(internet) != colXML.item(1).toString()) {
            e.booError = true;
            AnotarError(e, QStringLiteral("208"), kGRV,
                        strMensaje(QStringLiteral("208"), kGRV).trimmed(), kGuiones);
        }
    }
    if (!e.progreso.booCancelado() && !e.booError &&
        !pv.booGenerarFicheroInternet(internet, e.colDatosInternet, e.colErrores, colXML))
        e.booError = true;
    QCoreApplication::processEvents();
    if (!e.progreso.booCancelado() && !e.booError &&
        !pv.booImprimirHojaInternet(e.colDatosInternet, e.progreso)) {
        e.booError = true;
        if (!pv.strFondoFallido().isEmpty())
            AnotarError(e, QStringLiteral("216"), kGRV,
                        strMensaje(QStringLiteral("216"), kGRV) + QLatin1Char(' ') +
                            pv.strFondoFallido(),
                        kGuiones);
    }
    e.progreso.setCurProgreso(e.progreso.curProgreso() + Currency::fromLong(50));
}

// Batch end: a clean "209" only when the whole file was read and every step finished.
bool clsMain::booCerrarLote(LecturaDatos &e)
{
    const bool cancelado = e.progreso.booCancelado();
    if (cancelado)
        m_booCancelado = true;
    const QString texto114 = strMensaje(QStringLiteral("114"), kMEN);
    if (!cancelado)
        e.progreso.setStrProcesoEnCurso(texto114);
    const bool limpio = !e.booError && !cancelado && e.booLeidoEntero;
    if (limpio)
        AnotarError(e, QStringLiteral("209"), kMEN, strMensaje(QStringLiteral("209"), kMEN),
                    QString());
    else
        AnotarError(e, QStringLiteral("210"), kGRV, strMensaje(QStringLiteral("210"), kMEN),
                    QString());
    if (!clsGestorErrores->booGrabarListaErrores(e.colErrores))
        e.booError = true;
    if (!cancelado)
        e.progreso.setCurProgreso(e.progreso.curProgreso() + Currency::fromLong(50));
    return limpio && !e.booError;
}

bool clsMain::booTratarDeclaracion(Collection &p_colRegistros, Collection &p_colDatosDeclaracion,
                                   Collection &p_colErrores,
                                   progress::clsGestorProgreso &p_GestorProgreso)
{
    bool correcto = true;
    if (!platform::failure::step(QStringLiteral("Tratar Declaración"), [&] {
            clsPV110 pv;
            AsignarServicios(pv);
            pv.clsGestorProgreso = &p_GestorProgreso;
            if (p_colRegistros.count() > 0 && !p_GestorProgreso.booCancelado()) {
                ++m_intContadorDeclaraciones;
                const QString referencia = QStringLiteral("REF%1").arg(m_intContadorDeclaraciones,
                                                                       7, 10, QLatin1Char('0'));
                p_GestorProgreso.setStrProcesoGeneral(
                    strMensaje(QStringLiteral("201"), kMEN).trimmed() + QLatin1Char(' ') +
                    QString::number(m_intContadorDeclaraciones));
                pv.setIntNumeroDeclaracionProceso(m_intContadorDeclaraciones);
                if (!pv.booProcesarDeclaracion(p_colRegistros, p_colDatosDeclaracion, p_colErrores,
                                               referencia, p_GestorProgreso))
                    correcto = false;
            }
            QCoreApplication::processEvents();
        }))
        correcto = false;
    return correcto;
}

namespace Principal {

bool booCopiarSinAviso(const QString &p_strOrigen, const QString &p_strDestino)
{
    if (p_strOrigen.isEmpty() || p_strDestino.isEmpty() || !QFileInfo(p_strOrigen).isFile())
        return false;
    // The run's copies serve diagnosis only, and nothing reads them after a crash: written
    // over in place, not synced.
    return platform::copyFileInPlace(p_strOrigen, p_strDestino);
}

int Main(const QStringList &p_argumentos)
{
    try {
        if (p_argumentos.size() > 1)
            return 2;
        clsMain driver;
        driver.strLineaComandos = p_argumentos.value(0);
        progress::clsGestorProgreso progreso;
        const bool correcto = driver.booRealizarDeclaraciones(progreso);
        return correcto && !driver.booCancelado() ? 0 : 1;
    } catch (...) {
    }
    return 1;
}

} // namespace Principal

} // namespace printmodule
