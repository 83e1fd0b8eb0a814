/*
 * Joins a preset scene and its editor widget in one window. The scene supplies the starting name
 * and settings; the editor's save and cancel callbacks go back to the scene, which then closes the
 * window.
 */
#include "BrevixUI/App/PresetEditorWindowHost.h"

#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/Views/App/WidgetModelDialogs.h"

#include <QVBoxLayout>

PresetEditorWindowHost::PresetEditorWindowHost(AppModel& model, const std::optional<QString>& presetID, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(ImageBrevixApp::presetEditorWindowID);
    setAttribute(Qt::WA_DeleteOnClose);
    // Made before the editor, whose constructor arguments are read from it.
    m_scene = std::make_unique<PresetEditorScene>(model, presetID, [this] { close(); });

    const auto save = [this](const QString& name, const CompressionSettings& settings, bool asNew) {
        // Saving as new passes no id, so the opened preset keeps its own entry.
        m_scene->save(asNew ? std::nullopt : m_scene->presetID(), name, settings);
    };
    m_editor = new PresetEditorWindow(m_scene->name(), m_scene->settings(), false, save, [this] { m_scene->cancel(); },
                                      std::make_shared<WidgetModelDialogs>(this), model.defaults(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setMinimumSize(ImageBrevixApp::presetEditorSize);
    // Equal to the minimum width, which fixes the width and leaves only the height free.
    setMaximumWidth(ImageBrevixApp::presetEditorSize.width());

    // Set once here, as the signal below covers later changes only.
    setWindowTitle(PresetEditorWindow::titleFor(m_editor->name()));
    connect(m_editor, &PresetEditorWindow::nameChanged, this,
            [this] { setWindowTitle(PresetEditorWindow::titleFor(m_editor->name())); });
    resize(ImageBrevixApp::presetEditorSize);
}
