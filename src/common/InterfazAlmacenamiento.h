#pragma once

#include "runtime/Collection.h"

namespace common {

// Storage of definition tables: the object manager, the SQL builder and the screen
// manager load their rows through it without knowing where they come from. One
// implementation reads a database, another the print module's text files.
//
// p_Campos: names of the wanted fields, in row order; p_Tablas: tables or stored queries;
// p_Opciones: conditions, each a collection keyed "CAMPO", "TIPO" ("NUMERICO" marks a
// number) and "VALOR"; p_CamposOrdenacion: order fields; p_Datos: the result, one
// collection per row holding one trimmed text per wanted field, by position.
class InterfazAlmacenamiento
{
public:
    virtual ~InterfazAlmacenamiento() = default;
    virtual bool booRecuperarDatos(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                                   runtime::Collection &p_Opciones,
                                   runtime::Collection &p_CamposOrdenacion,
                                   runtime::Collection &p_Datos) = 0;
};

} // namespace common
