#pragma once
// The split preview of the app model's previewed picture: the stage with its floating chrome
// (the view switch, the notices and Escape over the picture), and the docked chrome (the crop,
// compare and measure bar) that lies in the middle of the deck. Both follow the model (at most
// one new plan per event-loop turn) and send the zoom, the steps, the fit scale, the comparison,
// the segment and the requests to crop, measure and close back to it.

class AppModel;
class DefaultsStore;
class QWidget;

// The stage-content slot's maker while a picture is previewed.
QWidget* makeSplitPreviewView(AppModel& model, DefaultsStore& defaults, QWidget* parent);

// Lays the docked chrome over the middle of `deck`: shown while a picture is previewed and none
// is cropped, centred in the deck at its natural size.
QWidget* attachDockedPreviewChrome(AppModel& model, DefaultsStore& defaults, QWidget* deck);
