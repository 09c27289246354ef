#pragma once

#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QChar>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

// Small helpers of the analysers.
namespace general::validacion {

inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

using runtime::allDigits;

// Zero-filling of a short number as typed (1 to `digitos` characters): digits only get
// zeros in front up to `digitos`, digits and a final letter up to `digitos` + 1, and a
// text that begins with a letter gets them after it, up to nine characters in all.
inline QString rellenarConCeros(const QString &t, qsizetype digitos)
{
    const qsizetype n = t.size();
    if (n < 1 || n > digitos)
        return t;
    if (!isDigit(t.front()))
        return t.left(1) + QString(9 - n, QLatin1Char('0')) + t.mid(1);
    const qsizetype ancho = isDigit(t.back()) ? digitos : digitos + 1;
    return QString(ancho - n, QLatin1Char('0')) + t;
}

// A 16-bit counter, raising 6 as the original did past its range.
inline void increment(int16_t &counter)
{
    if (counter == std::numeric_limits<int16_t>::max())
        runtime::raise(runtime::err::Overflow);
    ++counter;
}

// The value of a text of digits as a double; 6 when beyond the range of a double.
inline double digitsValue(const QString &digits)
{
    const QByteArray latin = digits.toLatin1();
    double value = 0.0;
    if (!runtime::decimalValue(std::string_view(latin.constData(), size_t(latin.size())), value))
        runtime::raise(runtime::err::Overflow);
    return value;
}

} // namespace general::validacion
