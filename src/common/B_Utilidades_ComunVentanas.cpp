/*
 * Passes the keyboard focus on within a window and appends the version text to window titles.
 */
#include "common/B_Utilidades_ComunVentanas.h"

#include "common/B_Utilidades_Comun.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QWidget>

namespace common::B_Utilidades_Comun {

namespace {

bool tomaTab(const QWidget *w, const QWidget *ventana)
{
    // A control with a focus proxy is passed over, because setting its focus would land on another
    // control.
    return w->window() == ventana && !w->focusProxy() && w->isEnabled() &&
           w->isVisibleTo(ventana) && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

void EnviarTecla_Tab(int16_t &p_intKeyCode)
{
    try {
        if (QWidget *actual = QApplication::focusWidget()) {
            const QWidget *ventana = actual->window();
            // The focus chain is a ring: coming back to the starting control ends the search and
            // leaves the focus where it was.
            for (QWidget *w = actual->nextInFocusChain(); w && w != actual;
                 w = w->nextInFocusChain()) {
                if (tomaTab(w, ventana)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    } catch (const std::exception &e) {
        platform::showInformation(
            QStringLiteral("Error"),
            platform::failure::describe(e) +
                QStringLiteral("\r\nen B_Utilidades_Comun.EnviarTecla_Tab.\r\n"));
    }
    // Outside the try block, so the key is swallowed even when no control took the focus or an
    // error was shown.
    p_intKeyCode = 0;
}

void PonerVersionCaption(QWidget &p_Ventana)
{
    p_Ventana.setWindowTitle(p_Ventana.windowTitle() + strVersionCaption());
}

} // namespace common::B_Utilidades_Comun
