/*
 * Sets up a HeroPhoto with its media, then the chrome if there is one, then the inputs; inputs not
 * set here keep their defaults.
 */
#include "BrevixUI/Snapshot/ProofHero.h"

#include "BrevixUI/Hero/HeroPhoto.h"

namespace Snapshotter {

std::unique_ptr<HeroPhoto> heroPhoto(DefaultsStore& store, const ProofHero& hero, QWidget* media, QWidget* chrome)
{
    auto stage = std::make_unique<HeroPhoto>(store);
    stage->setMedia(media);
    if (chrome)
        stage->setChrome(chrome);
    HeroPhotoPlan::Inputs in;
    in.mode = hero.mode;
    in.stepsAside = hero.stepsAside;
    in.compact = hero.compact;
    stage->setInputs(in);
    return stage;
}

}
