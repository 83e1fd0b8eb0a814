/*
 * Holds the words of the watch-folder dialogs and builds, runs and reads those dialogs.
 * makePanel() and makeConfirmation() only build; choose() and confirmStopWatching() run the result
 * modally and turn it into a plain answer. The two halves find the extra checkbox and the stop
 * button again by object name, so a name changed in one place must be changed in the other.
 */
#include "BrevixUI/WatchFoldersList/WatchFolderPanels.h"

#include "BrevixCore/WatchFolders/WatchFolderLayout.h"
#include "BrevixUI/Look/DialogLook.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

QString WatchFolderPanels::title(Panel panel)
{
    switch (panel) {
    case Panel::place:
        return QStringLiteral("Choose a place for the watch folder");
    case Panel::folderToWatch:
        return QStringLiteral("Choose a folder to watch");
    case Panel::destination:
        return QStringLiteral("Choose a folder for compressed files");
    }
    // Reached only by a value outside the enum; the switch has no default, so that a compiler can
    // warn when a new panel is not handled.
    return {};
}

QString WatchFolderPanels::prompt(Panel panel)
{
    switch (panel) {
    case Panel::place:
        return QStringLiteral("Choose");
    case Panel::folderToWatch:
        return QStringLiteral("Watch");
    case Panel::destination:
        return QStringLiteral("Save compressed files to");
    }
    return {};
}

QString WatchFolderPanels::message(Panel panel)
{
    // The place panel alone asks a question; the others repeat the words of their accept button.
    return panel == Panel::place ? QStringLiteral("Where should the watch folder live?") : prompt(panel);
}

const QString& WatchFolderPanels::layoutBoxTitle()
{
    // Built at the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QString title = QStringLiteral("Make a “") + WatchFolderLayout::containerName
                                 + QStringLiteral("” here, with ") + WatchFolderLayout::watchName
                                 + QStringLiteral(" and ") + WatchFolderLayout::outputName + QStringLiteral(" inside");
    return title;
}

QString WatchFolderPanels::stopTitle(const QString& name)
{
    return QStringLiteral("Stop watching “") + name + QStringLiteral("”?");
}

QFileDialog* WidgetWatchFolderPanels::makePanel(Panel panel, const std::optional<QString>& startFolder, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    // Qt's own dialog is also what gives the code below a layout to add the accessory to and child
    // widgets to find.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Named for what it chooses, never Qt's own "Find Directory"; set before the look reserves
    // the title's width.
    dialog->setWindowTitle(title(panel));
    DialogLook::panel(*dialog, message(panel));
    // The label is looked up by name once the look has been applied, and set to plain text so that
    // its words are never read as markup.
    if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("panelMessage")))
        label->setTextFormat(Qt::PlainText);
    // One folder; folders can be made in it; files are not offered.
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, prompt(panel));
    // A start folder that is gone is passed over, and the dialog opens where it would by default.
    if (startFolder && QDir(*startFolder).exists())
        dialog->setDirectory(*startFolder);
    if (panel == Panel::place) {
        auto* accessory = new QWidget(dialog);
        auto* row = new QHBoxLayout(accessory);
        row->setContentsMargins(20, 12, 20, 12);
        auto* box = new QCheckBox(layoutBoxTitle(), accessory);
        box->setObjectName(QStringLiteral("makeWatchFolder"));
        box->setChecked(true);
        row->addWidget(box);
        row->addStretch();
        // Row rowCount() is one past the last, so the accessory gets a new row of its own across
        // all columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
        else
            dialog->layout()->addWidget(accessory);
    }
    return dialog;
}

std::optional<WatchFolderPanels::Choice> WidgetWatchFolderPanels::choose(Panel panel,
                                                                         const std::optional<QString>& startFolder)
{
    // Owned here although it has a parent: it is destroyed on every return instead of gathering
    // under the window, so the answer must be read before then.
    std::unique_ptr<QFileDialog> dialog(makePanel(panel, startFolder, m_parent));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return std::nullopt;
    // Only the place panel has the box; for the others the lookup gives null and makesLayout is
    // false.
    const auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("makeWatchFolder"));
    // cleanPath() makes one spelling of a path, such as "/a/b" from "/a/c/../b/".
    return Choice{QDir::cleanPath(chosen.constFirst()), box && box->isChecked()};
}

QMessageBox* WidgetWatchFolderPanels::makeConfirmation(const QString& name, QWidget* parent)
{
    // Made without standard buttons, so the two added below are the whole choice.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), stopTitle(name), QMessageBox::NoButton, parent);
    // A folder's name is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(stopMessage());
    auto* stop = box->addButton(QStringLiteral("Stop Watching"), QMessageBox::DestructiveRole);
    stop->setObjectName(QStringLiteral("stopWatching"));
    auto* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel is the default as well as the escape button, so neither a quick Return nor Escape
    // stops the watching.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    DialogLook::alert(*box);
    return box;
}

bool WidgetWatchFolderPanels::confirmStopWatching(const QString& name)
{
    std::unique_ptr<QMessageBox> box(makeConfirmation(name, m_parent));
    box->exec();
    const auto* stop = box->findChild<QPushButton*>(QStringLiteral("stopWatching"));
    // The clicked button is compared by identity, because exec() gives no standard button value
    // for buttons added with their own text.
    return stop && box->clickedButton() == stop;
}
