#pragma once

#include "submission/InterfazGrabarDatosBanco.h"

namespace mainprogram {

// Stores a declarant's bank data (the mapping "DATOS_BANCARIOS") in the data database; the
// payment-form windows set the six texts and call booMEM_BAS. Empty texts clear the columns.
class ClsObjGrabarDatosBanco : public submission::InterfazGrabarDatosBanco
{
public:
    // True only when exactly one statement was built and it changed the declarant's row.
    bool booMEM_BAS() override;
};

} // namespace mainprogram
