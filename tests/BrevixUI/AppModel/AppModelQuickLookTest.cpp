/*
 * Checks which pictures the model picks for the preview panel, and when the panel opens, reloads
 * or closes its window. The model turns its choice into a list of file URLs, and the panel's
 * toggle acts on that list and on whether the window is shown. A recording window takes the place
 * of the real one, reached through the callback given to the panel. The tests read both ends: the
 * ids picked and the reloads and closes recorded.
 */
#include "QueueItems.h"

#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/QuickLookPanel.h"

using namespace QueueItems;

namespace {

// The preview window as the panel sees it: records every reload and close, and is shown from a
// reload until a close (or until a test closes it "by hand").
class RecordingWindow final : public QuickLookWindow
{
public:
    // Public so that a test can clear it without dismiss(), which leaves the count of closes as it
    // was.
    bool shown = false;
    QList<QList<QUrl>> reloads;
    int closes = 0;

    bool isShown() const override { return shown; }
    void reload(const QList<QUrl>& urls) override
    {
        reloads.append(urls);
        shown = true;
    }
    void dismiss() override
    {
        ++closes;
        shown = false;
    }
};

// The folder has to match the one item() gives its sources, or no recorded reload would compare
// equal.
QList<QUrl> originals(std::initializer_list<const char*> names)
{
    QList<QUrl> urls;
    for (const char* name : names)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/pictures/") + QString::fromUtf8(name)));
    return urls;
}

class AppModelQuickLook : public QueueFixture
{
protected:
    // The order of these members matters: the panel's callback returns the address of window, and
    // model is built with panel. Destruction runs the other way, so the window outlives both.
    RecordingWindow window;
    std::shared_ptr<QuickLookPanel> panel = std::make_shared<QuickLookPanel>([this] { return &window; });
    std::unique_ptr<AppModel> model = modelWith(panel);

    // The panel goes in through Services, so a test can pass one of its own or null.
    std::unique_ptr<AppModel> modelWith(std::shared_ptr<QuickLookPanel> quickLook)
    {
        Services s = services();
        s.quickLook = std::move(quickLook);
        return std::make_unique<AppModel>(QList<BatchItem>{item(1, "a.jpg"), item(2, "b.jpg"), item(3, "c.jpg"),
                                                           item(4, "d.jpg")},
                                          CompressionSettings(), QList<CustomPreset>(), watchStore,
                                          QList<SavedWatermark>(), false, s);
    }
    using Services = AppModel::Services;
};

TEST_F(AppModelQuickLook, NothingChosenAnswersFalseAndLeavesThePanelAlone)
{
    EXPECT_FALSE(model->toggleQuickLook());
    EXPECT_TRUE(window.reloads.isEmpty());
    EXPECT_EQ(window.closes, 0);
}

TEST_F(AppModelQuickLook, TickedPicturesComeFirstInTheQueuesOrderThenTheOpenOneThenTheCursor)
{
    // Each step sets a choice that outranks the one before: the cursor on 4, then the preview on
    // 2, then the cropping on 1.
    model->selecting().setKeyboardPicture(4);
    EXPECT_EQ(ids(model->quickLookItems()), (QList<int>{4}));
    model->setPreviewItemID(2);
    EXPECT_EQ(ids(model->quickLookItems()), (QList<int>{2}));
    model->setCroppingItemID(1);
    EXPECT_EQ(ids(model->quickLookItems()), (QList<int>{1}));

    model->queue().setSortReversed(true); // the queue's order, not the order of ticking
    model->selecting().toggleSelection(1);
    model->selecting().toggleSelection(3);
    model->selecting().toggleSelection(2);
    // Ticked as 1, 3, 2 but listed as 3, 2, 1, and the ticks win over the cropping picture set
    // above.
    EXPECT_EQ(ids(model->quickLookItems()), (QList<int>{3, 2, 1}));
    ASSERT_TRUE(model->toggleQuickLook());
    EXPECT_EQ(window.reloads, (QList<QList<QUrl>>{originals({"c.jpg", "b.jpg", "a.jpg"})}));

    // Ticked pictures the search hides are left out.
    model->queue().setSearchText("c.jpg");
    EXPECT_EQ(ids(model->quickLookItems()), (QList<int>{3}));
}

TEST_F(AppModelQuickLook, ACursorOnARemovedPictureShowsNothing)
{
    model->selecting().setKeyboardPicture(4);
    // Item 4 is not in the new snapshot, so the cursor's id finds nothing, and no other picture is
    // shown in its place.
    model->setSnapshot(snapshotOf({item(1, "a.jpg"), item(2, "b.jpg")}));
    EXPECT_TRUE(model->quickLookItems().isEmpty());
    EXPECT_FALSE(model->toggleQuickLook());
}

TEST_F(AppModelQuickLook, TheSameListOpensThenClosesAndANewListReloadsAtItsFirst)
{
    model->selecting().toggleSelection(1);
    model->selecting().toggleSelection(2);
    ASSERT_TRUE(model->toggleQuickLook());
    EXPECT_TRUE(window.shown);
    // The list is unchanged and the window is shown, so this toggle closes it without a reload.
    ASSERT_TRUE(model->toggleQuickLook());
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(window.reloads.size(), 1);

    model->toggleQuickLook();      // open again
    model->selecting().toggleSelection(3);     // a new tick while open: reload, not close
    model->toggleQuickLook();
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(window.reloads.last(), originals({"a.jpg", "b.jpg", "c.jpg"}));

    window.shown = false; // closed by hand: the same list opens it again
    // The panel has to ask the window whether it is shown; going by its own last action, it would
    // close here instead of opening.
    model->toggleQuickLook();
    EXPECT_TRUE(window.shown);
    // The four reloads are the first opening, the second opening, the third tick and the opening
    // after the close by hand.
    EXPECT_EQ(window.reloads.size(), 4);
}

TEST_F(AppModelQuickLook, WithoutAPanelOrAWindowTheToggleStillAnswers)
{
    auto noPanel = modelWith(nullptr);
    noPanel->selecting().setKeyboardPicture(1);
    // True means there was a picture to show, not that a window opened, so a missing panel or a
    // null window does not change the answer.
    EXPECT_TRUE(noPanel->toggleQuickLook());

    auto noWindow = std::make_shared<QuickLookPanel>([] { return nullptr; });
    auto withoutWindow = modelWith(noWindow);
    withoutWindow->selecting().setKeyboardPicture(1);
    EXPECT_TRUE(withoutWindow->toggleQuickLook());
    EXPECT_EQ(noWindow->count(), 0);
}

TEST(QuickLookPanelItems, NoneOutsideTheList)
{
    RecordingWindow window;
    QuickLookPanel panel([&window] { return &window; });
    panel.toggle(originals({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(panel.count(), 3);
    EXPECT_EQ(panel.item(0), originals({"a.jpg"}).first());
    EXPECT_EQ(panel.item(2), originals({"c.jpg"}).first());
    // Valid indexes run from 0 to count() - 1, here 0 to 2; one step past either end gives
    // nullopt.
    EXPECT_EQ(panel.item(-1), std::nullopt);
    EXPECT_EQ(panel.item(3), std::nullopt);
}

} // namespace
