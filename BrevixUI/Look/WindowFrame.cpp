/*
 * Measures the frame around a window by one of two routes. Under X11 each call waits for the
 * server's answer, and a failure gives no margins rather than falling back to Qt's geometry;
 * elsewhere Qt's outer and inner rectangles are subtracted.
 */
#include "BrevixUI/Look/WindowFrame.h"

#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

std::optional<QMargins> x11Extents(xcb_connection_t* connection, xcb_window_t window)
{
    static const char name[] = "_NET_FRAME_EXTENTS";
    static xcb_atom_t atom = XCB_NONE;
    // Interned once and kept for later calls; after a failed request it stays XCB_NONE, so the
    // next call tries again.
    if (atom == XCB_NONE) {
        xcb_intern_atom_reply_t* interned =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        if (!interned)
            return std::nullopt;
        atom = interned->atom;
        std::free(interned);
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> margins;
    // An unset property comes back with type none, so it fails here; 16 bytes are four 32-bit
    // values.
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top and bottom.
        const auto* sides = static_cast<const quint32*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom: a property of 1, 2, 30, 4 becomes (1, 30, 2,
        // 4).
        margins = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }
    std::free(reply);
    return margins;
}

}

namespace WindowFrame {

std::optional<QMargins> margins(const QWidget& window)
{
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        // A window not made yet has no frame; asking for its id would make it.
        const WId id = window.internalWinId();
        if (!id || !x11->connection())
            return std::nullopt;
        return x11Extents(x11->connection(), xcb_window_t(id));
    }
    const QRect frame = window.frameGeometry();
    const QRect own = window.geometry();
    if (frame == own || !frame.contains(own))
        return std::nullopt;
    return QMargins(own.left() - frame.left(), own.top() - frame.top(), frame.right() - own.right(),
                    frame.bottom() - own.bottom());
}

}
