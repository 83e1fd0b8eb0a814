#include "BrevixUI/MainWindow/MainWindowKeys.h"

#include "BrevixUI/AppModel/AppModel.h"

namespace {

bool pictureOpen(const AppModel& model)
{
    return model.previewItemID() || model.croppingItemID();
}

}

SelectionEscape::Closures mainWindowKeys(AppModel& model, MainWindowKeyState state)
{
    SelectionEscape::Closures keys;
    keys.handle = [&model, setRenaming = state.setRenaming] {
        const bool acted = model.cancelSelection();
        if (acted && setRenaming)
            setRenaming(false);
        return acted;
    };
    keys.fieldFirst = [&model] { return pictureOpen(model); };
    keys.onReturn = [&model, inList = state.inList, renaming = state.renaming] {
        if (model.requestRenameOnReturn(inList && inList(), renaming && renaming()))
            return true;
        return model.openPictureAtCursor();
    };
    keys.onSpace = [&model] { return !pictureOpen(model) && model.toggleQuickLook(); };
    keys.onArrow = [&model](TileMove move, bool extend) { return model.handleArrowPress(move, extend); };
    return keys;
}
