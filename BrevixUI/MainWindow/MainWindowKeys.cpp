#include "BrevixUI/MainWindow/MainWindowKeys.h"

#include "BrevixUI/AppModel/AppModel.h"

namespace {

bool pictureOpen(const AppModel& model)
{
    return model.previewItemID() || model.croppingItemID();
}

}

SelectionEscape::Closures mainWindowKeys(AppModel& model)
{
    SelectionEscape::Closures keys;
    keys.handle = [&model] { return model.cancelSelection(); };
    keys.fieldFirst = [&model] { return pictureOpen(model); };
    keys.onReturn = [&model] { return model.openPictureAtCursor(); };
    keys.onSpace = [&model] { return !pictureOpen(model) && model.toggleQuickLook(); };
    keys.onArrow = [&model](TileMove move, bool extend) { return model.handleArrowPress(move, extend); };
    return keys;
}
