// The Size group's body for Auto, Custom and 4:5 with a crop start, rendered at 2x into the build
// folder's "proofs" in both appearances, to be looked at, and measured where the numbers matter.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/Rail/SizeSection.h"

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;

class SizeSectionProofTest : public QueueFixture
{
};

TEST_F(SizeSectionProofTest, AutoCustomAndAPortraitCropFromTheTop)
{
    struct Case
    {
        const char* name;
        SizeShape shape;
        std::optional<CropAnchor> anchor;
    };
    const Case cases[] = {
        {"auto", SizeShape::automatic, std::nullopt},
        {"custom", SizeShape::custom, std::nullopt},
        {"four-five", SizeShape::fourFive, CropAnchor::topCentre},
    };
    for (const Case& c : cases) {
        for (bool dark : {false, true}) {
            CompressionSettings settings;
            settings.apply(c.shape);
            settings.cropAnchor = c.anchor;
            settings.maxLongEdge = 2560;
            AppModel model({QueueItems::item(1, "a.jpg")}, settings, QList<CustomPreset>(), watchStore,
                           QList<SavedWatermark>(), false, services());
            auto* section = new SizeSection(SizeSection::Scope::batch, model, *defaults);
            RailProof::Framed framed(section);
            framed.host.setFixedWidth(260 + 16);
            const QImage image = framed.proof(dark, 276, 300,
                                              QStringLiteral("rail-size-%1-%2").arg(c.name, dark ? "dark" : "light"));
            ASSERT_FALSE(image.isNull());
            if (c.shape != SizeShape::fourFive)
                continue;
            // 12 from the size hint to the crop-start row, 8 from that row to the grid.
            QWidget* hint = section->part(SizeSectionPart::sizeHint);
            QWidget* row = section->part(SizeSectionPart::cropStartRow);
            NinePointGrid* grid = section->cropStartGrid();
            ASSERT_TRUE(hint && row && grid);
            EXPECT_EQ(row->geometry().top() - hint->geometry().bottom() - 1, 12);
            EXPECT_EQ(grid->geometry().top() - row->geometry().bottom() - 1, 8);
            // The grid at 2x: 128 px across, the lit top-centre cell in the accent.
            const QPoint at = grid->mapTo(&framed.host, QPoint(0, 0)) * 2;
            const QColor brand = ThemedColor(RailProof::appTheme(), dark).brand();
            EXPECT_EQ(grid->size(), QSize(64, 64));
            EXPECT_TRUE(near(image.pixelColor(at + QPoint(64, 20)), brand));
            EXPECT_EQ(RailProof::runOf(image, at + QPoint(64, 20), brand, Qt::Horizontal), 40);
            EXPECT_FALSE(near(image.pixelColor(at + QPoint(20, 20)), brand));
        }
    }
}
