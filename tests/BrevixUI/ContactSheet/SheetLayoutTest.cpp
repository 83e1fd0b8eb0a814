// Where the contact sheet puts its tiles and where the keyboard's steps land, by arithmetic.
#include "BrevixUI/ContactSheet/SheetLayout.h"

#include <gtest/gtest.h>

using namespace ContactSheet;

namespace {

// The default view of 1200 by 760 is what the literal sizes below are worked from. With a gap of 2
// between tiles, four columns leave (1200 − 3 × 2) / 4 = 298.5 for a tile's width, and two rows
// leave (760 − 2) / 2 = 379 for its height.
SheetGeometry grid(int count, Density density = Density::automatic, QSizeF view = QSizeF(1200, 760))
{
    return layout(count, density, view);
}

}

TEST(SheetLayout, automaticColumnsFitUpToTwelvePictures)
{
    // The columns do not simply rise with the count: three pictures lie in one row, four fold into
    // 2 × 2, and five go back to three columns. An empty sheet still counts one column.
    const std::pair<int, int> table[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 3}, {9, 3}, {10, 4}, {12, 4}};
    for (const auto& [count, columns] : table) {
        const SheetGeometry g = grid(count);
        EXPECT_FALSE(g.strip) << count;
        EXPECT_EQ(g.across, columns) << count;
        EXPECT_EQ(columnsForCount(count), columns) << count;
    }
    EXPECT_EQ(grid(4).rows, 2);
    EXPECT_EQ(grid(5).rows, 2);
    // Five pictures in 3 × 2 leave a cell at index 5. cellRect still gives that cell a place, so
    // indexAt has to check the count as well as the position.
    EXPECT_FALSE(grid(5).indexAt(grid(5).cellRect(5).center())) << "the sixth cell of five is clear";
}

TEST(SheetLayout, thirteenPicturesOrAFixedDensityMakeAStrip)
{
    // Thirteen is one past the largest count that is fitted. Two rows need ceil(13 / 2) = 7
    // columns, so the content is 7 × 298.5 + 6 × 2 = 2101.5 wide, and the greatest scroll is that
    // less the view's 1200. Picture 3 is second in the second column, hence one tile and one gap
    // in from both edges.
    const SheetGeometry thirteen = grid(13);
    EXPECT_TRUE(thirteen.strip);
    EXPECT_EQ(thirteen.across, 4);
    EXPECT_DOUBLE_EQ(thirteen.tileWidth, 298.5);
    EXPECT_DOUBLE_EQ(thirteen.tileHeight, 379);
    EXPECT_EQ(thirteen.rows, 2);
    EXPECT_EQ(thirteen.stripColumns, 7);
    EXPECT_DOUBLE_EQ(thirteen.contentWidth, 2101.5);
    EXPECT_DOUBLE_EQ(thirteen.maxScroll(), 901.5);
    // Pictures run down each column, then on to the next.
    EXPECT_EQ(thirteen.cellRect(3).topLeft(), QPointF(300.5, 381));

    // Three pictures would fit without scrolling, but a chosen density makes a strip whatever the
    // count.
    const SheetGeometry two = grid(3, Density::two);
    EXPECT_TRUE(two.strip);
    EXPECT_EQ(two.across, 2);
}

TEST(SheetLayout, sevenPicturesFitThreeRowsWithTwoClearCells)
{
    const SheetGeometry g = grid(7);
    EXPECT_EQ(g.across, 3);
    EXPECT_EQ(g.rows, 3);
    EXPECT_NEAR(g.tileWidth, 398.67, 0.01);
    EXPECT_DOUBLE_EQ(g.tileHeight, 252);
    // Two rows of 252 and two gaps of 2 lie above the third row, so it starts at 508. Column 0
    // there is picture 6, while column 1 starts near 400.67 and would be picture 7, which does not
    // exist. The point at 399.5 falls between the first tile's right edge, 398.67, and the
    // second's left.
    EXPECT_EQ(g.cellRect(6).topLeft(), QPointF(0, 508));
    EXPECT_EQ(g.indexAt(QPointF(10, 520)), 6);
    EXPECT_FALSE(g.indexAt(QPointF(410, 520))) << "clear cell";
    EXPECT_FALSE(g.indexAt(QPointF(399.5, 10))) << "gap";
}

TEST(SheetLayout, aWindowTooShortForASquareTileGivesOneRowOfFullHeight)
{
    // Two columns make tiles 599 wide, far more than the 300 of height. The row count must not
    // drop to zero here: one row stays and takes the full height, so the twenty pictures need
    // twenty columns.
    const SheetGeometry g = grid(20, Density::two, QSizeF(1200, 300));
    EXPECT_EQ(g.rows, 1);
    EXPECT_DOUBLE_EQ(g.tileHeight, 300);
    EXPECT_EQ(g.stripColumns, 20);
}

