/*
 * Empties a caller's collection in place, through its own clear.
 */
#include "common/KOV_COL.h"

namespace common::KOV_COL {

void VaciarColeccion(runtime::Collection &p_Col)
{
    p_Col.clear();
}

} // namespace common::KOV_COL
