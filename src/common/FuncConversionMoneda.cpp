#include "common/FuncConversionMoneda.h"

#include "common/ConversionDetalle.h"
#include "common/FuncConversionYColecciones.h"
#include "runtime/Strings.h"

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

// The amount with "." as decimal point; a failure is shown under the caller's title.
QString conPunto(const QString &p_strTitulo, Currency p_curValor, int32_t p_lngDecimales)
{
    QString texto;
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
