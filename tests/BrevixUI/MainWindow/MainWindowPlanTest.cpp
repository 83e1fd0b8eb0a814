/*
 * Checks the window's layout rules as plain values, without building a window. Inputs go through
 * planMainWindow, dragged URLs through DropPayload, stored settings through MainWindowViewPrefs
 * and MainWindowPreferences, and the size of an area through planDropTarget; the results are
 * compared with expected values or with each other. The tests of the window plan start from
 * batchOf and set just the fields they are about, so they also lean on the defaults of the rest.
 * The tests share no state and need no order.
 */
#include "BrevixUI/MainWindow/DropPayload.h"
#include "BrevixUI/MainWindow/DropTargetPlan.h"
#include "BrevixUI/MainWindow/MainWindowPlan.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Sets the item count alone. The tests rely on what the other fields then hold: the grid layout,
// nothing open, no trouble, no drag and no run in progress.
MainWindowInputs batchOf(int items)
{
    MainWindowInputs in;
    in.itemCount = items;
    return in;
}

}

// Several inputs can hold at once, so the order of precedence matters: editing a watermark wins
// over an open crop, a crop over a preview, and a preview over the list layout.
TEST(MainWindowPlanTest, TheFirstStateThatHoldsDecidesTheRegions)
{
    struct Case
    {
        // Printed when a check fails, since the loop would otherwise not tell which row it was on.
        const char* name;
        MainWindowInputs in;
        StageContent stage;
        // One column serves the top bar, rail, rule and deck, because they come and go together.
        // The filmstrip has its own, as it is also missing over an empty batch and in the list.
        bool topBarAndRail;
        bool filmstrip;
    };
    MainWindowInputs editing = batchOf(3);
    // Pictures and an open crop are there as well, so a plan that looked at the crop first would
    // answer heroOverCrop and fail.
    editing.editingWatermark = true;
    editing.cropOpen = true;
    MainWindowInputs empty = batchOf(0);
    MainWindowInputs crop = batchOf(2);
    crop.cropOpen = true;
    crop.previewOpen = true;
    MainWindowInputs preview = batchOf(2);
    preview.previewOpen = true;
    // Copied once previewOpen is set, so the two differ in layout alone: the stage stays the same
    // and the filmstrip goes.
    MainWindowInputs previewInList = preview;
    previewInList.layout = MainWindowLayout::list;
    MainWindowInputs list = batchOf(2);
    list.layout = MainWindowLayout::list;
    const Case cases[] = {
        {"watermark", editing, StageContent::watermarkEditor, false, false},
        {"empty", empty, StageContent::dropTarget, true, false},
        {"crop before preview", crop, StageContent::heroOverCrop, true, true},
        {"preview", preview, StageContent::heroOverPreview, true, true},
        {"preview in the list", previewInList, StageContent::heroOverPreview, true, false},
        {"grid", batchOf(2), StageContent::grid, true, true},
        {"list", list, StageContent::list, true, false},
    };
    for (const Case& c : cases) {
        const MainWindowPlan plan = planMainWindow(c.in);
        EXPECT_EQ(plan.stage, c.stage) << c.name;
        EXPECT_EQ(plan.showsTopBar, c.topBarAndRail) << c.name;
        EXPECT_EQ(plan.showsRail, c.topBarAndRail) << c.name;
        EXPECT_EQ(plan.showsRule, c.topBarAndRail) << c.name;
        EXPECT_EQ(plan.showsDeck, c.topBarAndRail) << c.name;
        EXPECT_EQ(plan.showsFilmstrip, c.filmstrip) << c.name;
    }
}

TEST(MainWindowPlanTest, TheBannerSitsBottomCentreOnlyInTheListWithNothingOpen)
{
    struct Case
    {
        MainWindowLayout layout;
        bool previewOpen;
        bool cropOpen;
        BannerPlacement placement;
    };
    const Case cases[] = {
        {MainWindowLayout::list, false, false, BannerPlacement::bottomCentre},
        {MainWindowLayout::list, true, false, BannerPlacement::bottomTrailing},
        {MainWindowLayout::list, false, true, BannerPlacement::bottomTrailing},
        {MainWindowLayout::grid, false, false, BannerPlacement::bottomTrailing},
        {MainWindowLayout::grid, true, false, BannerPlacement::bottomTrailing},
    };
    for (const Case& c : cases) {
        MainWindowInputs in = batchOf(2);
        // Without trouble the plan holds no placement at all, as the check after the loop shows,
        // and no row could match.
        in.hasTrouble = true;
        in.layout = c.layout;
        in.previewOpen = c.previewOpen;
        in.cropOpen = c.cropOpen;
        EXPECT_EQ(planMainWindow(in).troubleBanner, c.placement);
    }
    EXPECT_FALSE(planMainWindow(batchOf(2)).troubleBanner);
}

