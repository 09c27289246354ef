#pragma once

#include "platform/MessageService.h"
#include "runtime/Error.h"

#include <QString>
#include <exception>

namespace backup {

// A run-time failure's description in an information box under the routine's title.
inline void MostrarError(const QString &p_strTitulo, const std::exception &p_oError)
{
    const auto *error = dynamic_cast<const runtime::Error *>(&p_oError);
    platform::showInformation(p_strTitulo, error ? error->description()
                                                 : QString::fromLocal8Bit(p_oError.what()));
}

} // namespace backup
