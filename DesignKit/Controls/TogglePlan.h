// The toggle's layout: the row's text column (label, optional description) at the leading edge
// taking the spare width, the switch at the far end, at least 12 px between them, all centred
// vertically in a frame at least `controlHeight` tall.
//
// Qt has no switch, so the design kit paints one, one size in both densities: a 36 x 20 capsule
// track with a 16 px knob 2 px inside it, on in the accent ink (knob at the trailing end), off in
// "fieldBorder"; the knob is "accentContrast". The focus ring goes 1 px outside the track, so the
// switch with its ring is 26 px tall: the chrome control height. Pure.
#pragma once

#include "DesignKit/Controls/TextColumn.h"
#include "DesignKit/Environment/EnvironmentValues.h"

#include <QRectF>

struct TogglePlan
{
    static constexpr QSizeF trackSize{36, 20};
    static constexpr double knobInset = 2;
    static constexpr double ringOutset = 3; // a 1 px gap, then the 2 px ring
    static constexpr double minimumGap = 12;

    TextColumn column;
    QPointF columnTopLeft;
    double columnWidth = 0;
    QRectF track;
    QRectF knob;
    QRectF focusRing;
    QSizeF naturalSize;
};

TogglePlan planToggle(const EnvironmentValues& env, const QString& label, const std::optional<QString>& description,
                      bool isOn, QSizeF size);
