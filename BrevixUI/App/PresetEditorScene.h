#pragma once
// The content of one preset-editor window: finds the user preset it was opened for, or starts a
// new one named "New preset" over a copy of the batch settings as they are at that moment (also
// when the id names a preset that is gone); Save stores it and closes this window only; Cancel
// closes it and stores nothing.

#include "BrevixCore/Settings/CompressionSettings.h"

#include <QString>

#include <functional>
#include <optional>

class AppModel;

class PresetEditorScene
{
public:
    static inline const QString newPresetName = QStringLiteral("New preset");

    // `dismiss` closes the window that shows this content.
    PresetEditorScene(AppModel& model, std::optional<QString> presetID, std::function<void()> dismiss);

    const std::optional<QString>& presetID() const { return m_presetID; }
    // What the editor starts with.
    const QString& name() const { return m_name; }
    const CompressionSettings& settings() const { return m_settings; }
    // Whether a stored preset was found for the id.
    bool editsStoredPreset() const { return m_found; }

    // Saves under `id`: the preset opened, or none for a new one (a duplicate must not replace
    // the preset it was made from), then closes the window.
    void save(const std::optional<QString>& id, const QString& name, const CompressionSettings& settings);
    void cancel();

private:
    AppModel& m_model;
    std::optional<QString> m_presetID;
    std::function<void()> m_dismiss;
    QString m_name;
    CompressionSettings m_settings;
    bool m_found = false;
};
