// What the list shows for the app model's state: whether the no-match line is due and its words,
// the select-all box's state, how many pictures share each row's advice, and each row's values.
// Pure functions of their arguments, so they are tested without a window.
#pragma once

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixUI/QueueRow/QueueRowPlan.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class AppModel;

namespace QueueLists {

// The line shown when a search or filter hides every picture of a non-empty batch: the search
// text as typed, spaces and tabs gone from both ends, between curly quotes. The text is the
// user's and stays on one line: line breaks inside it read as spaces.
QString noMatchText(const QString& searchText);
bool showsNoMatch(qsizetype batchCount, qsizetype visibleCount);

// The select-all box: none for an empty batch, false with nothing shown, otherwise whether the
// selection holds every shown picture (ticks the search hides do not count against it).
std::optional<bool> allSelected(qsizetype batchCount, const QSet<int>& visibleIDs, const QSet<int>& selection);

// For each picture of the batch (by id), how many pictures of the batch would take the same
// advice: the same finding, the same remedy, and for a remedy none that already overrides what
// the remedy would change. `held` are the own settings the app model holds for a picture in
// place of its item's. Grouped by finding and remedy, so a big batch is not quadratic.
QHash<int, int> sharedWith(const QList<BatchItem>& items, const QHash<int, PictureSettings>& held);

// Whether a picture's own settings leave the remedy's change to it.
bool remedyApplies(const Remedy& remedy, const PictureSettings& own, bool ownsShape);

// A row's values for one picture (no thumbnail until the thumbnail cache serves the list).
struct RowInput
{
    const BatchItem& item;
    const CompressionSettings& settings; // the batch's
    bool isSelected = false;
    bool renameRequested = false;
    int sharedWith = 1;
    RowDensity density = RowDensity::compact;
};
QueueRowValues rowValues(const RowInput& input);

}
