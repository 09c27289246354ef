/*
 * Converts program values to database text and back, mostly by handing the work to the screen and
 * money conversions and adapting what they need or return. Outgoing values are dispatched on their
 * variant type. Incoming amounts first try importePlano, a single pass over the characters, and
 * fall back on the slower route of splitting, rounding and building when it refuses the text.
 * Failures are caught on the way, so they leave an empty, zero or false result; where
 * p_booCorrecto is offered, it tells such a result from a real one.
 */
#include "common/FuncConversionBaseDatos.h"

#include "common/ConversionDetalle.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"

#include <algorithm>

namespace common::FuncConversionBaseDatos {

using runtime::Currency;
using runtime::Variant;

namespace {
// Captions of the box shown when a step fails; the arrow gives the direction of the conversion.
const QString kTituloMEM_BAS = QStringLiteral("MEM->BAS");
const QString kTituloBoolean = QStringLiteral("(boolean) BAS -> MEM");
const QString kTituloCurrency = QStringLiteral("(currency) BAS -> MEM");
} // namespace

// p_lngLongitud changes meaning with the type: decimals for Currency, maximum length for String.
// It has no effect on Long, because the zero fill is off, nor on Boolean.
QString strMEM_BAS(const Variant &p_varValor, int32_t p_lngLongitud, bool *p_booCorrecto)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    QString texto;
    // texto is assigned only when a conversion returns, so a step that throws leaves it empty.
    const bool bien = conversion::paso(kTituloMEM_BAS, [&] {
        switch (p_varValor.type()) {
        case runtime::VarType::Long:
            texto = strLongMEM_PAN(p_varValor.toLong(), p_lngLongitud, false, false, false);
            break;
        case runtime::VarType::Currency:
            texto =
                FuncConversionMoneda::strCurrencyMEM_BAS(p_varValor.toCurrency(), p_lngLongitud);
            break;
        case runtime::VarType::String:
            texto = strStringMEM_PAN(p_varValor.toString(), p_lngLongitud, QString());
            break;
        case runtime::VarType::Boolean:
            texto = strBooleanMEM_PAN(p_varValor.toBool());
            break;
        default:
            platform::msgBox(QStringLiteral("Variable de tipo no tratable '") +
                                 QString::number(p_varValor.varType()) + QLatin1Char('\''),
                             platform::Buttons::Ok, platform::Icon::Information);
            // Showing the box is not a failure of the step, so bien stays true here and the flag
            // has to be cleared in this branch.
            if (p_booCorrecto)
                *p_booCorrecto = false;
            break;
        }
    });
    if (!bien && p_booCorrecto)
        *p_booCorrecto = false;
    return runtime::trim(texto);
}

QString strFechaMEM_BAS(const QString &p_strFecha)
{
    try {
        const QString fecha = strNormalizarFecha(p_strFecha);
        if (fecha.isEmpty())
            return QString();
        // Relies on the normaliser's fixed DD-MM-YYYY layout: in "05-03-2004" positions 6, 3 and 0
        // start "2004", "03" and "05".
        return fecha.mid(6, 4) + QLatin1Char('-') + fecha.mid(3, 2) + QLatin1Char('-') +
               fecha.left(2);
    } catch (const std::exception &) {
        return QString();
    }
}

bool booBooleanBAS_MEM(const QString &p_strTexto)
{
    bool resultado = false;
    // Length 0 switches off the cut and "TXT" the date handling, so " s " is only trimmed before
    // the comparison.
    conversion::paso(kTituloBoolean, [&] {
        resultado = runtime::uCase(strStringBAS_MEM(p_strTexto, 0, QStringLiteral("TXT"))) ==
                    QLatin1String("S");
    });
    return resultado;
}

