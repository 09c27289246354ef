#include "progress/clsGestorProgreso.h"

#include "progress/frmProgreso.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <cmath>
#include <tuple>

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
    frmProgreso &frm = preparada();
    QLabel *etiqueta = frm.lblProceso;
    if (etiqueta->text() != p_strTexto)
        etiqueta->setText(p_strTexto);
    // A step begins: what changed since the last one (its text, the bar, the general
    // process) is painted now, in one pass, without waiting for the caller to yield.
    QCoreApplication::sendPostedEvents(&frm, QEvent::UpdateRequest);
}

void clsGestorProgreso::setStrIconoAplicacion(const QString &p_strFichero)
{
    frmProgreso &frm = preparada();
    const QIcon icono(p_strFichero);
    if (QFileInfo(p_strFichero).isFile() && !icono.isNull())
        frm.setIcono(icono); // the window manager draws it
}

void clsGestorProgreso::setCurProgreso(runtime::Currency p_curProgreso)
{
    frmProgreso &frm = preparada();
    const auto estado = [&frm] {
        return std::tuple(frm.lblProgreso->geometry(), frm.lblProgreso->isVisible(),
                          frm.lblPorcentajeProgreso->geometry(),
                          frm.lblPorcentajeProgreso->isVisible(), frm.lblPorcentajeProgreso->text(),
                          frm.colorFondoPorcentaje());
    };
    const auto antes = estado();
    frm.DibujarProgreso(p_curProgreso.toDouble());
    // Shown with the next step's text, or when the caller yields: the bar and its
    // percentage, and what they uncovered of their frame.
    if (estado() != antes) {
        frm.lblProgreso->update();
        frm.lblPorcentajeProgreso->update();
    }
}

runtime::Currency clsGestorProgreso::curProgreso() const
{
    const double porcentaje = m_frm->dblAnchoBarra() * 100.0 / frmProgreso::kAnchoBarra;
    return runtime::Currency::fromLong(int64_t(std::nearbyint(porcentaje)));
}

void clsGestorProgreso::setStrTituloProceso(const QString &p_strTitulo)
{
    preparada().setWindowTitle(p_strTitulo); // the window manager draws it
}

void clsGestorProgreso::setStrProcesoGeneral(const QString &p_strTexto)
{
    frmProgreso &frm = preparada();
    QLabel *etiqueta = frm.lblProcesoGeneral;
    if (etiqueta->text() == p_strTexto)
        return;
    // A text longer than its label is set smaller instead of cut ("... número 1234").
    QFont letra = frm.font();
    while (letra.pointSizeF() > 6 &&
           QFontMetrics(letra).horizontalAdvance(p_strTexto) > etiqueta->contentsRect().width())
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
    etiqueta->setFont(letra);
    etiqueta->setText(p_strTexto); // shown with the next step's text, or at a yield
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
