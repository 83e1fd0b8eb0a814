// The Position group as the panel places it: the turn row's quarter turns and its place beside
// Across, and the whole group drawn at 2x to be looked at.
#include "PlacementFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/AcrossButton.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/PlacementBlock.h"
#include "BrevixUI/WatermarkEditor/PositionGroup.h"
#include "BrevixUI/WatermarkEditor/TurnButton.h"
#include "BrevixUI/WatermarkEditor/TurnRow.h"
#include "BrevixUI/WatermarkEditor/ValueRows.h"

#include <QDir>
#include <QTest>

namespace {

// Tests the turn row and Across together, since Across decides whether the row shows, and then
// draws the group for the proofs. SetUp() opens a new watermark and builds the group at 268 wide,
// the width the proofs use too. The click tests read the turn from the row's text as well as from
// the mark, so both have to agree. The drawing test makes its own widgets through EditorSlots on
// the same model.
class PositionGroupTest : public PlacementFixture
{
protected:
    std::unique_ptr<PositionGroup> group;

    void SetUp() override
    {
        open();
        group = std::make_unique<PositionGroup>(*model);
        group->resize(268, group->sizeHint().height());
        group->show();
    }
    QString turnText() const { return group->turnRow()->text()->text(); }
};

TEST_F(PositionGroupTest, QuarterTurnsComeBackAfterFour)
{
    EXPECT_EQ(turnText(), "0\u00B0");
    // A left turn from 0 wraps to 270 and does not go to -90; the right turn after it makes 270 +
    // 90 = 360, which is written as 0.
    QTest::mouseClick(group->turnRow()->turnLeft(), Qt::LeftButton);
    EXPECT_EQ(turnText(), "270\u00B0");
    EXPECT_EQ(mark().turn, 270);
    QTest::mouseClick(group->turnRow()->turnRight(), Qt::LeftButton);
    EXPECT_EQ(turnText(), "0\u00B0");
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(group->turnRow()->turnRight(), Qt::LeftButton);
    EXPECT_EQ(mark().turn, 0);
    EXPECT_EQ(group->turnRow()->turnLeft()->objectName(), "editor.watermark.turnLeft");
    EXPECT_EQ(group->turnRow()->text()->objectName(), "editor.watermark.turn");
}

TEST_F(PositionGroupTest, AcrossHidesTheTurnRowAndKeepsTheTurn)
{
    group->turnRow()->turnRight()->click();
    EXPECT_TRUE(group->showsTurnRow());
    // Across hides the row but leaves the stored turn alone, so the 90 from the first click is
    // back when Across ends.
    group->placement()->acrossButton()->click();
    EXPECT_FALSE(group->showsTurnRow());
    group->placement()->acrossButton()->click();
    EXPECT_TRUE(group->showsTurnRow());
    EXPECT_EQ(turnText(), "90\u00B0");
}

#ifdef TESSARY_PROOF_FOLDER
// The group single and across, and the colour row, at 2x in the build's proofs folder.
TEST_F(PositionGroupTest, DrawsAtTwiceTheSize)
{
    const QString folder = QStringLiteral(TESSARY_PROOF_FOLDER);
    QDir().mkpath(folder);
    // An ASSERT in this lambda leaves only the lambda, so one failed drawing does not stop the
    // later ones.
    const auto save = [&](QWidget& widget, const QString& name, bool dark) {
        DesignEnvironment::setDesignKitTheme(&widget, Snapshotter::proofTheme());
        Snapshotter::settle(widget);
        // The height passed to render() is the widget's own, so it has to be fitted to the content
        // first; Across, for one, changes which rows show.
        widget.adjustSize();
        const std::optional<QByteArray> png = Snapshotter::render(widget, dark, 268, widget.height());
        ASSERT_TRUE(png);
        EXPECT_TRUE(Snapshotter::write(png, folder, name));
        QImage image;
        image.loadFromData(*png);
        // Drawn at twice the size, 268 becomes 536 pixels.
        EXPECT_EQ(image.width(), 2 * 268);
    };
    // Made without a parent, so the unique_ptr is the owner and deletes it.
    std::unique_ptr<QWidget> single(EditorSlots::position(*model, nullptr));
    single->setFixedWidth(268);
    single->adjustSize();
    // Turn row 26 and 8, cells of 44 with gaps of 8, Across 8 and 32, values 16 and rows of 36.
    EXPECT_EQ(single->height(), 26 + 8 + 3 * 44 + 2 * 8 + 8 + 32 + 16 + 3 * 36);
    save(*single, QStringLiteral("watermark-position-single"), false);
    save(*single, QStringLiteral("watermark-position-single-dark"), true);
    // The same widget is drawn again, so it has to have followed the model into Across by itself.
    model->watermarkEditing().setEditingAcross(true);
    save(*single, QStringLiteral("watermark-position-across"), false);
    std::unique_ptr<QWidget> colour(EditorSlots::colourRow(*model, nullptr));
    save(*colour, QStringLiteral("watermark-colour-row"), false);
}
#endif

}
