#pragma once

#include "submission/InterfazGrabarDatosBanco.h"

#include <QString>
#include <memory>

namespace submission {

// What the payment-form windows read of the submission manager that shows them.
class InterfazGesPresentacion
{
public:
    virtual ~InterfazGesPresentacion() = default;
    virtual QString strIdioma() const = 0;
    // The writer the main program set before showing the window; null when none.
    virtual std::shared_ptr<InterfazGrabarDatosBanco> objGrabDatosBanco() const = 0;
    // The manager's message of that code in its language; "" when it has none.
    virtual QString strTexto([[maybe_unused]] const QString &p_strCodigo) const
    {
        return QString();
    }
};

} // namespace submission
