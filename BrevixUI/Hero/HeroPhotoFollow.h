#pragma once
// The main window's two photo stages kept in step with the app model (at most one new set of
// inputs per event-loop turn, the first at once):
// - over the grid: the batch's mode, stepping aside while the pointer is over the sheet and the
//   batch is not being picked from, hidden while every tile shows its sizes, not compact;
// - over one open picture (its crop stage or split preview): the picture's own line, compact,
//   never stepping aside or hidden.
// Main thread.

#include "BrevixUI/Hero/HeroPhotoPlan.h"
#include "BrevixUI/Stage/StagePlan.h"

#include <functional>

class AppModel;
class HeroPhoto;
class QWidget;

namespace HeroPhotoFollow {

HeroPhotoPlan::Inputs inputs(const Stage::HeroPlan& plan);

// `sheet` is the stage's media; the pointer entering and leaving it is the hover.
void grid(HeroPhoto& hero, AppModel& model, QWidget* sheet);
// `previews` answers what the picture's line shows of its result's bytes (by default the picture's
// own result only); `watch`, when given, is handed a function to call whenever those answers may
// have changed (the split preview's pictures arriving).
void openPicture(HeroPhoto& hero, AppModel& model,
    Stage::PreviewLookups previews = Stage::PreviewLookups::ownResultOnly(),
    const std::function<void(std::function<void()>)>& watch = {});

}