TEST(MainWindowPlanTest, NoticesFollowTheirConditions)
{
    // A drag over an empty batch shows its look in the invitation, never the highlight.
    MainWindowInputs dragged = batchOf(0);
    dragged.dropTargeted = true;
    EXPECT_FALSE(planMainWindow(dragged).showsDropHighlight);
    // The same drag with one picture in the batch: the count alone turns the highlight on.
    dragged.itemCount = 1;
    EXPECT_TRUE(planMainWindow(dragged).showsDropHighlight);

    MainWindowInputs working = batchOf(4);
    // A settled fraction by itself shows no progress; the batch must also be processing. The value
    // 0.25 is exact in binary, so it can be compared with plain equality.
    working.settledFraction = 0.25;
    EXPECT_FALSE(planMainWindow(working).progress);
    working.isProcessing = true;
    EXPECT_EQ(planMainWindow(working).progress, 0.25);

    // The fail block is the one the hero's rule names, for that picture.
    MainWindowInputs failed = batchOf(1);
    EXPECT_FALSE(planMainWindow(failed).failBlockPicture);
    // The id 7 has nothing to do with the batch's one item, so the plan must hand on what it was
    // given and cannot have worked it out.
    failed.failBlockPicture = 7;
    EXPECT_EQ(planMainWindow(failed).failBlockPicture, 7);

    // The watermark editor covers every notice.
    MainWindowInputs editing = batchOf(1);
    editing.editingWatermark = true;
    editing.hasTrouble = editing.hasFlyout = editing.isProcessing = editing.dropTargeted = true;
    editing.failBlockPicture = 7;
    // Trouble, flyout, run, drag and fail block are all set, so each notice has its own cause and
    // an empty plan can only come from the editor. The optional fields are tested for presence, so
    // even a progress of 0 would fail.
    const MainWindowPlan plan = planMainWindow(editing);
    EXPECT_FALSE(plan.troubleBanner || plan.showsUndoNotice || plan.progress || plan.showsDropHighlight
                 || plan.failBlockPicture);
}

TEST(DropPayloadTest, OnlyLocalFilesPassInTheirOrderAndUnchanged)
{
    // fromLocalFile takes its argument as a plain path: here #, ? and %20 are characters of the
    // file name, not a fragment, a query or an escape. A filter that rebuilt the URL from text
    // would change the name.
    const QUrl odd = QUrl::fromLocalFile(QStringLiteral("/tmp/odd #name?%20 ünï.jpg"));
    const QList<QUrl> mixed{QUrl(QStringLiteral("https://example.org/a.jpg")),
                            QUrl::fromLocalFile(QStringLiteral("/pictures/b.png")),
                            QUrl(QStringLiteral("sftp://host/c.jpg")),
                            QUrl(QStringLiteral("trash:/d.jpg")),
                            QUrl(QStringLiteral("file://otherhost/e.jpg")),
                            odd,
                            QUrl::fromLocalFile(QStringLiteral("/pictures/a.png"))};
    const QList<QUrl> files = DropPayload::localFiles(mixed);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].toLocalFile(), "/pictures/b.png");
    EXPECT_EQ(files[1].toLocalFile(), odd.toLocalFile());
    EXPECT_EQ(files[2].toLocalFile(), "/pictures/a.png");

    QMimeData text;
    // A path carried as text is not a file: only the URLs of the payload count.
    text.setText(QStringLiteral("/pictures/b.png"));
    EXPECT_TRUE(DropPayload::localFiles(&text).isEmpty());
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("http://example.org/x.jpg"))});
    EXPECT_TRUE(DropPayload::localFiles(&remote).isEmpty());
    // The cast picks the overload that takes mime data; a null pointer reads as no files.
    EXPECT_TRUE(DropPayload::localFiles(static_cast<const QMimeData*>(nullptr)).isEmpty());
}

