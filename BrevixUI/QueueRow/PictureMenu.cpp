#include "BrevixUI/QueueRow/PictureMenu.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/PictureCountTitle.h"

#include <QMenu>

PictureMenuItems pictureMenu(AppModel& model, const BatchItem& item, std::function<void()> onRenameOne,
                             std::function<void()> onRenameTicked)
{
    return PictureMenuItems{&model, item, std::move(onRenameOne), std::move(onRenameTicked)};
}

int PictureMenuItems::targetCount() const
{
    if (!model || !model->selection().contains(item.id))
        return 1;
    return int(model->selectedItems().size());
}

void PictureMenuItems::addTo(QMenu& menu) const
{
    const int count = targetCount();
    const std::function<void()>& rename = count >= 2 ? onRenameTicked : onRenameOne;
    if (!rename)
        return;
    QAction* entry = menu.addAction(pictureCountTitle(QStringLiteral("Rename"), count, true));
    QObject::connect(entry, &QAction::triggered, &menu, [rename] { rename(); });
}
