/*
 * Loads page layouts from a delimited text file and prints data through them. booCargar() fills
 * the list of pages, which the printing methods search by code before handing the drawing to the
 * page found. The printer, orientation, title and open document are those of B_Impresion, shared
 * by the process. Apart from the test print, the printing methods neither choose a printer nor end
 * the document, so a caller runs booInicializarImpresora() before them and FinalizarDocumento()
 * after. Failures are shown to the user here and come back as false or empty text.
 */
#include "printing/ClsProcesadorImpresion.h"

#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "printing/B_Impresion.h"
#include "printing/clsPagina.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QRegularExpression>

namespace printing {

using runtime::Collection;
using runtime::trim;
using runtime::uCase;

namespace {

// The print job takes this title for the length of a call.
class TituloTemporal
{
public:
    // The previous title is read in the initialiser, before the body replaces it. A document takes
    // its title when it begins, so one already open keeps its own.
    explicit TituloTemporal(const QString &titulo) : m_anterior(B_Impresion::strTituloPrograma())
    {
        B_Impresion::setTituloPrograma(titulo);
    }
    // Runs on every way out of the scope, early returns and exceptions included.
    ~TituloTemporal() { B_Impresion::setTituloPrograma(m_anterior); }

private:
    QString m_anterior;
};

// Shows two messages: the error itself, then the page code that was looked for.
void paginaNoEncontrada(const QString &titulo, const std::exception &e, const QString &codigo)
{
    platform::failure::show(titulo, e);
    platform::failure::showUntitled(QStringLiteral("No se encuentra la página cuyo código es '") +
                                    codigo + QLatin1Char('\''));
}

} // namespace

ClsProcesadorImpresion::ClsProcesadorImpresion()
    : m_objProcesadorFicheros(std::make_unique<records::clsProcesadorFicheros>())
{}

// Defined here, where the includes above give the full types that the owning pointers need to
// delete their objects.
ClsProcesadorImpresion::~ClsProcesadorImpresion() = default;

// Ignores letter case and gives null when no page matches. The page stays owned by the list, so
// the pointer lasts until the next booCargar().
clsPagina *ClsProcesadorImpresion::buscarPagina(const QString &p_strCodigo) const
{
    const QString clave = p_strCodigo.toCaseFolded();
    for (const auto &p : m_colPaginas)
        if (p->strCodigo.toCaseFolded() == clave)
            return p.get();
    return nullptr;
}

// For callers that treat an unknown code as an error: raises InvalidCall, which the printing
// methods catch and report.
clsPagina &ClsProcesadorImpresion::pagina(const QString &p_strCodigo) const
{
    clsPagina *p = buscarPagina(p_strCodigo);
    if (!p)
        runtime::raise(runtime::err::InvalidCall);
    return *p;
}

// Reads line by line: a "P" line opens a page, a "C" line adds a field to the page opened last,
// other types are skipped. P, C, C, P, C gives two pages with two fields and one. The old pages go
// first, so a failed load does not bring them back and may leave those read before the failure.
bool ClsProcesadorImpresion::booCargar(const QString &p_strFichero)
{
    const QString titulo = QStringLiteral("Carga del procesador de impresión");
    m_colPaginas.clear();
    return platform::failure::guarded(titulo, false, [&] {
        QString texto;
        if (!platform::readAnsiFile(p_strFichero, texto))
            runtime::raise(runtime::err::FileNotFound);
        // The two-character ending comes first in the pattern; otherwise each Windows line end
        // would count as two breaks and add an empty line.
        const QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (const QString &linea : lineas) {
            Collection items;
            if (!m_objProcesadorFicheros->booDescomponerRegistro(linea, items,
                                                                 strSeparadorFicheroCarga, 25))
                return false;
            const QString tipo = uCase(trim(items.item(1).toString()));
            if (tipo == QLatin1String("P")) {
                auto pagina = std::make_unique<clsPagina>();
                pagina->AsignarPropiedades(items);
                // The page points back to this object, which therefore has to stay in place as
                // long as its pages are in use.
                pagina->Procesador = this;
                // Possible only after AsignarPropiedades(), which sets the code. Codes that differ
                // just in letter case count as duplicates, as in the lookup.
                if (buscarPagina(pagina->strCodigo))
                    runtime::raise(runtime::err::DuplicateKey);
                m_colPaginas.push_back(std::move(pagina));
            } else if (tipo == QLatin1String("C")) {
                // A field line before the first page line has no page to go to.
                if (m_colPaginas.empty())
                    runtime::raise(runtime::err::SubscriptOutOfRange);
                clsPagina &ultima = *m_colPaginas.back();
                auto campo = std::make_unique<clsCampoImpresion>();
                campo->AsignarPropiedades(items);
                // Unlike the page lookup, this comparison respects letter case: a field for "a1"
                // is refused under page "A1".
                if (campo->strPagina != ultima.strCodigo) {
                    platform::msgBox(
                        QStringLiteral("El Campo tiene codigo del tipo no coincidente '") +
                        campo->strDescripcion + QStringLiteral(" a la Pagina'"));
                    return false;
                }
                ultima.AgregarCampo(std::move(campo));
            }
        }
        return true;
    });
}

bool ClsProcesadorImpresion::booSeleccionarImpresora()
{
    return platform::failure::guarded(QStringLiteral("Error Impresora"), false, [&] {
        // "Fichero PDF" is there unless hidden: the system's printers need not be listed.
        if (platform::printers::isPdfPrinter(m_strImpresora) &&
            !platform::printers::isPdfPrinterHidden()) {
            // Sets the service's own constant instead of the text the caller gave.
            B_Impresion::setImpresoraActual(platform::kPdfPrinterName);
            return true;
        }
        const QStringList nombres = platform::printers::printerNames();
        if (nombres.isEmpty())
            return false;
        // No printer was asked for: the one B_Impresion has stays, and it is enough that the
        // system has some printer.
        if (m_strImpresora.isEmpty())
            return true;
        const QString buscada = uCase(trim(m_strImpresora));
        for (const QString &n : nombres) {
            if (uCase(trim(n)) == buscada) {
                // Takes the name as the system spells it, since the comparison ignored letter case
                // and outer spaces.
                B_Impresion::setImpresoraActual(n);
                return true;
            }
        }
        // A name that matches no printer also gives true and leaves the current printer of
        // B_Impresion unchanged.
        return true;
    });
}

// Checks the page's background and then the picture in strBorradorWMF, if one is set. On false
// p_strRuta holds the path that failed; on true it is empty. An unknown page code skips the first
// check.
bool ClsProcesadorImpresion::booComprobarFondo(const QString &p_strPagina, QString &p_strRuta)
{
    if (const clsPagina *p = buscarPagina(p_strPagina)) {
        p_strRuta = p->strRutaFondo();
        if (!B_Impresion::booComprobarImagen(p_strRuta))
            return false;
    }
    p_strRuta = trim(strBorradorWMF);
    if (!p_strRuta.isEmpty() && !B_Impresion::booComprobarImagen(p_strRuta))
        return false;
    p_strRuta.clear();
    return true;
}

bool ClsProcesadorImpresion::booInicializarImpresora()
{
    if (!booSeleccionarImpresora())
        return false;
    B_Impresion::PrepararImpresora();
    // Has to happen before the first drawing, because the orientation is read when the document
    // begins.
    B_Impresion::setOrientacion(m_lngOrientacion);
    return true;
}

bool ClsProcesadorImpresion::ImprimirPagina(Collection &p_Datos, const QString &p_strPagina,
                                            const QString &p_strTitulo, bool p_booImprimirSiempre)
{
    TituloTemporal titulo(p_strTitulo);
    return MAC_ImprimirPagina(p_Datos, p_strPagina, p_booImprimirSiempre);
}

// Prints under the title already in force. It makes no NuevaPagina() call of its own, unlike the
// list and the annex.
bool ClsProcesadorImpresion::MAC_ImprimirPagina(Collection &p_Datos, const QString &p_strPagina,
                                                bool p_booImprimirSiempre)
{
    m_strFondoFallido.clear();
    clsPagina *p = nullptr;
    try {
        p = &pagina(p_strPagina);
    } catch (const std::exception &e) {
        paginaNoEncontrada(QStringLiteral("Imprimir Documento"), e, p_strPagina);
        return false;
    }
    return p->ImprimirPag(p_Datos, p_booImprimirSiempre);
}

bool ClsProcesadorImpresion::MAC_ImprimirListado(Collection &p_Datos, Collection &p_DatosLista,
                                                 const QString &p_strPagina, int32_t p_lngMax,
                                                 const QString &p_strTitulo)
{
    m_strFondoFallido.clear();
    TituloTemporal titulo(p_strTitulo);
    clsPagina *p = nullptr;
    try {
        p = &pagina(p_strPagina);
    } catch (const std::exception &e) {
        paginaNoEncontrada(QStringLiteral("Imprimir Documento"), e, p_strPagina);
        return false;
    }
    bool correcto = true;
    try {
        // Keeps zero and negative values out of the division below; the error is shown by the
        // catch at the end.
        if (p_lngMax < 1)
            runtime::raise(runtime::err::InvalidCall);
        const int32_t filas = p_DatosLista.count();
        // Rounds up: 25 rows at 10 per sheet give (25 + 9) / 10 = 3 sheets. With no rows the
        // result is 0, nothing is printed and the call returns true. Counted once, so the number
        // of sheets is fixed before printing starts.
        const int32_t hojas = (filas + p_lngMax - 1) / p_lngMax;
        for (int32_t h = 0; h < hojas; ++h) {
            // The call stands before the &&, so a sheet that fails does not keep the following
            // ones from being printed. The arguments are the same each time; the page itself has
            // to know which rows come next.
            correcto = p->ImprimirListado(p_Datos, p_DatosLista, p_lngMax) && correcto;
            B_Impresion::NuevaPagina();
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir Documento"), e);
        return false;
    }
    return correcto;
}

bool ClsProcesadorImpresion::COL_ImprimirAnexo(Collection &p_Datos, const QString &p_strPagina)
{
    m_strFondoFallido.clear();
    clsPagina *p = nullptr;
    try {
        p = &pagina(p_strPagina);
    } catch (const std::exception &e) {
        paginaNoEncontrada(QStringLiteral("Imprimir Documento"), e, p_strPagina);
        return false;
    }
    // Outside the try: an exception from the drawing goes on to the caller.
    const bool correcto = p->ImprimirAnexo(p_Datos);
    B_Impresion::NuevaPagina();
    return correcto;
}

// A complete job in one call: chooses the printer, prints the test page and ends the document.
bool ClsProcesadorImpresion::ImprimirDePrueba(const QString &p_strPagina)
{
    m_strFondoFallido.clear();
    clsPagina *p = nullptr;
    try {
        p = &pagina(p_strPagina);
    } catch (const std::exception &e) {
        paginaNoEncontrada(QStringLiteral("Impresion de prueba"), e, p_strPagina);
        return false;
    }
    if (!booInicializarImpresora())
        return false;
    const bool correcto = p->ImprimirPaginaPrueba();
    // Ending comes first in the expression so that the document is closed even when the page
    // failed.
    return FinalizarDocumento() && correcto;
}

bool ClsProcesadorImpresion::FinalizarDocumento()
{
    // B_Impresion keeps its last error after later successes, so the earlier text is needed to
    // tell a new reason from an old one.
    const QString strAntes = B_Impresion::strUltimoError();
    if (B_Impresion::FinalizarDocumento())
        return true;
    // A document that did not reach its printer or file (a full disk) says why; a sheet
    // that could not be drawn has said so already.
    const QString strError = B_Impresion::strUltimoError();
    if (!strError.isEmpty() && strError != strAntes)
        platform::failure::show(QStringLiteral("Finalizar Documento"), strError);
    return false;
}

void ClsProcesadorImpresion::setStrImpresora(const QString &p_strImpresora)
{
    m_strImpresora = trim(p_strImpresora);
}

void ClsProcesadorImpresion::TipoLetra(const QString &p_strTipoLetra)
{
    m_strTipoLetra = trim(p_strTipoLetra);
}

// COURIER stands in while no font has been set, or after one of blanks only.
QString ClsProcesadorImpresion::strTipoLetra() const
{
    return m_strTipoLetra.isEmpty() ? QStringLiteral("COURIER") : m_strTipoLetra;
}

// Empty text resets the size to 0, while text that does not convert is ignored: "12", then "abc",
// leaves 12.
void ClsProcesadorImpresion::TamañoLetra(const QString &p_strTamaño)
{
    if (p_strTamaño.isEmpty()) {
        m_dblTamañoLetra = 0;
        return;
    }
    try {
        m_dblTamañoLetra = runtime::cDbl(runtime::Variant(p_strTamaño));
    } catch (const std::exception &) {
        // not a number: the size stays
    }
}

// Same rule as the letter size: empty text gives 0, a failed conversion keeps the count.
void ClsProcesadorImpresion::Copias(const QString &p_strCopias)
{
    if (p_strCopias.isEmpty()) {
        m_lngCopias = 0;
        return;
    }
    try {
        m_lngCopias = runtime::cLng(runtime::Variant(p_strCopias));
    } catch (const std::exception &) {
        // not a number: the count stays
    }
}

void ClsProcesadorImpresion::setStrRutaArchivo(const QString &p_strRutaArchivo)
{
    m_strRutaArchivo = trim(p_strRutaArchivo);
}

int32_t ClsProcesadorImpresion::lngNumPaginas() const
{
    return int32_t(m_colPaginas.size());
}

// An unknown page counts as having 0 fields, with no message.
int32_t ClsProcesadorImpresion::lngNumCampos(const QString &p_strCodigo) const
{
    const clsPagina *p = buscarPagina(p_strCodigo);
    return p ? int32_t(p->Campos.size()) : 0;
}

QString ClsProcesadorImpresion::strPaginaGrid(int16_t p_intPagina) const
{
    // Pages are numbered from 1, so page 1 is index 0. Testing for values below 1 first matters: a
    // negative number cast to size_t would become huge.
    if (p_intPagina < 1 || size_t(p_intPagina) > m_colPaginas.size()) {
        platform::failure::show(QStringLiteral("Grid Página"),
                                runtime::standardDescription(runtime::err::SubscriptOutOfRange));
        return QString();
    }
    return m_colPaginas[size_t(p_intPagina - 1)]->strPropiedadesGrid();
}

QString ClsProcesadorImpresion::strCamposGrid(const QString &p_strPagina,
                                              int32_t p_lngNumCampo) const
{
    const clsPagina *p = buscarPagina(p_strPagina);
    if (!p) {
        platform::failure::show(QStringLiteral("Grid Campos"),
                                runtime::standardDescription(runtime::err::InvalidCall));
        return QString();
    }
    // The field number is passed on unchecked; its range is left to the page.
    return p->strPropiedadesCampos(p_lngNumCampo);
}

// Same numbering as strPaginaGrid(), but a number out of range gives empty text without a message.
QString ClsProcesadorImpresion::strCodigoPagina(int16_t p_intPagina) const
{
    if (p_intPagina < 1 || size_t(p_intPagina) > m_colPaginas.size())
        return QString();
    return m_colPaginas[size_t(p_intPagina - 1)]->strCodigo;
}

} // namespace printing
