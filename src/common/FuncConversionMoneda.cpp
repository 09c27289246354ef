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
const QString kTituloFormar = QStringLiteral("Formar Currency");
} // namespace

QString strSeparadorDecimal()
{
    return FuncConversionYColecciones::strSeparadorDecimal();
}

QString strCurrencyMEM_BAS(Currency p_curValor, int32_t p_lngDecimales)
{
    QString texto;
    conversion::paso(kTituloBAS, [&] {
        if (p_lngDecimales < std::numeric_limits<int16_t>::min() ||
            p_lngDecimales > std::numeric_limits<int16_t>::max())
            runtime::raise(runtime::err::Overflow);
        texto = FuncConversionYColecciones::strCurrencyMEM_PAN(p_curValor, false,
                                                               int16_t(p_lngDecimales), false);
        const QString separador = strSeparadorDecimal();
        if (separador != QLatin1String("."))
            texto = runtime::replace(texto, separador, QStringLiteral("."));
    });
    return texto;
}

QString strCurrencyMEM_FIC(Currency p_curValor, int32_t p_lngDecimales)
{
    QString texto;
    conversion::paso(kTituloFIC, [&] { texto = strCurrencyMEM_BAS(p_curValor, p_lngDecimales); });
    return texto;
}

Currency curFormarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                           const QString &p_strDecimales, bool *p_booCorrecto)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    // A failed part counts as 0; an amount beyond the range is refused whole.
    bool desbordado = false;
    auto fallo = [&](const std::exception &e) {
        if (p_booCorrecto)
            *p_booCorrecto = false;
        platform::showInformation(kTituloFormar, conversion::descripcion(e));
        desbordado = desbordado || conversion::esDesbordamiento(e);
    };
    const QString signo = runtime::trim(p_strSigno);
    const QString enteros = runtime::trim(p_strEnteros);
    const QString decimales = runtime::trim(p_strDecimales);
    Currency entero;
    Currency fraccion;
    if (!enteros.isEmpty()) {
        try {
            entero = conversion::leerCurrency(enteros);
        } catch (const std::exception &e) {
            fallo(e);
            if (desbordado)
                return Currency();
        }
    }
    if (!decimales.isEmpty()) {
        try {
            fraccion = conversion::leerCurrency(decimales);
            for (qsizetype i = 0; i < decimales.size(); ++i)
                fraccion = fraccion / int64_t(10);
        } catch (const std::exception &e) {
            fallo(e);
            if (desbordado)
                return Currency();
            fraccion = Currency();
        }
    }
    try {
        if (signo == QLatin1String("-"))
            return (-entero) - fraccion;
        return entero + fraccion;
    } catch (const std::exception &e) {
        fallo(e);
    }
    return Currency();
}

} // namespace common::FuncConversionMoneda
