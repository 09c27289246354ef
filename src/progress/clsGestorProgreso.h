#pragma once

#include "runtime/Currency.h"

#include <QString>
#include <memory>

namespace progress {

class frmProgreso;

// Drives the progress window for the print module's run. No member reports a failure.
// What changes is painted once a step: when the next step's text is set (with the bar and
// the general process as they stand then), without waiting for the caller to yield, or
// when the caller yields first. Only the part of the window that changed is painted, and
// nothing when it did not change.
class clsGestorProgreso
{
public:
    clsGestorProgreso();
    ~clsGestorProgreso();
    clsGestorProgreso(const clsGestorProgreso &) = delete;
    clsGestorProgreso &operator=(const clsGestorProgreso &) = delete;

    void setStrIdioma(const QString &p_strIdioma);
    void Mostrar();
    void setStrProcesoEnCurso(const QString &p_strTexto);
    void setStrIconoAplicacion(const QString &p_strFichero);
    void setCurProgreso(runtime::Currency p_curProgreso);
    runtime::Currency curProgreso() const;
    void setStrTituloProceso(const QString &p_strTitulo);
    void setStrProcesoGeneral(const QString &p_strTexto);
    void setStrMensajeCancelacion(const QString &p_strMensaje);
    bool booCancelado() const;

    frmProgreso &ventana() { return *m_frm; }

private:
    frmProgreso &preparada();

    std::unique_ptr<frmProgreso> m_frm;
    bool m_booCursor = false;
};

} // namespace progress
