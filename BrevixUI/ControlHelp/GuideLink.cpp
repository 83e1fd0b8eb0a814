#include "BrevixUI/ControlHelp/GuideLink.h"

namespace GuideLink {

namespace {

Opener& opener()
{
    static Opener current;
    return current;
}

}

void setOpener(Opener next)
{
    opener() = std::move(next);
}

void open(const QString& anchor)
{
    // A copy: the opener may replace itself while it runs.
    if (const Opener current = opener())
        current(anchor);
}

}
