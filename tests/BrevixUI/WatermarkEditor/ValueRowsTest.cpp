// The value rows over an open edit: which rows show for each placement and pattern, their texts,
// the sliders' steps, names, spoken values and home, and values stored outside the ranges.
#include "PlacementFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/ValueRows.h"

#include <QTest>

#include <algorithm>

namespace {

using F = ValueRowItem::Field;

// Holds the rows under test over the fixture's model. As a member of the derived class, the rows
// are destroyed before anything the base class owns, including what they were built on.
class ValueRowsTest : public PlacementFixture
{
protected:
    std::unique_ptr<ValueRows> rows;

    void SetUp() override
    {
        // The edit is opened first, so the rows are built over a mark that is already there to
        // read.
        open();
        rows = std::make_unique<ValueRows>(*model);
    }
    QString text(F field) const { return rows->valueText(field)->text(); }
};

TEST_F(ValueRowsTest, ANewMarkShowsItsPlacementValues)
{
    // A single mark has an inset but neither angle nor spacing. The texts are the stored shares
    // times 100, such as 0.18 for "18%".
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::inset}));
    EXPECT_EQ(text(F::size), "18%");
    EXPECT_EQ(text(F::fade), "70%");
    EXPECT_EQ(text(F::inset), "3.5%");
    EXPECT_EQ(rows->valueText(F::inset)->objectName(), "editor.watermark.inset.value");
    EXPECT_EQ(rows->row(F::size)->height(), ValueRows::rowHeight);
}

TEST_F(ValueRowsTest, EachPatternShowsItsOwnRows)
{
    // Spreading the mark across swaps the inset for the rows of its pattern: the lattice drops the
    // angle and the band drops the spacing.
    model->watermarkEditing().setEditingAcross(true);
    EXPECT_EQ(rows->shownFields(), (QList<F>{F::size, F::fade, F::angle, F::spacing}));
    // The text uses the true minus sign, U+2212, so a plain hyphen would not match.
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
    // A write is rounded to the nearest step and held in range: -12.4 becomes -12, 2.1 / 0.25 =
    // 8.4 gives 8 quarters or 2.0, and 9 stops at 4.0.
    rows->slider(F::angle)->write(-12.4);
    EXPECT_EQ(mark().angle, -12);
    rows->slider(F::spacing)->write(2.1);
    EXPECT_EQ(mark().spacing, 2.0);
    rows->slider(F::spacing)->write(9);
    EXPECT_EQ(mark().spacing, 4.0);
    model->watermarkEditing().setEditingAcross(false);
    // The inset goes in steps of half a percent: 0.0124 / 0.005 = 2.48, which rounds to 2 steps,
    // or 0.01.
    rows->slider(F::inset)->write(0.0124);
    EXPECT_DOUBLE_EQ(mark().inset, 0.01);
    EXPECT_EQ(text(F::inset), "1%");
    rows->slider(F::size)->write(0.2345);
    EXPECT_DOUBLE_EQ(mark().widthShare, 0.2345); // continuous

    // The mark is no longer across, yet the sliders for angle and spacing still answer although
    // their rows are not shown.
    for (F field : {F::size, F::fade, F::inset, F::angle, F::spacing}) {
        EXPECT_EQ(rows->slider(field)->spokenValue(), text(field));
        EXPECT_EQ(rows->slider(field)->accessibleName(), rows->slider(field)->name());
    }
    EXPECT_EQ(rows->slider(F::spacing)->name(), "Spacing");
}

