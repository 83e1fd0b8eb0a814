// The filmstrip's rules: tile layout and the tiles in view, the count and spoken name, clicks by
// modifier keys, corner marks by priority, and the work line's fill and spoken percent.
#include "BrevixUI/Filmstrip/FilmstripPlan.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Theme/Theme.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Filmstrip;

TEST(FilmstripGeometry, TilesSitInARowWithTheirPadding)
{
    // Only the count is given, so the tile side and strip height are the defaults, the same as at
    // 100 percent in the next test.
    const RowGeometry row{3};
    EXPECT_EQ(row.tileRect(0, 0), QRectF(16, 18, 72, 72));
    // Each tile starts 72 + 8 = 80 after the one before, and scrolling moves it left: tile 2
    // scrolled by 10 starts at 16 + 160 - 10 = 166.
    EXPECT_EQ(row.tileRect(2, 10), QRectF(16 + 160 - 10, 18, 72, 72));
    EXPECT_DOUBLE_EQ(row.contentWidth(), 16 + 3 * 72 + 2 * 8 + 16);
    // An empty row is just its two paddings; the gap count of one less than the tiles must not go
    // negative.
    EXPECT_DOUBLE_EQ(RowGeometry{0}.contentWidth(), 16 + 16);
    // The content is 264 wide, less than the 2000 in view, so the limit stops at 0 instead of
    // going negative.
    EXPECT_DOUBLE_EQ(row.maxScroll(2000), 0);
    // Tile 0 spans 16 to 88 and tile 1 starts at 96, so 20 hits tile 0 and 92 hits neither.
    EXPECT_EQ(row.indexAt(QPointF(20, 50), 0), 0);
    EXPECT_EQ(row.indexAt(QPointF(92, 50), 0), std::nullopt) << "the gap between tiles";
    EXPECT_EQ(row.indexAt(QPointF(20, 10), 0), std::nullopt) << "above the tiles";
}

// Grown with the text, the tiles keep the strip's room above and below them and the row's gaps.
TEST(FilmstripGeometry, GrownTilesKeepTheirRoomAndGaps)
{
    // Side and tick scale with the percent while the height is always the side plus 36, 18 above
    // and 18 below. At 150 percent: 72 * 1.5 = 108, 108 + 36 = 144 and 18 * 1.5 = 27.
    const struct
    {
        double percent;
        double side;
        double height;
        double tick;
    } sizes[] = {{100, 72, 108, 18}, {150, 108, 144, 27}, {200, 144, 180, 36}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.percent);
        EXPECT_DOUBLE_EQ(tileSideAt(size.percent), size.side);
        EXPECT_DOUBLE_EQ(heightAt(size.percent), size.height);
        EXPECT_DOUBLE_EQ(tickSideAt(size.percent), size.tick);
        const RowGeometry row{3, size.side, size.height};
        EXPECT_EQ(row.tileRect(1, 0), QRectF(16 + size.side + 8, 18, size.side, size.side));
        EXPECT_DOUBLE_EQ(row.contentWidth(), 16 + 3 * size.side + 2 * 8 + 16);
        EXPECT_EQ(row.indexAt(QPointF(16 + size.side + 4, 50), 0), std::nullopt) << "the gap between tiles";
        // At 150 percent tile 0 ends at 124 and tile 1 starts at 132, so 128 is in the gap and 134
        // is in tile 1.
        EXPECT_EQ(row.indexAt(QPointF(16 + size.side + 10, 50), 0), 1);
        // A view that ends inside the gap shows tile 0 alone. The second number is one past the
        // last visible tile.
        EXPECT_EQ(row.visibleRange(0, 16 + size.side + 4), (std::pair<int, int>{0, 1}));
    }
}

