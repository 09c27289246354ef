/*
 * Holds one node of the error tree and counts the errors from it downwards. A node stores the keys
 * of its children, not the children themselves, so the caller passes in the collection that finds
 * a group by key, and the count descends through it recursively.
 */
#include "submission/clsGrupoErrores.h"

#include "platform/FailureBox.h"
#include "runtime/Strings.h"

#include <memory>

namespace submission {

using runtime::trim;
using runtime::uCase;

int16_t intImagenDeTipo(const QString &p_strTipoGrupo)
{
    const QString tipo = uCase(trim(p_strTipoGrupo));
    if (tipo == QLatin1String("INFORMATIVO"))
        return 3;
    if (tipo == QLatin1String("GRUPO"))
        return 2;
    if (tipo == QLatin1String("ERROR"))
        return 1;
    return 0;
}

clsGrupoErrores::clsGrupoErrores()
    : colHijos(runtime::newCollection()), colErrores(runtime::newCollection())
{}

int16_t clsGrupoErrores::intImagen() const
{
    return intImagenDeTipo(strTipoGrupo);
}

void clsGrupoErrores::AgregarError(const QString &p_strMensaje, const QString &p_strCampo,
                                   const QString &p_strValor)
{
    try {
        auto registro = runtime::newCollection();
        registro->add(trim(p_strMensaje));
        registro->add(trim(p_strCampo));
        registro->add(trim(p_strValor));
        // Added last, so a failure while the record is filled leaves no half-made one in the
        // group.
        colErrores->add(registro);
    } catch (...) {
    }
}

int32_t clsGrupoErrores::lngNumeroErrores(runtime::Collection &p_colErrores) const
{
    int32_t total = colErrores->count();
    bool fallo = false;
    for (const runtime::Variant &hijo : *colHijos) {
        try {
            const auto grupo = std::dynamic_pointer_cast<clsGrupoErrores>(
                p_colErrores.item(hijo.toString()).toObject());
            if (grupo)
                total += grupo->lngNumeroErrores(p_colErrores);
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("lngNumeroErrores"), e);
            // One failing child turns the whole result into 0: with 2 own errors, a child of 3 and
            // a child that raises, the answer is 0, not 5.
            fallo = true;
        }
    }
    return fallo ? 0 : total;
}

void clsGrupoErrores::EliminarHijo(const QString &p_strClave)
{
    // The key is trimmed and upper-cased first, so " g1 " removes "G1".
    platform::failure::step(QStringLiteral("Eliminar Hijo"),
                            [&] { colHijos->remove(uCase(trim(p_strClave))); });
}

} // namespace submission
