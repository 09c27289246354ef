/*
 * Supplies an update that ignores its data, so overriding is optional.
 */
#include "general/iObserver.h"

namespace general {

iObserver::~iObserver() = default;

void iObserver::obsUpdate(const runtime::Variant &) {}

} // namespace general
