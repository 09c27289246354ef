#include "progress/clsGestorProgreso.h"

#include "progress/frmProgreso.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <cmath>

namespace progress {

clsGestorProgreso::clsGestorProgreso() : m_frm(std::make_unique<frmProgreso>()) {}

clsGestorProgreso::~clsGestorProgreso()
{
    if (m_booCursor)
        QApplication::restoreOverrideCursor();
    m_frm->Cerrar();
}

frmProgreso &clsGestorProgreso::preparada()
{
    m_frm->Preparar();
    return *m_frm;
}

void clsGestorProgreso::setStrIdioma(const QString &p_strIdioma)
{
    m_frm->strIdioma = p_strIdioma;
}

void clsGestorProgreso::Mostrar()
{
    preparada().show();
    if (!m_booCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_booCursor = true;
    }
}

void clsGestorProgreso::setStrProcesoEnCurso(const QString &p_strTexto)
{
    preparada().lblProceso->setText(p_strTexto);
    m_frm->update();
}

void clsGestorProgreso::setStrIconoAplicacion(const QString &p_strFichero)
{
    frmProgreso &frm = preparada();
    const QIcon icono(p_strFichero);
    if (QFileInfo(p_strFichero).isFile() && !icono.isNull())
        frm.setIcono(icono);
    frm.update();
}

void clsGestorProgreso::setCurProgreso(runtime::Currency p_curProgreso)
{
    preparada().DibujarProgreso(p_curProgreso.toDouble());
    m_frm->update();
}

runtime::Currency clsGestorProgreso::curProgreso() const
{
    const double porcentaje = m_frm->dblAnchoBarra() * 100.0 / frmProgreso::kAnchoBarra;
    return runtime::Currency::fromLong(int64_t(std::nearbyint(porcentaje)));
}

void clsGestorProgreso::setStrTituloProceso(const QString &p_strTitulo)
{
    preparada().setWindowTitle(p_strTitulo);
    m_frm->update();
}

void clsGestorProgreso::setStrProcesoGeneral(const QString &p_strTexto)
{
    preparada().lblProcesoGeneral->setText(p_strTexto);
    m_frm->update();
}

void clsGestorProgreso::setStrMensajeCancelacion(const QString &p_strMensaje)
{
    m_frm->strMensajeCancelacion = p_strMensaje;
}

bool clsGestorProgreso::booCancelado() const
{
    return m_frm->booCancelado;
}

} // namespace progress
