/*
 * Works out the turn panel's sizes from its constants and the text scale, and decides which
 * straighten angles are worth sending to the owner. TurnAngles compares a slider value with the
 * angle on show and keeps a sent one pending until ownerChanged() settles it. For the slider,
 * knobCentre() and angleAt() are inverses, and grabOffset() builds on the first so that a press on
 * the knob need not move it.
 */
#include "BrevixUI/CropBar/TurnPlan.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixUI/CropBar/CropBarPlan.h"
#include "BrevixUI/Look/TextScale.h"

#include <algorithm>
#include <cmath>

namespace TurnPlan {

const QList<TurnButtonItem>& buttons()
{
    static const QList<TurnButtonItem> list{
        {TurnButton::turnRight, QStringLiteral("Turn right"), QStringLiteral("arrow.clockwise")},
        {TurnButton::turnLeft, QStringLiteral("Turn left"), QStringLiteral("arrow.counterclockwise")},
        {TurnButton::flipHorizontally, QStringLiteral("Flip horizontally"),
         QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right")},
        {TurnButton::flipVertically, QStringLiteral("Flip vertically"),
         QStringLiteral("arrow.up.and.down.righttriangle.up.righttriangle.down")},
    };
    return list;
}

Orientation apply(TurnButton button, const Orientation& from)
{
    switch (button) {
    case TurnButton::turnRight:
        return from.turnedRight();
    case TurnButton::turnLeft:
        return from.turnedLeft();
    case TurnButton::flipHorizontally:
        return from.flippedHorizontally();
    case TurnButton::flipVertically:
        return from.flippedVertically();
    }
    return from;
}

double readoutWidthAt(double factor)
{
    return std::ceil(readoutWidth * std::max(1.0, factor));
}

double panelWidthFor(double word, double baseWord, double factor)
{
    // Only growth counts: with the word at 70 against 56 and a factor of 1.25, the readout goes
    // from 44 to 55, so the panel is 340 + 14 + 11 = 365.
    return std::ceil(panelWidth + std::max(0.0, word - baseWord) + readoutWidthAt(factor) - readoutWidth);
}

double dividerHeightFor(double buttonSide)
{
    return dividerHeight + std::max(0.0, buttonSide - CropBars::buttonSide);
}

}

std::optional<double> TurnAngles::set(double angle)
{
    const double a = Straighten::clamped(angle);
    if (a == shown())
        return std::nullopt;
    m_authored.record(a);
    return a;
}

void TurnAngles::ownerChanged(double angle)
{
    m_owner = angle;
    // With 1, 2 and 3 pending, an echo of 2 leaves 3 on show; an angle not in the list empties it,
    // and the owner's angle shows.
    m_authored.settle(angle);
}

namespace StraightenSlider {

Measures measuresAt(double percent)
{
    Measures m;
    m.height = TextScale::glyphSideAt(height, percent);
    m.knobSide = TextScale::glyphSideAt(knobSide, percent);
    m.trackHeight = TextScale::glyphSideAt(trackHeight, percent);
    m.tickWidth = TextScale::glyphSideAt(tickWidth, percent);
    m.tickHeight = TextScale::glyphSideAt(tickHeight, percent);
    return m;
}

double knobCentre(double width, double value, double knob)
{
    const double travel = width - knob;
    // For a width of 200 and a knob of 20, level sits at 180 * 0.5 + 10 = 100.
    return travel * ((Straighten::clamped(value) + 45) / 90) + knob / 2;
}

double angleAt(double x, double width, double knob)
{
    // Keeps the division below from a travel of zero or less.
    if (width <= knob)
        return 0;
    return Straighten::clamped((x - knob / 2) / (width - knob) * 90 - 45);
}

double grabOffset(double x, double width, double value, double knob)
{
    const double offset = x - knobCentre(width, value, knob);
    return std::abs(offset) <= knob / 2 ? offset : 0;
}

double stepped(double value, int direction)
{
    const double from = Straighten::clamped(value);
    if (from == 0)
        return direction < 0 ? -firstStepFromLevel : firstStepFromLevel;
    return Straighten::clamped(from + direction * Straighten::step);
}

}
