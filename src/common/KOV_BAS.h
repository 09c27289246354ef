#pragma once

#include "platform/db/Database.h"
#include "runtime/Collection.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace common::KOV_BAS {

// Empties p_Col, then appends one collection per record of p_strSQL opened as a snapshot on
// p_Dtb: every field of the record in order, its value as text ("" for Null, not trimmed)
// keyed by the field's name trimmed and upper-cased. Stops after p_lngMaximo records when
// that is above 0. Each failing step shows its description under "booBAS_CargarColeccion"
// and the routine goes on; the answer is then false. A null p_Dtb fails the opening.
// p_Parametros bind to the statement's "?" marks in order.
bool booBAS_CargarColeccion(platform::db::Database *p_Dtb, runtime::Collection &p_Col,
                            QString &p_strSQL, int32_t p_lngMaximo,
                            const QList<runtime::Variant> &p_Parametros = {});

} // namespace common::KOV_BAS
