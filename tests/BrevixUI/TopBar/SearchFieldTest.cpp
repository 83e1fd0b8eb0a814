// The search field and its filter popover over hand-made batches: typing narrows the model's
// pictures, Escape, focus requests and an emptied batch, the clear button's easing, and the
// popover's rows, choices and keys.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Look/KeyboardHome.h"
#include "BrevixUI/TopBar/FilterPopover.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "BrevixUI/TopBar/SearchFieldButtons.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/widgets/KeyboardFocus.h"
#include "support/widgets/NoSilentControl.h"
#include "support/widgets/PaintCount.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace QueueItems;
using Filter = AppModel::SearchFilter;

// open() has to come first in a test that uses the helpers, since field is null until then. After
// that, focusText() gives the editor the keyboard, type() replaces its text, and shown() reads the
// result from the model, so a test covers the whole way from key to filtered list.
class SearchFieldTest : public QueueFixture {
protected:
    std::unique_ptr<AppModel> model; // outlives the window, whose field writes into it to the end
    QWidget window;
    SearchField* field = nullptr;

    void open(const QList<BatchItem>& items)
    {
        model = modelOf(items);
        field = new SearchField(*model, *defaults, &window);
        field->move(20, 20);
        window.resize(420, 120);
        // Set on the window so the field inside it picks it up: changes then land at once and
        // tests can check end values without waiting.
        DesignEnvironment::setReduceMotion(&window, true);
    }
    // Reports whether the keyboard really arrived; a test should assert it, as later keys and
    // focus checks mean nothing otherwise.
    bool focusText() { return giveKeyboardFocus(window, field->editor()); }
    // Runs the events already waiting, for effects that arrive through the event loop instead of
    // within the call that caused them.
    void settle() { QCoreApplication::processEvents(); }
    QStringList shown() const { return names(model->queue().visibleItems()); }
    void type(const QString& text)
    {
        // Select and delete first, so each call replaces the text and does not add to what an
        // earlier one left.
        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        // One key event carrying the whole text, as an input method delivers any script.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field->editor(), &key);
        settle();
    }
};

TEST_F(SearchFieldTest, TypingNarrowsByTheShownNameFoldedAndTrimmed)
{
    BatchItem renamed = item(3, "IMG_0001.png");
    // Just the base name is replaced: the picture is shown as "Harbour.png", with the extension of
    // its file.
    renamed.customName = QStringLiteral("Harbour");
    open({item(1, "Café.jpg"), item(2, "cat.png"), renamed, item(4, "notes.webp")});
    ASSERT_TRUE(focusText());
    // The cases run one after the other in the same field. The spaces come last on purpose, since
    // the checks after the loop need them still in the editor.
    const std::pair<QString, QStringList> cases[] = {
        {"cafe", {"Café.jpg"}},
        {"CAFE", {"Café.jpg"}},
        {"harbour", {"Harbour.png"}},
        {"IMG", {}},                  // the file's own name no longer counts once renamed
        {"jpg", {"Café.jpg"}},        // the extension is part of the shown name
        {" cat ", {"cat.png"}},       // spaces at the ends do not count
        {"   ", {"Café.jpg", "cat.png", "Harbour.png", "notes.webp"}},
    };
    for (const auto& [text, expected] : cases) {
        type(text);
        // The model keeps the text as typed, outer spaces included; trimming and folding apply to
        // the matching alone.
        EXPECT_EQ(model->queue().searchText(), text);
        EXPECT_EQ(shown(), expected) << text.toStdString();
    }
    EXPECT_FALSE(field->plan().showsClear()) << "spaces are no search";
    // isHidden() asks about the button itself, so a parent that is not on screen cannot make this
    // pass.
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_EQ(field->editor()->placeholderText(), "Find a picture by name");
    EXPECT_EQ(field->editor()->accessibleName(), "Find a picture by name");
    EXPECT_TRUE(noSilentControlHere(field));
}

TEST_F(SearchFieldTest, EscapeEmptiesTheTextThenLeavesTheFieldAndReturnDoesNothing)
{
    open({item(1, "cat.png")});
    ASSERT_TRUE(focusText());
    settle();
    EXPECT_TRUE(model->searchFocused());
    // Spaces are no search, but they are text: the first Escape must still empty them, and the
    // second one leaves the field.
    type("  ");
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(model->queue().searchText(), "  ");
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    EXPECT_EQ(model->queue().searchText(), "");
    EXPECT_EQ(field->editor()->text(), "");
    EXPECT_TRUE(field->editor()->hasFocus());
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    EXPECT_FALSE(field->editor()->hasFocus());
    EXPECT_FALSE(model->searchFocused());
}

