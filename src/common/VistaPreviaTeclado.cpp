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
    auto *tecla = static_cast<QKeyEvent *>(event);
    // A key the focused control passes on reaches its parents as the same event: seen once.
    if (event == m_ultimo && tecla->timestamp() == m_ultimoMarca)
        return false;
    m_ultimo = event;
    m_ultimoMarca = tecla->timestamp();
    if (m_manejador(*tecla)) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace common
