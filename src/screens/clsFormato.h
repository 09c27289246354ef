#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace screens {

// How one kind of bound field is shown and typed: one row of INTERFACES_PAN_FORMATOS.
class clsFormato : public runtime::Object
{
public:
    QString strFormato;
    QString strFormatoGenerico;
    bool booSigno = true;
    bool booSeparadoresMiles = false;
    int32_t lngNumeroMaximoDigitos = 0;
    bool booCerosIZQ = false;
    bool booCerosDER = false;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;
    int32_t lngLongitud = 0;
    int32_t lngDecimales = 0;
    bool booPuntoComa = false;
    bool booMostrarCero = false;
    bool booMayusculas = false;

    // Loads the format from the row's texts keyed by column name. False when a step
    // failed (a missing column); the two warnings do not make it false.
    bool booCargar(runtime::Collection &p_Valores);

private:
    bool booValorOpcion(const QString &p_strValor) const;
};

} // namespace screens
