// The colours of the keyboard focus ring, chosen so that the ring shows at 3 : 1 or more against
// both sides of it: the control it rings and what lies around the control.
//
// The ring is a band of the accent's ink. Where the band would stand at less than 3 : 1 against a
// side (a control filled with the accent's brand colour or the confirm green, a floating bar over
// a picture), a keyline of white or near-black lies between the band and that side, whichever
// stands out more there, at 3 : 1 or more. Where no one colour can (a side that may be light or
// dark, as a picture is), two keylines, white and near-black: whatever the side shows, one of
// them stands at more than 4.4 : 1 against it. Pure functions; any thread.
#pragma once

#include <QColor>
#include <QList>

#include <optional>

namespace FocusRing {

inline constexpr double bandWidth = 2;
inline constexpr double keylineWidth = 1.5;
inline constexpr double leastContrast = 3;

// What the ring meets on one of its sides. Empty: one of the theme's surfaces (canvas, well,
// panel, card, header, lift, the rows' and fields' grounds), on each of which the accent's ink of
// the same scheme reads at 3 : 1 or more (a test holds every accent to it). One colour: that
// opaque colour. More: anything whose luminance lies between theirs (a gradient's stops, a
// translucent fill over anything from black to white).
using Side = QList<QColor>;

struct Ground
{
    // The control's own colour where the ring meets it: its fill under a ring drawn along the
    // inside of its edge, or just inside a ring drawn around it. Empty: a clear control, whose
    // ring meets what lies around it on both sides.
    Side control;
    // What lies around the control, outside the ring.
    Side around;
};

struct Inks
{
    QColor band;
    QList<QColor> inner; // keylines from the band towards the control
    QList<QColor> outer; // keylines from the band outwards

    // Across the whole ring: the band and its keylines.
    double width() const;
};

Inks inks(const QColor& accent, const Ground& ground);

// The least contrast between `ink` and anything `side` may show (1 when the ink's luminance lies
// within the side's); none for an empty side.
std::optional<double> contrast(const QColor& ink, const Side& side);

// `top` laid over the opaque `under`, as the painter composes it.
QColor over(const QColor& top, const QColor& under);
// `translucent` over the darkest and the lightest a picture can be: everything it may show there.
Side overAnyPicture(const QColor& translucent);
// Anything from black to white: a picture.
Side anyPicture();

}
