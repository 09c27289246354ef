#include "common/FuncConversionMoneda.h"

#include "common/ConversionDetalle.h"
#include "common/FuncConversionYColecciones.h"
#include "runtime/Strings.h"

#include <algorithm>
#include <limits>

namespace common::FuncConversionMoneda {

using runtime::Currency;

namespace {
const QString kTituloBAS = QStringLiteral("MEM->BAS (currency)");
const QString kTituloFIC = QStringLiteral("MEM->FIC (currency)");
} // namespace

QString strSeparadorDecimal()
{
    return FuncConversionYColecciones::strSeparadorDecimal();
}

namespace {

// The digits of what conPunto gives for an amount away from the ends of the range, other
// than zero: rounded half away from zero to the places; the sign kept only when the
// rounded amount is not zero. False for the amounts near the ends.
bool digitosDirectos(Currency p_curValor, int32_t p_lngDecimales, uint64_t &p_lngDigitos,
                     int32_t &p_lngDecimalesTexto, bool &p_booNegativo)
{
    const int64_t raw = p_curValor.raw();
    if (raw <= Currency::kMinRaw + Currency::kScale || raw >= Currency::kMaxRaw - Currency::kScale)
        return false;
    const int32_t decimales = std::clamp<int32_t>(p_lngDecimales, 0, 4);
    uint64_t unidad = 1;
    for (int i = decimales; i < 4; ++i)
        unidad *= 10;
    const uint64_t absoluto = raw < 0 ? uint64_t(-raw) : uint64_t(raw);
    uint64_t redondeado = absoluto / unidad;
    if (absoluto % unidad * 2 >= unidad && unidad > 1)
        ++redondeado;
    p_lngDigitos = redondeado;
    p_lngDecimalesTexto = decimales;
    p_booNegativo = raw < 0 && redondeado != 0;
    return true;
}

// What conPunto gives, in one pass, for an amount away from the ends of the range: zero
// as the empty text, else its digits written with "." and no thousands separators. False
// for the amounts near the ends.
bool conPuntoDirecto(Currency p_curValor, int32_t p_lngDecimales, QString &p_strTexto)
{
    if (p_curValor.isZero()) {
        p_strTexto.clear();
        return true;
    }
    uint64_t redondeado = 0;
    int32_t decimales = 0;
    bool negativo = false;
    if (!digitosDirectos(p_curValor, p_lngDecimales, redondeado, decimales, negativo))
        return false;
    QChar texto[32];
    int p = 32;
    for (int i = 0; i < decimales; ++i, redondeado /= 10)
        texto[--p] = QLatin1Char(char('0' + redondeado % 10));
    if (decimales > 0)
        texto[--p] = QLatin1Char('.');
    do {
        texto[--p] = QLatin1Char(char('0' + redondeado % 10));
        redondeado /= 10;
    } while (redondeado > 0);
    if (negativo)
        texto[--p] = QLatin1Char('-');
    p_strTexto = QString(texto + p, 32 - p);
    return true;
}

// The amount with "." as decimal point; a failure is shown under the caller's title.
QString conPunto(const QString &p_strTitulo, Currency p_curValor, int32_t p_lngDecimales)
{
    QString texto;
    if (p_lngDecimales >= std::numeric_limits<int16_t>::min() &&
        p_lngDecimales <= std::numeric_limits<int16_t>::max() &&
        conPuntoDirecto(p_curValor, p_lngDecimales, texto))
        return texto;
    conversion::paso(p_strTitulo, [&] {
        if (p_lngDecimales < std::numeric_limits<int16_t>::min() ||
            p_lngDecimales > std::numeric_limits<int16_t>::max())
            runtime::raise(runtime::err::Overflow);
        texto = FuncConversionYColecciones::strCurrencyMEM_PAN(p_curValor, false,
                                                               int16_t(p_lngDecimales), false);
        const QString separador = strSeparadorDecimal();
        if (separador != QLatin1String("."))
            texto.replace(separador, QStringLiteral("."));
    });
    return texto;
}

} // namespace

QString strCurrencyMEM_BAS(Currency p_curValor, int32_t p_lngDecimales)
{
    return conPunto(kTituloBAS, p_curValor, p_lngDecimales);
}

bool booDigitosMEM_BAS(Currency p_curValor, int32_t p_lngDecimales, uint64_t &p_lngDigitos,
                       int32_t &p_lngDecimalesTexto, bool &p_booNegativo)
{
    // As conPunto: a length beyond 16 bits takes the long way, which refuses it.
    return !p_curValor.isZero() && p_lngDecimales >= std::numeric_limits<int16_t>::min() &&
           p_lngDecimales <= std::numeric_limits<int16_t>::max() &&
           digitosDirectos(p_curValor, p_lngDecimales, p_lngDigitos, p_lngDecimalesTexto,
                           p_booNegativo);
}

QString strCurrencyMEM_FIC(Currency p_curValor, int32_t p_lngDecimales)
{
    return conPunto(kTituloFIC, p_curValor, p_lngDecimales);
}

Currency curFormarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                           const QString &p_strDecimales, bool *p_booCorrecto)
{
    return FuncConversionYColecciones::detail::formarCurrency(p_strSigno, p_strEnteros,
                                                              p_strDecimales, p_booCorrecto, false);
}

} // namespace common::FuncConversionMoneda
