/*
 * Breaks a typed number into sign, integer digits, separator and decimal digits, and keeps both
 * the pieces and their numeric values. Writing a text passes it to m_estado, which decides whether
 * it is new; if so the results are reset and Analizar makes one pass from left to right. Changing
 * the separator list sends the held text down the same path. The result getters look at the
 * accepted form first, so whatever a rejected text left in the fields stays hidden.
 */
#include "general/clsValNumero.h"

#include "general/ValidacionUtil.h"
#include "runtime/Strings.h"

#include <cmath>

namespace general {

using namespace validacion;

clsValNumero::clsValNumero() : m_strSeparadores_Decimales_Validos(QStringLiteral(".,"))
{
    Iniciar_Propiedades();
}

// Puts every result back to neutral but leaves the separator list alone, since that is an option
// and must outlive each text. Analizar adds to the counters and strings, so it relies on this
// having run just before.
void clsValNumero::Iniciar_Propiedades()
{
    m_booTiene_Signo = false;
    m_strSigno = QStringLiteral(" ");
    m_booPositivo = false;
    m_booNegativo = false;
    m_intNum_Ceros_Izquierda = 0;
    m_intNum_Enteros = 0;
    m_dblValor_Entero = 0;
    m_strValor_Entero.clear();
    m_booEs_Decimal = false;
    m_strSeparador_Decimal = QStringLiteral(" ");
    m_intNum_Decimales = 0;
    m_dblValor_Decimal = 0;
    m_strValor_Decimal.clear();
    m_booEs_Cero = false;
    m_dblValor_Numerico = 0;
}

// Call it only inside a catch block: errorCapturado rethrows the exception in flight to find out
// what it was.
void clsValNumero::MostrarError(const QString &title)
{
    clsValidacion::MostrarError(title, clsValidacion::errorCapturado());
    m_estado.intError(100);
}

void clsValNumero::strValor(const QString &p_strValor)
{
    try {
        m_estado.strValor(p_strValor);
        // Both flags are needed: an empty text is not Iniciado, and the same text given again is
        // not Cambiado, so neither is analysed.
        if (m_estado.booValor_Iniciado() && m_estado.booValor_Cambiado()) {
            Iniciar_Propiedades();
            Analizar();
        }
        m_estado.booValor_Cambiado(false);
    } catch (...) {
        MostrarError(QStringLiteral("Let_strValor"));
    }
}

void clsValNumero::strSeparadores_Decimales_Validos(const QString &p_strSeparadores)
{
    if (p_strSeparadores == m_strSeparadores_Decimales_Validos)
        return;
    m_strSeparadores_Decimales_Validos = p_strSeparadores;
    if (m_estado.booValor_Iniciado()) {
        // Without this mark m_estado would take the held text for an unchanged one and keep the
        // results found with the former list.
        m_estado.booValor_Cambiado(true);
        strValor(m_estado.strValor());
    }
}

bool clsValNumero::Analizar()
{
    try {
        if (!m_estado.booValor_Iniciado())
            return false;
        const QString t = m_estado.strValor();
        // Positive is the default, so "5", "+5" and " 5" all read positive; just "-" turns the
        // pair round.
        m_booPositivo = true;
        m_booNegativo = false;

        qsizetype i = 0;
        // Reading position 0 relies on the check above, because a text that is Iniciado has at
        // least one character.
        const QChar first = t.at(0);
        if (!isDigit(first)) {
            if (first == QLatin1Char('+') || first == QLatin1Char('-') ||
                first == QLatin1Char(' ')) {
                m_booTiene_Signo = true;
                m_strSigno = QString(first);
                if (first == QLatin1Char('-')) {
                    m_booPositivo = false;
                    m_booNegativo = true;
                }
                i = 1;
            } else {
                m_estado.intError(1);
                return false;
            }
        }

        // Turns true at the first digit other than zero. In "0070" two zeros count as left-hand
        // ones, and the last zero belongs to the integer digits "70".
        bool significant = false;
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (isDigit(c)) {
                if (c == QLatin1Char('0') && !significant) {
                    increment(m_intNum_Ceros_Izquierda);
                } else {
                    significant = true;
                    increment(m_intNum_Enteros);
                    m_strValor_Entero += c;
                }
                continue;
            }
            // The first separator ends the integer part, and from there only digits are accepted.
            // With the default list "1.234,5" stops with code 3 at the comma, so thousands marks
            // are not accepted on input.
            if (m_strSeparadores_Decimales_Validos.isEmpty() ||
                m_strSeparadores_Decimales_Validos.contains(c)) {
                m_booEs_Decimal = true;
                m_strSeparador_Decimal = QString(c);
                ++i;
                break;
            }
            m_estado.intError(2);
            return false;
        }

        // An integer part made only of zeros keeps one of them as its digit: "000" gives the text
        // "0", one integer digit and two left-hand zeros.
        if (m_intNum_Ceros_Izquierda > 0 && m_intNum_Enteros == 0) {
            m_strValor_Entero = QStringLiteral("0");
            m_intNum_Enteros = 1;
            --m_intNum_Ceros_Izquierda;
        }
        m_dblValor_Entero =
            runtime::trim(m_strValor_Entero).isEmpty() ? 0.0 : digitsValue(m_strValor_Entero);

        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (!isDigit(c)) {
                m_estado.intError(3);
                return false;
            }
            increment(m_intNum_Decimales);
            m_strValor_Decimal += c;
        }
        m_dblValor_Decimal = m_strValor_Decimal.isEmpty() ? 0.0 : digitsValue(m_strValor_Decimal);

