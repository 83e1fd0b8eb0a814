// The value rows over an open edit: which rows show for each placement and pattern, their texts,
// the sliders' steps, names, spoken values and home, and values stored outside the ranges.
#include "PlacementFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/ValueRows.h"

namespace {

using F = ValueRowItem::Field;

class ValueRowsTest : public PlacementFixture
{
protected:
    std::unique_ptr<ValueRows> rows;

    void SetUp() override
    {
        open();
        rows = std::make_unique<ValueRows>(*model);
    }
    QString text(F field) const { return rows->valueText(field)->text(); }
};

TEST_F(ValueRowsTest, ANewMarkShowsItsPlacementValues)
{
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::inset}));
    EXPECT_EQ(text(F::size), "18%");
    EXPECT_EQ(text(F::fade), "70%");
    EXPECT_EQ(text(F::inset), "3.5%");
    EXPECT_EQ(rows->valueText(F::inset)->objectName(), "editor.watermark.inset.value");
    EXPECT_EQ(rows->row(F::size)->height(), ValueRows::rowHeight);
}

TEST_F(ValueRowsTest, EachPatternShowsItsOwnRows)
{
    model->watermarkEditing().setEditingAcross(true);
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::angle, F::spacing}));
    EXPECT_EQ(text(F::angle), "\u221230\u00B0");
    EXPECT_EQ(text(F::spacing), "2\u00D7");
    edit([](Watermark& m) { m.pattern = Watermark::Pattern::lattice; });
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::spacing}));
    edit([](Watermark& m) { m.pattern = Watermark::Pattern::band; });
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::angle}));

    // A QR code is never spread across, whatever its stored flag.
    edit([](Watermark& m) {
        m.kind = Watermark::Kind::qr;
        m.isAcross = true;
    });
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::inset}));
}

TEST_F(ValueRowsTest, SlidersWriteOnTheirStepsAndSpeakTheirTexts)
{
    model->watermarkEditing().setEditingAcross(true);
    rows->slider(F::angle)->write(-12.4);
    EXPECT_EQ(mark().angle, -12);
    rows->slider(F::spacing)->write(2.1);
    EXPECT_EQ(mark().spacing, 2.0);
    rows->slider(F::spacing)->write(9);
    EXPECT_EQ(mark().spacing, 4.0);
    model->watermarkEditing().setEditingAcross(false);
    rows->slider(F::inset)->write(0.0124);
    EXPECT_DOUBLE_EQ(mark().inset, 0.01);
    EXPECT_EQ(text(F::inset), "1%");
    rows->slider(F::size)->write(0.2345);
    EXPECT_DOUBLE_EQ(mark().widthShare, 0.2345); // continuous

    for (F field : {F::size, F::fade, F::inset, F::angle, F::spacing}) {
        EXPECT_EQ(rows->slider(field)->spokenValue(), text(field));
        EXPECT_EQ(rows->slider(field)->accessibleName(), rows->slider(field)->name());
    }
    EXPECT_EQ(rows->slider(F::spacing)->name(), "Spacing");
}

TEST_F(ValueRowsTest, HomeIsTheDefaultMarksValueWhateverTheKind)
{
    model->watermarkEditing().setEditingKind(Watermark::Kind::qr);
    ASSERT_NE(mark().widthShare, 0.18);
    rows->slider(F::size)->goHome();
    rows->slider(F::fade)->goHome();
    EXPECT_DOUBLE_EQ(mark().widthShare, 0.18);
    EXPECT_DOUBLE_EQ(mark().opacity, 0.7);
    EXPECT_EQ(text(F::size), "18%");
}

TEST_F(ValueRowsTest, AValueOutsideItsRangeShowsAsStoredUntilMoved)
{
    edit([](Watermark& m) { m.widthShare = 0.6; });
    EXPECT_EQ(text(F::size), "60%");
    EXPECT_EQ(rows->slider(F::size)->value(), rows->slider(F::size)->maximum());
    EXPECT_DOUBLE_EQ(mark().widthShare, 0.6);
}

}
