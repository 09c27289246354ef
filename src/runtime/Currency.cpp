/*
 * Rounds decimal values and does money arithmetic on a whole count of ten-thousandths. Results are
 * formed in 128-bit integers and go through checked(), which narrows them to 64 bits or raises an
 * overflow error. Doubles are rounded on their decimal text by roundDecimalText(), while products,
 * quotients and toLong() round through divideHalfEven(). Text output and roundedHalfAway() work on
 * the magnitude and put the sign back last. parse() is the exception in error handling: it returns
 * false where the others raise.
 */
#include "runtime/Currency.h"

#include "runtime/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace runtime {

namespace {

using i128 = __int128;

// The comparison is made in 128 bits, before the narrowing. Two 64-bit factors multiplied together
// still fit there, so an overflow is seen here and not lost earlier.
Currency checked(i128 raw)
{
    if (raw > i128(Currency::kMaxRaw) || raw < i128(Currency::kMinRaw))
        raise(err::Overflow);
    return Currency::fromRaw(int64_t(raw));
}

// Divides rounding half to even.
i128 divideHalfEven(i128 num, i128 den)
{
    if (den == 0)
        raise(err::DivisionByZero);
    // The sign moves to the numerator, since the test for a half below compares against a positive
    // divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Division truncates toward zero, so the correction steps away from zero. 25/10 gives q 2, r
    // 5: an exact half with q even, so 2 stays. 35/10 gives q 3, odd, so it becomes 4.
    i128 q = num / den;
    i128 r = num % den;
    if (r != 0) {
        i128 twice = (r < 0 ? -r : r) * 2;
        // The sign comes from the numerator because q may be 0: -3/4 truncates to 0 and must
        // become -1.
        bool negative = num < 0;
        if (twice > den || (twice == den && (q % 2 != 0)))
            q += negative ? -1 : 1;
    }
    return q;
}

i128 pow10(int n)
{
    i128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The value as its decimal text of 15 significant digits, rounded to the given
// decimals and scaled by 10^decimals; working on the text means 2.345 rounds as shown.
i128 roundDecimalText(double value, int decimals, bool halfEven)
{
    // Fourteen decimals after the leading digit make 15 significant digits; one byte is held back
    // for the terminator.
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14);
    *written.ptr = '\0'; // d.dddddddddddddde±x
    bool negative = buf[0] == '-';
    const char *p = buf + (negative ? 1 : 0);
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exponent = 0;
    if (*p == 'e') {
        // from_chars refuses a plus sign, so it is stepped over; a minus is left for it to read.
        const char *e = p + 1 + (p[1] == '+' ? 1 : 0);
        std::from_chars(e, e + std::strlen(e), exponent);
    }
    // value = 0.digits * 10^(exponent + 1); keep digits up to `decimals` places.
    int keep = exponent + 1 + decimals; // number of leading digits kept
    // With 2.345 and two decimals keep is 3, result is 234 and the first dropped digit is 5 with
    // zeros after it. Half to even leaves 234, half away gives 235.
    i128 result = 0;
    if (keep > 0) {
        // Places beyond the 15 known digits are filled with zeros.
        for (int i = 0; i < keep; ++i)
            result = result * 10 + (i < int(digits.size()) ? digits[i] - '0' : 0);
        if (result > i128(INT64_MAX) * 100)
            raise(err::Overflow);
    }
    // The dropped part decides; nothing kept means far below half a unit.
    const int first = keep < 0 ? 0 : (keep < int(digits.size()) ? digits[keep] - '0' : 0);
    bool restNonZero = false;
    // An exact half needs zeros all the way after the first dropped digit, so the rest of the text
    // is searched for another digit.
    for (int i = std::max(keep + 1, 0); i < int(digits.size()); ++i)
        if (digits[i] != '0')
            restNonZero = true;
    bool up;
    if (first > 5 || (first == 5 && restNonZero))
        up = true;
    else if (first == 5)
        up = halfEven ? (result % 2 != 0) : true;
    else
        up = false;
    if (up)
        result += 1;
    // The rounding was done on the magnitude, so negative values mirror positive ones.
    return negative ? -result : result;
}

} // namespace

double roundHalfEven(double value)
{
    // From 1e15 up, 15 digits can't hold the whole part, so the value is returned untouched, as
    // are infinities and NaN.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return value;
    if (value == std::trunc(value))
        return value + 0.0; // whole already (a negative zero comes back as zero)
    return double(roundDecimalText(value, 0, true)) + 0.0;
}

