#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace messages {

// The messages of one group in memory: the Spanish text of number n under
// "K_" + n in six digits + "_C", the Basque one under the same key with "_E".
class clsTablaMensajes
{
public:
    // The group name; empty when the table holds nothing.
    QString strNombre;
    runtime::Collection colTextos;

    // Clears the name and the texts.
    void Inicializar();
    // Stores both texts; a number already stored shows "Agregar Mensaje" for each failing
    // text and answers false, keeping the first texts.
    bool booAgregarMensaje(int32_t p_lngIndice, const QString &p_strMensaje_CAS,
                           const QString &p_strMensaje_EUS);
    // The stored text in the language ("E" Basque, anything else Spanish); a missing one
    // shows a warning box titled "Mensaje" and answers the empty text.
    QString strMensaje(int32_t p_lngIndice, const QString &p_strIdioma);

    // "K_000020_C" for number 20 and any language but "E".
    static QString strClaveMensaje(int32_t p_lngIndice, const QString &p_strIdioma);
};

// The number in six digits with leading zeros, sign first, longer numbers whole.
QString strNumeroSeisCifras(int32_t p_lngNumero);

} // namespace messages
