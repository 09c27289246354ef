/*
 * Sends the close request as an X11 client message to the root window, where the window manager
 * listens, instead of closing the widget directly. It needs Qt's xcb platform and its live
 * connection; otherwise it gives up with false before sending.
 */
#include "GestorVentanas.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace testsupport {

namespace {

// The 0 asks the server to create the atom if it is missing, so a result of none means the request
// itself failed.
xcb_atom_t atomo(xcb_connection_t *c, const char *nombre)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, uint16_t(std::strlen(nombre)), nombre);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

bool pedirCierreAlGestor(QWidget *w)
{
    if (!w || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_atom_t cerrar = atomo(c, "_NET_CLOSE_WINDOW");
    if (cerrar == XCB_ATOM_NONE)
        return false;
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = xcb_window_t(w->window()->winId());
    m.type = cerrar;
    m.data.data32[0] = XCB_CURRENT_TIME;
    m.data.data32[1] = 2; // a pager or task bar asks, as a user's click does
    // The event goes to the root, while m.window names the window to close. The check waits for
    // the server's answer, so true means the message was accepted, not that the window has closed.
    const xcb_void_cookie_t envio = xcb_send_event_checked(
        c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&m));
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c, envio),
                                                                     &std::free);
    return !error;
}

} // namespace testsupport
