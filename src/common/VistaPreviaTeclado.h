#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace common {

// Lets a window see each key pressed in it before its focused control does (the data
// windows turn Enter into Tab this way). The handler answers true when it has dealt with
// the key, which the control then never receives. The hook lives as long as the window.
class VistaPreviaTeclado : public QObject
{
    Q_OBJECT

public:
    using Manejador = std::function<bool(QKeyEvent &)>;
    static VistaPreviaTeclado *instalar(QWidget *p_Ventana, Manejador p_Manejador);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VistaPreviaTeclado(QWidget *ventana, Manejador manejador);
    QWidget *m_ventana;
    Manejador m_manejador;
};

} // namespace common
