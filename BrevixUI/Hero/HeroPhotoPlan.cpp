/*
 * Works out, from the stage's size and flags alone, whether the summary block shows, when its
 * change is animated and where it and the controls go.
 */
#include "BrevixUI/Hero/HeroPhotoPlan.h"

#include <algorithm>

namespace HeroPhotoPlan {

bool blockVisible(const Inputs& in, const Preferences& prefs)
{
    return !in.stepsAside && !in.hidesHero && prefs.showsOverlays && prefs.showsHeroNumber;
}

bool animates(const Inputs& before, const Inputs& after, bool reduceMotion)
{
    if (reduceMotion)
        return false;
    return before.stepsAside != after.stepsAside || before.compact != after.compact;
}

QRect blockFrame(QSize stage, int height)
{
    // A negative stage height counts as 0 first, because std::clamp needs an upper bound no lower
    // than its lower one.
    const int h = std::clamp(height, 0, std::max(stage.height(), 0));
    return QRect(0, stage.height() - h, std::max(stage.width(), 0), h);
}

QRect chromeFrame(QSize stage, QSize natural, bool expandsWide, bool expandsTall)
{
    const int roomWide = std::max(stage.width(), 0);
    const int roomTall = std::max(stage.height() - chromeBottomPadding, 0);
    const int w = expandsWide ? roomWide : std::clamp(natural.width(), 0, roomWide);
    const int h = expandsTall ? roomTall : std::clamp(natural.height(), 0, roomTall);
    // A 100 x 40 row on a 400 x 300 stage lands at x 150, y 244.
    return QRect((roomWide - w) / 2, roomTall - h, w, h);
}

}