Currency curCurrencyBAS_MEM(const QString &p_strTexto, int32_t p_lngDecimales, bool *p_booCorrecto)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    Currency resultado;
    // The quick way works with 0 to 4 places, hence the clamp. It accepts only amounts that fit,
    // so the flag set above stays true.
    if (conversion::importePlano(runtime::trim(p_strTexto),
                                 std::clamp<int32_t>(p_lngDecimales, 0, 4), resultado))
        return resultado;
    const bool bien = conversion::paso(kTituloCurrency, [&] {
        QString texto = runtime::uCase(runtime::trim(p_strTexto));
        // An empty text is a valid zero and leaves the flag true.
        if (texto.isEmpty())
            return;
        // The splitter knows one decimal separator and skips other points, so "1.234.5" must
        // become "1.234,5" to read as 1234.5.
        const QString separador = strSeparadorDecimal();
        if (separador != QLatin1String(".")) {
            // Only the last point is the decimal one.
            const qsizetype punto = texto.lastIndexOf(QLatin1Char('.'));
            if (punto >= 0)
                texto.replace(punto, 1, separador);
        }
        // The money module's builder is passed in so that an overflow appears under its own title.
        // It reports failures through the flag without throwing, so bien alone does not tell
        // whether the amount is good.
        resultado = FuncConversionYColecciones::detail::curCurrencyPAN_MEM(
            texto, p_lngDecimales, &FuncConversionMoneda::curFormarCurrency, p_booCorrecto);
    });
    if (!bien && p_booCorrecto)
        *p_booCorrecto = false;
    return resultado;
}

// The short forms are the full ones with the zero fill on the left only.
QString strStringMEM_PAN(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormato)
{
    // With the three flags false no zeros are added; trimming, cutting and date or time
    // normalising remain.
    return FuncConversionYColecciones::strStringMEM_PAN(p_strTexto, p_lngLongitud, p_strFormato,
                                                        false, false, false);
}

QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero,
                       bool p_booSeparadoresMiles, bool p_booRellenarCeros)
{
    // p_booRellenarCeros goes in as the full routine's p_booCodigo, so the length counts only when
    // it is set: 7 at length 3 then gives "007".
    return FuncConversionYColecciones::strLongMEM_PAN(p_lngValor, p_lngLongitud, p_booMostrarCero,
                                                      p_booSeparadoresMiles, p_booRellenarCeros,
                                                      false, true);
}

} // namespace common::FuncConversionBaseDatos

namespace common::conversion {

using runtime::Currency;

// Leaves p_curValor untouched when it returns false. With two places "-1234,5" gives entero 1234
// and fraccion 5, padded to 50, which makes the raw value -12345000.
bool importePlano(const QString &p_strTexto, int32_t lugares, Currency &p_curValor)
{
    const qsizetype n = p_strTexto.size();
    qsizetype i = 0;
    bool negativo = false;
    if (i < n && (p_strTexto[i] == QLatin1Char('-') || p_strTexto[i] == QLatin1Char('+')))
        negativo = p_strTexto[i++] == QLatin1Char('-');
    constexpr int64_t kMaximo = Currency::kMaxRaw / Currency::kScale;
    int64_t entero = 0;
    int digitos = 0;
    for (; i < n && p_strTexto[i] >= QLatin1Char('0') && p_strTexto[i] <= QLatin1Char('9'); ++i) {
        entero = entero * 10 + (p_strTexto[i].unicode() - u'0');
        // Tested after each digit, so the next multiplication by ten cannot overflow and the
        // fraction still fits below the currency's largest.
        if (entero >= kMaximo)
            return false;
        ++digitos;
    }
    int64_t fraccion = 0;
    int leidos = 0;
    bool subir = false;
    if (i < n && (p_strTexto[i] == QLatin1Char(',') || p_strTexto[i] == QLatin1Char('.'))) {
        for (++i; i < n && p_strTexto[i] >= QLatin1Char('0') && p_strTexto[i] <= QLatin1Char('9');
             ++i, ++digitos, ++leidos) {
            // Only the first digit past the kept places decides the rounding; later ones are
            // merely checked to be digits.
            if (leidos < lugares)
                fraccion = fraccion * 10 + (p_strTexto[i].unicode() - u'0');
            else if (leidos == lugares)
                subir = p_strTexto[i] >= QLatin1Char('5');
        }
    }
    // Refuses a leftover blank, letter or second separator, and texts without digits such as "-"
    // or ".". Both ".5" and "5." pass.
    if (i != n || digitos == 0)
        return false;
    for (int k = leidos; k < lugares; ++k)
        fraccion *= 10;
    int64_t escala = 1;
    for (int k = 0; k < lugares; ++k)
        escala *= 10;
    // A full fraction carries into the integer: "0.995" with two places goes from 99 to 100, equal
    // to escala, and becomes 1.00. With no places escala is 1, so every rounding up carries, as in
    // "2.5" to 3.
    if (subir && ++fraccion == escala) {
        fraccion = 0;
        if (++entero >= kMaximo)
            return false;
    }
    const int64_t raw = entero * Currency::kScale + fraccion * (Currency::kScale / escala);
    p_curValor = Currency::fromRaw(negativo ? -raw : raw);
    return true;
}

} // namespace common::conversion
