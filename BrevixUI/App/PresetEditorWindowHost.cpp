#include "BrevixUI/App/PresetEditorWindowHost.h"

#include "BrevixUI/App/ImageBrevixApp.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PresetEditorWindowHost::PresetEditorWindowHost(AppModel& model, const std::optional<QString>& presetID, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(ImageBrevixApp::presetEditorWindowID);
    setAttribute(Qt::WA_DeleteOnClose);
    m_scene = std::make_unique<PresetEditorScene>(model, presetID, [this] { close(); });
    setWindowTitle(m_scene->name());

    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(m_scene->name(), this);
    name->setObjectName(QStringLiteral("presetName"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Save, this);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { m_scene->cancel(); });
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { m_scene->save(m_scene->name(), m_scene->settings()); });
    layout->addWidget(buttons);
    resize(ImageBrevixApp::presetEditorSize);
}
