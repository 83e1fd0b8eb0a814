// The design kit's push button: a label in the density's control style (regular) or compact
// control style, padded 16 and 8 px (regular) or 12 and 4 px (compact), on a rounded fill of
// radius 8. Two looks:
// - primary: the accent's brand fill (brandHover while hovering, brandPressed while pressed)
//   under an onBrand label;
// - quiet: the accent ink as label, the ink at 0.10 hovering and 0.18 pressed as fill, and a
//   1 px "border" inside the shape shown only at rest.
// A disabled button keeps its colours at 0.4 opacity. Hover eases out over 0.12 s in both looks,
// the pressed flag only in the primary one (the quiet fill darkens at once).
//
// The focus ring sits 1 px outside the fill, so the widget is the fill plus `ringOutset` on each
// side. Pure.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Metrics/DKMetrics.h"
#include "DesignKit/Theme/Theme.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

enum class DKButtonKind { primary, quiet };
enum class DKButtonSize { regular, compact };

struct ButtonPlan
{
    static constexpr double radius = 8;
    static constexpr double ringOutset = 3; // a 1 px gap, then the 2 px ring
    static constexpr double borderWidth = 1;
    static constexpr int motionMs = 120;

    UIFont font;
    double paddingX = 0;
    double paddingY = 0;
    QRectF fill;      // within the widget
    QRectF focusRing; // the widget's own rectangle
    QSizeF naturalSize;
};

// `size` is the widget's size; an empty one lays the button out at its natural size. `textScale`
// enlarges the label (2 doubles it), and the fill with it; the paddings stay.
ButtonPlan planButton(const DKMetrics& metrics, DKButtonSize size, const QString& title, QSizeF widgetSize = {},
                      double textScale = 1);

// Where a button is between its looks: hover and pressed run from 0 (off) to 1 (on), fractions
// while a change eases.
struct ButtonState
{
    bool enabled = true;
    double hover = 0;
    double pressed = 0;
};

struct ButtonFace
{
    QColor fill;   // may be transparent
    QColor label;
    QColor border; // transparent when there is none
    double opacity = 1;
};

ButtonFace buttonFace(DKButtonKind kind, const ThemedColor& colors, const ButtonState& state);
// Whether a change of the pressed flag eases (primary) or applies at once (quiet).
inline bool pressEases(DKButtonKind kind) { return kind == DKButtonKind::primary; }
