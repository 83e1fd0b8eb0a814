#pragma once
// The split preview of the app model's previewed picture: the stage with its floating chrome
// (the view switch, the notices and Escape over the picture), and the docked chrome (the crop,
// compare and measure bar) that lies in the middle of the deck. Both follow the model (at most
// one new plan per event-loop turn) and send the zoom, the steps, the fit scale, the comparison,
// the segment and the requests to crop, measure and close back to it.

#include "BrevixUI/Stage/HeroModes.h"

#include <functional>

class AppModel;
class DefaultsStore;
class QWidget;

// The stage-content slot's maker while a picture is previewed: the stage with its floating chrome
// over the whole of it.
QWidget* makeSplitPreviewView(AppModel& model, DefaultsStore& defaults, QWidget* parent);

// The same two apart, both children of `parent`, for an owner that lays the chrome itself (the
// photo stage puts it above its summary block). The chrome expands to the area it is given.
struct SplitPreviewParts
{
    QWidget* stage = nullptr;
    QWidget* chrome = nullptr;
};
SplitPreviewParts makeSplitPreviewParts(AppModel& model, DefaultsStore& defaults, QWidget* parent);

// What the summary's picture line shows of the previewed picture's result bytes: its own result,
// else what the stage's caches hold of its last result while it is compressed again (as the stage
// last received them: the main thread never waits on the caches). `stage` is the parts' stage;
// the lookups answer as the picture's own result only once it is gone.
Stage::PreviewLookups heldResultLookups(QWidget* stage);
// Calls `changed` whenever the stage's pictures (and so those answers) are replaced.
void watchStagePictures(QWidget* stage, std::function<void()> changed);

// Lays the docked chrome over the middle of `deck`: shown while a picture is previewed and none
// is cropped, centred in the deck at its natural size.
QWidget* attachDockedPreviewChrome(AppModel& model, DefaultsStore& defaults, QWidget* deck);
