// The Position group's grid, Across button and pattern choice, and the colour row, over an open
// edit: what each shows in the three states of a mark, and what a click writes.
#include "PlacementFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/WatermarkEditor/AcrossButton.h"
#include "BrevixUI/WatermarkEditor/ColourRow.h"
#include "BrevixUI/WatermarkEditor/PlacementBlock.h"
#include "BrevixUI/WatermarkEditor/ValueRows.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {

using F = ValueRowItem::Field;

// Checks the block in both directions: a click has to reach the mark, and a change of the mark has
// to reach the widgets. SetUp() opens a new watermark over one picture and shows the block on it.
// No test calls a sync, so the block has to follow the model by the time a click or an edit
// returns. The block is a member of the derived class and is therefore destroyed before the model
// it is built on.
class PlacementBlockTest : public PlacementFixture
{
protected:
    std::unique_ptr<PlacementBlock> block;

    void SetUp() override
    {
        open();
        block = std::make_unique<PlacementBlock>(*model);
        block->resize(300, block->sizeHint().height());
        block->show();
    }
    // Finds a cell by its object name. An unknown key gives a null pointer, which the callers use
    // unchecked, so the key has to match an anchor's name exactly.
    NinePointCell* cell(const QString& key) const
    {
        return block->grid()->findChild<NinePointCell*>("editor.watermark.anchor." + key);
    }
};

TEST_F(PlacementBlockTest, AcrossUnlightsTheGridAndOffersThePattern)
{
    EXPECT_TRUE(cell("bottomRight")->isLit());
    EXPECT_FALSE(block->showsPattern());
    EXPECT_EQ(block->grid()->style().cellHeight, 44);

    QTest::mouseClick(block->acrossButton(), Qt::LeftButton);
    EXPECT_TRUE(mark().isAcross);
    EXPECT_TRUE(block->acrossButton()->isOn());
    EXPECT_TRUE(block->showsPattern());
    EXPECT_EQ(block->patternChoice()->selectedIndex(), 0); // Repeat
    EXPECT_FALSE(cell("bottomRight")->isLit());
    // Inset belongs to a single placement and is gone here; angle and spacing take its place.
    EXPECT_EQ(block->values()->shownFields(), (QList<F>{F::size, F::fade, F::angle, F::spacing}));

    // Qt owns the interface it returns, so the test does not delete it.
    QAccessibleInterface* across = QAccessible::queryAccessibleInterface(block->acrossButton());
    ASSERT_TRUE(across);
    EXPECT_EQ(across->text(QAccessible::Name), "Across");
    EXPECT_TRUE(across->state().checked);

    // A click on an anchor places the mark there and ends Across.
    QTest::mouseClick(cell("bottomLeft"), Qt::LeftButton);
    EXPECT_FALSE(mark().isAcross);
    EXPECT_EQ(mark().position, Watermark::Position::bottomLeft);
    EXPECT_TRUE(cell("bottomLeft")->isLit());
    EXPECT_FALSE(block->showsPattern());
    EXPECT_EQ(block->values()->shownFields(), (QList<F>{F::size, F::fade, F::inset}));
}

TEST_F(PlacementBlockTest, ReclickingTheLitAnchorChangesNothing)
{
    // A new watermark starts at the bottom right, so the first click writes the same position and
    // must signal nothing. The second click, on another anchor, shows that the spy does hear
    // changes.
    QSignalSpy changes(model.get(), &AppModel::editingWatermarkChanged);
    QTest::mouseClick(cell("bottomRight"), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseClick(cell("topCentre"), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(cell("topCentre")->accessibleName(), "Top centre");
}

// Sets isAcross by hand on a QR mark; the block still lights the anchor and offers neither Across
// nor a pattern.
TEST_F(PlacementBlockTest, AQRCodeIsAlwaysOnePlacement)
{
    edit([](Watermark& m) {
        m.kind = Watermark::Kind::qr;
        m.isAcross = true;
    });
    EXPECT_FALSE(block->offersAcross());
    EXPECT_FALSE(block->showsPattern());
    EXPECT_TRUE(cell("bottomRight")->isLit());
}

TEST_F(PlacementBlockTest, ThePatternChoiceWritesOnlyThePattern)
{
    model->watermarkEditing().setEditingAcross(true);
    const Watermark before = mark();
    block->patternChoice()->pressChoice(2);
    Watermark expected = before;
    expected.pattern = Watermark::Pattern::band;
    EXPECT_EQ(mark(), expected);
    // Index 2 is the band, which has no spacing; the repeat pattern at index 0 shows that field as
    // well.
    EXPECT_EQ(block->values()->shownFields(), (QList<F>{F::size, F::fade, F::angle}));
}

TEST_F(PlacementBlockTest, TheColourRowWritesOnlyTheInk)
{
    ColourRow row(*model);
    const Watermark before = mark();
    EXPECT_EQ(row.choice()->selectedIndex(), 0);
    row.choice()->pressChoice(2);
    Watermark expected = before;
    expected.ink = Watermark::Ink::dark;
    EXPECT_EQ(mark(), expected);
    // The row is expected to show the new choice without a sync.
    EXPECT_EQ(row.choice()->selectedIndex(), 2);
    EXPECT_EQ(row.choice()->words(), (QStringList{"Auto", "White", "Dark"}));
}

}
