#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Snapshot/ProofHero.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"
#include "BrevixUI/Snapshot/Scenes/HeroNumberScenes.h"
#include "BrevixUI/Stage/BatchTally.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"

namespace {

using namespace Snapshotter;

// The finished sample batch under its summary, with the pointer away from the pictures or over
// them.
Scene heroOverSheet(const QString& name, bool stepsAside)
{
    Scene scene;
    scene.name = name;
    scene.scheme = ColorScheme::dark;
    scene.size = QSizeF(900, 600);
    scene.build = [stepsAside](SceneContext& context) -> std::unique_ptr<QWidget> {
        const QList<BatchItem> items = processedSamples(samples());
        auto cache = std::make_unique<ThumbnailCache>();
        sampleThumbnails(*cache, items);
        BatchSnapshot batch;
        batch.items = items;
        ProofHero hero;
        hero.mode = Stage::batchTally(batch);
        hero.stepsAside = stepsAside;
        return heroPhoto(context.store, hero, contactSheet(items, std::move(cache)).release());
    };
    return scene;
}

}

// The hero numbers, the hero photo over the finished batch, then the contact sheet alone through the batch's
// moments.
void Snapshotter::SceneGroups::addHeroContactSheetScenes(SceneRegistry& registry)
{
    addHeroNumberScenes(registry);
    registry.add(SceneGroup::heroAndContactSheet, heroOverSheet(QStringLiteral("hero-aside-off"), false));
    registry.add(SceneGroup::heroAndContactSheet, heroOverSheet(QStringLiteral("hero-aside-on"), true));
    addContactSheetScenes(registry);
}