TEST_F(SearchFieldTest, EscapeInAnEmptyFieldGivesTheKeyboardToTheBatchViewInAWindowThatHasOne)
{
    open({item(1, "cat.png")});
    // Added before focusText() because the window is visible after that, and a child added to a
    // visible window stays hidden until it is shown itself; a hidden widget cannot hold the
    // keyboard.
    auto* batch = new QWidget(&window);
    batch->setFocusPolicy(Qt::StrongFocus);
    // The home is asked for through a function, and Escape in the empty field must hand the
    // keyboard to the widget it returns, not merely drop it.
    new KeyboardHome(&window, [batch] { return batch; });
    ASSERT_TRUE(focusText());
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    EXPECT_TRUE(batch->hasFocus());
    EXPECT_FALSE(model->searchFocused());
}

TEST_F(SearchFieldTest, AFocusRequestFocusesOnlyAFieldThatHadPicturesAndIsNotKept)
{
    open({});
    window.show();
    // A widget has focus only in the active window, so without this wait the negative checks below
    // would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(field->isEnabled());
    model->queue().requestSearchFocus();
    settle();
    EXPECT_FALSE(field->editor()->hasFocus());
    model->setSnapshot(snapshotOf({item(1, "cat.png")}));
    settle();
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(field->editor()->hasFocus()) << "the dropped request is not remembered";
    EXPECT_FALSE(model->searchFocused());
    // The same request with pictures in the batch takes effect within the call, which is why the
    // focus is checked before events run.
    model->queue().requestSearchFocus();
    EXPECT_TRUE(field->editor()->hasFocus());
    settle();
    EXPECT_TRUE(model->searchFocused());
}

// With the keys in it the field shows the focus ring along its edge (its left end, beside the
// magnifier), and none without them.
TEST_F(SearchFieldTest, TheFieldWithTheKeysShowsTheFocusRing)
{
    open({item(1, "cat.png")});
    // Draws the field into an image and counts pixels of exactly the accent colour in six columns
    // from the field's left edge, over the full height. More than 8 are asked for, so a few stray
    // matches do not pass as a ring.
    const auto ringed = [&] {
        const QImage drawn = field->grab().toImage();
        const QColor accent = DesignEnvironment::values(field).colors().accent();
        int hits = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < 6; ++x)
                hits += drawn.pixelColor(x + int(SearchFieldPlan::ringMargin), y).rgb() == accent.rgb();
        return hits > 8;
    };
    ASSERT_TRUE(focusText());
    settle();
    EXPECT_TRUE(ringed());
    field->editor()->clearFocus();
    settle();
    EXPECT_FALSE(ringed());
}

TEST_F(SearchFieldTest, EmptyingTheBatchClearsTheTextAndTheFilterAndDimsTheField)
{
    open({item(1, "cat.png"), item(2, "dog.png")});
    ASSERT_TRUE(focusText());
    type("cat");
    // Text, filter, focus and an open popover are all in place before the batch is emptied, so a
    // single snapshot has to undo the four of them.
    model->queue().setSearchFilter(Filter::kept);
    QTest::mouseClick(field->funnelButton(), Qt::LeftButton);
    ASSERT_TRUE(field->funnelShown());
    model->setSnapshot(snapshotOf({}));
    settle();
    EXPECT_EQ(model->queue().searchText(), "");
    EXPECT_EQ(field->editor()->text(), "");
    EXPECT_EQ(model->queue().searchFilter(), Filter::all);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(field->funnelShown());
    EXPECT_EQ(field->plan().opacity(), 0.4);
    EXPECT_EQ(field->editor()->accessibleDescription(), "Add pictures first");
    EXPECT_FALSE(model->searchFocused());
}

TEST_F(SearchFieldTest, NothingReactsWhenTheFieldFirstShows)
{
    model = modelOf({});
    // Text and focus request are in the model before the field exists. The field must take them as
    // its starting state: clearing belongs to a batch that becomes empty, not to one that is empty
    // from the start.
    model->queue().setSearchText("left over");
    model->queue().requestSearchFocus();
    // Made here without a window instead of through open(), which would create the model anew and
    // lose the text set above.
    SearchField first(*model, *defaults);
    settle();
    EXPECT_EQ(model->queue().searchText(), "left over");
    EXPECT_EQ(first.editor()->text(), "left over");
    EXPECT_FALSE(first.isEnabled());
}

