#pragma once

#include "runtime/Variant.h"

namespace general {

// Observer interface for classes of other libraries to implement; the library's own
// operation does nothing.
class iObserver
{
public:
    virtual ~iObserver();
    virtual void obsUpdate(const runtime::Variant &p_varDatos = runtime::Variant(int16_t(0)));
};

} // namespace general
