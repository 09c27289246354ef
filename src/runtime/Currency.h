#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace runtime {

// Rounds to the nearest whole number, halves to the even neighbour (the original's
// conversions to integer and currency).
double roundHalfEven(double value);
// Rounds to the given decimals, halves away from zero, done once on the decimal text
// of the value so that 2.345 gives 2.35.
double roundHalfAway(double value, int decimals = 0);

// Fixed point money: a 64-bit count of ten-thousandths.
class Currency
{
public:
    static constexpr int64_t kScale = 10000;
    static constexpr int64_t kMaxRaw = INT64_MAX;
    static constexpr int64_t kMinRaw = INT64_MIN;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // From a whole number.
    static Currency fromLong(int64_t whole);
    // Banker's rounding to four decimals; error 6 beyond the range.
    static Currency fromDouble(double value);
    // Reads a decimal text with "." as the point ("-12.3456"); false when it is not one
    // or does not fit. No rounding: more than four decimals is refused.
    static bool parse(const QString &text, Currency &out);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kScale); }
    // Banker's rounding to a whole number; error 6 beyond 32 bits.
    int32_t toLong() const;
    int64_t wholePart() const { return m_raw / kScale; } // truncated
    // "-1234.5" style text, "." point, no trailing zeros, no grouping.
    QString toPlainString() const;
    // Fixed decimals (0..4), halves away from zero, "." point.
    QString toFixed(int decimals) const;
    // Rounded to decimals (0..4), halves away from zero.
    Currency roundedHalfAway(int decimals) const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    // Exact product rounded half to even to four decimals.
    Currency operator*(Currency other) const;
    Currency operator*(int64_t whole) const;
    // Quotient rounded half to even; error 11 for a zero divisor.
    Currency operator/(Currency other) const;
    Currency operator/(int64_t whole) const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    int64_t m_raw = 0;
};

} // namespace runtime
