#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace records {

// One field of a custom record format: a place in the record, a type ("TXT" or "NUM"), a
// default (for a key field, the value that identifies the record) and flags. Read and
// written as one section of a settings file.
class clsFPCampo : public runtime::Object
{
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS = QStringLiteral("@");
    QString strTipo = QStringLiteral("TXT");
    int32_t lngPosicionInicial = 0;
    int32_t lnglongitud = 0;
    int32_t lngLongitudMaxima = -1;
    QString strValorDefecto;
    QString strTag;
    bool booImportable = false;
    bool booModificable = true;
    bool booObligatorio = false;
    bool booClave = false;
    int32_t lngContador = 0;
    int32_t lngNumero = 0;

    int32_t lngPosicionFinal() const { return lngPosicionInicial + lnglongitud - 1; }

    // The section p_strClaveFormato + "_Campo" + the number with at least two digits.
    bool booGuardar(const QString &p_strFichero, const QString &p_strClaveFormato,
                    int32_t p_lngNumero) const;
    bool booCargar(const QString &p_strFichero, const QString &p_strClaveFormatoINI,
                   int32_t p_lngNumero);
    // The value as keys compare it: "NUM" as a plain number (007 gives 7, "" gives 0),
    // "TXT" upper-cased and trimmed, any other type "".
    QString strValorClave(const QString &p_strValor) const;

private:
    static QString strClaveCampoINI(const QString &p_strClaveFormato, int32_t p_lngNumero);
};

} // namespace records
