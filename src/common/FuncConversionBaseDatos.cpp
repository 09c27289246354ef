#include "common/FuncConversionBaseDatos.h"

#include "common/ConversionDetalle.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"

namespace common::FuncConversionBaseDatos {

using runtime::Currency;
using runtime::Variant;

namespace {
const QString kTituloMEM_BAS = QStringLiteral("MEM->BAS");
const QString kTituloBoolean = QStringLiteral("(boolean) BAS -> MEM");
const QString kTituloCurrency = QStringLiteral("(currency) BAS -> MEM");
} // namespace

QString strMEM_BAS(const Variant &p_varValor, int32_t p_lngLongitud, bool *p_booCorrecto)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    QString texto;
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
        return fecha.mid(6, 4) + QLatin1Char('-') + fecha.mid(3, 2) + QLatin1Char('-') +
               fecha.left(2);
    } catch (const std::exception &) {
        return QString();
    }
}

bool booBooleanBAS_MEM(const QString &p_strTexto)
{
    bool resultado = false;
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
    const bool bien = conversion::paso(kTituloCurrency, [&] {
        QString texto = runtime::uCase(runtime::trim(p_strTexto));
        if (texto.isEmpty())
            return;
        const QString separador = strSeparadorDecimal();
        if (separador != QLatin1String(".")) {
            // Only the last point is the decimal one.
            const qsizetype punto = texto.lastIndexOf(QLatin1Char('.'));
            if (punto >= 0)
                texto.replace(punto, 1, separador);
        }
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
    return FuncConversionYColecciones::strStringMEM_PAN(p_strTexto, p_lngLongitud, p_strFormato,
                                                        false, false, false);
}

QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero,
                       bool p_booSeparadoresMiles, bool p_booRellenarCeros)
{
    return FuncConversionYColecciones::strLongMEM_PAN(p_lngValor, p_lngLongitud, p_booMostrarCero,
                                                      p_booSeparadoresMiles, p_booRellenarCeros,
                                                      false, true);
}

} // namespace common::FuncConversionBaseDatos
