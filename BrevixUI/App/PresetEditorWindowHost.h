#pragma once
// A preset-editor window: 720 wide and at least 680 high, growing only taller, showing the
// editor for one preset id through its scene, which is the editor's only link to the model. Its
// title is the preset's name as typed ("New preset" while blank).

#include "BrevixUI/App/PresetEditorScene.h"

#include <QWidget>

#include <memory>

class PresetEditorWindow;

class PresetEditorWindowHost : public QWidget
{
    Q_OBJECT

public:
    PresetEditorWindowHost(AppModel& model, const std::optional<QString>& presetID, QWidget* parent = nullptr);

    PresetEditorScene& scene() { return *m_scene; }
    const std::optional<QString>& presetID() const { return m_scene->presetID(); }
    PresetEditorWindow* editor() const { return m_editor; }

private:
    std::unique_ptr<PresetEditorScene> m_scene;
    PresetEditorWindow* m_editor;
};
