/*
 * Reads a field's value from a map, justifies it to the field's length and draws it on the current
 * sheet. Printing by value runs from strValor through imprimirEn to ImprimirTexto; listings,
 * annexes and test pages bring their own text or row but end in the same two methods.
 * ImprimirTexto raises when it cannot draw, and imprimirEn turns that into a box and false, so a
 * page can go on with its next field. The painter belongs to B_Impresion and is shared by the
 * whole process, while the font comes from the processor reached through Pagina, which must be set
 * first for the user's choice to count.
 */
#include "printing/clsCampoImpresion.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/print/PrintTwips.h"
#include "platform/print/Printers.h"
#include "printing/B_Impresion.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printing/clsPagina.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace printing {

using runtime::Collection;
using runtime::trim;
using runtime::uCase;

namespace {

// Rows of a listing are this far apart, in twips.
constexpr int32_t kPasoFila = 200;

// Trimmed and in upper case, so " s " in the layout counts as "S".
QString flag(const Collection &datos, int i)
{
    return uCase(trim(datos.item(i).toString()));
}

// A whole number of an item; the box "Asignar Propiedades" and 0 when it is none.
int32_t numero(const Collection &datos, int i)
{
    // Guarded for each number on its own, so an unreadable one costs only itself and
    // AsignarPropiedades goes on with the next item.
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Asignar Propiedades"), 0,
        [&]() -> int32_t { return runtime::cLng(datos.item(i)); });
}

// Narrows the length for the alignment functions. A plain cast would turn 40000 into -25536; here
// it raises Overflow instead.
int16_t longitud16(int32_t longitud)
{
    if (longitud < std::numeric_limits<int16_t>::min() ||
        longitud > std::numeric_limits<int16_t>::max())
        runtime::raise(runtime::err::Overflow);
    return int16_t(longitud);
}

QString contador(int32_t c)
{
    return QStringLiteral(" Contador '%1'").arg(c);
}

} // namespace

void clsCampoImpresion::AsignarPropiedades(const Collection &p_Datos)
{
    platform::failure::step(QStringLiteral("Asignar Propiedades"), [&] {
        strPagina = uCase(trim(p_Datos.item(2).toString()));
        // The layout gives the vertical position (item 3) before the horizontal one (item 4).
        lngPx = numero(p_Datos, 4);
        lngPy = numero(p_Datos, 3);
        lngLongitud = numero(p_Datos, 14);
        strAlineacion = uCase(trim(p_Datos.item(10).toString()));
        strObjeto = uCase(trim(p_Datos.item(12).toString()));
        strPropiedad = uCase(trim(p_Datos.item(13).toString()));
        strTag = uCase(trim(p_Datos.item(7).toString()));
        lngContador = numero(p_Datos, 6);
        strDescripcion = trim(p_Datos.item(15).toString());
        booVital = flag(p_Datos, 11) == QLatin1String("S");
        booTabla = flag(p_Datos, 16) == QLatin1String("S");
        // Also the type that stays when the letter in item 9 is unknown: the box is shown and the
        // field goes on as text.
        strTipo = QStringLiteral("TXT");
        const QString tipo = flag(p_Datos, 9);
        if (tipo == QLatin1String("T"))
            strTipo = QStringLiteral("TXT");
        else if (tipo == QLatin1String("N"))
            strTipo = QStringLiteral("NUM");
        else if (tipo == QLatin1String("I"))
            strTipo = QStringLiteral("IMP");
        else if (tipo == QLatin1String("B"))
            strTipo = QStringLiteral("BMP");
        else
            platform::msgBox(QStringLiteral("El fichero tiene un campo de tipo no tratable '") +
                             p_Datos.item(9).toString() + QLatin1Char('\''));
    });
}

