#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/Filmstrip/FilmstripPlan.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/QueueProof/QueueProof.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"

#include <QWidget>

namespace {

using namespace Snapshotter;

// The strip's pictures: `copies` rounds of the samples, round r adding 100 * r to the ids so no
// two share one. Each takes the sample's file, sizes, status, mark and diagnosis; the rest is a new
// item's (no output, the default crop, no own settings).
QList<BatchItem> stripPictures(int copies)
{
    QList<BatchItem> pictures;
    for (int round = 0; round < copies; ++round) {
        for (const BatchItem& sample : samples()) {
            BatchItem item;
            item.id = sample.id + 100 * round;
            item.sourceURL = sample.sourceURL;
            item.fileName = sample.fileName;
            item.originalBytes = sample.originalBytes;
            item.status = sample.status;
            item.compressedBytes = sample.compressedBytes;
            item.alreadyOptimal = sample.alreadyOptimal;
            item.diagnosis = sample.diagnosis;
            pictures.append(item);
        }
    }
    return pictures;
}

// The filmstrip under one picture: thumbnails stored for every picture that has not failed (a
// failed one still counts in the positions), opening and stepping doing nothing, no removal,
// menu or modified click, ticks by the scene's name.
Scene filmstripScene(const QString& name, ColorScheme scheme, std::optional<int> current, int copies)
{
    return {name, scheme,
            [name, current, copies](SceneContext& context) -> std::unique_ptr<QWidget> {
                const QList<BatchItem> pictures = stripPictures(copies);
                auto* thumbnails = new ThumbnailCache();
                for (int i = 0; i < pictures.size(); ++i)
                    if (!pictures.at(i).status.is(ItemStatus::Kind::failed))
                        thumbnails->store(thumbnail(i % 7, false), pictures.at(i).id, ThumbnailCache::Tier::thumb);
                FilmstripView::Actions actions;
                actions.cropBox = [](const BatchItem&) -> std::optional<QSize> { return std::nullopt; };
                actions.onOpen = [](const BatchItem&) {};
                actions.onStep = [](int) {};
                actions.onShowAll = [] {};
                actions.isTicked = isTicked(name);
                auto strip = std::make_unique<FilmstripView>(*thumbnails, context.store, std::move(actions));
                strip->setItems(pictures, current);
                // Last child of the strip: it goes after the view that reads it.
                thumbnails->setParent(strip.get());
                return strip;
            },
            QSizeF(900, Filmstrip::height), {}, {}};
}

}

void Snapshotter::SceneGroups::addQueueListFilmstripScenes(SceneRegistry& registry)
{
    // The list over the processed samples, still (every row drawn from the top), compact, never
    // renaming; the sorted scenes sort by saving first. Each scene gets a fresh model on the run's
    // throw-away preferences, so the sort it writes never reaches the user's.
    struct ListRow {
        const char* name;
        ColorScheme scheme;
        bool sorted;
    };
    const ListRow lists[] = {
        {"listview-dark", ColorScheme::dark, false},
        {"listview-light", ColorScheme::light, false},
        {"listview-sorted-dark", ColorScheme::dark, true},
        {"listview-sorted-light", ColorScheme::light, true},
    };
    for (const ListRow& row : lists) {
        const bool sorted = row.sorted;
        registry.add(SceneGroup::listAndFilmstrip,
                     {QString::fromLatin1(row.name), row.scheme,
                      [sorted](SceneContext& context) -> std::unique_ptr<QWidget> {
                          AppModelServices services;
                          services.defaults = std::shared_ptr<DefaultsStore>(&context.store, [](DefaultsStore*) {});
                          auto* model = new AppModel(processedSamples(samples()), CompressionSettings(), {}, nullptr,
                                                     {}, false, services);
                          if (sorted)
                              model->queue().setSort(SortKey::saved);
                          // A new, empty thumbnail cache: the rows show their mats.
                          auto* thumbnails = new ThumbnailCache();
                          auto list = std::make_unique<QueueList>(*model, *thumbnails, context.store,
                                                                  RowDensity::compact, false);
                          // Last children of the list: they go after every view that reads them.
                          model->setParent(list.get());
                          thumbnails->setParent(list.get());
                          return list;
                      },
                      QSizeF(981, 560), {}, {}});
    }

    struct StripRow {
        const char* name;
        ColorScheme scheme;
        std::optional<int> current;
        int copies;
    };
    const StripRow strips[] = {
        {"strip-dark", ColorScheme::dark, std::nullopt, 1},
        {"strip-light", ColorScheme::light, std::nullopt, 1},
        {"strip-current-dark", ColorScheme::dark, 2, 1},
        {"strip-under-glass-dark", ColorScheme::dark, std::nullopt, 4},
        {"strip-ticked-dark", ColorScheme::dark, 3, 1},
        {"strip-ticked-light", ColorScheme::light, 3, 1},
    };
    for (const StripRow& row : strips)
        registry.add(SceneGroup::listAndFilmstrip,
                     filmstripScene(QString::fromLatin1(row.name), row.scheme, row.current, row.copies));

    struct Row {
        const char* name;
        ColorScheme scheme;
        QueueProofSwitches switches; // diagnosis, processed, changed since save, own settings
    };
    const Row rows[] = {
        {"queue-light", ColorScheme::light, {true, true, false, false}},
        {"queue-dark", ColorScheme::dark, {true, true, false, false}},
        {"queue-dark-no-diagnosis", ColorScheme::dark, {false, true, false, false}},
        {"queue-queued-light", ColorScheme::light, {true, false, false, false}},
        {"queue-queued-dark", ColorScheme::dark, {true, false, false, false}},
        {"queue-changed-dark", ColorScheme::dark, {true, true, true, false}},
        {"queue-own-light", ColorScheme::light, {true, true, false, true}},
        {"queue-own-dark", ColorScheme::dark, {true, true, false, true}},
    };
    for (const Row& row : rows) {
        const QueueProofSwitches switches = row.switches;
        // At the proof's fitting size: no size given.
        registry.add(SceneGroup::queueRows,
                     {QString::fromLatin1(row.name), row.scheme,
                      [switches](SceneContext& context) -> std::unique_ptr<QWidget> {
                          return std::make_unique<QueueProof>(context.store, switches);
                      },
                      std::nullopt, {}, {}});
    }
}
