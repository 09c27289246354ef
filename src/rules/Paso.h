#pragma once

#include "platform/FailureBox.h"

#include <QString>
#include <exception>
#include <utility>

namespace rules {

// Runs one step; a failure is shown under the title and marks the run as failed, and the
// caller goes on with its next step.
template <typename F> void paso(const QString &p_strTitulo, bool &p_booFallo, F &&p_Paso)
{
    if (!platform::failure::step(p_strTitulo, std::forward<F>(p_Paso)))
        p_booFallo = true;
}

} // namespace rules
