#pragma once
// The hero's mode over the app model: over an open picture (its own line, or the batch's tally
// when nothing is open), over the grid (the batch total or the tally), and whether the failure
// block of one picture is shown. Main thread only; each call reads the model afresh.

#include "BrevixUI/Stage/HeroBlockMode.h"

#include "BrevixUI/AppModel/ResultHold.h"

#include "BrevixCore/Batch/BatchItem.h"

#include <QString>

#include <functional>
#include <optional>

class AppModel;

namespace Stage {

// What the split preview's caches know of a picture's result: the bytes to show for it under a
// hold, and the bytes of the previous result held while a new one is made.
struct PreviewLookups
{
    std::function<std::optional<qint64>(const BatchItem&, const ResultHold&)> result;
    std::function<std::optional<qint64>(const BatchItem&)> held;

    // Without the preview's caches: a picture's own result while it has a result file other than
    // its source (staged, or saved and not being redone), and nothing held.
    static PreviewLookups ownResultOnly();
};

// The name of the format the selected output row (or the batch without rows) writes.
QString shownFormatName(const AppModel& model);
// The name of the format `picture`'s file is written in: while the batch has output rows, the
// selected row's (a picture's own settings wait then); else its own format, or the batch's.
QString pictureFormatName(const AppModel& model, const BatchItem& picture);

HeroBlock::Mode stageHeroMode(const AppModel& model, const PreviewLookups& previews = PreviewLookups::ownResultOnly());
HeroBlock::Mode queueHeroMode(const AppModel& model);
// The picture whose failure block the stage shows, and whose block acts on it alone: the open
// picture (cropped or previewed) when it failed or its save did, else, with nothing open, the
// batch's only picture when it has such trouble. Another picture's trouble is never told over the
// open one (the list, the filter and the banner tell it). None while the batch-wide banner shows.
std::optional<BatchItem> failBlockPicture(const AppModel& model);

}