QString clsCampoImpresion::strValor(const Collection &p_Datos, bool *p_booCorrecto) const
{
    // Set first, so the caller's flag is defined on every way out.
    if (p_booCorrecto)
        *p_booCorrecto = true;
    try {
        // A counter of 12 reads the item "K_12".
        const QString valor = p_Datos.item(QStringLiteral("K_%1").arg(lngContador)).toString();
        // The value of a picture field is a file name; padding or cutting it to the length would
        // name another file.
        if (strTipo == QLatin1String("BMP"))
            return valor;
        const int16_t l = longitud16(lngLongitud);
        const QString alineacion = uCase(trim(strAlineacion));
        QString r = valor;
        QString perdido; // what the justification cuts off
        if (alineacion == QLatin1String("D")) {
            r = B_Impresion::strAlinearDer(valor, l);
            // Right justification keeps the end of the value, so the lost part is counted from the
            // front: "12345" in 3 characters loses "12". The other two alignments count it from
            // the back.
            if (l >= 0 && valor.size() > l)
                perdido = valor.left(valor.size() - l);
        } else if (alineacion == QLatin1String("C")) {
            r = B_Impresion::strAlinearCen(valor, l);
            if (l >= 0 && valor.size() > l)
                perdido = valor.mid(l);
        } else if (alineacion == QLatin1String("I")) {
            r = B_Impresion::strAlinearIzq(valor, l);
            if (l >= 0 && valor.size() > l)
                perdido = valor.mid(l);
        }
        // A number or an amount never prints other digits than its own.
        if (l > 0 && (strTipo == QLatin1String("NUM") || strTipo == QLatin1String("IMP")) &&
            !trim(perdido).isEmpty()) {
            // Reached when characters other than blanks would fall off a number or amount: "12345"
            // in 3 is refused, "  123" right-justified in 3 loses two blanks and passes. Plain
            // text is cut without a message, and a length of 0 or less skips this check.
            platform::failure::show(
                QStringLiteral("Valor Campo"),
                QStringLiteral("El valor '%1' no cabe en %2 caracteres.").arg(valor).arg(l) +
                    contador(lngContador));
            if (p_booCorrecto)
                *p_booCorrecto = false;
            return QString();
        }
        return r;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Valor Campo"),
                                platform::failure::describe(e) + contador(lngContador));
    }
    if (p_booCorrecto)
        *p_booCorrecto = false;
    return QString();
}

// The X comes from the field but the Y from the caller, because a listing prints the same field on
// several rows.
bool clsCampoImpresion::imprimirEn(const QString &p_strTexto, int32_t p_lngY,
                                   const QString &p_strTitulo)
{
    try {
        ImprimirTexto(p_strTexto, lngPx, p_lngY);
        return true;
    } catch (const std::exception &e) {
        platform::failure::show(p_strTitulo,
                                platform::failure::describe(e) + contador(lngContador));
    }
    return false;
}

bool clsCampoImpresion::ImprimirCampo(const Collection &p_Datos)
{
    bool correcto = true;
    const QString valor = strValor(p_Datos, &correcto);
    // A refused value arrives as blank text, for which imprimirEn answers true; the flag from
    // strValor is what carries that failure to the page.
    return imprimirEn(valor, lngPy, QStringLiteral("Imprimir Campo")) && correcto;
}

bool clsCampoImpresion::ImprimirTextoCampo(const QString &p_strTexto)
{
    return imprimirEn(p_strTexto, lngPy, QStringLiteral("Imprimir Campo"));
}

void clsCampoImpresion::ImprimirTexto(const QString &p_strTexto, int32_t p_lngX, int32_t p_lngY)
{
    // Tested before the painter is asked for, so an empty field does not raise even when there is
    // no printer.
    if (trim(p_strTexto).isEmpty())
        return;
    QPainter *p = B_Impresion::pintor();
    if (!p)
        runtime::raise(runtime::err::PrinterError, B_Impresion::strUltimoError());
    B_Impresion::PrepararImpresora();
    // A field without page or processor prints in the defaults a new processor has too: COURIER
    // NEW at 8 points.
    const ClsProcesadorImpresion *proc = Pagina ? Pagina->Procesador : nullptr;
    const float tamano = proc ? float(proc->dblTamañoLetra()) : 8.0f;
    const QString pedida = proc ? proc->strTipoLetra() : QStringLiteral("COURIER NEW");
    // Written as a negation so that a size that is not a number is refused along with zero and
    // negative ones.
    if (!(tamano > 0))
        runtime::raise(runtime::err::InvalidCall);
    // The resolved font counts as the requested one when its reported name begins with the
    // requested name, letter case aside. Any other name means a substitute, and COURIER is taken
    // in its place without a second test.
    platform::ResolvedFont letra = platform::resolveFont(pedida);
    if (!uCase(trim(letra.reportedName)).startsWith(uCase(trim(pedida))))
        letra = platform::resolveFont(QStringLiteral("COURIER"));
    QFont fuente(letra.family);
    fuente.setPointSizeF(tamano);
    fuente.setBold(false);
    fuente.setStyleHint(QFont::TypeWriter);
    // Must come before the measuring below, which reads the font back from the painter.
    p->setFont(fuente);
    p->setBackgroundMode(Qt::TransparentMode);
    const int ppp = B_Impresion::intResolucion();
    const QFontMetricsF medidas(p->font(), p->device());
    // The height of "[" in whole twips, halves to even.
    const double alto = std::nearbyint(platform::deviceToTwips(medidas.height(), ppp));
    // The bottom of the line lies at Y + 171 whatever the font: a height of 161 starts 10 twips
    // below Y, one of 181 starts 10 above it. Fields of one row thus stay level.
    const double y = p_lngY + 10 + (161 - alto);
    // A picture takes the same corrected top as a text, so the font had to be set and measured for
    // it too.
    if (strTipo == QLatin1String("BMP")) {
        QString error;
        if (!B_Impresion::booPintarImagen(trim(p_strTexto), p_lngX, y, false, &error))
            runtime::raise(runtime::err::FileNotFound, error);
        return;
    }
    // Qt places a text at its baseline, the original by its top.
    p->drawText(platform::twipsToDevice(p_lngX, y, ppp) + QPointF(0, medidas.ascent()), p_strTexto);
}

