#pragma once
// What the main window shows, decided from plain values: which regions are there (top bar, deck,
// filmstrip, rule and rail), what the stage holds, the progress line, and which notices lie over
// the stage and where. The first state that holds wins:
//
//   a watermark is being edited  -> the editor alone, no other region
//   the batch is empty           -> the drop invitation; no filmstrip
//   a crop is open               -> the hero over the crop stage
//   a picture is previewed       -> the hero over the split preview
//   grid layout                  -> the grid under its hero, with the filmstrip
//   list layout                  -> the list, without the filmstrip
//
// The filmstrip shows whenever the batch has pictures and the layout is the grid, a picture open
// or not. Pure; the widget (MainWindow) recomputes it on the model's change signals.

#include "BrevixUI/AppModel/MainWindowLayout.h"

#include <optional>

class AppModel;

enum class StageContent { watermarkEditor, dropTarget, heroOverCrop, heroOverPreview, grid, list };

// Where the trouble banner sits on the stage.
enum class BannerPlacement { bottomCentre, bottomTrailing };

struct MainWindowInputs
{
    bool editingWatermark = false;
    int itemCount = 0;
    bool cropOpen = false;    // the model's cropping item is in the batch
    bool previewOpen = false; // the model's previewed item is in the batch
    MainWindowLayout layout = MainWindowLayout::grid;
    bool isProcessing = false;
    double settledFraction = 0; // of the batch, 0 for an empty one
    bool dropTargeted = false;  // a drag with files is over the stage
    bool hasTrouble = false;
    std::optional<int> failBlockPicture; // the picture the hero's rule shows a failure block for
    bool hasFlyout = false;

    bool operator==(const MainWindowInputs&) const = default;
};

struct MainWindowPlan
{
    StageContent stage = StageContent::dropTarget;
    bool showsTopBar = true;
    bool showsDeck = true;
    bool showsFilmstrip = false;
    bool showsRule = true;
    bool showsRail = true;
    // The settled fraction while the batch is being worked on; none otherwise.
    std::optional<double> progress;
    // The notices over the stage, lowest first.
    bool showsDropHighlight = false;
    std::optional<BannerPlacement> troubleBanner;
    // The picture whose failure block lies over the stage, acting on it alone.
    std::optional<int> failBlockPicture;
    bool showsUndoNotice = false;

    bool operator==(const MainWindowPlan&) const = default;

    bool pictureOpen() const { return stage == StageContent::heroOverCrop || stage == StageContent::heroOverPreview; }
};

MainWindowPlan planMainWindow(const MainWindowInputs& in);

// The inputs as the model holds them now. `failBlockPicture` is the hero's rule for the fail
// block, which the window is given.
MainWindowInputs mainWindowInputs(const AppModel& model, MainWindowLayout layout, bool dropTargeted,
                                  std::optional<int> failBlockPicture);
