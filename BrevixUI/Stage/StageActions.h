#pragma once
// What the stage's tiles, filmstrip and bars do to the app model, as functions over it: open or
// close a picture's crop, tick and pick pictures, step the preview, and the bar actions that
// open and close a crop inside the stage's spring (at once with reduced motion). Main thread only.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Settings/SizeShape.h"

#include <functional>
#include <optional>

class AppModel;

namespace Stage {

// Opens the picture's crop, closes it when that picture is the one being cropped, or moves the
// crop to it.
void toggleCrop(AppModel& model, const BatchItem& item);
// A result for the picture is being made or is on its way: processing, or queued while it is
// measured, the batch runs, the model measures it live, or pictures are compressed on drop.
bool isWorking(const AppModel& model, const BatchItem& item);
// The previewed picture's bar shows it as being measured: processing, or queued while it is
// measured now or the batch runs.
bool isMeasuring(const AppModel& model, const BatchItem& item);

// The picture actions shared by the grid and the filmstrip.
bool isTicked(const AppModel& model, const BatchItem& item);
// extend: ticks the run from the anchor; otherwise toggles the picture. Either way the picture
// takes the keyboard cursor.
void pick(AppModel& model, const BatchItem& item, bool extend);
// A modified click: enters select mode, then picks.
void pickInSelectMode(AppModel& model, const BatchItem& item, bool extend);
void open(AppModel& model, const BatchItem& item);
// The picture's exact box (width and height) when its shape is not automatic.
std::optional<PixelBox> cropBox(const AppModel& model, const BatchItem& item);
void step(AppModel& model, int by);

// The spring the crop opens and closes with.
struct Spring
{
    double response = 0.32;      // seconds
    double dampingFraction = 0.82;
    double blendDuration = 0;

    bool operator==(const Spring&) const = default;
};

// Where a shape picked in the crop bar goes.
enum class ShapeGoesTo {
    ownSettings, // the rail shows the open picture's own settings: its shape changes there
    cropOfItem,  // the cropping picture's crop is reshaped
};
ShapeGoesTo shapeGoesTo(const AppModel& model);

// The actions of the crop bar and the docked preview bar. `reducesMotion` is read each time an
// action runs; `animate` runs a change inside an animation with the spring (the view's
// transaction); without reduced motion every spring action goes through it.
struct BarActions
{
    AppModel* model = nullptr;
    std::function<bool()> reducesMotion;
    std::function<void(const Spring&, const std::function<void()>&)> animate;

    // Runs the change inside the spring, or at once with reduced motion.
    void spring(const std::function<void()>& change) const;

    // Done: closes the crop.
    void done() const;
    // Back: leaves the crop through `cancelCrop` (which restores the framing it began with).
    void back(const std::function<void()>& cancelCrop) const;
    // Crops the previewed picture.
    void cropPreviewed() const;
    void measurePreviewed() const;
    void closePreview() const;
};

}
