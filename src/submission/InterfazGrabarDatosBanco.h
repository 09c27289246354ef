#pragma once

#include <QString>

namespace submission {

// The main program's writer of a declarant's bank data. The payment-form windows set the
// six texts and call booMEM_BAS; the writer shows its own boxes.
class InterfazGrabarDatosBanco
{
public:
    virtual ~InterfazGrabarDatosBanco() = default;

    QString strNif;
    QString strCuenta;
    QString strDC;
    QString strEntidad;
    QString strSucursal;
    QString strIdioma;

    // Stores the texts as they are (empty ones included); true when stored.
    virtual bool booMEM_BAS() = 0;
};

} // namespace submission
