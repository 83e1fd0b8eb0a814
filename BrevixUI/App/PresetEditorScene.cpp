/*
 * Holds the starting name and settings of one preset editor, copied once in the constructor, and
 * carries its outcome back to the model. Saving or cancelling ends in the dismiss callback, if
 * there is one.
 */
#include "BrevixUI/App/PresetEditorScene.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"

PresetEditorScene::PresetEditorScene(AppModel& model, std::optional<QString> presetID, std::function<void()> dismiss)
    : m_model(model), m_presetID(std::move(presetID)), m_dismiss(std::move(dismiss))
{
    MainThread::require("PresetEditorScene");
    if (m_presetID) {
        for (const CustomPreset& preset : model.presets().customPresets()) {
            if (preset.id == *m_presetID) {
                m_name = preset.name;
                m_settings = preset.settings;
                m_found = true;
                // A match leaves here, so the new-preset values below don't overwrite it.
                return;
            }
        }
    }
    m_name = newPresetName;
    m_settings = model.settings();
}

void PresetEditorScene::save(const std::optional<QString>& id, const QString& name, const CompressionSettings& settings)
{
    MainThread::require("PresetEditorScene::save");
    // An id that names no preset any more makes a new one.
    m_model.presets().savePreset(id, name, settings);
    // Comes after the preset is stored, since dismissing closes the window this scene belongs to.
    if (m_dismiss)
        m_dismiss();
}

void PresetEditorScene::cancel()
{
    MainThread::require("PresetEditorScene::cancel");
    if (m_dismiss)
        m_dismiss();
}
