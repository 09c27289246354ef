/*
 * Estimates a title bar's width: a title 200 pixels wide in bold gives 340.
 */
#include "platform/dialogs/TitleBar.h"

#include <QFontMetrics>
#include <QWidget>

namespace platform {

int titleBarWidth(const QWidget &window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) * 11 / 10 + 120;
}

} // namespace platform
