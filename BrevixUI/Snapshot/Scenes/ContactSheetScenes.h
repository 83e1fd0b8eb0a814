#pragma once
// The contact sheet's proof scenes: the sample batch through its moments at 900 x 600, and the
// numbered sheets at 1200 x 760 (plain, with a size caption on every tile, with own settings).

#include "BrevixUI/Snapshot/ProofScene.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixUI/Stage/StagePlan.h"

#include <QList>

#include <functional>
#include <memory>

class ThumbnailCache;
class QWidget;

namespace Snapshotter {

// The proofs' contact sheet: the items over `thumbnails` (which it keeps while it lives), automatic
// density, opening and picking doing nothing, no crop button, no menu.
std::unique_ptr<QWidget> contactSheet(const QList<BatchItem>& items, std::unique_ptr<ThumbnailCache> thumbnails);
// The same for a whole plan (select mode, ticks, size captions): the tiles start at rest in it.
std::unique_ptr<QWidget> contactSheet(const Stage::ContactSheetPlan& plan, std::unique_ptr<ThumbnailCache> thumbnails);

// The sample batch: each picture that is not failed gets the thumbnail of its position.
void sampleThumbnails(ThumbnailCache& cache, const QList<BatchItem>& items);

void addContactSheetScenes(SceneRegistry& registry);  // "sheet-queued-dark" … "sheet-changed-light"
void addNumberedSheetScenes(SceneRegistry& registry); // "sheet-full-dark" … "sheet-own-every-tile-dark"

}
