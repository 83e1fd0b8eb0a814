#include "BrevixUI/QueueProof/QueueProof.h"
#include "BrevixUI/Snapshot/SceneGroups.h"

#include <QWidget>

// The list view and the filmstrip are filled when they land; the queue rows' proof is here.
void Snapshotter::SceneGroups::addQueueListFilmstripScenes(SceneRegistry& registry)
{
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