// Negative decimals count as 0, and more than 15 return the value unchanged.
double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        return value;
    return double(roundDecimalText(value, decimals, false)) / std::pow(10.0, decimals);
}

Currency Currency::fromLong(int64_t whole)
{
    return checked(i128(whole) * kScale);
}

Currency Currency::fromDouble(double value)
{
    // The limit is 2^63 ten-thousandths. Rounding to 15 digits can still carry a value just below
    // it out of range, which checked() catches.
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5808)
        raise(err::Overflow);
    return checked(roundDecimalText(value, 4, true));
}

// Writes out only on success. "-12.34" gives whole 12 and frac 34, padded to 3400, so raw is
// -123400. ".5" and "5." are accepted, a lone sign or point is not.
bool Currency::parse(const QString &text, Currency &out)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    i128 whole = 0;
    int digits = 0;
    // isDigit() also accepts digits of other scripts, whose codes would break the subtraction of
    // '0'.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        whole = whole * 10 + (t[i].unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing the 128-bit total.
        if (whole > i128(kMaxRaw))
            return false;
        ++i;
        ++digits;
    }
    i128 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            int d = t[i].unicode() - '0';
            // From the fifth decimal on, zeros alone pass: 1.50000 is read, 1.00001 is refused.
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (d != 0) {
                return false;
            }
            ++i;
            ++digits;
        }
    }
    if (i != t.size() || digits == 0)
        return false;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = whole * kScale + frac;
    if (negative)
        raw = -raw;
    // The range is tested after the sign is applied, because the lowest value has no positive
    // counterpart.
    if (raw > i128(kMaxRaw) || raw < i128(kMinRaw))
        return false;
    out = fromRaw(int64_t(raw));
    return true;
}

int32_t Currency::toLong() const
{
    i128 q = divideHalfEven(m_raw, kScale);
    if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min())
        raise(err::Overflow);
    return int32_t(q);
}

QString Currency::toPlainString() const
{
    // Widened first, as the lowest 64-bit value can't be negated in 64 bits.
    i128 raw = m_raw;
    bool negative = raw < 0;
    if (negative)
        raw = -raw;
    int64_t whole = int64_t(raw / kScale);
    int frac = int(raw % kScale);
    QString s = QString::number(static_cast<unsigned long long>(whole));
    if (frac != 0) {
        // Padding keeps the leading zeros of the fraction: 500 becomes "0500", then "05" once the
        // trailing zeros go.
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::roundedHalfAway(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    i128 unit = pow10(4 - decimals);
    i128 raw = m_raw;
    bool negative = raw < 0;
    if (negative)
        raw = -raw;
    // Adding half a unit before truncating rounds halves up. At two decimals the unit is 100, so
    // 23450 becomes 23500, that is 2.35. At four decimals the unit is 1 and nothing changes.
    const i128 q = (raw + unit / 2) / unit * unit;
    return checked(negative ? -q : q);
}

QString Currency::toFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    Currency r = roundedHalfAway(decimals);
    i128 raw = r.m_raw;
    // The sign is read after rounding, so -0.004 at two decimals gives "0.00" without a minus.
    bool negative = raw < 0;
    if (negative)
        raw = -raw;
    unsigned long long whole = static_cast<unsigned long long>(raw / kScale);
    int frac = int(raw % kScale);
    QString s = QString::number(whole);
    if (decimals > 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0')).left(decimals);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::operator-() const
{
    return checked(-i128(m_raw));
}
Currency Currency::operator+(Currency o) const
{
    return checked(i128(m_raw) + o.m_raw);
}
Currency Currency::operator-(Currency o) const
{
    return checked(i128(m_raw) - o.m_raw);
}
Currency Currency::operator*(Currency o) const
{
    // Both factors carry the scale, so it is divided out once: 15000 * 25000 / 10000 is 37500, or
    // 3.75.
    return checked(divideHalfEven(i128(m_raw) * o.m_raw, kScale));
}
Currency Currency::operator*(int64_t whole) const
{
    return checked(i128(m_raw) * whole);
}
Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        raise(err::DivisionByZero);
    // The dividend is scaled first, or the quotient would lose its four decimals.
    return checked(divideHalfEven(i128(m_raw) * kScale, o.m_raw));
}
Currency Currency::operator/(int64_t whole) const
{
    if (whole == 0)
        raise(err::DivisionByZero);
    return checked(divideHalfEven(m_raw, whole));
}

} // namespace runtime
