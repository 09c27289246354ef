#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace submission {

class clsGesMSG;

// The findings of the checks before a run, in groups (a flat list keyed by group key,
// each group naming its parent), shown and printed in F_ARBOL_ERRORES.
class clsArbolErrores
{
public:
    clsArbolErrores();

    int32_t lngNumErrores = 0;
    int32_t lngNumeroMaximoErrores = 500;
    runtime::CollectionPtr colErrores;
    bool booDemasiadosErrores = false;

    void Inicializar();
    // Refused with a box: a key already in the tree, an empty key, a parent key equal to
    // the group's own or naming no group.
    void AgregarGrupo(const QString &p_strTexto, const QString &p_strClave,
                      const QString &p_strClavePadre, bool p_booDesplegado,
                      const QString &p_strTipoGrupo);
    void AgregarColeccionErrores(const QString &p_strClaveGrupo, runtime::Collection &p_colErrores);
    // The group is looked up by the key as given (letter case aside, not trimmed); true
    // and nothing added past the maximum.
    bool booAgregarError(const QString &p_strClaveGrupo, const QString &p_strDescripcion,
                         const QString &p_strCampo, const QString &p_strValor);
    void MostrarVentana(clsGesMSG &p_objGesMensajes, bool p_booEliminarNodosVacios = true);
    void EliminarNodosVacios(clsGesMSG &p_objGesMensajes);
};

} // namespace submission
