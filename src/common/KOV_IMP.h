#pragma once

#include <QString>
#include <cstdint>

// One line on the process's printer.
namespace common::KOV_IMP {

// Prints the text as one line in "Courier New" (or "Courier" when the printer has no
// such face) at the size in points; the settings stay for the following output.
// Failures are passed over: without a printer nothing prints.
void ImprimirCadena(bool p_booNegrita, const QString &p_strTexto, int32_t p_lngTamano);

} // namespace common::KOV_IMP
