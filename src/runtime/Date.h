#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <compare>

namespace runtime {

// A date and time as the original kept it: days since 30/12/1899, the fraction being
// the time of day.
class Date
{
public:
    constexpr Date() = default;
    static constexpr Date fromSerial(double serial)
    {
        Date d;
        d.m_serial = serial;
        return d;
    }
    static Date fromDate(const QDate &date);
    static Date fromDateTime(const QDate &date, const QTime &time);
    static Date fromQDateTime(const QDateTime &dt) { return fromDateTime(dt.date(), dt.time()); }

    // The original's range: 1 January 100 (day -657434; before the epoch the time of day
    // counts away from it) to 31 December 9999, 23:59:59. Both bounds excluded.
    static constexpr double kMinSerial = -657435.0;
    static constexpr double kMaxSerial = 2958466.0;
    static constexpr bool inRange(double serial)
    {
        return serial > kMinSerial && serial < kMaxSerial; // false for NaN
    }

    constexpr double serial() const { return m_serial; }
    QDate date() const;
    QTime time() const;
    QDateTime toQDateTime() const { return QDateTime(date(), time()); }
    bool hasTime() const;
    bool hasDate() const { return long(m_serial) != 0; }

    constexpr auto operator<=>(const Date &) const = default;

private:
    double m_serial = 0;
};

} // namespace runtime
