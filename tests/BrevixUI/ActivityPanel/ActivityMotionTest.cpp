// How the compressing block and the newest-result rows come and go, as frames part of the way,
// and the panel playing them only while shown and animated.

#include "BrevixUI/ActivityPanel/ActivityMotion.h"
#include "BrevixUI/ActivityPanel/ActivityPanel.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/Thumbnails/ThumbnailExecutor.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/MemoryPasteboard.h"

#include "support/WaitFor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each call makes a new id, so two lines stand for the same result only when one is a copy of the
// other. The tests therefore build the later list from copies of the earlier one's lines.
ActivityPlan::RecentLine line(const QString& name)
{
    ActivityPlan::RecentLine made;
    made.entry.id = QUuid::createUuid();
    made.entry.name = name;
    return made;
}

// The pointer leads into `frame` and is good only while that frame lives; null means no row has
// the name.
const ActivityMotion::RowFrame* rowNamed(const ActivityMotion::RowsFrame& frame, const QString& name)
{
    for (const ActivityMotion::RowFrame& row : frame.rows)
        if (row.line.entry.name == name)
            return &row;
    return nullptr;
}

}

TEST(ActivityMotion, ABlockSlidesDownOutOfItsTopEdgeWhileFadingOrOnlyFadesInItsFullRoom)
{
    using ActivityMotion::BlockFrame;
    // For a block 40 high at progress 0.25, sliding gives it 10 of room with its content 30 up and
    // a quarter opaque, while fading gives the full 40 at once. At exactly 0 both take no room.
    // Progress outside 0 to 1 is clamped, so -1 reads as 0 and 2 as 1.
    const struct
    {
        double progress;
        bool slides;
        BlockFrame frame;
    } cases[] = {
        {0, true, {0, 0, 0}},      {0.25, true, {10, 30, 0.25}}, {1, true, {40, 0, 1}},
        {0, false, {0, 0, 0}},     {0.25, false, {40, 0, 0.25}}, {1, false, {40, 0, 1}},
        {-1, true, {0, 0, 0}},     {2, true, {40, 0, 1}},
    };
    for (const auto& c : cases) {
        const BlockFrame frame = ActivityMotion::block(40, c.progress, c.slides);
        EXPECT_EQ(frame, c.frame) << c.progress << (c.slides ? " sliding" : " fading");
        // Sliding, the content's bottom rides on the room's bottom.
        if (c.slides && frame.height > 0) {
            // At 0.25 this is 40 - 30 = 10. A frame without height is left out because its offset
            // is 0 too, and the sum would not hold.
            EXPECT_DOUBLE_EQ(40 - frame.offset, frame.height);
        }
    }
}

TEST(ActivityMotion, ANewResultPushesTheRowsDownAndTheOldestOutUpwards)
{
    const QList<ActivityPlan::RecentLine> before{line("a"), line("b"), line("c"), line("d")};
    QList<ActivityPlan::RecentLine> after{line("new")};
    after += before.mid(0, 3);
    const double rowHeight = 40;

    const ActivityMotion::RowsFrame start = ActivityMotion::rows(before, after, rowHeight, 0);
    const ActivityMotion::RowsFrame half = ActivityMotion::rows(before, after, rowHeight, 0.5);
    const ActivityMotion::RowsFrame end = ActivityMotion::rows(before, after, rowHeight, 1);
    for (const auto* frame : {&start, &half, &end}) {
        // Five rows at both ends as well: the four of `after` and the one leaving, which is still
        // listed at the end with opacity 0. The height stays at four rows because both lists have
        // four.
        ASSERT_EQ(frame->rows.size(), 5);
        EXPECT_DOUBLE_EQ(frame->height, 4 * rowHeight);
        EXPECT_EQ(frame->rows.last().line.entry.name, "d") << "the row leaving is drawn last";
    }
    const struct
    {
        QString name;
        // The three values are read at progress 0, 0.5 and 1, in the order of the loop below.
        double top[3];
        double opacity[3];
    } rows[] = {
        {"new", {-40, -20, 0}, {0, 0.5, 1}},   // down out of its top edge, fading in
        {"a", {0, 20, 40}, {1, 1, 1}},         // glides down one place
        {"c", {80, 100, 120}, {1, 1, 1}},
        {"d", {120, 100, 80}, {1, 0.5, 0}},    // up out of its place, fading out
    };
    for (const auto& row : rows) {
        int i = 0;
        for (const auto* frame : {&start, &half, &end}) {
            const ActivityMotion::RowFrame* drawn = rowNamed(*frame, row.name);
            ASSERT_NE(drawn, nullptr) << row.name.toStdString();
            EXPECT_DOUBLE_EQ(drawn->top, row.top[i]) << row.name.toStdString() << " at " << i;
            EXPECT_DOUBLE_EQ(drawn->opacity, row.opacity[i]) << row.name.toStdString() << " at " << i;
            ++i;
        }
    }

    // From two rows to three the room opens by one row on the way.
    const QList<ActivityPlan::RecentLine> two = before.mid(0, 2);
    QList<ActivityPlan::RecentLine> three{line("x")};
    three += two;
    // Halfway between two rows and three is 2.5 rows, 100 high.
    EXPECT_DOUBLE_EQ(ActivityMotion::rows(two, three, rowHeight, 0.5).height, 2.5 * rowHeight);
    EXPECT_DOUBLE_EQ(ActivityMotion::rows(three, three, rowHeight, 1).height, 3 * rowHeight);
    EXPECT_TRUE(ActivityMotion::rows({}, {}, rowHeight, 0.5).rows.isEmpty());
}

