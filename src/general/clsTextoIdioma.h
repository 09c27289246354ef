#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace general {

// One text per language code ("C" Spanish, "E" Basque, or any other); the first text
// given for a code stays.
class clsTextoIdioma
{
public:
    void Add(const QString &p_strIdioma, const QString &p_strTexto);
    int16_t intCount() const;
    // Empty when there is no text for the language.
    QString strTexto(const QString &p_strIdioma) const;

private:
    runtime::CollectionPtr m_colTextos;
};

} // namespace general
