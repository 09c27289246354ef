/*
 * Builds a tree of findings as a flat collection of groups keyed by upper-case key, checks it as
 * it grows, and hands it to a modal window. Groups go in from the top down, because a child is
 * accepted only once its parent is there; the parent then keeps the child's key. Errors are added
 * to a group already present and counted against one limit for the whole tree. Before the window
 * opens, groups with neither errors nor children can be pruned, from the leaves upwards.
 * Inicializar starts the next tree.
 */
#include "submission/clsArbolErrores.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"
#include "submission/F_ARBOL_ERRORES.h"
#include "submission/F_AVANCE.h"
#include "submission/clsGesMSG.h"
#include "submission/clsGrupoErrores.h"

#include <QApplication>
#include <QPair>
#include <QVector>

namespace submission {

using runtime::trim;
using runtime::uCase;

namespace {

// Finds a group by key in the flat list; the pointer is shared with the list, so changes made
// through it are changes to the tree.
std::shared_ptr<clsGrupoErrores> grupo(runtime::Collection &grupos, const QString &clave)
{
    return grupos.item(clave).objectAs<clsGrupoErrores>();
}

} // namespace

clsArbolErrores::clsArbolErrores()
{
    Inicializar();
}

// Puts a new collection in place instead of emptying the old one, so whoever still holds the
// earlier pointer keeps the earlier tree. The maximum, lngNumeroMaximoErrores, is left as the
// caller set it.
void clsArbolErrores::Inicializar()
{
    colErrores = runtime::newCollection();
    lngNumErrores = 0;
    booDemasiadosErrores = false;
}

// Both keys are trimmed and upper-cased before they are compared or stored, so " g1 " and "G1" are
// the same group. All the checks come before the first change to the tree, so a refused group
// leaves nothing behind. An empty parent key makes a root group.
void clsArbolErrores::AgregarGrupo(const QString &p_strTexto, const QString &p_strClave,
                                   const QString &p_strClavePadre, bool p_booDesplegado,
                                   const QString &p_strTipoGrupo)
{
    auto nuevo = std::make_shared<clsGrupoErrores>();
    nuevo->strClave = trim(uCase(p_strClave));
    nuevo->strClavePadre = trim(uCase(p_strClavePadre));
    nuevo->booDesplegado = p_booDesplegado;
    nuevo->strDescripcion = p_strTexto;
    nuevo->strTipoGrupo = p_strTipoGrupo;
    if (!nuevo->strClave.isEmpty() && colErrores->contains(nuevo->strClave)) {
        platform::msgBox(QStringLiteral("Ya existe un grupo de errores con la clave '") +
                         nuevo->strClave + QStringLiteral("'"));
        return;
    }
    if (nuevo->strClave.isEmpty())
        return;
    if (!nuevo->strClavePadre.isEmpty()) {
        // A group under itself or under a missing group could not be placed and would loop.
        if (nuevo->strClavePadre == nuevo->strClave) {
            platform::msgBox(QStringLiteral("El grupo de errores '") + nuevo->strClave +
                             QStringLiteral("' no puede ser su propio padre"));
            return;
        }
        if (!colErrores->contains(nuevo->strClavePadre)) {
            platform::msgBox(QStringLiteral("No existe el grupo de errores padre '") +
                             nuevo->strClavePadre + QStringLiteral("'"));
            return;
        }
    }
    colErrores->add(nuevo, nuevo->strClave);
    // The parent keeps the child's key, not the child itself; the same text serves as value and as
    // key, so a child can be found there by its key.
    if (!nuevo->strClavePadre.isEmpty())
        grupo(*colErrores, nuevo->strClavePadre)->colHijos->add(nuevo->strClave, nuevo->strClave);
}

bool clsArbolErrores::booAgregarError(const QString &p_strClaveGrupo,
                                      const QString &p_strDescripcion, const QString &p_strCampo,
                                      const QString &p_strValor)
{
    // With the maximum at 500, the call after the 500th stored error lands here: it raises the
    // flag that the window receives and answers true, so callers carry on as if it had been
    // stored.
    if (lngNumErrores >= lngNumeroMaximoErrores) {
        booDemasiadosErrores = true;
        return true;
    }
    if (!colErrores->contains(p_strClaveGrupo)) {
        platform::msgBox(QStringLiteral("No existe el grupo de errores '") + p_strClaveGrupo +
                         QStringLiteral("'"));
        return false;
    }
    grupo(*colErrores, p_strClaveGrupo)->AgregarError(p_strDescripcion, p_strCampo, p_strValor);
    ++lngNumErrores;
    return true;
}

void clsArbolErrores::AgregarColeccionErrores(const QString &p_strClaveGrupo,
                                              runtime::Collection &p_colErrores)
{
    platform::failure::step(QStringLiteral("AgregarColeccionErrores"), [&] {
        for (runtime::Variant &v : p_colErrores) {
            // A record holds description, field and value in positions 1 to 3. Short records are
            // filled up with empty texts so that the three reads below find something.
            const runtime::CollectionPtr registro = v.toCollection();
            while (registro->count() < 3)
                registro->add(QString());
            // False comes back only for a missing group, which would be missing for the remaining
            // records too; stopping here shows that box once instead of once per record.
            if (!booAgregarError(p_strClaveGrupo, registro->item(1).toString(),
                                 registro->item(2).toString(), registro->item(3).toString()))
                break;
        }
    });
}

void clsArbolErrores::MostrarVentana(clsGesMSG &p_objGesMensajes, bool p_booEliminarNodosVacios)
{
    if (colErrores->count() == 0)
        return;
    if (p_booEliminarNodosVacios) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EliminarNodosVacios(p_objGesMensajes);
        QApplication::restoreOverrideCursor();
    }
    // The window gets the same collection, not a copy, and a borrowed pointer to the messages;
    // both outlive it because exec() returns only when the window closes. A failure to build or
    // show it ends quietly.
    try {
        F_ARBOL_ERRORES ventana;
        ventana.objGestorMensajes = &p_objGesMensajes;
        ventana.colErrores = colErrores;
        ventana.booDemasiadosErrores = booDemasiadosErrores;
        ventana.exec();
    } catch (...) {
    }
}

