/*
 * Tests the activity panel in two layers. The plan comes first, a function of a Facts value and a
 * time that yields the words, figures and notices to show, checked without any widget. Then the
 * panel is built over real watch and clipboard centres on an in-memory store and pasteboard, where
 * signals and stored preferences lead to a new plan and the tests read that plan, the geometry or
 * the rendered pixels. Animation is off except where motion is the subject. Text size is stored
 * before a panel is built, so it is measured at that size from the start.
 */
#include "BrevixUI/ActivityPanel/ActivityPanel.h"
#include "BrevixUI/ActivityPanel/ActivityPlan.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"
#include "BrevixUI/ActivityPanel/ActivityStyle.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "BrevixUI/Thumbnails/ThumbnailExecutor.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/MemoryPasteboard.h"
#include "Platform/Text/ByteCountFormatter.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include "BrevixUI/RailControls/RailGhostButton.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ActivityPlan;

namespace {

// A fixed instant, so the ages in a plan depend on the facts alone and not on when the test runs.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

WatchCenter::Recent recent(const QString& name, double fraction = 0.5, int minutesAgo = 0, const QString& output = {})
{
    return {QUuid::createUuid(), name, QStringLiteral("Inbox"), output, fraction, now.addSecs(-60 * minutesAgo)};
}

ClipboardEntry entry(qint64 original, qint64 result)
{
    return {QUuid::createUuid(), original, result, now};
}

}

