// The crop stage's own floating crop bar, for an owner that asks the stage to show one: bound to
// the stage's live crop (its edits go through the stage, like its pointer's), the stage's shown
// angle as its straighten and the stage's angle setter as its action, no straighten gesture, back
// and apply both closing the crop, apply to all for the model's batch, no shape menu, and a turn
// panel whose turns do nothing. Floating: white glyphs on the "onMedia" capsule. Main thread.
#pragma once

#include "BrevixUI/CropBar/CropBar.h"

#include <functional>

class AppModel;
class CropStageView;
class DefaultsStore;

namespace CropStageBar {

CropBarHooks hooks(CropStageView& stage, AppModel& model);

// Keeps the stage's floating bar in step with `showsBar`, asked again on every change of the
// model's crop session: a floating bar while it holds, none otherwise (the owner docks its own).
void follow(CropStageView* stage, AppModel& model, DefaultsStore& store, std::function<bool()> showsBar);

}
