/*
 * Asks in a modal message box how to delete a preset and turns the pressed button back into a
 * PresetDeletion. makeBox() builds the box from the confirmation's texts and choices and tags each
 * button with its choice; ask() runs the box and reads the tag, so the answer does not depend on
 * button titles.
 */
#include "BrevixUI/Rail/PresetSectionServices.h"

#include "BrevixUI/Look/DialogLook.h"

#include <QMessageBox>
#include <QPushButton>

namespace PresetDeletionDialog {

namespace {

constexpr const char* choiceProperty = "presetDeletion";

}

std::unique_ptr<QMessageBox> makeBox(const PresetDeleteConfirmation& confirmation, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    // The title is the box's own bold text, over the message; the window is titled by the
    // application, so the frame never cuts a long preset name.
    box->setText(confirmation.title);
    box->setInformativeText(confirmation.message);
    for (PresetDeletion choice : confirmation.buttons) {
        QMessageBox::ButtonRole role = QMessageBox::DestructiveRole;
        if (choice == PresetDeletion::cancel)
            role = QMessageBox::RejectRole;
        else if (choice == PresetDeletion::switchFolders)
            role = QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(PresetSectionPlan::deleteButtonTitle(choice), role);
        button->setProperty(choiceProperty, int(choice));
        // Qt reports the escape button as clicked when Escape is pressed, so that key answers
        // cancel.
        if (choice == PresetDeletion::cancel)
            box->setEscapeButton(button);
        if (choice == PresetDeletion::switchFolders)
            box->setDefaultButton(button);
    }
    DialogLook::alert(*box);
    return box;
}

std::optional<PresetDeletion> ask(const PresetDeleteConfirmation& confirmation, QWidget* parent)
{
    const std::unique_ptr<QMessageBox> box = makeBox(confirmation, parent);
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    // Without this test a missing property would read as 0 and could pass for a real choice.
    if (!clicked || !clicked->property(choiceProperty).isValid())
        return std::nullopt;
    return PresetDeletion(clicked->property(choiceProperty).toInt());
}

}
