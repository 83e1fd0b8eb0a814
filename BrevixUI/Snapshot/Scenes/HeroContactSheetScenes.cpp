#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Snapshot/ProofHero.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"
#include "BrevixUI/Snapshot/Scenes/HeroNumberScenes.h"
#include "BrevixUI/Stage/BatchTally.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QCoreApplication>
#include <QEnterEvent>

namespace {

using namespace Snapshotter;

constexpr QSize stageSize(900, 600);
// The picture the pointer is over while the summary steps aside.
constexpr int pointedPicture = 1;

// The pointer come over a picture of `sheet`, as the window has it when the summary steps aside:
// that tile shows its hover (zoomed, its name in place of its saving). The sheet is given the
// stage's size first, so that the pointer lands on the tile.
void pointAtPicture(ContactSheetView& sheet, int index)
{
    sheet.setGeometry(QRect(QPoint(), stageSize));
    // A still shows where the hover comes to rest, not its first frame.
    DesignEnvironment::setReduceMotion(&sheet, true);
    const QPointF at = sheet.tileRect(index).center();
    QEnterEvent enter(at, at, at);
    QCoreApplication::sendEvent(&sheet, &enter);
}

// The finished sample batch under its summary, with the pointer away from the pictures, or over
// one of them so that the summary steps aside.
Scene heroOverSheet(const QString& name, bool stepsAside)
{
    Scene scene;
    scene.name = name;
    scene.scheme = ColorScheme::dark;
    scene.size = QSizeF(stageSize);
    scene.build = [stepsAside](SceneContext& context) -> std::unique_ptr<QWidget> {
        const QList<BatchItem> items = processedSamples(samples());
        auto cache = std::make_unique<ThumbnailCache>();
        sampleThumbnails(*cache, items);
        BatchSnapshot batch;
        batch.items = items;
        ProofHero hero;
        hero.mode = Stage::batchTally(batch);
        hero.stepsAside = stepsAside;
        std::unique_ptr<QWidget> sheet = contactSheet(items, std::move(cache));
        if (stepsAside)
            pointAtPicture(static_cast<ContactSheetView&>(*sheet), pointedPicture);
        return heroPhoto(context.store, hero, sheet.release());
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
