/*
 * Describes each contact sheet scene as a row of a table and turns the rows into registered
 * scenes. Registration only stores a builder; when a scene is built, it makes its items, fills a
 * new thumbnail cache for them, puts both into a plan and hands that to contactSheet. The view
 * then owns the cache. Items, thumbnails and ticks are tied together by item id.
 */
#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"

#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"

namespace Snapshotter {

namespace {

// One scene's sheet: its items, which are ticked and whether it picks, and its size captions.
struct SheetScene
{
    QString name;
    ColorScheme scheme;
    // Called on every build, so a scene holds no items between builds.
    std::function<QList<BatchItem>()> items;
    QSizeF size;
    std::function<void(ThumbnailCache&, const QList<BatchItem>&)> thumbnails;
    // Item ids, not positions. They go into the plan even when `picking` is false.
    QSet<int> ticked;
    bool picking = false;
    // When null, the plan gets no size captions.
    std::function<TileSizeLine(const BatchItem&)> sizeLine;
};

Scene scene(SheetScene sheet)
{
    // Name, scheme and size are copied out first because the lambda below moves `sheet` away, and
    // the size is read after that.
    const QString name = sheet.name;
    const ColorScheme scheme = sheet.scheme;
    const QSizeF size = sheet.size;
    return {name, scheme, [sheet = std::move(sheet)](SceneContext&) -> std::unique_ptr<QWidget> {
                const QList<BatchItem> items = sheet.items();
                auto cache = std::make_unique<ThumbnailCache>();
                // The cache is filled before the view exists, so the sheet finds its thumbnails
                // there from the start.
                sheet.thumbnails(*cache, items);
                // The whole plan at once: a second plan would set the tiles' chips on their way.
                Stage::ContactSheetPlan plan;
                plan.items = items;
                plan.isSelecting = sheet.picking;
                plan.ticked = sheet.ticked;
                if (sheet.sizeLine) {
                    QHash<int, TileSizeLine> lines;
                    for (const BatchItem& item : items)
                        lines.insert(item.id, sheet.sizeLine(item));
                    plan.sizeLines = lines;
                }
                return contactSheet(plan, std::move(cache));
            },
            size};
}

// Numbered picture k gets thumbnail k − 1, portrait for pictures 1, 4, 7, …
void numberedThumbnails(ThumbnailCache& cache, const QList<BatchItem>& items)
{
    // Picture 4 gets thumbnail 3, a portrait since 3 % 3 is 0; picture 5 gets thumbnail 4, not a
    // portrait. Among thirteen pictures the portraits are 1, 4, 7, 10 and 13. The number comes
    // from the id, so the order of the list does not matter.
    for (const BatchItem& item : items)
        cache.store(thumbnail(item.id - 1, (item.id - 1) % 3 == 0), item.id, ThumbnailCache::Tier::thumb);
}

}

void sampleThumbnails(ThumbnailCache& cache, const QList<BatchItem>& items)
{
    // The index counts failed items too: if the item at index 2 failed, the next one still gets
    // thumbnail 3, so a picture keeps its thumbnail whichever others fail.
    for (int i = 0; i < items.size(); ++i)
        if (!items.at(i).status.is(ItemStatus::Kind::failed))
            cache.store(thumbnail(i, false), items.at(i).id, ThumbnailCache::Tier::thumb);
}

std::unique_ptr<QWidget> contactSheet(const QList<BatchItem>& items, std::unique_ptr<ThumbnailCache> thumbnails)
{
    Stage::ContactSheetPlan plan;
    plan.items = items;
    return contactSheet(plan, std::move(thumbnails));
}

std::unique_ptr<QWidget> contactSheet(const Stage::ContactSheetPlan& plan, std::unique_ptr<ThumbnailCache> thumbnails)
{
    ContactSheetView::Actions actions;
    actions.onOpen = [](const BatchItem&) {};
    actions.onPick = [](const BatchItem&, bool) {};
    auto view = std::make_unique<ContactSheetView>(*thumbnails, std::move(actions));
    // The view was built on a reference to this cache, so the cache becomes its child and is not
    // freed when this function returns. This comes before setPlan, while the pointer is still held
    // here.
    thumbnails.release()->setParent(view.get());
    view->setPlan(plan);
    return view;
}

void addContactSheetScenes(SceneRegistry& registry)
{
    const auto finished = [] { return processedSamples(samples()); };
    const auto waiting = [] { return queuedSamples(samples()); };
    const auto changed = [] { return savedSamples(processedSamples(samples())); };
    // The ticked ids are worked out once, at registration, while the items are made again at each
    // build. The ticks match only as long as samples() gives the same ids on every call and the
    // helpers above keep them.
    QSet<int> even;
    for (const int id : sampleIDs(evenSamples(samples())))
        even.insert(id);
    const QSizeF size(900, 600);
    const SheetScene sheets[] = {
        {"sheet-queued-dark", ColorScheme::dark, waiting, size, sampleThumbnails, even, false, nullptr},
        {"sheet-done-dark", ColorScheme::dark, finished, size, sampleThumbnails, even, false, nullptr},
        {"sheet-picking-dark", ColorScheme::dark, finished, size, sampleThumbnails, even, true, nullptr},
        {"sheet-picking-light", ColorScheme::light, finished, size, sampleThumbnails, even, true, nullptr},
        {"sheet-changed-dark", ColorScheme::dark, changed, size, sampleThumbnails, even, false, nullptr},
        {"sheet-changed-light", ColorScheme::light, changed, size, sampleThumbnails, even, false, nullptr},
    };
    // scene() takes its row by value, so the registered builders do not depend on this local
    // array.
    for (const SheetScene& sheet : sheets)
        registry.add(SceneGroup::heroAndContactSheet, scene(sheet));
}

void addNumberedSheetScenes(SceneRegistry& registry)
{
    const auto numbered = [](int count, NumberedVariant variant = NumberedVariant::plain) {
        // The returned maker outlives this call, so it must capture count and variant by value.
        return [count, variant] { return numberedPictures(count, variant); };
    };
    const QSizeF size(1200, 760);
    // No row has ticks or select mode. The two "sheet-own" scenes show the same five pictures and
    // differ only in the caption function, which is null for the first.
    const SheetScene sheets[] = {
        {"sheet-full-dark", ColorScheme::dark, numbered(13), size, numberedThumbnails, {}, false, nullptr},
        {"sheet-full-light", ColorScheme::light, numbered(13), size, numberedThumbnails, {}, false, nullptr},
        {"sheet-seven-dark", ColorScheme::dark, numbered(7), size, numberedThumbnails, {}, false, nullptr},
        {"sheet-every-tile-dark", ColorScheme::dark, numbered(5, NumberedVariant::everyTile), size, numberedThumbnails,
         {}, false, &sizeLine},
        {"sheet-own-dark", ColorScheme::dark, numbered(5, NumberedVariant::ownSettings), size, numberedThumbnails, {},
         false, nullptr},
        {"sheet-own-every-tile-dark", ColorScheme::dark, numbered(5, NumberedVariant::ownSettings), size,
         numberedThumbnails, {}, false, &sizeLineWithOutput},
    };
    for (const SheetScene& sheet : sheets)
        registry.add(SceneGroup::selectionSheetsTrouble, scene(sheet));
}

}
