#pragma once

#include <QDateTime>

namespace platform {

// Today's date and time for the whole system. Only tests set it.
QDateTime now();
QDate today();
// Fixes the clock at `moment`; an invalid moment gives the system clock back.
void setNowForTests(const QDateTime &moment);

// Sets the clock for a scope and restores the system clock afterwards.
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime &moment) { setNowForTests(moment); }
    ~ScopedClock() { setNowForTests(QDateTime()); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace platform