TEST_F(SearchFieldTest, APastedLineBecomesOneLineAndAnyScriptIsSearchedPlainly)
{
    open({item(1, "日本 の 写真.jpg"), item(2, "photo.png")});
    ASSERT_TRUE(focusText());
    // The carriage return and line feed together must become one space, which gives the start of
    // the first picture's name.
    QGuiApplication::clipboard()->setText(QStringLiteral("日本\r\nの"));
    field->editor()->paste();
    settle();
    EXPECT_EQ(field->editor()->text(), QStringLiteral("日本 の"));
    EXPECT_EQ(model->queue().searchText(), QStringLiteral("日本 の"));
    EXPECT_EQ(shown(), QStringList{"日本 の 写真.jpg"});
    // Emoji, combining marks and direction marks are plain text to match: no crash, no match.
    type(QStringLiteral("\U0001F600e\u0301\u200F\u202E").repeated(200));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(SearchFieldTest, TheClearButtonEmptiesTheSearchAndEasesUnlessMotionIsReduced)
{
    open({item(1, "cat.png")});
    ASSERT_TRUE(focusText());
    type("cat");
    EXPECT_EQ(field->searchAmount(), 1) << "at once with reduced motion";
    SearchClearButton* clear = field->clearButton();
    ASSERT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->accessibleName(), "Clear the search");
    // Tab can reach the button but a click does not focus it, so the editor keeps the keyboard
    // through the click below.
    EXPECT_EQ(clear->focusPolicy(), Qt::TabFocus);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(model->queue().searchText(), "");
    EXPECT_TRUE(field->editor()->hasFocus()) << "a click does not take the keyboard";
    settle();
    EXPECT_EQ(field->searchAmount(), 0);
    EXPECT_FALSE(clear->isVisible());

    // Motion is turned back on for the rest of the test, so the amount now passes through values
    // between 0 and 1.
    DesignEnvironment::setReduceMotion(&window, false);
    type("c");
    // Read right after typing, while the easing has barely begun; the button must already be
    // visible at that point, not only at the end.
    EXPECT_LT(field->searchAmount(), 1) << "eases in";
    EXPECT_TRUE(clear->isVisible());
    // Compares for exactly 1, so the easing has to land on its end value and not just come near
    // it.
    ASSERT_TRUE(waitFor([&] { return field->searchAmount() == 1; }, 2000));
}

TEST_F(SearchFieldTest, TheFunnelShowsTheFilterAndOpensThePopoverWithLiveCounts)
{
    BatchItem optimal = item(2, "optimal.jpg", 100, ItemStatus::ready(), 100);
    optimal.alreadyOptimal = true;
    QList<BatchItem> batch{item(1, "broken.jpg", 100, ItemStatus::failed("x")), optimal,
                           item(3, "small.jpg", 100, ItemStatus::ready(), 40)};
    open(batch);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SearchFunnelButton* funnel = field->funnelButton();
    EXPECT_EQ(funnel->accessibleName(), "Show only some pictures");
    EXPECT_EQ(funnel->accessibleValue(), "All pictures");
    QTest::mouseClick(funnel, Qt::LeftButton);
    ASSERT_TRUE(field->funnelShown());
    EXPECT_FALSE(funnel->hasFocus());
    FilterPopover* popover = field->popover();
    EXPECT_EQ(popover->width(), 232);
    // The popover is a window of its own, so its y() is in screen coordinates and the funnel's
    // lower edge is mapped to them before comparing.
    EXPECT_GE(popover->y(), funnel->mapToGlobal(QPoint(0, funnel->height())).y());
    // The same row widgets are read again after the next snapshot, so the count has to change in
    // place while the popover is open.
    const QList<FilterRow*>& rows = popover->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0]->accessibleName(), "All pictures");
    EXPECT_EQ(rows[0]->row().accessibleValue(), "3, showing");

    batch.append(item(4, "waiting.jpg"));
    model->setSnapshot(snapshotOf(batch, true));
    // A running batch's snapshot is followed at its turn among the views.
    EXPECT_TRUE(waitFor([&] { return rows[0]->row().count == 4; }, 2000)) << "the counts follow the batch while open";

    // Counts from here on: choosing the row already chosen must add nothing, and the later choice
    // of another row exactly one.
    QSignalSpy changes(&model->queue(), &AppModelQueue::searchFilterChanged);
    QTest::mouseClick(rows[0], Qt::LeftButton); // the chosen one: closes, changes nothing
    EXPECT_FALSE(field->funnelShown());
    EXPECT_EQ(changes.count(), 0);

    QTest::mouseClick(funnel, Qt::LeftButton);
    // The popover is asked for again after reopening, so the test does not rely on it being the
    // same object. Index 2 is "Kept as they are", as the rows follow the filter's order.
    QTest::mouseClick(field->popover()->rows()[2], Qt::LeftButton);
    EXPECT_FALSE(field->funnelShown());
    EXPECT_EQ(model->queue().searchFilter(), Filter::kept);
    EXPECT_EQ(changes.count(), 1);
    settle();
    EXPECT_EQ(funnel->accessibleValue(), "Kept as they are");
    EXPECT_EQ(funnel->ink(), DesignEnvironment::values(funnel).colors().accent());
    EXPECT_FALSE(field->plan().searching) << "a filter alone leaves the border and ring plain";
}

