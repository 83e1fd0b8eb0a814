/*
 * Sends undo, redo, paste and select all to the focused text when there is one, else to the app
 * model, and works out the title and enabled state of their menu items by the same route. perform
 * and validate both ask focusedText first and target second, so an item is judged against the
 * receiver that would carry it out. Without either receiver, perform does nothing and validate
 * disables the item.
 */
#include "BrevixUI/Quit/EditForwarding.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/Look/TextKeysFirst.h"
#include "BrevixUI/Quit/MainWindows.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// invokeMethod looks these names up at run time, so each must match a slot of the text widgets
// exactly; a misspelt one still compiles.
const char* slotName(EditCommand command)
{
    switch (command) {
    case EditCommand::undo: return "undo";
    case EditCommand::redo: return "redo";
    case EditCommand::paste: return "paste";
    case EditCommand::selectAll: return "selectAll";
    }
    return "";
}

QString plainTitle(EditCommand command)
{
    switch (command) {
    case EditCommand::undo: return QStringLiteral("Undo");
    case EditCommand::redo: return QStringLiteral("Redo");
    case EditCommand::paste: return QStringLiteral("Paste");
    case EditCommand::selectAll: return QStringLiteral("Select All");
    }
    return {};
}

bool textCan(QWidget* text, EditCommand command)
{
    const bool undo = command == EditCommand::undo;
    // Paste and select all stay enabled for a focused text whatever it or the clipboard holds;
    // only undo and redo depend on its history.
    if (command != EditCommand::undo && command != EditCommand::redo)
        return true;
    if (auto* line = qobject_cast<QLineEdit*>(text))
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    if (auto* edit = qobject_cast<QTextEdit*>(text))
        return undo ? edit->document()->isUndoAvailable() : edit->document()->isRedoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
        return undo ? plain->document()->isUndoAvailable() : plain->document()->isRedoAvailable();
    return false;
}

}

namespace EditForwarding {

QWidget* focusedText()
{
    QWidget* focus = QApplication::focusWidget();
    if (!TextKeysFirst::isEditableText(focus))
        return nullptr;
    // A spin box or an editable combo box can hold the focus itself, while the text and its undo
    // history belong to the line edit inside.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    return focus;
}

AppModel* target(AppModel* model)
{
    if (!model || model->editingWatermark())
        return nullptr;
    const QWidget* active = QApplication::activeWindow();
    // Another active window, such as a dialog, keeps the command from the model; with no active
    // window at all the model still gets it.
    if (active && !MainWindows::isMain(active))
        return nullptr;
    return model;
}

void perform(EditCommand command, AppModel* model)
{
    if (QWidget* text = focusedText()) {
        QMetaObject::invokeMethod(text, slotName(command));
        return;
    }
    AppModel* to = target(model);
    if (!to)
        return;
    switch (command) {
    case EditCommand::undo:
        if (to->undoing().canUndo())
            to->undoing().undoManager()->undo();
        break;
    case EditCommand::redo:
        if (to->undoing().canRedo())
            to->undoing().undoManager()->redo();
        break;
    case EditCommand::paste:
        to->pictures().pasteFromClipboard();
        break;
    case EditCommand::selectAll:
        to->selecting().selectAllVisible();
        break;
    }
}

ItemState validate(EditCommand command, AppModel* model)
{
    if (QWidget* text = focusedText())
        return {plainTitle(command), textCan(text, command)};
    AppModel* to = target(model);
    switch (command) {
    case EditCommand::undo:
    case EditCommand::redo: {
        const bool undo = command == EditCommand::undo;
        // The title doubles as the enabled flag: with no target, or no title from the model, the
        // item shows its plain title and is disabled.
        const std::optional<QString> title = !to ? std::nullopt : undo ? to->undoing().undoMenuTitle() : to->undoing().redoMenuTitle();
        return {title.value_or(plainTitle(command)), title.has_value()};
    }
    case EditCommand::paste:
        return {plainTitle(command), to != nullptr};
    case EditCommand::selectAll:
        // Unlike paste, which needs only a target, this also needs at least one item in the list.
        return {plainTitle(command), to && !to->snapshot().items.isEmpty()};
    }
    return {};
}

}