// A fraction of 0.005 is half a per cent and rounds up to 1, while 0.0049 rounds to 0. At zero the
// sign goes as well, and a negative, infinite or undefined fraction reads as no saving. The sign
// is U+2212, not a hyphen, so comparing with "-42%" would fail.
TEST(ActivityPlanTest, SavingPercentTextRoundsHalvesAwayAndShowsNoSavingAsZero)
{
    const QString minus = QStringLiteral("\u2212");
    const struct {
        double fraction;
        QString text;
    } cases[] = {
        {0.424, minus + "42%"},
        {1, minus + "100%"},
        {0.005, minus + "1%"},
        {0.0049, "0%"},
        {0.004, "0%"},
        {0, "0%"},
        {-0.3, "0%"},
        {std::numeric_limits<double>::quiet_NaN(), "0%"},
        {std::numeric_limits<double>::infinity(), "0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(savingPercentText(c.fraction), c.text) << c.fraction;
}

// Paused, the line leaves the clipboard out even when it is watched, and without folders it is the
// bare word "Paused" with no count.
TEST(ActivityPlanTest, StatusLineNamesFoldersAndTheClipboardOrSaysPaused)
{
    const struct {
        int folders;
        bool clipboard;
        bool paused;
        QString line;
    } cases[] = {
        {3, false, false, "Watching 3 folders"},
        {1, true, false, "Watching 1 folder and the clipboard"},
        {0, true, false, "Watching the clipboard"},
        {0, false, false, "No folders are being watched."},
        {2, true, true, QStringLiteral("Paused \u00B7 2 folders")},
        {1, false, true, QStringLiteral("Paused \u00B7 1 folder")},
        {0, true, true, "Paused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusLine(c.folders, c.clipboard, c.paused), c.line) << c.folders << c.clipboard << c.paused;
}

TEST(ActivityPlanTest, NothingWatchedOrSavedShowsAnEmptyRingAndOnlyTheFoot)
{
    const Plan plan = ActivityPlan::plan(Facts{}, now);
    EXPECT_EQ(plan.status, "No folders are being watched.");
    EXPECT_FALSE(plan.live);
    EXPECT_FALSE(plan.busy);
    EXPECT_TRUE(plan.ring.empty);
    EXPECT_EQ(plan.ring.figure, QStringLiteral("\u2014"));
    EXPECT_EQ(plan.ring.caption, "Nothing saved yet");
    EXPECT_EQ(plan.ring.accessibleName, "Nothing saved yet");
    EXPECT_EQ(plan.images, "0");
    EXPECT_EQ(plan.folders, "0");
    EXPECT_EQ(plan.best, QStringLiteral("\u2014"));
    EXPECT_FALSE(plan.compressing);
    EXPECT_FALSE(plan.clipboard);
    EXPECT_FALSE(plan.clipboardNotice);
    EXPECT_FALSE(plan.refusedNotice);
    EXPECT_TRUE(plan.recent.isEmpty());
    EXPECT_EQ(plan.pauseTitle, "Pause");
    EXPECT_EQ(plan.pauseSymbol, "pause");
}

TEST(ActivityPlanTest, TheRingAndCellsAddWatchAndClipboardTalliesLeavingUndoneSwapsOut)
{
    // The watch tally saved 600 of 1000, the history entry 700 of 1000 and the current one 900 of
    // 3000: together 2200 of 5000, or 44 %. The images are 2 + 1 + 1 = 4. The undone swap is in
    // none of these sums, and its 97 % does not beat the 70 % as the best.
    Facts facts;
    facts.imagesToday = 2;
    facts.savedToday = 600;
    facts.originalToday = 1000;
    facts.bestSavingToday = 0.5;
    ClipboardEntry undone = entry(1000, 30); // 97 %, but put back
    undone.undone = true;
    facts.history = {entry(1000, 300), undone}; // 70 %: the best
    facts.current = entry(3000, 2100);
    facts.watchedCount = 1;
    const Plan plan = ActivityPlan::plan(facts, now);
    EXPECT_TRUE(plan.live);
    EXPECT_DOUBLE_EQ(plan.ring.fraction, 2200.0 / 5000.0);
    EXPECT_EQ(plan.ring.figure, QStringLiteral("\u221244%"));
    EXPECT_EQ(plan.ring.accessibleName,
              QStringLiteral("\u221244% on average, ") + ByteCountFormatter::fileString(2200) + " saved");
    EXPECT_EQ(plan.images, "4");
    EXPECT_EQ(plan.best, QStringLiteral("\u221270%"));

    // Only an undone swap: nothing was saved, and every figure says so.
    Facts put;
    put.history = {undone};
    const Plan back = ActivityPlan::plan(put, now);
    EXPECT_TRUE(back.ring.empty);
    EXPECT_EQ(back.ring.caption, "Nothing saved yet");
    EXPECT_EQ(back.images, "0");
    EXPECT_EQ(back.best, QStringLiteral("\u2014"));

    // Saved bytes with nothing counted as original: "0%" with the arc's dot, not the empty ring.
    Facts odd;
    // With an original size of 0 there is nothing to divide by, so the fraction is 0. The ring
    // still counts as filled because bytes were saved.
    odd.savedToday = 500;
    const Plan dot = ActivityPlan::plan(odd, now);
    EXPECT_FALSE(dot.ring.empty);
    EXPECT_EQ(dot.ring.figure, "0%");
    EXPECT_DOUBLE_EQ(dot.ring.fraction, 0);

    // A best saving below one per cent still shows; exactly none shows the dash; not a number is none.
    const struct {
        // The best saving is judged before rounding: 0.004 is above zero and reads "0%", whereas
        // exactly 0 gives the dash.
        double best;
        QString text;
    } bests[] = {{0.004, "0%"}, {0, QStringLiteral("\u2014")}, {std::nan(""), QStringLiteral("\u2014")}};
    for (const auto& c : bests) {
        Facts one;
        one.bestSavingToday = c.best;
        EXPECT_EQ(ActivityPlan::plan(one, now).best, c.text) << c.best;
    }
}

TEST(ActivityPlanTest, CompressingBlockCountsFilesAndHidesAtZero)
{
    const struct {
        int inFlight;
        // No value means the block is absent, which differs from a block with an empty text.
        std::optional<QString> line;
    } cases[] = {{1, "Compressing 1 file"}, {3, "Compressing 3 files"}, {0, std::nullopt}};
    for (const auto& c : cases) {
        Facts facts;
        facts.inFlight = c.inFlight;
        const Plan plan = ActivityPlan::plan(facts, now);
        EXPECT_EQ(plan.compressing, c.line);
        EXPECT_EQ(plan.busy, c.inFlight > 0);
    }
}

TEST(ActivityPlanTest, ClipboardSectionAndNotices)
{
    Facts facts;
    facts.clipboardRunning = true;
    facts.current = entry(2'100'000, 630'000);
    facts.canUndo = true;
    // Set from the start, though a notice appears only after the current result is taken away
    // below.
    facts.lastKept = ClipboardRun::Kept::wouldGrow;
    Plan plan = ActivityPlan::plan(facts, now);
    ASSERT_TRUE(plan.clipboard);
    EXPECT_EQ(plan.clipboard->sizes, ByteCountFormatter::fileString(2'100'000) + QStringLiteral(" \u2192 ") +
                                      ByteCountFormatter::fileString(630'000));
    // 2,100,000 down to 630,000 saves 1,470,000, which is 70 %.
    EXPECT_EQ(plan.clipboard->savedLabel, QStringLiteral("\u221270%"));
    EXPECT_TRUE(plan.clipboard->canUndo);
    EXPECT_FALSE(plan.clipboardNotice) << "a result on view hides why an earlier copy was left alone";

    facts.current.reset();
    plan = ActivityPlan::plan(facts, now);
    ASSERT_TRUE(plan.clipboardNotice);
    EXPECT_TRUE(plan.clipboardNotice->text.startsWith("Left as it was."));
    EXPECT_FALSE(plan.clipboardNotice->danger);

    // Refused access is said in this system's own words, even over a result; only while running.
    facts.current = entry(100, 50);
    // Three rules meet here: refused access outranks the result that hid the milder notice, it is
    // marked as danger, and it goes away once the clipboard is no longer running.
    facts.accessDenied = true;
    plan = ActivityPlan::plan(facts, now);
    ASSERT_TRUE(plan.clipboardNotice);
    EXPECT_EQ(plan.clipboardNotice->text, ClipboardCenter::accessDeniedMessage());
    EXPECT_TRUE(plan.clipboardNotice->danger);
    facts.clipboardRunning = false;
    EXPECT_FALSE(ActivityPlan::plan(facts, now).clipboardNotice);
}

TEST(ActivityPlanTest, OnlyTheFirstRefusedFolderAndTheFourNewestResultsShow)
{
    Facts facts;
    facts.refused = {{"Inbox", WatchFolder::allProblems().first()},
                     {"Other", WatchFolder::allProblems().first()},
                     {"Third", WatchFolder::allProblems().first()}};
    // Result i is 5 * i minutes old, so the fourth and last one shown, n3, reads "15m"; n4 to n6
    // are cut off.
    for (int i = 0; i < 7; ++i)
        facts.recent.append(recent(QString("n%1.jpg").arg(i), 0.5, i * 5));
    const Plan plan = ActivityPlan::plan(facts, now);
    ASSERT_TRUE(plan.refusedNotice);
    EXPECT_EQ(plan.refusedNotice->text,
              "Inbox is not running. " + WatchFolder::message(WatchFolder::allProblems().first()));
    ASSERT_EQ(plan.recent.size(), 4);
    EXPECT_EQ(plan.recent[0].entry.name, "n0.jpg");
    EXPECT_EQ(plan.recent[0].age, "now");
    EXPECT_EQ(plan.recent[3].age, "15m");
    EXPECT_EQ(plan.recent[3].percent, QStringLiteral("\u221250%"));
}

// ---- The panel over real centres ----

namespace {

// Runs each decode at once, on the asking thread's side of a worker, as the pool would.
class ImmediateExecutor : public ThumbnailExecutor {
public:
    // Counts requests, withdrawn ones included, so a test can tell how often the panel asked and
    // not only what it received.
    int submitted = 0;
    void submit(ThumbnailWork work) override
    {
        ++submitted;
        // Work withdrawn before its turn is skipped. The rest is decoded before submit() returns,
        // but the tests still wait for the thumbnail to reach the panel.
        if (!work.isWithdrawn())
            work.run([](qint64) {});
    }
    void promote(const ThumbnailJobKey&) override {}
};

class ActivityPanelTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    MemoryDefaultsStore defaults;
    DefaultsWatchFolderStore store{defaults};
    MemoryPasteboard pasteboard;
    // Pointers, because the centres are built in SetUp() after the preference is stored. They are
    // declared after the stores and the pasteboard they refer to and so are destroyed before them.
    std::unique_ptr<WatchCenter> centre;
    std::unique_ptr<ClipboardCenter> clipboard;
    std::shared_ptr<ImmediateExecutor> executor = std::make_shared<ImmediateExecutor>();

    void SetUp() override
    {
        defaults.setBool(DefaultsKeys::clipboardWatching, true);
        centre = std::make_unique<WatchCenter>(store, defaults);
        clipboard = std::make_unique<ClipboardCenter>(pasteboard, defaults, [] { return Pasteboard::Access::granted; });
    }

    // Watches a real folder in the temporary directory. The ASSERT at the end leaves only this
    // helper when it fails, not the test that called it.
    void watchOneFolder()
    {
        WatchFolder made;
        made.id = QUuid::createUuid();
        made.folder = temp.filePath("Inbox");
        made.destination = temp.filePath("Inbox-out");
        made.waitUntilStable = false;
        QDir().mkpath(made.folder);
        QDir().mkpath(made.destination);
        // The bookmarks are refreshed only now that both directories exist on disk, and reload()
        // comes after the save because it is the store that the centre reads.
        store.save({made.refreshingBookmarks()});
        centre->reload();
        ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }, 20000));
    }
};

// One stored flag governs both kinds of work. A click on the button flips it, stops or starts the
// clipboard, and replans the panel, all before the click returns, so the checks need no waiting
// until the centre has to settle again.
TEST_F(ActivityPanelTest, PauseStopsAllAutomaticWorkAndResumeStartsItAgain)
{
    watchOneFolder();
    clipboard->refreshWatching();
    ASSERT_TRUE(clipboard->isRunning());
    ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
    EXPECT_EQ(panel.plan().status, "Watching 1 folder and the clipboard");

    QTest::mouseClick(panel.pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(defaults.boolValue(DefaultsKeys::automaticPaused));
    EXPECT_FALSE(clipboard->isRunning());
    EXPECT_EQ(panel.plan().status, QStringLiteral("Paused \u00B7 1 folder"));
    EXPECT_FALSE(panel.plan().live);
    EXPECT_EQ(panel.pauseButton()->text(), "Resume");
    EXPECT_EQ(panel.pauseButton()->symbol(), "play");
    // Tab focus only: a click presses the button without moving the keyboard focus to it.
    EXPECT_EQ(panel.pauseButton()->focusPolicy(), Qt::TabFocus);

    QTest::mouseClick(panel.pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(defaults.boolValue(DefaultsKeys::automaticPaused));
    EXPECT_TRUE(clipboard->isRunning());
    EXPECT_EQ(panel.pauseButton()->text(), "Pause");
    // Resuming sets the folder's work going again; waiting for it also keeps that work from
    // running into the fixture's teardown.
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }, 20000));
}

TEST_F(ActivityPanelTest, AtEveryTextSizeTheRingsFigureAndCaptionStandInsideIt)
{
    // The figure and the caption, whole, inside the ring's inner circle.
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        defaults.setDouble(TextScale::key, percent);
        ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
        panel.resize(panel.sizeHint());
        // Drawn at two pixels to the point. The logged ink is in those pixels, which is why the
        // ring's points are doubled below before the two are compared.
        QImage image(panel.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // The log is open only around this one rendering, so it holds the texts of this panel at
        // this size and nothing else.
        PaintedTextLog::open();
        panel.render(&image);
        const QList<PaintedText> texts = PaintedTextLog::close();
        const QRectF ring = panel.ringRect();
        EXPECT_LE(ring.width(), panel.width() - 32);
        // The middle of the ring in pixels; inside this loop the name hides the fixture's watch
        // centre.
        const QPointF centre = ring.center() * 2;
        // Half the ring's width less the thickness of its line, again doubled into pixels.
        const double inner = (ring.width() / 2 - ActivityStyle::ringLine) * 2;
        int found = 0;
        const QRectF square(ring.topLeft() * 2, ring.size() * 2);
        for (const PaintedText& text : texts) {
            if (!square.contains(text.ink.center())) // the cells under the ring show "—" too
                continue;
            if (text.text == panel.plan().ring.figure) {
                ++found;
                // A circle is convex, so a rectangle lies inside it exactly when its four corners
                // do.
                for (const QPointF corner : {text.ink.topLeft(), text.ink.topRight(), text.ink.bottomLeft(), text.ink.bottomRight()})
                    EXPECT_LE(std::hypot(corner.x() - centre.x(), corner.y() - centre.y()), inner) << "the figure";
            } else if (text.text.startsWith(QStringLiteral("Nothing"))) {
                ++found;
                EXPECT_EQ(text.text, panel.plan().ring.caption) << "the caption whole";
                for (const QPointF corner : {text.ink.topLeft(), text.ink.topRight(), text.ink.bottomLeft(), text.ink.bottomRight()})
                    EXPECT_LE(std::hypot(corner.x() - centre.x(), corner.y() - centre.y()), inner) << "the caption";
            }
        }
        // One figure and one caption. Without this count the loop would pass when neither had been
        // drawn.
        EXPECT_EQ(found, 2);
    }
}

// 320 wide at 100 % and wider in step with the text, so that its words stay whole (the text-scale
// layout check reads them), but never wider than the room it has across its screen.
TEST_F(ActivityPanelTest, TheWidthGrowsWithTheTextWithinTheRoomItHas)
{
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        defaults.setDouble(TextScale::key, percent);
        ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
        EXPECT_EQ(panel.width(), int(std::ceil(320 * percent / 100)));
        EXPECT_EQ(panel.sizeHint().width(), panel.width());
    }
    // Scale 2 asks for 640 but has only 500 to use; 1.5 gives 480. The scale itself is held
    // between 1 and 2, so 3 still gives 640 and 0.5 gives 320, and a scale that is not a number
    // counts as 1.
    const struct
    {
        double scale;
        int most;
        int width;
    } cases[] = {{2, 500, 500}, {1.5, 10000, 480}, {std::nan(""), 10000, 320}, {3, 10000, 640}, {0.5, 10000, 320}};
    for (const auto& c : cases)
        EXPECT_EQ(ActivityPanel::widthAt(c.scale, c.most), c.width) << c.scale << " within " << c.most;
}

TEST_F(ActivityPanelTest, ReplansOnTheCentresSignalsAndTheStoredPreference)
{
    ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
    const int before = panel.height();
    centre->setInFlight(3);
    // Nobody calls replan() here: the centre's signal has to bring the new plan about, so it is
    // waited for.
    ASSERT_TRUE(waitFor([&] { return panel.plan().compressing.has_value(); }));
    EXPECT_EQ(*panel.plan().compressing, "Compressing 3 files");
    EXPECT_GT(panel.height(), before);

    defaults.setBool(DefaultsKeys::automaticPaused, true);
    ASSERT_TRUE(waitFor([&] { return panel.plan().paused; }));
    EXPECT_EQ(panel.pauseButton()->text(), "Resume");
}

// Shown for minutes with nothing else happening, the ages still move on: "now" becomes "1m" as
// the result turns a minute old, and nothing waits while the panel is hidden.
TEST_F(ActivityPanelTest, TheAgesOfTheResultsMoveOnWhileShown)
{
    centre->handleRun({QUuid::createUuid(), temp.filePath("a.jpg"), temp.filePath("out/a.jpg"), 1000, 400});
    ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
    // The result is 59.7 s old when the panel comes on screen.
    const QDateTime at = centre->recent().first().at;
    // Works out as the present time plus 59.7 s: the time since `at` is added back on to it, so
    // the clock runs at its real pace. The result therefore turns a minute old about 0.3 s after
    // it was made, well within the wait below.
    panel.clock = [at] { return at.addMSecs(59700 + at.msecsTo(QDateTime::currentDateTimeUtc())); };
    EXPECT_FALSE(panel.agesTicking());
    panel.show();
    ASSERT_EQ(panel.plan().recent.size(), 1);
    EXPECT_EQ(panel.plan().recent[0].age, "now");
    EXPECT_TRUE(panel.agesTicking());
    ASSERT_TRUE(waitFor([&] { return panel.plan().recent[0].age == "1m"; }, 5000));
    panel.hide();
    EXPECT_FALSE(panel.agesTicking());
}

TEST_F(ActivityPanelTest, OpenAndSettingsRunTheirActions)
{
    int opened = 0;
    int settings = 0;
    // The first action belongs to Open and the second to Settings; separate counters would show
    // the two swapped.
    ActivityPanel panel(*centre, *clipboard, defaults, false, {[&] { ++opened; }, [&] { ++settings; }}, executor);
    QTest::mouseClick(panel.openButton(), Qt::LeftButton);
    QTest::mouseClick(panel.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(settings, 1);
}

TEST_F(ActivityPanelTest, MotionRunsOnlyWhileShownAndNotAtAllWithReducedMotion)
{
    centre->setInFlight(2);
    // 1000 bytes down to 400 saves 600, so the arc ends at 0.6.
    centre->handleRun({QUuid::createUuid(), temp.filePath("a.jpg"), temp.filePath("out/a.jpg"), 1000, 400});
    {
        ActivityPanel panel(*centre, *clipboard, defaults, true, {}, executor);
        panel.show();
        EXPECT_TRUE(panel.breathing());
        // Read right after show(), while the arc is still on its way.
        EXPECT_LT(panel.shownFraction(), 0.6) << "the arc grows from nothing when shown";
        ASSERT_TRUE(waitFor([&] { return std::abs(panel.shownFraction() - 0.6) < 1e-6; }));
        EXPECT_TRUE(panel.spinner()->isVisible());
        panel.hide();
        EXPECT_FALSE(panel.breathing());
    }
    ActivityPanel still(*centre, *clipboard, defaults, true, {}, executor);
    // Set before show(), so that the panel comes up at rest: halo at scale 1, runner at phase 0
    // and the arc already full.
    DesignEnvironment::setReduceMotion(&still, true);
    still.show();
    EXPECT_FALSE(still.breathing());
    EXPECT_DOUBLE_EQ(still.runnerPhase(), 0);
    EXPECT_DOUBLE_EQ(still.shownFraction(), 0.6) << "the arc at once";
    EXPECT_DOUBLE_EQ(still.haloScale(), 1);
}

TEST_F(ActivityPanelTest, ThumbnailsAreAskedOncePerOutputAndABadFileKeepsTheWell)
{
    const QString good = temp.filePath("good.png");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    const QString bad = temp.filePath("bad.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QUuid folder = QUuid::createUuid();
    centre->handleRun({folder, temp.filePath("in/good.png"), good, 1000, 400});
    centre->handleRun({folder, temp.filePath("in/bad.png"), bad, 1000, 400});
    // This output is never written, so the three results cover a readable picture, an undecodable
    // file and a missing one.
    centre->handleRun({folder, temp.filePath("in/gone.png"), temp.filePath("gone.png"), 1000, 400});

    ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
    // The constructor has already asked for all three; the panel need not be shown for it.
    EXPECT_EQ(executor->submitted, 3);
    ASSERT_TRUE(waitFor([&] { return !panel.thumbnail(good).isNull(); }));
    // 56 is twice the 28 point side of the square at the usual text size.
    EXPECT_LE(std::max(panel.thumbnail(good).width(), panel.thumbnail(good).height()), 56);
    EXPECT_TRUE(panel.thumbnail(bad).isNull());
    EXPECT_TRUE(panel.thumbnail(temp.filePath("gone.png")).isNull());
    panel.replan();
    // The two outputs that failed are not asked for again either, or every replan would try them
    // once more.
    EXPECT_EQ(executor->submitted, 3) << "each output is decoded once";
    panel.grab(); // paints over a missing, an undecodable and a loaded thumbnail
}

}

namespace {

// The widest run, along one row of `image`, of pixels near `colour`.
int widestRun(const QImage& image, const QColor& colour, int fromY, int toY)
{
    // Looks at rows from fromY up to but not including toY, and starts counting anew at each row's
    // beginning and at each pixel of another colour. The widest row of a disc is thus its
    // diameter, and that of a square its side.
    int widest = 0;
    for (int y = fromY; y < toY; ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The differences of red, green and blue are added together and must stay under 30,
            // which admits slight blending but not a half-covered edge pixel of a strong colour.
            const bool near = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 30;
            run = near ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

}

// The marks that stand with the panel's words grow with them: the live dot, the spinner while
// files are compressed, and a result's thumbnail square, which is decoded at twice its new side.
TEST_F(ActivityPanelTest, TheLiveDotTheSpinnerAndTheThumbnailsGrowWithTheText)
{
    const QString good = temp.filePath("good.png");
    QImage picture(400, 300, QImage::Format_RGB32);
    // Plain red, so that the thumbnail can be found by its colour in the rendered panel.
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    centre->handleRun({QUuid::createUuid(), temp.filePath("in/good.png"), good, 1000, 400});
    clipboard->refreshWatching();
    for (const double percent : {100.0, 200.0}) {
        SCOPED_TRACE(percent);
        const double s = percent / 100;
        defaults.setDouble(TextScale::key, percent);
        ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
        ASSERT_TRUE(panel.plan().live);
        ASSERT_TRUE(waitFor([&] { return !panel.thumbnail(good).isNull(); }));
        // With the limit on the next line this leaves 53 to 56 pixels at 100 % and 109 to 112 at
        // 200 %, so a picture decoded for the smaller size cannot pass at the larger.
        EXPECT_GT(std::max(panel.thumbnail(good).width(), panel.thumbnail(good).height()), int(56 * s) - 4);
        EXPECT_LE(std::max(panel.thumbnail(good).width(), panel.thumbnail(good).height()), int(56 * s));
        // 16 that stay plus 16 that grow with the text: 32 at 100 % and 48 at 200 %.
        EXPECT_EQ(panel.spinner()->sizeHint(), QSize(int(32 + 16 * s - 16), int(32 + 16 * s - 16)));
        panel.resize(panel.sizeHint());
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        panel.render(&image);
        // Splits the picture at the ring's top. The dot is sought above it and the thumbnail
        // below, so a like colour in the other part cannot be measured by mistake.
        const int headerBottom = int(panel.ringRect().top());
        // 8 pixels across at 100 % and 16 at 200 %, with 2 allowed for smoothed edges; the
        // thumbnail below goes from 28 to 56 in the same way.
        EXPECT_NEAR(widestRun(image, ActivityStyle::ink(&panel, QStringLiteral("success")), 0, headerBottom), 8 * s, 2)
            << "the live dot";
        EXPECT_NEAR(widestRun(image, Qt::red, headerBottom, image.height()), 28 * s, 2) << "the thumbnail";
    }
}

// The gap between the live dot and the name grows with them (8 at 100 %, 16 at 200 %), so that the
// halo at its largest breath never reaches the name's first letter, at any text size.
TEST_F(ActivityPanelTest, TheLiveDotsHaloAtItsLargestBreathStaysClearOfTheName)
{
    const struct
    {
        double scale;
        double gap;
        double nameLeft;
    } plans[] = {{1, 8, 32}, {2, 16, 48}};
    // The name's left edge is the 16 margin, the dot's 8 and the gap of 8, which makes 32. At
    // twice the text the margin stays and the other two double: 16 + 16 + 16 = 48.
    for (const auto& plan : plans) {
        EXPECT_DOUBLE_EQ(ActivityStyle::headerGapAt(plan.scale), plan.gap) << plan.scale;
        EXPECT_DOUBLE_EQ(ActivityStyle::nameLeftAt(plan.scale), plan.nameLeft) << plan.scale;
    }
    clipboard->refreshWatching();
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        const double s = percent / 100;
        defaults.setDouble(TextScale::key, percent);
        ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
        panel.resize(panel.sizeHint());
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        PaintedTextLog::open();
        panel.render(&image);
        const QList<PaintedText> texts = PaintedTextLog::close();
        const auto name = std::find_if(texts.begin(), texts.end(), [](const PaintedText& t) { return t.text == "Tessary"; });
        ASSERT_NE(name, texts.end());
        // The dot's centre lies one dot radius in from the 16 margin, and the halo reaches its own
        // radius, at full breath, to the right of that. The sum is the worst case, so the panel
        // need not be caught at that moment of its motion.
        const double haloReach = 16 + ActivityStyle::dotRadius * s + ActivityStyle::haloRadius * s * ActivityStyle::haloBreath;
        EXPECT_GE(name->ink.left() - haloReach, 2 * s) << "the halo's widest reach against the name";
        // Half a point of leeway, as a letter's ink need not begin exactly where the text is
        // placed.
        EXPECT_GE(name->ink.left(), ActivityStyle::nameLeftAt(s) - 0.5);
    }
}

// Held shorter than it is (twice the text, four results and a clipboard result, on a short screen):
// the foot stays whole at the panel's bottom under its rule and only the list above it scrolls,
// its overlay bar shown from the start, with no pointer over it; scrolled to its end, the list's
// last row meets the rule. Let go, the panel is whole again and nothing scrolls.
TEST_F(ActivityPanelTest, HeldShorterThanItIsItsFootStaysInViewAndItsListScrolls)
{
    clipboard->refreshWatching();
    for (int i = 0; i < 4; ++i)
        centre->handleRun({QUuid::createUuid(), temp.filePath(QString("in/%1.png").arg(i)), QString(), 1000, 400});
    defaults.setDouble(TextScale::key, 200);
    ActivityPanel panel(*centre, *clipboard, defaults, false, {}, executor);
    const int whole = panel.contentHeight();
    // The 260 taken away here must come back exactly as the list's scroll range, since the foot
    // keeps its full height.
    const int held = whole - 260;
    panel.setMostHeight(held);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.height(), held);
    EXPECT_EQ(panel.sizeHint().height(), held);

    QScrollArea* list = panel.list();
    EXPECT_EQ(list->geometry(), QRect(0, 0, panel.width(), panel.footTop()));
    for (FootButton* button : {panel.openButton(), panel.pauseButton(), panel.settingsButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GT(button->geometry().top(), panel.footTop());
        EXPECT_LE(button->geometry().bottom(), panel.height() - 12);
        EXPECT_TRUE(button->isVisible());
    }
    QScrollBar* range = list->verticalScrollBar();
    // The range follows from the layout, which settles only as events are handled, so it is waited
    // for before its value is compared.
    ASSERT_TRUE(waitFor([&] { return range->maximum() > 0; }));
    EXPECT_EQ(range->maximum(), whole - held);
    auto* bar = list->findChild<OverlayScrollBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(waitFor([&] { return bar->shown() == 1; })) << "the list says it scrolls";
    // Its linger run out (shortened here), it does not fade.
    bar->lingerTimer().setInterval(1);
    bar->reveal();
    ASSERT_TRUE(waitFor([&] { return !bar->lingerTimer().isActive(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->shown(), 1) << "and goes on saying so";

    range->setValue(range->maximum());
    QWidget* content = list->widget();
    // The content's bottom edge, mapped into the panel, falls on the foot's top: no row is hidden
    // behind the foot and no gap is left above it.
    EXPECT_EQ(content->mapTo(&panel, QPoint(0, content->height())).y(), panel.footTop());

    // The largest int stands for no limit, so the panel goes back to its content's height.
    panel.setMostHeight(std::numeric_limits<int>::max());
    EXPECT_EQ(panel.height(), whole);
    ASSERT_TRUE(waitFor([&] { return range->maximum() == 0; }));
    EXPECT_FALSE(bar->isVisible());
}

// The list covers the panel, which then draws only its foot: every move of the panel's motion (the
// ring's arc growing as the panel opens) draws the list again.
TEST_F(ActivityPanelTest, TheListIsDrawnAgainAsTheRingsArcGrows)
{
    centre->handleRun({QUuid::createUuid(), temp.filePath("in/a.png"), QString(), 1000, 400});
    ActivityPanel panel(*centre, *clipboard, defaults, true, {}, executor);
    QWidget* list = panel.list()->widget();
    // Counts the paint events on their way to the list's content. It is declared after the panel
    // and so goes first, and Qt drops a filter that is destroyed.
    struct Paints : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            // False lets the event through; true would swallow it and the list would never be
            // drawn.
            return false;
        }
    } paints;
    list->installEventFilter(&paints);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // An exact comparison works because the arc's last step lands on the plan's own fraction, here
    // 0.6.
    ASSERT_TRUE(waitFor([&] { return panel.shownFraction() == panel.plan().ring.fraction; }));
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 2) << "the arc grew on a list drawn once";
}
