#pragma once

#include "runtime/Collection.h"

namespace common::KOV_COL {

// Removes every item of the collection.
void VaciarColeccion(runtime::Collection &p_Col);

} // namespace common::KOV_COL