        m_booEs_Cero = m_dblValor_Entero == 0 && m_dblValor_Decimal == 0;
        // The decimal digits were read as a whole number, so they are scaled down by their count:
        // "12.345" gives 345 / 1000 + 12 = 12.345. From 309 decimals on the power no longer fits a
        // double, and the raised overflow ends in the catch below as code 100.
        const double scale = std::pow(10.0, double(m_intNum_Decimales));
        if (!std::isfinite(scale))
            runtime::raise(runtime::err::Overflow);
        m_dblValor_Numerico = m_dblValor_Decimal / scale + m_dblValor_Entero;
        // The sign is applied to the finished sum so that the fraction is negated too. The
        // separate integer and decimal values stay unsigned.
        if (m_booNegativo)
            m_dblValor_Numerico *= -1;

        m_estado.booFormato_Correcto(true);
        m_estado.booValor_Correcto(true);
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("Analizar"));
        return false;
    }
}

QString clsValNumero::strEntero_con_miles()
{
    return strEntero_con_miles(runtime::Variant(QStringLiteral(".")));
}

// Walks the digits from the right and puts a separator in before every fourth one: "1234567"
// becomes "1.234.567". Sign and decimals are not included, and an empty separator gives the plain
// digits.
QString clsValNumero::strEntero_con_miles(const runtime::Variant &p_strSeparador_de_miles)
{
    try {
        if (!booFmt_Correcto())
            return QString();
        const QString separator = p_strSeparador_de_miles.toString().left(1);
        QString result;
        int counter = 0;
        for (qsizetype i = m_strValor_Entero.size() - 1; i >= 0; --i) {
            if (counter >= 3) {
                result.prepend(separator);
                // The count restarts at 1, not 0, because the digit added just below is already
                // the first of the new group.
                counter = 1;
            } else {
                ++counter;
            }
            result.prepend(m_strValor_Entero.at(i));
        }
        if (!separator.isEmpty() && result.startsWith(separator))
            result.remove(0, separator.size());
        return result;
    } catch (...) {
        MostrarError(QStringLiteral("[ValNumero]strEntero_con_miles"));
        return QString();
    }
}

bool clsValNumero::booEs_Cero() const
{
    return booFmt_Correcto() && m_booEs_Cero;
}
bool clsValNumero::booEs_Decimal() const
{
    return booFmt_Correcto() && m_booEs_Decimal;
}
// An accepted number without a separator gives the single blank set by the reset; the empty string
// means that the form was not accepted.
QString clsValNumero::strSeparador_Decimal() const
{
    return booFmt_Correcto() ? m_strSeparador_Decimal : QString();
}
double clsValNumero::dblValor_Entero() const
{
    return booFmt_Correcto() ? m_dblValor_Entero : 0;
}
double clsValNumero::dblValor_Numerico() const
{
    return booFmt_Correcto() ? m_dblValor_Numerico : 0;
}
// The decimal digits as a whole number: 5 for both "1.5" and "1.05". Only strValor_Decimal and
// intNum_Decimales tell the two apart.
double clsValNumero::dblValor_Decimal() const
{
    return booFmt_Correcto() ? m_dblValor_Decimal : 0;
}
QString clsValNumero::strValor_Entero() const
{
    return booFmt_Correcto() ? m_strValor_Entero : QString();
}
QString clsValNumero::strValor_Decimal() const
{
    return booFmt_Correcto() && m_booEs_Decimal ? m_strValor_Decimal : QString();
}
// "0.5" counts one integer digit, while ".5" counts none and has an empty integer text.
int16_t clsValNumero::intNum_Enteros() const
{
    return booFmt_Correcto() ? m_intNum_Enteros : 0;
}
int16_t clsValNumero::intNum_Decimales() const
{
    return booFmt_Correcto() ? m_intNum_Decimales : 0;
}
QString clsValNumero::strSigno() const
{
    return booFmt_Correcto() && m_booTiene_Signo ? m_strSigno : QString();
}
bool clsValNumero::booNegativo() const
{
    return booFmt_Correcto() && m_booNegativo;
}
bool clsValNumero::booPositivo() const
{
    return booFmt_Correcto() && m_booPositivo;
}
int16_t clsValNumero::intNum_Ceros_Izquierda() const
{
    return booFmt_Correcto() ? m_intNum_Ceros_Izquierda : 0;
}
bool clsValNumero::booTiene_Signo() const
{
    return booFmt_Correcto() && m_booTiene_Signo;
}

} // namespace general
