#pragma once
// What one tile of the contact sheet shows and says, as plain rules over its picture: whether it
// is waiting, running or developed, which picture tier it asks for, which overlays show, its
// spoken texts, and what a click with the held keys asks for.

#include "BrevixCore/Batch/BatchItem.h"

#include <Qt>
#include <QRectF>
#include <QString>

namespace SheetTile {

enum class RunState { waiting, running, developed };
RunState runState(const BatchItem& item, bool isWorking);
inline bool inWork(RunState state) { return state != RunState::developed; }

// Wider than 256 points: drawn at two pixels a point, the thumb would be stretched.
bool usesPreviewTier(double tileWidth);

// "4.82 MB → 1.11 MB · −77%", "1.24 MB · Unreadable", "9.00 MB → 3 files · 2.00 MB".
QString sizeSummary(const BatchItem& item);
// The file name (on one line), the file mark when there is one, then the size summary.
QString spokenLabel(const BatchItem& item);
QString accessibleHint(bool isSelecting, bool isSelected);

// What the tile's overlays are, by its state and the grid's choices.
struct Overlays
{
    bool filesCapsule = false;   // more than one output, developed, no size caption
    bool chips = false;          // the top-leading stack
    bool ownSettingsChip = false;
    bool savingChip = false;     // "−NN%"
    bool changedSinceSaved = false;
    bool pickMark = false;       // select mode
    bool cropButton = false;
    bool sizePlate = false;
    bool operator==(const Overlays&) const = default;
};
Overlays overlays(const BatchItem& item, RunState state, bool isSelecting, bool hasSizeLine, bool showsOverlays,
                  bool offersCrop);
// "−77%"
QString savingText(int percent);

// The overlays' inset from the tile's edges, and the room between the chips of a stack.
constexpr double padding = 12;
constexpr double chipSpacing = 6;
constexpr double pickMarkSide = 24;
// The crop button's circle in the tile's top-trailing corner, where it is drawn and clicked.
QRectF cropButtonCircle(const QRectF& tile);
// The selection tick's disc in the same corner, 24 across at 100 % and growing with the text
// (`textScalePercent` as TextScale gives it), as the words on the tile do.
QRectF pickMarkRect(const QRectF& tile, double textScalePercent);

// What a click asks for. Meta (the desktop's Control) does nothing; Ctrl or Shift report a
// modified pick (extend when Shift is held); anything else opens, or picks in select mode.
struct Click
{
    enum class Action { nothing, open, pick, modifiedOpen };
    Action action = Action::nothing;
    bool extend = false;
    bool operator==(const Click&) const = default;
};
Click click(Qt::KeyboardModifiers held, bool isSelecting, bool hasModifiedOpen);

// A file name drawn on one line: line breaks and direction marks taken out so a name can neither
// wrap nor flip the tile's layout.
QString oneLineName(const QString& fileName);

}
