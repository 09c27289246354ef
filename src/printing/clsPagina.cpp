/*
 * Prints one page of a form in a fixed order: background picture, marking for pages that are not
 * valid, then the fields on top. Normal pages and listings first pass the vital rule, which leaves
 * out a page without relevant data; annexes and test pages skip it. Failures in a field are shown
 * and lower the result to false, but the remaining fields still print. Listings and annexes
 * consume the collection they are given, so what is left in it is what has not been printed. Of
 * the page kinds here, only ImprimirPaginaCompleta calls NuevaPagina; the others end without it.
 */
#include "printing/clsPagina.h"

#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "printing/B_Impresion.h"
#include "printing/ClsProcesadorImpresion.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFontMetricsF>
#include <QPainter>

namespace printing {

using runtime::Collection;
using runtime::trim;
using runtime::uCase;

namespace {

const QString kTextoBorrador = QStringLiteral("Ejemplar no válido para su presentación.");
// Where the marking picture goes, in twips.
constexpr int kPosicionesBorrador[4][2] = {{0, 0}, {4000, 2000}, {4000, 7000}, {4000, 12000}};

// The sheet to draw on; one box and false when there is no printer to draw with.
bool hojaDisponible(const QString &titulo)
{
    // Asked once for each page. Without it, every field with text would raise its own printer
    // error in ImprimirTexto and show its own box.
    if (B_Impresion::pintor())
        return true;
    platform::failure::show(titulo, B_Impresion::strUltimoError());
    return false;
}

} // namespace

void clsPagina::AsignarPropiedades(const Collection &p_Datos)
{
    platform::failure::step(QStringLiteral("Asignar Propiedades"), [&] {
        strCodigo = uCase(trim(p_Datos.item(2).toString()));
        strDescripcion = trim(p_Datos.item(3).toString());
        // The upper case loses the spelling of the real file, which is why strRutaFondo searches
        // without regard to letter case.
        strFichero = uCase(trim(p_Datos.item(4).toString()));
        strTag = uCase(trim(p_Datos.item(6).toString()));
        booVital = uCase(trim(p_Datos.item(5).toString())) == QLatin1String("S");
    });
}

// Takes ownership of the field, which must not be null, and gives it a raw pointer back to this
// page; through it the field finds the processor's font. The page must therefore keep its address
// as long as it has fields.
void clsPagina::AgregarCampo(std::unique_ptr<clsCampoImpresion> p_Campo)
{
    p_Campo->Pagina = this;
    Campos.push_back(std::move(p_Campo));
}

namespace {

// Whether a vital field holds a value (blanks are empty); a value that cannot be read
// clears `correcto`.
template <typename Lista>
bool hayDatoVital(const Lista &campos, const Collection &p_Datos, bool &correcto)
{
    // Stops at the first vital field with a value, so later ones are not read. A page without
    // vital fields gives false.
    for (const auto &p : campos) {
        const clsCampoImpresion &campo = *p;
        if (!campo.booVital)
            continue;
        bool ok = true;
        const bool lleno = !trim(campo.strValor(p_Datos, &ok)).isEmpty();
        // An unreadable value counts as blank, but the search goes on: another vital field can
        // still make the page print.
        correcto = correcto && ok;
        if (lleno)
            return true;
    }
    return false;
}

} // namespace

bool clsPagina::ImprimirPag(const Collection &p_Datos, bool p_booImprimirSiempre)
{
    bool correcto = true;
    // A forced or vital page prints without its fields being examined.
    bool imprimir = p_booImprimirSiempre || booVital;
    try {
        imprimir = imprimir || hayDatoVital(Campos, p_Datos, correcto);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir Pagina"), e);
        return false;
    }
    // A page left out is a success, unless a vital value could not be read.
    if (!imprimir)
        return correcto;
    return ImprimirPaginaCompleta(p_Datos) && correcto;
}

bool clsPagina::ImprimirPaginaCompleta(const Collection &p_Datos)
{
    bool correcto = true;
    try {
        if (!hojaDisponible(QStringLiteral("Imprimir Página")))
            return false;
        ImprimirPreImpreso();
        // The call stands before the && so that a field that failed earlier does not keep the
        // later ones from printing.
        for (const auto &campo : Campos)
            correcto = campo->ImprimirCampo(p_Datos) && correcto;
        // Reached even when fields failed, since they report by result. An exception on the way
        // skips it.
        B_Impresion::NuevaPagina();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir Página"), e);
        return false;
    }
    return correcto;
}

QString clsPagina::strRutaFichero() const
{
    const QString carpeta = Procesador ? Procesador->strRutaArchivo() : QString();
    return carpeta + QLatin1Char('\\') + strFichero;
}

QString clsPagina::strRutaFondo() const
{
    const QString carpeta = Procesador ? Procesador->strRutaArchivo() : QString();
    const QString ruta =
        platform::findFileIgnoringCase(platform::path::native(carpeta), strFichero);
    // When the search finds nothing, the plain path is returned instead of an empty one, so the
    // drawing has a file name to fail on.
    return ruta.isEmpty() ? platform::path::native(strRutaFichero()) : ruta;
}

void clsPagina::ImprimirPreImpreso()
{
    // The sheet starts here, with or without its background.
    if (!B_Impresion::pintor())
        return;
    QString error;
    // A failed background does not touch the result of the page; the processor keeps the name, and
    // a later failing page replaces it.
    if (!B_Impresion::booPintarImagen(strRutaFondo(), 0, 0, false, &error, true)) {
        platform::failure::show(QStringLiteral("Imprimir Preimpreso"), error);
        if (Procesador)
            Procesador->AnotarFondoFallido(strFichero);
    }
    // Drawn after the background, which would otherwise cover it, and also when the background
    // failed.
    ImprimirBorrador();
}

void clsPagina::ImprimirBorrador()
{
    const QString borrador = Procesador ? trim(Procesador->strBorradorWMF) : QString();
    if (borrador.isEmpty())
        return;
    // The outcome is not looked at here; booComprobarFondo is the call that tells of an unreadable
    // marking picture before printing.
    for (const auto &pos : kPosicionesBorrador)
        B_Impresion::booPintarImagen(borrador, pos[0], pos[1], true, nullptr, true);
    if (QPainter *p = B_Impresion::pintor()) {
        const QFontMetricsF medidas(p->font(), p->device());
        // Qt places text by its baseline, so the ascent is added to put its top at the edge of the
        // sheet.
        p->drawText(QPointF(0, medidas.ascent()), kTextoBorrador);
    }
}

bool clsPagina::ImprimirListado(const Collection &p_Datos, Collection &p_DatosList,
                                int32_t p_lngMax)
{
    bool correcto = true;
    bool imprimir = booVital;
    try {
        // Only the general values are examined, not the rows: a listing with rows but no vital
        // value is left out, and its rows stay in p_DatosList.
        imprimir = imprimir || hayDatoVital(Campos, p_Datos, correcto);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir listado"), e);
        return false;
    }
    if (!imprimir)
        return correcto;
    return ImprimirPaginaListado(p_Datos, p_DatosList, p_lngMax) && correcto;
}

bool clsPagina::ImprimirPaginaListado(const Collection &p_Datos, Collection &p_DatosList,
                                      int32_t p_lngMax)
{
    bool correcto = true;
    try {
        if (!hojaDisponible(QStringLiteral("Imprimir Página Listado")))
            return false;
        ImprimirPreImpreso();
        for (const auto &campo : Campos)
            if (!campo->booTabla)
                correcto = campo->ImprimirCampo(p_Datos) && correcto;
        // Fixed before the loop, because the count shrinks with each printed row. With 30 rows and
        // a maximum of 12, 12 print and 18 stay for a next call; a maximum of 0 or less prints
        // none.
        const int32_t filas = std::min<int32_t>(p_lngMax, p_DatosList.count());
        for (int32_t i = 1; i <= filas && !p_DatosList.isEmpty(); ++i) {
            // The next row is always the first one, since printed rows are removed; i only gives
            // its place on the sheet.
            const runtime::CollectionPtr fila = p_DatosList.item(1).toCollection();
            if (!fila)
                runtime::raise(runtime::err::TypeMismatch);
            for (const auto &campo : Campos)
                if (campo->booTabla)
                    correcto = campo->ImprimirCampoListado(*fila, i) && correcto;
            // Removed even when some of its fields failed. A row that is not a collection raises
            // before this and stays first in the list.
            p_DatosList.remove(1);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir Página Listado"), e);
        return false;
    }
    return correcto;
}

bool clsPagina::ImprimirAnexo(Collection &p_Datos)
{
    bool correcto = true;
    try {
        if (!hojaDisponible(QStringLiteral("Imprimir Anexo")))
            return false;
        ImprimirPreImpreso();
        while (!p_Datos.isEmpty()) {
            // A new field for each item, so that a key missing in one does not take over the
            // position or length of the item before.
            clsCampoImpresion campo;
            campo.Pagina = this;
            const runtime::CollectionPtr item = p_Datos.item(1).toCollection();
            if (!item)
                runtime::raise(runtime::err::TypeMismatch);
            correcto = campo.ImprimirAnexo(*item) && correcto;
            p_Datos.remove(1);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir Anexo"), e);
        return false;
    }
    return correcto;
}

bool clsPagina::ImprimirPaginaPrueba()
{
    if (!hojaDisponible(QStringLiteral("Impresion de prueba")))
        return false;
    ImprimirPreImpreso();
    bool correcto = true;
    for (const auto &campo : Campos)
        correcto = campo->ImprimirCampoPrueba() && correcto;
    return correcto;
}

QString clsPagina::strPropiedadesGrid() const
{
    return QStringList{strCodigo, strDescripcion, strFichero,
                       booVital ? QStringLiteral("S") : QStringLiteral("N"), strTag}
        .join(QLatin1Char('\t'));
}

QString clsPagina::strPropiedadesCampos(int32_t p_lngNum) const
{
    // Numbers start at 1. The lower bound is tested first because 0 would become a huge index
    // after the subtraction.
    if (p_lngNum < 1 || size_t(p_lngNum) > Campos.size())
        return QString();
    return Campos[size_t(p_lngNum - 1)]->strPropiedadesGrid();
}

} // namespace printing
