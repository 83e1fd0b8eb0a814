// The photo stage of the proofs: pictures under the summary block as the main window lays them,
// with every value fixed. The diagnosis is on and nothing hides the block; the overlay
// preferences are read from the run's store like everywhere. Main thread.
#pragma once

#include "BrevixUI/Stage/HeroBlockMode.h"

#include <memory>

class DefaultsStore;
class HeroPhoto;
class QWidget;

namespace Snapshotter {

struct ProofHero
{
    HeroBlock::Mode mode;
    bool stepsAside = false;
    bool compact = false;
};

// The stage takes `media` and, when given, `chrome` (both made without a parent).
std::unique_ptr<HeroPhoto> heroPhoto(DefaultsStore& store, const ProofHero& hero, QWidget* media,
                                     QWidget* chrome = nullptr);

}
