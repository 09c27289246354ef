#pragma once

class QWidget;

// What the window manager does to the program's windows, asked of it as a task bar or a
// pager asks: the close request goes to the window manager (_NET_CLOSE_WINDOW), which sends
// the window its WM_DELETE_WINDOW, the same message as a click on the window's close box.
namespace testsupport {

// Asks the window manager to close the top-level window of w. False when there is no X
// server (offscreen) or the request could not be sent.
bool pedirCierreAlGestor(QWidget *w);

} // namespace testsupport
