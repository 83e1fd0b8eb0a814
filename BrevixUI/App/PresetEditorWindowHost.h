#pragma once
// A preset-editor window: 720 x 680, resizing with its content, showing the scene for one preset
// id. The editor's fields come with the Settings view; until then the window names the preset and
// offers Cancel and Save, which save the preset as it started.

#include "BrevixUI/App/PresetEditorScene.h"

#include <QWidget>

#include <memory>

class PresetEditorWindowHost : public QWidget
{
    Q_OBJECT

public:
    PresetEditorWindowHost(AppModel& model, const std::optional<QString>& presetID, QWidget* parent = nullptr);

    PresetEditorScene& scene() { return *m_scene; }
    const std::optional<QString>& presetID() const { return m_scene->presetID(); }

private:
    std::unique_ptr<PresetEditorScene> m_scene;
};
