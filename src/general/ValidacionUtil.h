#pragma once

#include "runtime/Error.h"

#include <QChar>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// Small helpers of the analysers.
namespace general::validacion {

inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

inline bool allDigits(const QString &s)
{
    for (QChar c : s) {
        if (!isDigit(c))
            return false;
    }
    return true;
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
    const double value = std::strtod(latin.constData(), nullptr);
    if (!std::isfinite(value))
        runtime::raise(runtime::err::Overflow);
    return value;
}

} // namespace general::validacion
