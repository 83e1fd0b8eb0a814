/*
 * Registers one dark scene for each name in a fixed list, and that name is both the scene's name
 * and the key its build step hands to HeroProof::sample.
 */
#include "BrevixUI/Snapshot/Scenes/HeroNumberScenes.h"

#include "BrevixUI/Hero/HeroProof.h"

namespace Snapshotter {

const QStringList& heroNumberSceneNames()
{
    // Static because callers get a reference, which must outlive the call; the order here is the
    // order of registration.
    static const QStringList names{
        QStringLiteral("hero-saved"),        QStringLiteral("hero-queued"),
        QStringLiteral("hero-working"),      QStringLiteral("hero-changed"),
        QStringLiteral("hero-keep"),         QStringLiteral("hero-nowin"),
        QStringLiteral("hero-picture-converted"), QStringLiteral("hero-picture-original"),
        QStringLiteral("hero-batch-line"),
    };
    return names;
}

void addHeroNumberScenes(SceneRegistry& registry)
{
    for (const QString& name : heroNumberSceneNames()) {
        registry.add(SceneGroup::heroAndContactSheet,
                     {name, ColorScheme::dark,
                      [name](SceneContext& context) -> std::unique_ptr<QWidget> {
                          // Renaming a list entry also changes the sample asked for here, so keep
                          // both in step.
                          return std::make_unique<HeroProof>(HeroProof::sample(name), &context.store);
                      },
                      QSizeF(HeroProof::proofWidth, HeroProof::proofHeight), {}, {}, false, true});
    }
}

}
