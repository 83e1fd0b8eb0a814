// A damped spring as a timing curve: the share of the way a value has gone after a time, for a
// spring given by its response (the period it would swing with undamped, in seconds) and its
// damping fraction (1 settles without overshoot, below 1 overshoots a little). The curve runs
// until the spring's swing has shrunk under a thousandth of its start.
#pragma once

#include "BrevixUI/Look/Motion.h"

struct SpringSpec
{
    double response = 0.32;      // seconds
    double dampingFraction = 0.82;
    double blendDuration = 0;    // no blending with a running animation

    bool operator==(const SpringSpec&) const = default;
};

namespace SpringCurve {

// The share of the way after `seconds` (0 at the start, 1 once settled; may pass 1 on the way).
double value(const SpringSpec& spring, double seconds);
// How long the spring takes for its swing to shrink under a thousandth, in milliseconds.
int settleMs(const SpringSpec& spring);

// The timing of the two springs of the main window's chrome: the crop opening and closing, and
// the bar docked in the deck.
MotionSpec chrome();    // response 0.32 s, damping 0.82
MotionSpec dockedBar(); // response 0.2 s, damping 0.85

}