TEST(SheetLayout, noPicturesIsOneClearCellThatNothingHits)
{
    const SheetGeometry g = grid(0);
    EXPECT_EQ(g.across, 1);
    EXPECT_FALSE(g.indexAt(QPointF(600, 380)));
    EXPECT_FALSE(step(g, 0, TileMove::right));
    EXPECT_FALSE(landArrow(g, {}, std::nullopt, std::nullopt, TileMove::right));
}

TEST(SheetLayout, stepsStayOnTheirLine)
{
    // A fitted grid numbers its pictures along the rows and a strip numbers them down the columns,
    // so the same move changes the index by a different amount in each. Adding 1 to picture 2 of
    // the fitted grid would give 3, which lies on the next row, so that step is refused.
    struct Case {
        const char* what;
        SheetGeometry geometry;
        int from;
        TileMove move;
        std::optional<int> to;
    };
    const SheetGeometry fitted = grid(9);                                            // 3 × 3
    const SheetGeometry strip = grid(20, Density::four, QSizeF(1200, 1000));         // 3 per column
    const SheetGeometry oneRow = grid(20, Density::two, QSizeF(1200, 300));          // 1 per column
    // The strip rows of the table hold only with three pictures to a column: right from 2 gives 2
    // + 3 = 5, and right from 18 would give 21, past the last index, 19. Three tiles of 298.5 with
    // their gaps need 899.5 of the 1000, and a fourth would not fit.
    ASSERT_EQ(strip.lineLength, 3);
    const Case cases[] = {
        {"fitted right", fitted, 0, TileMove::right, 1},
        {"fitted right at a row's end", fitted, 2, TileMove::right, std::nullopt},
        {"fitted left at a row's start", fitted, 3, TileMove::left, std::nullopt},
        {"fitted down", fitted, 1, TileMove::down, 4},
        {"fitted down on the last row", fitted, 7, TileMove::down, std::nullopt},
        {"fitted up on the first row", fitted, 1, TileMove::up, std::nullopt},
        {"strip down at a column's foot", strip, 2, TileMove::down, std::nullopt},
        {"strip right", strip, 2, TileMove::right, 5},
        {"strip left", strip, 5, TileMove::left, 2},
        {"strip right past the last", strip, 18, TileMove::right, std::nullopt},
        {"strip up", strip, 4, TileMove::up, 3},
        {"one-row strip up", oneRow, 4, TileMove::up, std::nullopt},
        {"one-row strip down", oneRow, 4, TileMove::down, std::nullopt},
        {"one-row strip right", oneRow, 4, TileMove::right, 5},
        {"one-row strip left", oneRow, 4, TileMove::left, 3},
        {"an index out of range", fitted, 9, TileMove::left, std::nullopt},
        {"a negative index", fitted, -1, TileMove::right, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step(c.geometry, c.from, c.move), c.to) << c.what;
}

TEST(SheetLayout, theWindowsArrowStartsFromTheFocusThenTheCursorElseTheFirstPicture)
{
    const SheetGeometry g = grid(4); // 2 × 2
    // The ids differ from the indexes on purpose: landArrow takes the focus and the cursor as ids,
    // and answers with the index landed on and the id it started from. With the focus on 12, at
    // index 1, down lands on index 3. The start is empty when the arrow falls back to the first
    // picture.
    const QList<int> ids{11, 12, 13, 14};
    EXPECT_EQ(landArrow(g, ids, std::nullopt, std::nullopt, TileMove::down), (ArrowLanding{0, std::nullopt}));
    EXPECT_EQ(landArrow(g, ids, 12, 11, TileMove::down), (ArrowLanding{3, 12}));
    EXPECT_EQ(landArrow(g, ids, std::nullopt, 11, TileMove::right), (ArrowLanding{1, 11}));
    EXPECT_FALSE(landArrow(g, ids, 12, std::nullopt, TileMove::right)) << "refused at the row's end";
    // A focus or cursor whose picture has left counts as none, so the arrow is never stuck.
    EXPECT_EQ(landArrow(g, ids, 99, 13, TileMove::right), (ArrowLanding{3, 13}));
    EXPECT_EQ(landArrow(g, ids, 99, 98, TileMove::right), (ArrowLanding{0, std::nullopt}));
}

TEST(SheetLayout, aScrolledStripShowsOnlyTheColumnsInView)
{
    // Columns repeat every 298.5 + 2 = 300.5, two pictures to a column. The range is half open, so
    // its end is the first index of column 14. Hit points are in content coordinates, with the
    // scroll already added: 3005 is the left edge of column 10, whose first picture is 20.
    const SheetGeometry g = grid(5000);
    const auto [first, last] = g.visibleRange(3000);
    EXPECT_EQ(first, 9 * g.rows); // column 9 ends just past 3000
    EXPECT_EQ(last, 14 * g.rows); // column 13 holds 4200
    EXPECT_EQ(g.indexAt(QPointF(3000 + 5, 5)), 20);
    // The least scroll that shows a column: none when it shows, to its edge otherwise.
    EXPECT_DOUBLE_EQ(g.scrollToShow(21, 3000), 3000);
    EXPECT_DOUBLE_EQ(g.scrollToShow(2, 3000), 300.5);
    // Picture 40 is in column 20, right of the view, so the scroll brings that column's right edge
    // to the view's right edge: 6308.5 − 1200 = 5108.5. A column to the left is aligned by its
    // left edge instead.
    EXPECT_DOUBLE_EQ(g.scrollToShow(40, 0), 20 * 300.5 + 298.5 - 1200);
}

TEST(SheetLayout, densityStoredValues)
{
    for (Density d : allDensities)
        EXPECT_EQ(densityFromRaw(rawValue(d)), d);
    // An unknown stored value falls back to automatic, which has no column count of its own.
    EXPECT_EQ(densityFromRaw("five"), Density::automatic);
    EXPECT_EQ(label(Density::automatic), "Auto");
    EXPECT_EQ(columns(Density::three), 3);
    EXPECT_FALSE(columns(Density::automatic));
}

TEST(SheetLayout, everyFittedRowHasTheSameHeightAndTheRowsFillTheView)
{
    // The sizes a 1280 x 720 screen and a 1600 x 1000 one leave the grid, at 100 % and 200 %
    // text, and a view shorter than its gaps.
    const QSizeF views[] = {{978, 466}, {858, 432}, {1300, 760}, {900, 3}};
    for (const QSizeF view : views)
        for (int count = 1; count <= fitLimit; ++count) {
            SCOPED_TRACE(std::to_string(count) + " in " + std::to_string(int(view.height())));
            const SheetGeometry g = layout(count, Density::automatic, view);
            // Heights never fall below 1. In the view 3 high, three rows would get (3 − 2 × 2) /
            // 3, a negative height, so they are held at 1 and overrun the view. That is why the
            // checks on the top and bottom edges run only above 1.
            const double even = std::max((view.height() - gap * (g.rows - 1)) / g.rows, 1.0);
            for (int i = 0; i < count; ++i)
                EXPECT_DOUBLE_EQ(g.cellRect(i).height(), even) << "picture " << i;
            if (even > 1) {
                EXPECT_NEAR(g.cellRect(0).top(), 0, 1e-9);
                EXPECT_NEAR(g.cellRect(count - 1).bottom(), view.height(), 1e-9);
            }
            // The bottom row's foot still hits its picture; the gap above it hits nothing.
            const QRectF last = g.cellRect(count - 1);
            EXPECT_EQ(g.indexAt(QPointF(last.center().x(), last.bottom() - 0.5)), count - 1);
            if (g.rows > 1)
                EXPECT_EQ(g.indexAt(QPointF(last.center().x(), last.top() - 1)), std::nullopt);
        }
}

TEST(SheetLayout, theBottomRowsChipsReachAsFarDownAsItsTopAndTheirOwnHeight)
{
    // The room is measured from the view's top: the bottom row starts at 299 + 2 = 301 and its
    // chips add 40. A single row starts at 0, which leaves the 40 alone.
    const SheetGeometry five = grid(5, Density::automatic, QSizeF(900, 600)); // two rows of 299
    EXPECT_DOUBLE_EQ(leastClearRoom(five, 40), 301 + 40);
    EXPECT_DOUBLE_EQ(leastClearRoom(grid(2, Density::automatic, QSizeF(900, 600)), 40), 40);
    const SheetGeometry strip = grid(13, Density::automatic, QSizeF(1200, 760)); // two per column
    EXPECT_DOUBLE_EQ(leastClearRoom(strip, 40), strip.tileHeight + gap + 40);
    EXPECT_DOUBLE_EQ(leastClearRoom(five, 0), 0) << "no chips";
    EXPECT_DOUBLE_EQ(leastClearRoom(grid(0), 40), 0) << "no pictures";
}
