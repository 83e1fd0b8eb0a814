// What the Preset group asks of the desktop: the preset-editor window for a preset id, and the
// delete confirmation, which answers with the button pressed (none when it was dismissed).
// The application gives the real ones; tests record the calls and answer as they like.
#pragma once

#include "BrevixUI/Rail/PresetSectionPlan.h"

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

struct PresetSectionServices
{
    std::function<void(const QString& presetID)> openPresetEditor;
    std::function<std::optional<PresetDeletion>(const PresetDeleteConfirmation&, QWidget* parent)> confirmDeletion;
};

namespace PresetDeletionDialog {

// A warning message box: the title always shown (as its text), the warning as its informative
// text, the buttons in the confirmation's order with Cancel as the escape button.
std::unique_ptr<QMessageBox> makeBox(const PresetDeleteConfirmation& confirmation, QWidget* parent);
std::optional<PresetDeletion> ask(const PresetDeleteConfirmation& confirmation, QWidget* parent);

}
