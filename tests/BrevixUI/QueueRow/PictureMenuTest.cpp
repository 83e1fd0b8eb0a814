// The picture menu's builder hands on its rename actions unchanged: an absent one has no entry.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/QueueRow/PictureMenu.h"

#include <QMenu>

class PictureMenu : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = modelOf({QueueItems::item(1, "a.jpg"), QueueItems::item(2, "b.jpg"),
                                               QueueItems::item(3, "c.jpg")});
    QStringList calls;

    QStringList titles(const PictureMenuItems& items)
    {
        QMenu menu;
        items.addTo(menu);
        QStringList list;
        for (QAction* action : menu.actions()) {
            list << action->text();
            action->trigger();
        }
        return list;
    }
    std::function<void()> record(const QString& what)
    {
        return [this, what] { calls << what; };
    }
};

TEST_F(PictureMenu, RenameEntriesFollowThePresentActionsAndTheTickedPictures)
{
    const BatchItem first = model->snapshot().items.at(0);
    EXPECT_EQ(titles(pictureMenu(*model, first)), QStringList{});
    EXPECT_EQ(titles(pictureMenu(*model, first, record("one"))), QStringList{QString::fromUtf8("Rename…")});
    EXPECT_EQ(titles(pictureMenu(*model, first, {}, record("ticked"))), QStringList{});
    EXPECT_EQ(calls, QStringList{"one"});

    model->toggleSelection(1);
    model->toggleSelection(2);
    EXPECT_EQ(pictureMenu(*model, first).targetCount(), 2);
    EXPECT_EQ(titles(pictureMenu(*model, first, record("one"), record("ticked"))),
              QStringList{QString::fromUtf8("Rename 2 Pictures…")});
    EXPECT_EQ(titles(pictureMenu(*model, first, record("one"))), QStringList{});
    // A picture outside the ticked ones is its own target.
    EXPECT_EQ(pictureMenu(*model, model->snapshot().items.at(2)).targetCount(), 1);
    EXPECT_EQ(calls, (QStringList{"one", "ticked"}));
}