TEST(MainWindowPrefsTest, UnknownValuesReadAsDefaultsAndOnlyRealChangesSignal)
{
    MemoryDefaultsStore store;
    store.setString("layout", "List"); // letter case matters
    store.setString("sheetDensity", "five");
    store.setString("rowDensity", "large");
    // The integer 0 is not taken for false, so the default of true stands, while the real Boolean
    // on the next key is read.
    store.setInteger("showsOverlays", 0); // not a Boolean
    store.setBool("showsHeroNumber", false);
    store.setString("dropMotion", "spin");
    const MainWindowViewPrefs read = MainWindowViewPrefs::read(store);
    EXPECT_EQ(read.layout, MainWindowLayout::grid);
    EXPECT_EQ(read.sheetDensity, "auto");
    EXPECT_EQ(read.rowDensity, "large");
    EXPECT_TRUE(read.showsOverlays);
    EXPECT_FALSE(read.showsHeroNumber);
    EXPECT_EQ(read.dropMotion, DropMotion::tiles);

    MainWindowPreferences prefs(store);
    // The spies are attached after the preferences have read the store, so they count later
    // changes only.
    QSignalSpy layout(&prefs, &MainWindowPreferences::layoutChanged);
    QSignalSpy motion(&prefs, &MainWindowPreferences::dropMotionChanged);
    QSignalSpy rows(&prefs, &MainWindowPreferences::rowDensityChanged);
    // The stored List was already read as grid. Writing grid changes the store but not the value
    // read from it, so no signal goes out; spin was read as tiles, so fan is a real change.
    store.setString("layout", "grid"); // reads as before
    store.setString("dropMotion", "fan");
    EXPECT_EQ(layout.count(), 0);
    EXPECT_EQ(motion.count(), 1);
    // Setting a value writes it to the store as well. The count of 1 shows that this write does
    // not come back as a second signal.
    prefs.setLayout(MainWindowLayout::list);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(store.stringValue("layout"), "list");
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(prefs.values().dropMotion, DropMotion::fan);
}

TEST(DropTargetPlanTest, DragLooksByMotion)
{
    EXPECT_EQ(dropTargetLook(false, DropMotion::fan), DropTargetLook{});
    // The parentheses keep the commas inside the braces from splitting the macro's arguments. The
    // numbers are the opacity of icon and title, their offset, and the opacity of the rest: tiles
    // and breath hide everything, fan keeps the title and moves it by 34.
    EXPECT_EQ(dropTargetLook(true, DropMotion::tiles), (DropTargetLook{0, 0, 0}));
    EXPECT_EQ(dropTargetLook(true, DropMotion::breath), (DropTargetLook{0, 0, 0}));
    EXPECT_EQ(dropTargetLook(true, DropMotion::fan), (DropTargetLook{1, 34, 0}));
}

TEST(DropTargetPlanTest, DoubleTextGrowsTheTextsButNotTheIconOrSpacings)
{
    for (double percent : {100.0, 200.0}) {
        // The scale is 1 and then 2, so the title is expected at 40 and then 80 pixels, while the
        // icon stays 64 and the gaps stay 8 and 6.
        const double s = percent / 100;
        const DropTargetPlan plan = planDropTarget(QSizeF(900, 620), true, percent);
        EXPECT_DOUBLE_EQ(plan.titleFont.pixelSize(), 40 * s);
        EXPECT_DOUBLE_EQ(plan.formatsFont.pixelSize(), 15 * s);
        EXPECT_DOUBLE_EQ(plan.buttonFont.pixelSize(), 15 * s);
        EXPECT_DOUBLE_EQ(plan.hintFont.pixelSize(), 11 * s);
        ASSERT_TRUE(plan.icon);
        EXPECT_EQ(plan.icon->size(), QSizeF(64, 64));
        EXPECT_DOUBLE_EQ(plan.titleRect.top() - plan.icon->bottom(), 8);
        EXPECT_DOUBLE_EQ(plan.formatsRect.top() - plan.titleRect.bottom(), 8);
        EXPECT_DOUBLE_EQ(plan.hintRect.left() - plan.buttonRect.right(), 6);
        EXPECT_DOUBLE_EQ(plan.buttonRect.center().y(), plan.hintRect.center().y());
        // The column runs from the icon's top to the button's bottom; the fitting height adds a
        // padding of 48 above and below it, 96 in all.
        const double columnHeight = plan.buttonRect.bottom() - plan.icon->top();
        EXPECT_DOUBLE_EQ(plan.fittingSize.height(), columnHeight + 2 * 48);
        // The column is centred in the area.
        EXPECT_DOUBLE_EQ(plan.icon->top() + columnHeight / 2, 310);
        EXPECT_DOUBLE_EQ(plan.titleRect.center().x(), 450);
    }
}

