/*
 * Remembers which controls of a window are enabled and writes those states back later.
 * DeshabilitarControlesFormulario builds the caller's list, and FijarEstadoControles does the
 * writing for it (mode 2) and for RestaurarControlesFormulario (mode 3). That list is the one link
 * between the two calls, so it must survive unchanged from the first to the second. Controls are
 * looked up again by name and index, not by pointer, so one that has gone meanwhile is passed
 * over.
 */
#include "common/KOV_BAS_Controles.h"

#include "common/Controles.h"

#include <QObject>
#include <QWidget>

#include <exception>

namespace common::KOV_BAS {

namespace {

const QString kEnabled = QStringLiteral("Enabled");

} // namespace

void DeshabilitarControlesFormulario(QWidget *p_Formulario, runtime::Collection &p_colEstados,
                                     bool p_booDeshabilitar)
{
    p_colEstados.clear();
    if (!p_Formulario)
        return;
    // If the walk itself fails, the controls remembered so far stay in the list and are still
    // disabled below.
    try {
        for (QObject *control : controles::todos(p_Formulario)) {
            QString nombre;
            bool habilitado = false;
            try {
                nombre = controles::nombre(control);
                habilitado = controles::leer(control, kEnabled).toBool();
            } catch (const std::exception &) {
                continue; // a control without an enabled state
            }
            auto estado = runtime::newCollection();
            estado->add(runtime::Variant(nombre), QStringLiteral("NAME"));
            estado->add(runtime::Variant::longValue(controles::indice(control)),
                        QStringLiteral("INDEX"));
            estado->add(runtime::Variant(habilitado), QStringLiteral("ENABLED"));
            p_colEstados.add(estado);
        }
    } catch (const std::exception &) {
    }
    // Disabling waits for the complete list: Qt disables the children of a disabled widget, so
    // doing it inside the loop could record a child as disabled that was not.
    if (p_booDeshabilitar)
        FijarEstadoControles(p_Formulario, p_colEstados, 2);
}

void RestaurarControlesFormulario(QWidget *p_Formulario, runtime::Collection &p_colEstados)
{
    FijarEstadoControles(p_Formulario, p_colEstados, 3);
}

void FijarEstadoControles(QWidget *p_Formulario, runtime::Collection &p_colEstados,
                          int32_t p_lngModo)
{
    if (!p_Formulario || p_lngModo < 1 || p_lngModo > 3)
        return;
    // Each item has its own try block, so one failure does not stop the others.
    for (const runtime::Variant &v : p_colEstados) {
        try {
            const runtime::Collection &estado = *v.toCollection();
            const int indice = estado.item(QStringLiteral("INDEX")).toLong();
            QObject *control = controles::buscarSiExiste(
                p_Formulario, estado.item(QStringLiteral("NAME")).toString(),
                indice < 0 ? -1 : indice);
            if (!control)
                continue;
            const bool habilitar = p_lngModo == 1 ? true
                                   : p_lngModo == 2
                                       ? false
                                       : estado.item(QStringLiteral("ENABLED")).toBool();
            controles::escribir(control, kEnabled, runtime::Variant(habilitar));
        } catch (const std::exception &) {
        }
    }
}

} // namespace common::KOV_BAS
