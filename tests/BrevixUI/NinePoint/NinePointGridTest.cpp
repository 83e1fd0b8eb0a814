// The nine spots of a crop start and of a mark's placement, and the grid that picks one: its
// cells' words, ids and presses, and its drawing at 2x.
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"

#include <QTest>

#include <gtest/gtest.h>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;

namespace {

// A translucent colour painted over an opaque one.
QColor over(const QColor& top, const QColor& bottom)
{
    // Each channel is the top's share by its alpha plus the bottom's by the rest: white at alpha
    // 0.1 over black gives 0.1. The bottom's own alpha is never read, so it has to be opaque; the
    // result is.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

}

TEST(NinePoint, BothEnumerationsShareRowsAndKeysAndDifferInTheMiddleWords)
{
    // All three lists run in reading order, so one index serves them and both grids.
    const QStringList keys{"topLeft", "topCentre", "topRight", "left",       "centre",
                           "right",   "bottomLeft", "bottomCentre", "bottomRight"};
    const QStringList cropWords{"Top left", "Top", "Top right", "Left", "Centre", "Right",
                                "Bottom left", "Bottom", "Bottom right"};
    // Only entries 1 and 7 differ from the crop words: "Top" against "Top centre", "Bottom"
    // against "Bottom centre".
    const QStringList markWords{"Top left", "Top centre", "Top right", "Left", "Centre", "Right",
                                "Bottom left", "Bottom centre", "Bottom right"};
    int i = 0;
    for (int row = 0; row < 3; ++row) {
        // The index steps with the column and is not reset per row, so it stays 3 · row + column:
        // row 2, column 1 reads entry 7.
        for (int column = 0; column < 3; ++column, ++i) {
            const CropAnchor anchor = NinePoint<CropAnchor>::rows()[row][column];
            const Watermark::Position position = NinePoint<Watermark::Position>::rows()[row][column];
            EXPECT_EQ(NinePoint<CropAnchor>::key(anchor), keys[i]);
            EXPECT_EQ(NinePoint<Watermark::Position>::key(position), keys[i]);
            EXPECT_EQ(NinePoint<CropAnchor>::label(anchor), cropWords[i]);
            EXPECT_EQ(NinePoint<Watermark::Position>::label(position), markWords[i]);
        }
    }
    // Checked against the enumerator itself, row first and then column, since the loop compares
    // only strings.
    EXPECT_EQ(NinePoint<CropAnchor>::rows()[2][0], CropAnchor::bottomLeft);
}

TEST(NinePointGridPlan, SquaresOrStretchedCells)
{
    // With no cell height given the cells are squares of 20, so the grid is 3 · 20 + 2 · 2 = 64
    // each way, whatever width it is offered.
    const NinePointGridStyle rail{std::nullopt, 2, 4, true};
    EXPECT_EQ(NinePointGridPlan::size(rail, 300), QSizeF(64, 64));
    const QList<QRectF> squares = NinePointGridPlan::cells(rail, 64);
    ASSERT_EQ(squares.size(), 9);
    EXPECT_EQ(squares[0], QRectF(0, 0, 20, 20));
    // The middle cell starts one cell and one gap in, 20 + 2 = 22; the last starts at 44 and ends
    // on the grid's edge at 64.
    EXPECT_EQ(squares[4], QRectF(22, 22, 20, 20));
    EXPECT_EQ(squares[8], QRectF(44, 44, 20, 20));

    // The watermark editor's: cells 44 tall sharing the width less two gaps of 8.
    const NinePointGridStyle editor{44, 8, 8, true};
    EXPECT_EQ(NinePointGridPlan::size(editor, 260), QSizeF(260, 3 * 44 + 16));
    const QList<QRectF> wide = NinePointGridPlan::cells(editor, 260);
    // (260 - 16) / 3 is 81 and a third. QRectF compares with a tolerance, so the fraction need not
    // match to the last bit.
    EXPECT_EQ(wide[0], QRectF(0, 0, 81 + 1.0 / 3, 44));
    EXPECT_DOUBLE_EQ(wide[2].right(), 260);
    EXPECT_DOUBLE_EQ(wide[5].top(), 52);
}

namespace {

// A grid bound to a value the test can read. The binding's lambdas capture this, so an Owner must
// stay where it was built and not be copied.
struct Owner
{
    MemoryDefaultsStore store;
    CropAnchor anchor = CropAnchor::topCentre;
    // Every write in order, repeats included, which the anchor alone could not show.
    QList<CropAnchor> writes;
    // Declared last because members are initialised in order: the store and the anchor must exist
    // before the grid is built on them.
    NinePointGrid* grid = NinePointGrid::over(
        RailBinding<CropAnchor>{[this] { return anchor; },
                                [this](const CropAnchor& a) {
                                    writes.append(a);
                                    anchor = a;
                                }},
        QStringLiteral("rail.crop.anchor"), NinePointGridStyle{std::nullopt, 2, 4, true}, store);
    // The body runs before the members are destroyed, so the grid goes while its store and anchor
    // are still alive.
    ~Owner() { delete grid; }
};

}

TEST(NinePointGrid, CellsCarryIdsWordsAndThePointingHand)
{
    Owner owner;
    EXPECT_EQ(owner.grid->objectName(), "rail.crop.anchor");
    ASSERT_EQ(owner.grid->cells().size(), 9);
    // Cells are listed row by row: 1 is top centre, the Owner's starting anchor, and 8 is bottom
    // right.
    NinePointCell* top = owner.grid->cells()[1];
    NinePointCell* corner = owner.grid->cells()[8];
    EXPECT_EQ(corner->objectName(), "rail.crop.anchor.bottomRight");
    EXPECT_EQ(top->accessibleName(), "Top");
    // An assertion that stops the test, since the next lines dereference the tip.
    ASSERT_NE(Tip::of(top), nullptr);
    EXPECT_EQ(Tip::of(top)->content().text, "Top");
    EXPECT_FALSE(Tip::of(top)->content().exemption);
    EXPECT_EQ(PointerCursor::of(corner)->cursor()->shape(), Qt::PointingHandCursor);
    // Masked, because a policy such as Qt::StrongFocus carries other bits besides Tab.
    EXPECT_EQ(corner->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_TRUE(top->isLit());
    EXPECT_FALSE(corner->isLit());

    // Declared before the grid's pointer so that it outlives the grid. The binding has no writer,
    // and no cell is pressed here.
    MemoryDefaultsStore store;
    std::unique_ptr<NinePointGrid> marks(NinePointGrid::over(
        RailBinding<Watermark::Position>{[] { return Watermark::Position::centre; }, {}},
        QStringLiteral("editor.watermark.anchor"), NinePointGridStyle{44, 8, 8, false}, store));
    EXPECT_EQ(Tip::of(marks->cells()[1])->content().text, "Top centre");
    EXPECT_EQ(marks->cells()[0]->objectName(), "editor.watermark.anchor.topLeft");
    EXPECT_FALSE(marks->cells()[4]->isLit()); // lighting off: all nine alike
}

TEST(NinePointGrid, APressWritesItsValueEvenWhenAlreadyChosenAndSpacePresses)
{
    Owner owner;
    owner.grid->show();
    // The anchor is already top centre, so this press changes nothing and yet must appear in the
    // writes.
    QTest::mouseClick(owner.grid->cells()[1], Qt::LeftButton);
    QTest::mouseClick(owner.grid->cells()[8], Qt::LeftButton);
    EXPECT_EQ(owner.writes, QList<CropAnchor>({CropAnchor::topCentre, CropAnchor::bottomRight}));
    // The write changed the anchor, and the lit cell has followed it.
    EXPECT_TRUE(owner.grid->cells()[8]->isLit());

    owner.grid->cells()[3]->setFocus();
    QTest::keyClick(owner.grid->cells()[3], Qt::Key_Space);
    EXPECT_EQ(owner.writes.last(), CropAnchor::left);
}

TEST(NinePointGridProof, SquaresAtTwiceAreA128PixelGridWithTheLitCellInTheBrandColour)
{
    for (bool dark : {false, true}) {
        // The store and anchor are declared ahead of the frame, so they are destroyed after it.
        MemoryDefaultsStore store;
        CropAnchor anchor = CropAnchor::topCentre;
        auto* grid = NinePointGrid::over(RailBinding<CropAnchor>{[&] { return anchor; }, {}},
                                         QStringLiteral("rail.crop.anchor"),
                                         NinePointGridStyle{std::nullopt, 2, 4, true}, store);
        RailProof::Framed framed(grid);
        // The 64 pt grid in an 80 pt frame leaves 8 pt on each side, so a grid point p lies at
        // pixel 2 · (8 + p).
        const QImage image =
            framed.proof(dark, 80, 80, QStringLiteral("nine-point-rail-%1").arg(dark ? "dark" : "light"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(grid->size(), QSize(64, 64));
        const ThemedColor colours(RailProof::appTheme(), dark);
        const QColor brand = colours.brand();
        const QColor well = colours(QStringLiteral("well"));
        // The "border" token is translucent: it is seen over the cell's "well".
        const QColor border = over(colours(QStringLiteral("border")), well);
        // 8 pt in: the lit top-centre cell spans 22 to 42 pt across, 0 to 20 down.
        EXPECT_TRUE(near(image.pixelColor(2 * (8 + 32), 2 * (8 + 10)), brand));
        // The run of brand colour through the cell's middle is its full 20 pt, 40 pixels, with no
        // border of another colour at the sides.
        EXPECT_EQ(RailProof::runOf(image, QPoint(2 * (8 + 32), 2 * (8 + 10)), brand, Qt::Horizontal), 40);
        // An unlit cell: "well" inside, its "border" in the outermost pixels, the gap outside.
        EXPECT_TRUE(near(image.pixelColor(2 * (8 + 10), 2 * (8 + 54)), well));
        EXPECT_TRUE(near(image.pixelColor(2 * (8 + 10), 2 * (8 + 64) - 1), border));
        // From the first cell's left edge to the last one's right: 128 px.
        EXPECT_TRUE(near(image.pixelColor(2 * 8, 2 * (8 + 32)), border));
        // Pixels 16 to 143 belong to the grid. This row crosses the middle cells, both unlit, so
        // each end shows a border, and the pixels just beyond, 144 and 15, must not.
        EXPECT_TRUE(near(image.pixelColor(2 * 8 + 127, 2 * (8 + 32)), border));
        EXPECT_FALSE(near(image.pixelColor(2 * 8 + 128, 2 * (8 + 32)), border));
        EXPECT_FALSE(near(image.pixelColor(2 * 8 - 1, 2 * (8 + 32)), border));
    }
}

TEST(NinePointGridProof, StretchedCellsShareTheWidthWithEightPointGaps)
{
    MemoryDefaultsStore store;
    auto* grid = NinePointGrid::over(RailBinding<Watermark::Position>{[] { return Watermark::Position::right; }, {}},
                                     QStringLiteral("editor.watermark.anchor"), NinePointGridStyle{44, 8, 8, true},
                                     store);
    RailProof::Framed framed(grid, {});
    const QImage image = framed.proof(false, 276, 170, QStringLiteral("nine-point-editor-light"));
    ASSERT_FALSE(image.isNull());
    // 276 less 8 on each side is 260 across; three cells of 44 and two gaps of 8 make 148 down.
    EXPECT_EQ(grid->size(), QSize(260, 148));
    const QColor brand = ThemedColor(RailProof::appTheme(), false).brand();
    // The lit cell is the middle row's right one: from 8 + 2 · (81.33 + 8) across, 52 down.
    const QPoint inside(2 * (8 + 230), 2 * (8 + 74));
    // Across, 230 falls between 178.67 and 260; down, 74 is the middle of the cell from 52 to 96.
    EXPECT_TRUE(near(image.pixelColor(inside), brand));
    // 44 pt is 88 pixels. Across, whole points make the cell 81 or 82 pt, 162 or 164 pixels
    // against 162.66, hence the wider tolerance of 2.
    EXPECT_NEAR(RailProof::runOf(image, inside, brand, Qt::Vertical), 88, 1);
    // (260 - 2 · 8) / 3 = 81.33 pt wide, placed on whole points.
    EXPECT_NEAR(RailProof::runOf(image, inside, brand, Qt::Horizontal), 2 * 81.33, 2);
}
