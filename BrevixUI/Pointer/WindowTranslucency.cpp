/*
 * Tells whether translucent windows get blended, asking anew on each call. On the xcb platform it
 * looks for an owner of the compositing manager's selection on the application's screen; other
 * platforms get true without a query.
 */
#include "BrevixUI/Pointer/WindowTranslucency.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The X screen the application runs on: the number after the display's dot (":0.1"), else 0.
int x11ScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.lastIndexOf('.');
    // ":0.1" has its dot after the colon and gives 1; "host.name:0" has it before and gives 0, as
    // does ":0", where dot is -1.
    return dot > colon ? display.mid(dot + 1).toInt() : 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> for the screen it composites.
bool x11Composites()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    // The caller owns xcb replies and frees them; a null owner reply is fine for free().
    std::free(owner);
    std::free(atom);
    return owned;
}

}

bool WindowTranslucency::available()
{
    if (!qGuiApp)
        return false;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11Composites();
    return true;
}
