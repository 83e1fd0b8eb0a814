#include "BrevixUI/Views/App/WidgetModelDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>

#include <memory>

WidgetModelDialogs::WidgetModelDialogs(QWidget* parent)
    : m_parent(parent)
{
}

void WidgetModelDialogs::warn(const QString& text)
{
    QMessageBox alert(QMessageBox::Warning, QString(), text, QMessageBox::Ok, m_parent);
    alert.exec();
}

QFileDialog* WidgetModelDialogs::makeSaveFolderPanel(const std::optional<QString>& startFolder, bool alwaysSaveHere,
                                                     QWidget* parent)
{
    auto* panel = new QFileDialog(parent, saveFolderMessage);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setFileMode(QFileDialog::Directory);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setLabelText(QFileDialog::Accept, saveFolderPrompt);
    if (startFolder && QDir(*startFolder).exists())
        panel->setDirectory(*startFolder);

    // The check box sits 20 in from the left and 12 below the file list, in a row of its own that
    // follows the panel's width.
    auto* accessory = new QWidget(panel);
    auto* row = new QHBoxLayout(accessory);
    row->setContentsMargins(20, 12, 20, 12);
    auto* box = new QCheckBox(alwaysSaveHereTitle, accessory);
    box->setObjectName(QStringLiteral("alwaysSaveHere"));
    box->setChecked(alwaysSaveHere);
    row->addWidget(box);
    row->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    else
        panel->layout()->addWidget(accessory);
    return panel;
}

std::optional<ModelDialogs::FolderChoice> WidgetModelDialogs::chooseSaveFolder(const std::optional<QString>& startFolder,
                                                                              bool alwaysSaveHere)
{
    std::unique_ptr<QFileDialog> panel(makeSaveFolderPanel(startFolder, alwaysSaveHere, m_parent));
    if (panel->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = panel->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    const auto* box = panel->findChild<QCheckBox*>(QStringLiteral("alwaysSaveHere"));
    return FolderChoice{chosen.first(), box && box->isChecked()};
}