TEST(DropTargetPlanTest, WithoutAnIconTheColumnBeginsWithTheTitle)
{
    const DropTargetPlan with = planDropTarget(QSizeF(900, 620), true, 100);
    const DropTargetPlan without = planDropTarget(QSizeF(900, 620), false, 100);
    EXPECT_FALSE(without.icon);
    // Leaving out the icon takes its 64 and the gap of 8 under it, so the column is 72 shorter.
    EXPECT_DOUBLE_EQ(with.fittingSize.height() - without.fittingSize.height(), 64 + 8);
    // The rest keeps its spacing; the shorter column is centred again.
    EXPECT_DOUBLE_EQ(without.formatsRect.top() - without.titleRect.bottom(), 8);
    // The title loses the 72 above it, but the shorter column starts 36 lower to stay centred, so
    // the title ends up 36 higher.
    EXPECT_DOUBLE_EQ(without.titleRect.top() - with.titleRect.top(), -(64 + 8) / 2.0);
}

// Twice the text in the room a 1280 x 720 screen leaves beside the rail, and in narrower ones:
// the title and the formats line wrap onto centred lines inside the padding instead of running
// past both edges, no word is lost, and a row too wide for the room puts the hint under the button.
TEST(DropTargetPlanTest, TextsWiderThanTheRoomWrapOntoCentredLinesAndTheRowStacks)
{
    for (const double width : {861.0, 640.0}) {
        SCOPED_TRACE(width);
        const DropTargetPlan plan = planDropTarget(QSizeF(width, 632), true, 200);
        // The padding of 48 on both sides leaves 765 of the 861 and 544 of the 640 for text.
        const QRectF room(48, 0, width - 96, 632);
        for (const auto& [block, rect, text] : {std::tuple(plan.titleLines, plan.titleRect, DropTargetPlan::title),
                                                std::tuple(plan.formatsLines, plan.formatsRect, DropTargetPlan::formats)}) {
            QStringList words;
            for (const TextBlock::Line& line : block.lines) {
                words << line.text;
                // A line's x counts from the left of its block, so the block's own left edge is
                // added before comparing with the room.
                const double left = rect.left() + line.x;
                EXPECT_GE(left, room.left() - 0.01) << line.text.toStdString();
                EXPECT_LE(left + line.width, room.right() + 0.01) << line.text.toStdString();
                EXPECT_NEAR(left + line.width / 2, width / 2, 0.01) << "centred";
            }
            // Joined by single spaces, the lines must give the text back exactly, so no word may
            // be lost, doubled or split, and no line may keep a space at its end.
            EXPECT_EQ(words.join(QLatin1Char(' ')), text);
        }
        EXPECT_GE(plan.titleLines.lines.size(), 2);
        EXPECT_DOUBLE_EQ(plan.formatsRect.top() - plan.titleRect.bottom(), 8);
        // Text widths depend on the fonts at hand, so the test works out from the planned sizes
        // which arrangement is due: side by side if button, gap of 6 and hint fit, otherwise the
        // hint 6 below and centred.
        if (plan.buttonRect.width() + 6 + plan.hintRect.width() > room.width()) {
            EXPECT_DOUBLE_EQ(plan.hintRect.top() - plan.buttonRect.bottom(), 6);
            EXPECT_DOUBLE_EQ(plan.hintRect.center().x(), width / 2);
        } else {
            EXPECT_DOUBLE_EQ(plan.buttonRect.center().y(), plan.hintRect.center().y());
        }
        EXPECT_LE(plan.hintRect.right(), room.right() + 0.01);
    }
    // With room to spare nothing wraps: one line each, as at 100 %.
    const DropTargetPlan wide = planDropTarget(QSizeF(1600, 900), true, 100);
    EXPECT_EQ(wide.titleLines.lines.size(), 1);
    EXPECT_EQ(wide.formatsLines.lines.size(), 1);
}