TEST(FilmstripGeometry, VisibleRangeIsOnlyTheTilesInView)
{
    const RowGeometry row{5000};
    const auto [first, last] = row.visibleRange(0, 800);
    EXPECT_EQ(first, 0);
    // Tile 10 would start at 16 + 10 * 80 = 816, beyond the view of 800, so 10 is the exclusive
    // end.
    EXPECT_EQ(last, 10); // tile 9 starts at 736
    // Far along the strip only a window's worth is in view.
    const auto [from, to] = row.visibleRange(200'000, 800);
    // Ten steps of 80 fill the view, and tiles cut off at either edge may add to that.
    EXPECT_LE(to - from, 12);
    for (int i = from; i < to; ++i) {
        const QRectF r = row.tileRect(i, 200'000);
        EXPECT_TRUE(r.right() > 0 && r.left() < 800) << i;
    }
    // The tiles just outside the range are out of view, so none is missed. Here the range is 2499
    // to 2510: tile 2498 ends at -72 and tile 2510 starts at 816.
    EXPECT_FALSE(row.tileRect(from - 1, 200'000).right() > 0);
    EXPECT_FALSE(row.tileRect(to, 200'000).left() < 800);
    EXPECT_EQ(RowGeometry{0}.visibleRange(0, 800), (std::pair<int, int>{0, 0}));
}

TEST(FilmstripTexts, CountAndSpokenNameTakeTheSingular)
{
    EXPECT_EQ(countText(0), "0 images");
    EXPECT_EQ(countText(1), "1 image");
    EXPECT_EQ(countText(30), "30 images");
    EXPECT_EQ(spokenName(1), "1 image");
    EXPECT_EQ(spokenName(2), "2 images");
    // Stepping needs another image to go to, so it is off for none and for one.
    EXPECT_FALSE(stepsEnabled(0));
    EXPECT_FALSE(stepsEnabled(1));
    EXPECT_TRUE(stepsEnabled(2));
}

TEST(FilmstripClick, ModifiersPickOrOpen)
{
    // Shift decides the second value, with or without Ctrl. Meta alone does nothing, while Alt
    // opens like a plain click.
    const struct {
        Qt::KeyboardModifiers held;
        Click click;
    } cases[] = {
        {Qt::MetaModifier, {Click::Action::nothing, false}},
        {Qt::ControlModifier, {Click::Action::pick, false}},
        {Qt::ShiftModifier, {Click::Action::pick, true}},
        {Qt::ControlModifier | Qt::ShiftModifier, {Click::Action::pick, true}},
        {Qt::AltModifier, {Click::Action::open, false}},
        {Qt::NoModifier, {Click::Action::open, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(click(c.held, true), c.click) << int(c.held);
    EXPECT_EQ(click(Qt::ShiftModifier, false), (Click{Click::Action::open, false})) << "no picks taken: it opens";
}

TEST(FilmstripMarks, CornerMarkByPriority)
{
    BatchItem item;
    item.status = ItemStatus::failed(QStringLiteral("broken"));
    item.alreadyOptimal = true;
    EXPECT_EQ(cornerMark(item, false, true), CornerMark::failed) << "! before =";
    // The remove mark needs both flags and then comes before even a failure. With either flag
    // false, the item's own state decides.
    EXPECT_EQ(cornerMark(item, true, true), CornerMark::remove);
    EXPECT_EQ(cornerMark(item, true, false), CornerMark::failed);
    item.status = ItemStatus::ready();
    EXPECT_EQ(cornerMark(item, false, true), CornerMark::optimal);
    item.alreadyOptimal = false;
    EXPECT_EQ(cornerMark(item, false, true), CornerMark::none);
    // The status is still ready here: a failing diagnosis is enough by itself to mark the item as
    // failed.
    item.diagnosis = Diagnosis{};
    item.diagnosis->verdict = Diagnosis::Verdict::fail;
    EXPECT_EQ(cornerMark(item, false, true), CornerMark::failed) << "unreadable";
    EXPECT_EQ(badgeText(CornerMark::failed), "!");
    EXPECT_EQ(badgeText(CornerMark::optimal), "=");
}

TEST(FilmstripTexts, FileNamesStayOnOneLine)
{
    // The line break becomes a space, so the two halves of the name stay apart.
    EXPECT_EQ(removeName(QStringLiteral("a\nb.jpg")), QStringLiteral("Remove a b.jpg from the batch"));
    // Even a name of thousands of characters must not have a line break put into it.
    const QString longName = QString(5000, QChar(0x65E5)) + QStringLiteral(".jpg");
    EXPECT_FALSE(oneLine(longName).contains(QLatin1Char('\n')));
}

TEST(WorkLine, ClampsAndSpeaksATruncatedPercent)
{
    // NaN compares false with everything, so a plain clamp can let it through; both functions must
    // turn it into 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double fraction;
        double fill;
        const char* spoken;
    } cases[] = {
        {-0.5, 0, "0 percent"}, {1.7, 200, "100 percent"}, {0.999, 199.8, "99 percent"},
        {0.29, 58, "29 percent"}, {nan, 0, "0 percent"},   {0, 0, "0 percent"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(WorkLine::fillWidth(200, c.fraction), c.fill, 1e-9) << c.fraction;
        EXPECT_EQ(WorkLine::spokenValue(c.fraction), c.spoken) << c.fraction;
    }
}

TEST(FilmstripControls, TheBackdropKeepsTheCountLegibleOverTheBrightestAndDarkestPicture)
{
    // The count's muted ink over the backdrop's fill composited on white and on black, in both
    // schemes: a thin fill let a bright picture under it wash the count out.
    const Theme& theme = Theme::defaultTheme();
    // White and black are the extremes a picture can reach under the backdrop, so the four
    // combinations cover the limits in both schemes.
    for (const bool dark : {true, false})
        for (const QColor under : {QColor(Qt::white), QColor(Qt::black)}) {
            const QColor panel = theme.color(QStringLiteral("panel"), dark);
            // Blends one channel: the panel by its opacity, the picture by the rest. With an
            // opacity of 0.75, 40 over 255 gives 30 + 63.75, rounded to 94.
            const auto mix = [&](int fill, int behind) {
                return int(std::lround(backdropOpacity * fill + (1 - backdropOpacity) * behind));
            };
            const QColor ground(mix(panel.red(), under.red()), mix(panel.green(), under.green()),
                                mix(panel.blue(), under.blue()));
            const std::optional<double> ratio =
                WCAG::contrast(theme.color(QStringLiteral("text3"), dark).name(), ground.name());
            // The contrast is optional and is dereferenced in the next check, so a missing value
            // ends the test here.
            ASSERT_TRUE(ratio);
            // Lowering backdropOpacity moves the ground towards the picture, and the ratio falls
            // for whichever extreme is closer to the ink. Changing the panel or text3 colour can
            // break this limit too.
            EXPECT_GE(*ratio, 3.8) << dark << " over " << under.name().toStdString();
        }
}
