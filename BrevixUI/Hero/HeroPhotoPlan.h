#pragma once
// Where the photo stage puts its three layers and when its summary block shows, as plain rules
// tested without a window. The pictures fill the stage; the block lies along its bottom edge,
// full width, at the height it needs for that width; the optional row of controls lies above the
// block, bottom-centred with 16 pt free below it. The block shows only while the pictures are not
// stepped aside from, the stage does not hide it, and both overlay preferences are on. Hiding it
// never moves anything: it keeps its place at opacity 0.

#include "BrevixUI/Stage/HeroBlockMode.h"

#include <QRect>
#include <QSize>

namespace HeroPhotoPlan {

inline constexpr int chromeBottomPadding = 16;
inline constexpr int fadeMs = 200;

// What the owner hands the stage.
struct Inputs
{
    HeroBlock::Mode mode = HeroBlock::NoWin{};
    bool showsDiagnosis = true;
    bool stepsAside = false; // the pointer is over the pictures
    bool hidesHero = false;
    bool compact = false;

    bool operator==(const Inputs&) const = default;
};

// The two stored preferences the stage follows ("showsOverlays", "showsHeroNumber").
struct Preferences
{
    bool showsOverlays = true;
    bool showsHeroNumber = true;

    bool operator==(const Preferences&) const = default;
};

bool blockVisible(const Inputs& in, const Preferences& prefs);

// Whether going from `before` to `after` fades or resizes the block over time: only a change of
// stepping aside or of the compact form does, and nothing does under reduced motion. The other
// changes (hiding, the preferences, a new mode) apply at once.
bool animates(const Inputs& before, const Inputs& after, bool reduceMotion);

// The block along the bottom edge, full width, `height` tall (at most the stage's height).
QRect blockFrame(QSize stage, int height);

// The controls' frame: bottom-centred with 16 pt below. A row that expands in a direction takes
// the whole width, or the whole height above the padding; otherwise it keeps its natural size
// (at most the room there is).
QRect chromeFrame(QSize stage, QSize natural, bool expandsWide, bool expandsTall);

}