bool clsCampoImpresion::ImprimirCampoListado(const Collection &p_Datos, int32_t p_lngFila)
{
    bool correcto = true;
    const QString valor = strValor(p_Datos, &correcto);
    return ImprimirTextoFila(valor, p_lngFila) && correcto;
}

bool clsCampoImpresion::ImprimirTextoFila(const QString &p_strTexto, int32_t p_lngFila)
{
    // Rows count from 1: row 1 prints at the field's own Y, row 3 at 400 twips below it.
    return imprimirEn(p_strTexto, lngPy + (p_lngFila - 1) * kPasoFila,
                      QStringLiteral("Imprimir Campo"));
}

bool clsCampoImpresion::ImprimirAnexo(const Collection &p_Datos)
{
    bool correcto = true;
    // Reads one item of the annex under its own guard: a missing or unusable one shows a box and
    // leaves the member as it was, while the others are still read.
    auto leer = [&](const char *clave, auto &&asignar) {
        try {
            asignar(p_Datos.item(QString::fromLatin1(clave)));
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Imprimir Anexo"), e);
            correcto = false;
        }
    };
    QString texto;
    // The position goes into the field itself, because ImprimirTextoCampo takes it from there; it
    // must be read before the drawing.
    leer("K_PX", [&](const runtime::Variant &v) { lngPx = runtime::cLng(v); });
    leer("K_PY", [&](const runtime::Variant &v) { lngPy = runtime::cLng(v); });
    leer("K_ALIN", [&](const runtime::Variant &v) { strAlineacion = v.toString(); });
    leer("K_VALOR", [&](const runtime::Variant &v) { texto = v.toString(); });
    leer("K_LON", [&](const runtime::Variant &v) { lngLongitud = runtime::cLng(v); });
    try {
        // Unlike a missing item, a failed justification or a length beyond 16 bits ends here and
        // nothing is drawn.
        texto = B_Impresion::strAlinear(strAlineacion, texto, longitud16(lngLongitud));
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Imprimir Anexo"), e);
        return false;
    }
    strTipo = QStringLiteral("TXT"); // an annex prints text only
    return ImprimirTextoCampo(texto) && correcto;
}

// Makes a text as long as the field that starts with its counter. Counter 12 gives "12XXX" for
// length 5, "12" for length 2, and just "X" for length 1, where a cut number would mislead. A
// negative length shows a box and gives "".
QString clsCampoImpresion::StrDatoPrueba() const
{
    return platform::failure::guarded(QStringLiteral("Valor Prueba"), QString(), [&] {
        const QString d = QString::number(lngContador);
        const int k = int(d.size());
        if (lngLongitud < 0)
            runtime::raise(runtime::err::InvalidCall);
        if (k == lngLongitud)
            return d;
        if (lngLongitud < k)
            return QString(lngLongitud, QLatin1Char('X'));
        return d + QString(lngLongitud - k, QLatin1Char('X'));
    });
}

bool clsCampoImpresion::ImprimirCampoPrueba()
{
    // The test datum marks the field's place, as text also for a picture field.
    const QString tipo = strTipo;
    // Changed only for the drawing. A drawing error comes back as false from imprimirEn, not as an
    // exception, so the type is put back below in that case too.
    strTipo = QStringLiteral("TXT");
    const bool ok = ImprimirTextoCampo(StrDatoPrueba());
    strTipo = tipo;
    return ok;
}

QString clsCampoImpresion::strPropiedadesGrid() const
{
    return QStringList{strDescripcion, QString::number(lngPx), QString::number(lngPy),
                       QString::number(lngContador),
                       booVital ? QStringLiteral("S") : QStringLiteral("N")}
        .join(QLatin1Char('\t'));
}

} // namespace printing
