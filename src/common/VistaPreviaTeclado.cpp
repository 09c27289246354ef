#include "common/VistaPreviaTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace common {

VistaPreviaTeclado::VistaPreviaTeclado(QWidget *ventana, Manejador manejador)
    : QObject(ventana), m_ventana(ventana), m_manejador(std::move(manejador))
{
    qApp->installEventFilter(this);
}

VistaPreviaTeclado *VistaPreviaTeclado::instalar(QWidget *p_Ventana, Manejador p_Manejador)
{
    return new VistaPreviaTeclado(p_Ventana, std::move(p_Manejador));
}

bool VistaPreviaTeclado::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_manejador)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_ventana)
        return false;
    // A key goes first to the focused control (or to the window when none has the focus);
    // when the control passes it on, its parents get it again: those are not seen.
    QWidget *foco = QApplication::focusWidget();
    if (foco && foco->window() == m_ventana ? widget != foco : widget != m_ventana)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(event);
    if (m_manejador(*tecla)) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace common
