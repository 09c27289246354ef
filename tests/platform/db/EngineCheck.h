#pragma once

#include "runtime/Error.h"

#include <QString>

namespace dbtest {

// The engine error number that a call raises, 0 when it raises none.
template <typename F> int errorOf(F &&call, QString *description = nullptr)
{
    try {
        call();
    } catch (const runtime::Error &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

} // namespace dbtest
