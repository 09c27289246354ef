/*
 * Carries out what the modal windows have in common: indexed buttons whose clicks arrive as a
 * number, and a first show that loads, titles and places the window. Buttons report to the window
 * through a callback, which for command buttons is the virtual cmd_Click. A window without a
 * caption borrows one from its parent's window or the active one.
 */
#include "platform/dialogs/ModalWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace platform {

ModalWindow::ModalWindow(const QString &name, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name);
    setModal(true);
}

QPushButton *ModalWindow::commandButton(int index, bool takeFocus)
{
    return arrayButton(
        QStringLiteral("cmd"), index, this, [this](int i) { cmd_Click(i); }, takeFocus);
}

QPushButton *ModalWindow::arrayButton(const QString &array, int index, QWidget *parent,
                                      std::function<void(int)> onClick, bool takeFocus)
{
    auto *boton = new QPushButton(parent ? parent : this);
    boton->setObjectName(array + QLatin1Char('_') + QString::number(index));
    boton->setProperty("index", index);
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then click
    // it.
    boton->setAutoDefault(false);
    connect(boton, &QPushButton::clicked, this,
            [boton, index, takeFocus, onClick = std::move(onClick)] {
                if (takeFocus)
                    boton->setFocus(Qt::OtherFocusReason);
                onClick(index);
            });
    return boton;
}

QString programWindowTitle(const QWidget *self)
{
    const QWidget *padre = self->parentWidget();
    for (const QWidget *w :
         {padre ? padre->window() : nullptr, static_cast<QWidget *>(QApplication::activeWindow())})
        if (w && w != self && !w->windowTitle().isEmpty()) {
            // Without the "[...]" a main window's title bar shows of its maximised child.
            const QString titulo = w->windowTitle();
            // "App - [Doc]" has the mark at 3 and ends in "]", so "App" is left. A mark at 0 is
            // not cut, as nothing would remain.
            const qsizetype hijo = titulo.lastIndexOf(QLatin1String(" - ["));
            return hijo > 0 && titulo.endsWith(QLatin1Char(']')) ? titulo.left(hijo) : titulo;
        }
    return QGuiApplication::applicationDisplayName();
}

void ModalWindow::showEvent(QShowEvent *event)
{
    // Show events come again each time the window reappears; the flag keeps a later one from
    // reloading it or moving it back. Loading goes first because it may set the caption, size and
    // centring used below.
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
        // A title bar never shows the executable's name: without a caption of its own the
        // window takes the program's.
        if (windowTitle().isEmpty() && !(windowFlags() & Qt::FramelessWindowHint))
            setWindowTitle(programWindowTitle(this));
        if (m_centrado == Centring::Parent && parentWidget()) {
            // A parent's window centred at (500, 400) and a dialog of 201 by 101, whose own centre
            // is (100, 50), give (400, 350).
            move(parentWidget()->window()->geometry().center() - rect().center());
        } else if (m_centrado == Centring::Screen) {
            if (const QScreen *pantalla = screen())
                move(pantalla->availableGeometry().center() - rect().center());
        }
    }
    QDialog::showEvent(event);
}

} // namespace platform
