// What the tool bars over a picture share (the crop bar and the split preview's bar): whether a
// bar sits docked in the window's chrome or floats over the picture, and the floating bar's
// backdrop, a capsule in the "onMedia" colour.
//
// `barDocked` is an inherited value like a palette entry: a bar sets it on itself for everything
// inside it, and a control reads it from the nearest widget on its way up that sets one (false
// where none does). Main thread, widgets only.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

// The widget property that holds a bar's docked flag.
inline constexpr const char* BarDockedKey = "barDocked";

// The docked flag in effect for `widget`: its own or its nearest ancestor's; false when none sets it.
bool barDocked(const QWidget* widget);
// Sets (or, with none, removes) the flag on `bar`; the widgets whose flag in effect changes repaint.
void setBarDocked(QWidget* bar, std::optional<bool> docked);

namespace StageBarCapsule {
// The shared identity of the floating bars' capsule. A bar given a namespace would hand its
// capsule's frame on to the next bar of the same identity; no owner gives one, so the capsule
// never glides between bars.
inline constexpr const char* geometryID = "stagebar";
}

// The capsule filling `bounds`: the ends are half circles of the shorter side.
QPainterPath stageBarCapsulePath(const QRectF& bounds);
// Fills that capsule with `fill`, antialiased; the painter's state is left as it was.
void stageBarCapsule(QPainter& painter, const QRectF& bounds, const QColor& fill);
