#pragma once
// The split preview stage of the app model's previewed picture: follows the model (at most one
// new plan per event-loop turn) and sends the zoom, the steps and the fit scale back to it.

class AppModel;
class DefaultsStore;
class QWidget;

// The stage-content slot's maker while a picture is previewed.
QWidget* makeSplitPreviewView(AppModel& model, DefaultsStore& defaults, QWidget* parent);
