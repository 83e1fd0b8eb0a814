#include "BrevixUI/Rail/PresetSectionServices.h"

#include <QMessageBox>
#include <QPushButton>

namespace PresetDeletionDialog {

std::optional<PresetDeletion> ask(const PresetDeleteConfirmation& confirmation, QWidget* parent)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(confirmation.title);
    // Window titles are not shown by every desktop in a dialog: the title is the box's own text.
    box.setText(confirmation.title);
    box.setInformativeText(confirmation.message);
    QHash<QAbstractButton*, PresetDeletion> buttons;
    for (PresetDeletion choice : confirmation.buttons) {
        QMessageBox::ButtonRole role = QMessageBox::DestructiveRole;
        if (choice == PresetDeletion::cancel)
            role = QMessageBox::RejectRole;
        else if (choice == PresetDeletion::switchFolders)
            role = QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(PresetSectionPlan::deleteButtonTitle(choice), role);
        buttons.insert(button, choice);
        if (choice == PresetDeletion::cancel)
            box.setEscapeButton(button);
        if (choice == PresetDeletion::switchFolders)
            box.setDefaultButton(button);
    }
    box.exec();
    const auto found = buttons.constFind(box.clickedButton());
    if (found == buttons.constEnd())
        return std::nullopt;
    return *found;
}

}
