// The docked crop bar of the main window: shown while the app model has a cropping picture and
// wired to the model's crop session. Back cancels the crop (putting back the framing it opened
// with); Apply closes it keeping the new framing; the rest edit the cropping picture. Main thread.
#pragma once

#include "BrevixUI/CropBar/CropBar.h"
#include "BrevixUI/Stage/StageActions.h"

#include <functional>

class AppModel;
class DefaultsStore;
class QWidget;

namespace CropBarDock {
// The bar's hooks on the model's crop session.
CropBarHooks hooks(AppModel& model);
}

// A holder that is empty without a cropping picture and holds a docked bar while there is one.
// Given `barActions`, Back and Apply leave the crop through them, so that the window can run the
// change on its spring, and the holder shows and hides at once (the window animates it); without,
// they call the model at once and the holder fades in and out by itself.
QWidget* makeDockedCropBar(AppModel& model, DefaultsStore& store, QWidget* parent,
                           std::function<Stage::BarActions()> barActions = {});
