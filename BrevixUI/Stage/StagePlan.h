#pragma once
// What the main window's stage shows, as plain values: the crop stage of the picture being
// cropped, else the split preview of the previewed picture, else nothing; the undocked preview
// chrome the hero carries; and the queue area (the list, or the grid under the hero) with every
// value the contact sheet is given. The views take these plans as they are; the actions they
// call are in StageActions.h.

#include "BrevixUI/Stage/HeroBlockMode.h"
#include "BrevixUI/Stage/HeroModes.h"

#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/AppModel/ResultHold.h"
#include "BrevixUI/AppModel/ViewSegment.h"
#include "BrevixUI/PictureMarks/TileSizeLine.h"

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Preview/PreviewZoom.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class AppModel;

namespace Stage {

// The window's own state and settings the plans read.
struct WindowState
{
    MainWindowLayout layout = MainWindowLayout::grid;
    bool sheetHovered = false; // the pointer is over the grid
    bool renaming = false;     // the bulk-rename bar is open
    bool interactive = true;   // false only in screen snapshots
    bool showsOverlays = true;
    bool showsHeroNumber = true;
    QString cropOverlay = QStringLiteral("thirds");
};

// The crop stage of one picture. `identity` is the picture's id: a stage for another id is a new
// stage with fresh state.
struct CropStagePlan
{
    int identity = 0;
    BatchItem item;
    std::optional<PixelBox> fixedBox;
    bool boxFollowsFrame = false; // the picture's settings imply the custom shape
    bool lockAspect = true;       // custom shape: the model's cropLocksAspect
    bool showsBar = false;        // the window shows the crop bar itself
    Orientation orientation;
    QString overlay;

    bool operator==(const CropStagePlan&) const = default;
};

// The split preview of the previewed picture.
struct SplitPreviewPlan
{
    BatchItem item;
    std::optional<Watermark> mark;
    Watermark::BatchPlace batchPlace;
    PreviewZoom zoom;
    bool comparing = false;
    ViewSegment segment = ViewSegment::split;
    std::optional<PixelBox> cropBox;
    ResultHold hold;
    bool showsTags = true;
    bool showsOverlays = true;

    bool operator==(const SplitPreviewPlan&) const = default;
};

// Crop wins over preview: while both are open only the crop stage is shown.
struct StageContentPlan
{
    std::optional<CropStagePlan> crop;
    std::optional<SplitPreviewPlan> preview;

    bool isEmpty() const { return !crop && !preview; }
    bool operator==(const StageContentPlan&) const = default;
};

// The preview's bar without its buttons, handed to the hero as its chrome.
struct PreviewChromePlan
{
    BatchItem item;
    PreviewZoom zoom;
    bool comparing = false;
    ViewSegment segment = ViewSegment::split;
    bool offersCrop = false;    // the undocked chrome has no crop button
    bool offersMeasure = false; // nor a measure button
    bool measuring = false;
    ResultHold hold;
    bool docked = false;
    bool showsBar = false;

    bool operator==(const PreviewChromePlan&) const = default;
};

// The hero over the grid or over an open picture.
struct HeroPlan
{
    HeroBlock::Mode mode;
    bool showsDiagnosis = true;
    bool stepsAside = false;
    bool compact = false;
    bool hidesHero = false;
    bool showsOverlays = true;
    bool showsHeroNumber = true;

    bool operator==(const HeroPlan&) const = default;
};

// Every value the contact sheet is given; its actions are the shared picture actions.
struct ContactSheetPlan
{
    QList<BatchItem> items;
    bool showsDiagnosis = true;
    bool isWorking = false; // the batch is being processed
    bool isSelecting = false;
    QSet<int> ticked;
    std::optional<int> cursorID;
    bool showsCursor = false;
    std::optional<AppModelTypes::ArrowPress> arrowPress;
    // Only while the grid shows sizes on every tile: each visible picture's caption by id.
    std::optional<QHash<int, TileSizeLine>> sizeLines;
    // While the search or the filter hides every picture of a batch: the line that says so.
    std::optional<QString> noMatch;
    // The engine's record of where `items` changed, while they are a snapshot's pictures as it
    // published them (AppModelQueue::visibleChanges); not part of the plan's value.
    BatchSnapshot::Changes itemsChanges;

    bool operator==(const ContactSheetPlan&) const = default;
};

struct QueueListPlan
{
    bool interactive = true;
    bool renaming = false;

    bool operator==(const QueueListPlan&) const = default;
};

// The list, or the grid under its hero.
struct QueueAreaPlan
{
    MainWindowLayout layout = MainWindowLayout::grid;
    std::optional<QueueListPlan> list;
    std::optional<HeroPlan> hero;
    std::optional<ContactSheetPlan> sheet;

    bool operator==(const QueueAreaPlan&) const = default;
};

StageContentPlan stageContent(const AppModel& model, const WindowState& window);
std::optional<PreviewChromePlan> previewChrome(const AppModel& model);
// The hero over an open picture (crop stage or split preview).
HeroPlan stageHero(const AppModel& model, const WindowState& window,
                   const PreviewLookups& previews = PreviewLookups::ownResultOnly());
QueueAreaPlan queueArea(const AppModel& model, const WindowState& window);
// The grid's part of the queue area alone (its `sheet`), without the summary block's tally.
ContactSheetPlan queueSheet(const AppModel& model);
// The hero over the grid alone (the queue area's hero, without building the sheet's plan).
HeroPlan queueHero(const AppModel& model, const WindowState& window);
// A tile's size caption, naming the format the picture's file is written in.
TileSizeLine sizeLine(const AppModel& model, const BatchItem& item);

}
