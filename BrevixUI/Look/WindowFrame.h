// The frame the window manager drew around a top-level window, as it tells it. On X11 that is
// the window's _NET_FRAME_EXTENTS, which the window manager sets as it frames the window, read
// afresh at each call: the toolkit works its own frame out from the window tree as well, can catch
// the window manager half-way through framing (a frame starting at the window's own corner, or
// 1 x 1) and then keeps that. Elsewhere the toolkit's frame, once it encloses the window.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace WindowFrame {

// What the frame takes on each side of the window's own area; none before the window manager has
// framed the window (and for a window it never frames).
std::optional<QMargins> margins(const QWidget& window);

}
