/*
 * Converts Qt dates and times to and from a count of days since 30/12/1899.
 */
#include "runtime/Date.h"

#include <cmath>

namespace runtime {

namespace {
const QDate kEpoch(1899, 12, 30);
}

Date Date::fromDate(const QDate &date)
{
    return fromSerial(double(kEpoch.daysTo(date)));
}

Date Date::fromDateTime(const QDate &date, const QTime &time)
{
    // An invalid date counts as day 0.
    double days = date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
    double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before the epoch the fraction still counts forward from midnight.
    return fromSerial(days >= 0 ? days + fraction : days - fraction);
}

QDate Date::date() const
{
    // Truncation matches the fraction's direction: -1.25 is 29/12/1899 at 06:00.
    return kEpoch.addDays(qint64(std::trunc(m_serial)));
}

QTime Date::time() const
{
    double fraction = std::fabs(m_serial - std::trunc(m_serial));
    int ms = int(std::llround(fraction * 86400.0) * 1000); // whole seconds, as the original
    // Rounding can reach 24:00:00, which QTime can't hold.
    if (ms >= 86400000)
        ms = 86400000 - 1000;
    return QTime::fromMSecsSinceStartOfDay(ms);
}

bool Date::hasTime() const
{
    return time().msecsSinceStartOfDay() != 0;
}

} // namespace runtime
