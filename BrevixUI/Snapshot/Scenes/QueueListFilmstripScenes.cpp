#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/QueueProof/QueueProof.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"

#include <QWidget>

// The filmstrip is filled when it lands; the list view and the queue rows' proof are here.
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
                              model->setSort(SortKey::saved);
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
