/*
 * Answers every request for the current moment from one mutex-guarded override: a valid one wins,
 * otherwise the system clock is read.
 */
#include "platform/Clock.h"

#include <QMutex>

namespace platform {

namespace {
QMutex clockMutex;
QDateTime fixedMoment;
} // namespace

QDateTime now()
{
    QMutexLocker lock(&clockMutex);
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setNowForTests(const QDateTime &moment)
{
    QMutexLocker lock(&clockMutex);
    fixedMoment = moment;
}

} // namespace platform
