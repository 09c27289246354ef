#pragma once

#include "runtime/Collection.h"

#include <QString>

// Brace-list records: items written "{" item "}" and separated by ",", nothing escaped.
namespace records::B_FICHEROS_ESPECIALES {

// The record of the items in order, each trimmed; "" for no items. A failure is shown
// under "Componer Registro" and gives "".
QString strComponerRegistroLlaves(const runtime::Collection &p_Datos);
// Empties p_Datos and appends the items read from the record, each trimmed: a "}" ends an
// item, text between items up to the next "," is ignored, and an item still open at the
// end is dropped. False, after a box under "Descomponer Registro", when a step failed.
bool booDescomponerRegistroLlaves(const QString &p_strRegistro, runtime::Collection &p_Datos);

} // namespace records::B_FICHEROS_ESPECIALES