TEST_F(SearchFieldTest, FromTheKeyboardThePopoverStartsOnTheChosenRowAndArrowsMove)
{
    open({item(1, "cat.png")});
    model->queue().setSearchFilter(Filter::kept);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SearchFunnelButton* funnel = field->funnelButton();
    funnel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(funnel, Qt::Key_Space);
    ASSERT_TRUE(field->funnelShown());
    FilterPopover* popover = field->popover();
    // The row's focus shows only once the popover is the active window, so this wait has to come
    // before the check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover));
    // The filter was set to kept before opening, so the keyboard starts on row 2 and not on the
    // first row.
    EXPECT_TRUE(popover->rows()[2]->hasFocus());
    QTest::keyClick(popover->rows()[2], Qt::Key_Down);
    EXPECT_TRUE(popover->rows()[3]->hasFocus());
    // Moving down does not wrap round: from row 3 it stays on row 3, so the two Ups that follow
    // lead to 2 and then 1.
    QTest::keyClick(popover->rows()[3], Qt::Key_Down);
    EXPECT_TRUE(popover->rows()[3]->hasFocus()) << "the last row stays";
    QTest::keyClick(popover->rows()[3], Qt::Key_Up);
    QTest::keyClick(popover->rows()[2], Qt::Key_Up);
    EXPECT_TRUE(popover->rows()[1]->hasFocus());
    QTest::keyClick(popover->rows()[1], Qt::Key_Return);
    EXPECT_EQ(model->queue().searchFilter(), Filter::needsAttention);
    EXPECT_FALSE(field->funnelShown());

    // Return opens the popover just as Space did, and the keyboard is back on the funnel without
    // the test putting it there.
    QTest::keyClick(funnel, Qt::Key_Return);
    ASSERT_TRUE(field->funnelShown());
    // Escape closes without choosing; the filter stays as Return left it.
    QTest::keyClick(field->popover()->rows()[1], Qt::Key_Escape);
    EXPECT_FALSE(field->funnelShown());
    EXPECT_EQ(model->queue().searchFilter(), Filter::needsAttention);
}

}

// Checks both sides: snapshots that change nothing the field shows must cause no paint, and the
// emptied batch must cause one, which also proves that the counter works.
TEST_F(SearchFieldTest, ASnapshotThatLeavesTheFieldAsItIsPaintsNothingAndOneThatDimsItPaints)
{
    QList<BatchItem> batch{item(1, "cat.png"), item(2, "dog.png")};
    open(batch);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the first paints of the new window finish, so they are not counted.
    settle();
    PaintCount counter{field, field->editor()};

    // A running batch's snapshots: another picture in, one done; the field is the same.
    batch.append(item(3, "owl.png"));
    model->setSnapshot(snapshotOf(batch, true));
    batch[0].status = ItemStatus::ready();
    model->setSnapshot(snapshotOf(batch, true));
    // Snapshots of a running batch may be followed with a delay, so the wait is longer than one
    // interval; checked sooner, the count could be 0 merely because nothing had arrived yet.
    QTest::qWait(SnapshotPace::intervalMs + 100);
    EXPECT_EQ(counter.paints, 0);

    model->setSnapshot(snapshotOf({}));
    EXPECT_TRUE(waitFor([&] { return counter.paints > 0; }, 2000)) << "the emptied batch dims the field";
    EXPECT_FALSE(field->isEnabled());
}