TEST_F(ValueRowsTest, KeysStepEachValueOnTheGridItsTextShowsAndComeBackExactly)
{
    struct Case
    {
        F field;
        // A pointer to member lets one loop read and write a different value of the mark for each
        // case.
        double Watermark::*member;
        double start;      // on the grid (0.7 is not 70 × 0.01 in floating point)
        const char* right; // the text one step up
        const char* page;  // the text ten steps up
        double offGrid;    // stored by a file: kept until moved
        const char* offRight;
    };
    // From a value off the grid, a key goes to the nearest grid point and then one step on. The
    // angle shows it: -12.4 rounds to -12 and moves to -11, where merely going up to the next grid
    // point would stop at -12.
    const Case cases[] = {
        {F::size, &Watermark::widthShare, 0.2, "21%", "30%", 0.2345, "24%"},
        {F::fade, &Watermark::opacity, 0.7, "71%", "80%", 0.7049, "71%"},
        {F::inset, &Watermark::inset, 0.06, "6.5%", "11%", 0.0371, "4%"},
        {F::angle, &Watermark::angle, -30, "\u221229\u00B0", "\u221220\u00B0", -12.4, "\u221211\u00B0"},
        {F::spacing, &Watermark::spacing, 1.25, "1.5\u00D7", "3.75\u00D7", 2.1, "2.25\u00D7"},
    };
    const Qt::Key pairs[][2] = {{Qt::Key_Right, Qt::Key_Left}, {Qt::Key_Up, Qt::Key_Down},
                                {Qt::Key_Left, Qt::Key_Right}, {Qt::Key_PageUp, Qt::Key_PageDown},
                                {Qt::Key_PageDown, Qt::Key_PageUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rows->slider(c.field)->name().toStdString());
        // Angle and spacing have rows only while the mark is across, the other fields here are
        // tested as a single mark.
        model->watermarkEditing().setEditingAcross(c.field == F::angle || c.field == F::spacing);
        const double start = c.start;
        edit([&c, start](Watermark& m) { m.*c.member = start; });
        RailSlider* slider = rows->slider(c.field);
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.right));
        QTest::keyClick(slider, Qt::Key_Left);
        QTest::keyClick(slider, Qt::Key_PageUp);
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.page));
        QTest::keyClick(slider, Qt::Key_PageDown);
        // Compared exactly, not within a tolerance, so a step that let floating-point error build
        // up would fail here.
        EXPECT_EQ(mark().*c.member, start);
        // The result is dereferenced unchecked, so each field in the cases must have an entry in
        // allRows().
        const Watermark::Range range = std::find_if(ValueRowsPlan::allRows().begin(), ValueRowsPlan::allRows().end(),
                                                    [&c](const ValueRowItem& item) { return item.field == c.field; })
                                           ->range;
        for (const auto& keys : pairs) {
            QTest::keyClick(slider, keys[0]);
            // Without this, a key that did nothing would pass the round trip below.
            EXPECT_NE(mark().*c.member, start) << keys[0];
            // A value that reached an end cannot be expected to come back: spacing 1.25 less ten
            // quarters is held at 1, and a page up from there gives 3.5. The start is put back
            // because the next pair counts on it.
            if (mark().*c.member == range.lower || mark().*c.member == range.upper) {
                // A page cut short by an end (spacing's 1 to 4 is under two pages).
                edit([&c, start](Watermark& m) { m.*c.member = start; });
                continue;
            }
            QTest::keyClick(slider, keys[1]);
            EXPECT_EQ(mark().*c.member, start) << keys[0] << " then " << keys[1];
        }

        const double offGrid = c.offGrid;
        edit([&c, offGrid](Watermark& m) { m.*c.member = offGrid; });
        // Storing the value must not round it; only the key press below does.
        EXPECT_EQ(mark().*c.member, offGrid);
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.offRight));
    }
}

TEST_F(ValueRowsTest, HomeIsTheDefaultMarksValueWhateverTheKind)
{
    model->watermarkEditing().setEditingKind(Watermark::Kind::qr);
    // Makes sure the QR code starts from another width, so that going home has something to
    // change.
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
    // The slider stops at its maximum while the text reads the stored 0.6, and the last check
    // shows that the held value is not written back to the mark.
    EXPECT_EQ(rows->slider(F::size)->value(), rows->slider(F::size)->maximum());
    EXPECT_DOUBLE_EQ(mark().widthShare, 0.6);
}

}
