#pragma once

#include "platform/FailureBox.h"

#include <QString>
#include <exception>

namespace rules {

// Runs one step; a failure is shown under the title and marks the run as failed, and the
// caller goes on with its next step.
template <typename F> void paso(const QString &p_strTitulo, bool &p_booFallo, F &&p_Paso)
{
    try {
        p_Paso();
    } catch (const std::exception &e) {
        platform::failure::show(p_strTitulo, e);
        p_booFallo = true;
    }
}

} // namespace rules
