#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace submission {

// One group of the error tree: its key, its parent's key, its child keys and its own
// error records (message, field, value).
class clsGrupoErrores : public runtime::Object
{
public:
    clsGrupoErrores();

    QString strClave;
    QString strClavePadre;
    QString strDescripcion;
    bool booDesplegado = false;
    QString strTipoGrupo;
    runtime::CollectionPtr colHijos;
    runtime::CollectionPtr colErrores;

    int16_t intImagen() const;
    void AgregarError(const QString &p_strMensaje, const QString &p_strCampo,
                      const QString &p_strValor);
    // Errors of the group and of every group below it.
    int32_t lngNumeroErrores(runtime::Collection &p_colErrores) const;
    void EliminarHijo(const QString &p_strClave);
};

// The image index of a kind of group: 3 information, 2 group, 1 error, 0 none.
int16_t intImagenDeTipo(const QString &p_strTipoGrupo);

} // namespace submission
