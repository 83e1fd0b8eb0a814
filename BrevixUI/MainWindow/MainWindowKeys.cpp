#include "BrevixUI/MainWindow/MainWindowKeys.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelQuickLook.h"
#include "BrevixUI/MainWindow/MainWindowHandlers.h"

namespace {

bool pictureOpen(const AppModel& model)
{
    return model.previewItemID() || model.croppingItemID();
}

// The watermark editor fills the window: the batch's keys never reach the pictures under it.
bool editing(const AppModel& model)
{
    return model.editingWatermark().has_value();
}

}

SelectionEscape::Closures mainWindowKeys(AppModel& model, MainWindowKeyState state)
{
    SelectionEscape::Closures keys;
    keys.handle = [&model, setRenaming = state.setRenaming, closeCrop = state.closeCrop] {
        // Escape leaves the editor for the batch, whatever the editor shows.
        if (editing(model))
            return MainWindowHandlers::cancelWatermarkEditing(model);
        // The crop's Escape is its Apply. Taken here, not only by the bar: the docked bar waits
        // hidden under its picture while it comes in, and its key with it.
        if (closeCrop && model.croppingItemID() && model.item(*model.croppingItemID())) {
            closeCrop();
            return true;
        }
        const bool acted = model.selecting().cancelSelection();
        if (acted && setRenaming)
            setRenaming(false);
        return acted;
    };
    keys.fieldFirst = [&model] { return !editing(model) && pictureOpen(model); };
    keys.onReturn = [&model, inList = state.inList, renaming = state.renaming] {
        if (editing(model))
            return false;
        if (model.renaming().requestRenameOnReturn(inList && inList(), renaming && renaming()))
            return true;
        return model.selecting().openPictureAtCursor();
    };
    keys.onSpace = [&model] { return !editing(model) && !pictureOpen(model) && model.quickLook().toggleQuickLook(); };
    keys.onArrow = [&model](TileMove move, bool extend) {
        return !editing(model) && model.selecting().handleArrowPress(move, extend);
    };
    return keys;
}
