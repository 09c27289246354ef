/*
 * Gives each operation of the interface a body that does nothing, so an implementing class
 * overrides just those it needs; the arguments are ignored.
 */
#include "general/iObservable.h"

namespace general {

iObservable::~iObservable() = default;

void iObservable::addObserver(iObserver &, const QString &) {}
void iObservable::deleteObserver(iObserver &, const QString &) {}
void iObservable::deleteObservers() {}
int16_t iObservable::countObserver()
{
    return 0;
}
void iObservable::setChanged() {}
void iObservable::clearChanged() {}
bool iObservable::hasChanged()
{
    return false;
}
void iObservable::notifyObservers(const runtime::Variant &) {}

} // namespace general
