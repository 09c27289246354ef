#pragma once

class QWidget;

namespace platform {

// The width a window needs for its whole title in the window manager's title bar: its bold
// letter drawn a little wider than the window's own, its icon, buttons and borders.
int titleBarWidth(const QWidget &window);

} // namespace platform