namespace {

// Drops every request, so no thumbnail ever arrives to disturb a panel in the middle of its
// motion.
class NoDecodes : public ThumbnailExecutor {
public:
    void submit(ThumbnailWork) override {}
    void promote(const ThumbnailJobKey&) override {}
};

// The members are declared in the order they depend on each other: the centres hold on to the
// stores and the pasteboard, and being declared later they are destroyed first.
class ActivityPanelMotionTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    MemoryDefaultsStore defaults;
    DefaultsWatchFolderStore store{defaults};
    MemoryPasteboard pasteboard;
    WatchCenter centre{store, defaults};
    ClipboardCenter clipboard{pasteboard, defaults, [] { return Pasteboard::Access::granted; }};

    // The panel works on the fixture's centres, so it must go before them; each test keeps it in a
    // local variable.
    std::unique_ptr<ActivityPanel> panel(bool animated = true)
    {
        return std::make_unique<ActivityPanel>(centre, clipboard, defaults, animated, ActivityPanel::Actions{},
                                               std::make_shared<NoDecodes>());
    }
    // Reports a finished run of 1000 bytes down to 400 straight to the centre. No file is written;
    // the row takes its name from the path.
    void result(const QString& name)
    {
        centre.handleRun({QUuid::createUuid(), temp.filePath("in/" + name), temp.filePath("out/" + name), 1000, 400});
    }
};

TEST_F(ActivityPanelMotionTest, TheCompressingBlockSlidesInAndOutWhileShownKeepingItsWordsOnTheWayOut)
{
    auto shown = panel();
    shown->show();
    const int resting = shown->height();
    centre.setInFlight(2);
    shown->replan();
    // Read straight after replan(), before the event loop has turned, so the move has begun but
    // cannot have finished.
    EXPECT_LT(shown->compressingProgress(), 1);
    EXPECT_LT(shown->height(), resting + 40) << "the room opens with the move, not at once";
    ASSERT_TRUE(waitFor([&] { return shown->compressingProgress() == 1; }));
    EXPECT_TRUE(shown->spinner()->isVisible());
    const int open = shown->height();
    EXPECT_GT(open, resting + 40);
    EXPECT_EQ(shown->compressingFrame().offset, 0);

    centre.setInFlight(0);
    shown->replan();
    // The plan drops its text at once while the progress is still above 0, so the panel has to
    // keep the last words itself until the block is gone.
    EXPECT_FALSE(shown->plan().compressing);
    EXPECT_GT(shown->compressingProgress(), 0);
    EXPECT_TRUE(shown->spinner()->isVisible()) << "the block leaves with its spinner";
    shown->grab(); // paints the leaving block with its last words
    ASSERT_TRUE(waitFor([&] { return shown->compressingProgress() == 0; }));
    EXPECT_EQ(shown->height(), resting);
    EXPECT_FALSE(shown->spinner()->isVisible());
    EXPECT_DOUBLE_EQ(shown->runnerPhase(), 0) << "the runner stops once the block is gone";
}

TEST_F(ActivityPanelMotionTest, WithReducedMotionTheBlockOnlyFadesAndTheRowsChangeAtOnce)
{
    auto still = panel();
    // Set before the panel is shown, so that no frame is played with motion first.
    DesignEnvironment::setReduceMotion(still.get(), true);
    result("a.jpg");
    still->show();
    const int resting = still->height();
    centre.setInFlight(1);
    result("b.jpg");
    still->replan();
    const ActivityMotion::BlockFrame frame = still->compressingFrame();
    EXPECT_LT(frame.opacity, 1);
    EXPECT_EQ(frame.offset, 0) << "no slide";
    // The fading case of the block's frames: full room from the first step above 0, with only the
    // opacity still on its way.
    EXPECT_GT(still->height(), resting + 40) << "its room at once";
    EXPECT_EQ(still->recentProgress(), 1);
    EXPECT_EQ(still->recentFrame().rows.size(), 2);
}

TEST_F(ActivityPanelMotionTest, ANewResultMovesTheRowsWhileShownAndStillPanelsShowItInPlace)
{
    result("a.jpg");
    auto shown = panel();
    // The panel without animation is the reference: what it shows at once is where the animated
    // one has to end.
    auto rendered = panel(false);
    shown->show();
    rendered->show();
    EXPECT_EQ(shown->recentProgress(), 1) << "a panel coming on screen shows its rows in place";
    const int before = shown->height();
    result("b.jpg");
    shown->replan();
    rendered->replan();
    EXPECT_EQ(rendered->recentProgress(), 1);
    EXPECT_EQ(rendered->recentFrame().rows.size(), 2);
    EXPECT_LT(shown->recentProgress(), 1);
    const ActivityMotion::RowsFrame moving = shown->recentFrame();
    ASSERT_EQ(moving.rows.size(), 2);
    EXPECT_EQ(moving.rows[0].line.entry.name, "b.jpg");
    EXPECT_LT(moving.rows[0].top, 1) << "the new row starts above its place";
    shown->grab();
    ASSERT_TRUE(waitFor([&] { return shown->recentProgress() == 1; }));
    EXPECT_GT(shown->height(), before);
    EXPECT_EQ(shown->height(), rendered->height()) << "in the end as a still panel draws it";
    // The same newest result replanned (its age written again) moves nothing.
    shown->replan();
    EXPECT_EQ(shown->recentProgress(), 1);
}

}