// Works in rounds, since taking out a leaf may leave its parent empty. With A over B over C and no
// errors, the rounds remove C, then B, then A, and a fourth finds nothing and ends. lngNumErrores
// needs no change, as the groups removed hold no errors.
void clsArbolErrores::EliminarNodosVacios(clsGesMSG &p_objGesMensajes)
{
    F_AVANCE avance;
    try {
        avance.setStrCancelar(p_objGesMensajes.strMensaje(QStringLiteral("M_CANCELAR")));
        avance.setStrTitulo(p_objGesMensajes.strMensaje(QStringLiteral("M_GENERANDO_INFORME")));
        avance.lngIncremento = 1;
        avance.lngMaximo = 100000;
        avance.lngMinimo = 1;
        avance.booAutoReverse = true;
        avance.show();
        // Ends the loop after the round in which something failed; a group that could not be
        // removed would otherwise be found again in every round.
        bool fallo = false;
        auto paso = [&] {
            avance.Avanzar(p_objGesMensajes.strMensaje(QStringLiteral("M_ESPERE")));
        };
        while (!fallo) {
            // Candidates are gathered first and removed afterwards, because removing from
            // colErrores while walking it would upset the walk.
            QVector<QPair<QString, QString>> vacios;
            for (const runtime::Variant &v : *colErrores) {
                try {
                    const auto g = v.objectAs<clsGrupoErrores>();
                    if (g->colHijos->count() == 0 && g->colErrores->count() == 0)
                        vacios.append({g->strClave, g->strClavePadre});
                } catch (const std::exception &e) {
                    platform::failure::show(QStringLiteral("Eliminar Nodos Vacios"), e);
                    fallo = true;
                }
                paso();
            }
            if (vacios.isEmpty())
                break;
            // Children are unlinked before groups leave the list. A parent named here still had a
            // child when the round looked at it, so it is not itself a candidate and can still be
            // found.
            for (const auto &[clave, padre] : vacios) {
                try {
                    if (!padre.isEmpty())
                        grupo(*colErrores, padre)->EliminarHijo(clave);
                } catch (const std::exception &e) {
                    platform::failure::show(QStringLiteral("Eliminar Nodos Vacios"), e);
                    fallo = true;
                }
                paso();
            }
            for (const auto &par : vacios) {
                try {
                    colErrores->remove(par.first);
                } catch (const std::exception &e) {
                    platform::failure::show(QStringLiteral("Eliminar Nodos Vacios"), e);
                    fallo = true;
                }
                paso();
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Eliminar Nodos Vacios"), e);
    }
    avance.Descargar(true);
}

} // namespace submission
