// What a list row shows and where, worked out without a window; and which action a click calls.
#include "BrevixUI/QueueRow/QueueRowPlan.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

// The true minus sign, U+2212. Savings are written with it, while the "-" for a missing figure is
// a plain hyphen, so the two must not be mixed up in expected texts.
const QString minus(QChar(0x2212));

// Holds what a plan is made from, with defaults for a ready row in the dark scheme. A test changes
// one field and calls plan() again, so a difference between two plans comes from that field.
struct Planned {
    MemoryDefaultsStore store;
    QueueRowValues values;
    bool dark = true;
    bool hovering = false;
    bool renames = false;

    Planned()
    {
        values.fileName = "harbour.jpg";
        // A round 1000 keeps the percentages easy to follow: 875 bytes left is a saving of 12.5%,
        // shown as 13%.
        values.originalBytes = 1000;
        values.status = "Ready";
    }

    QueueRowPlan plan() const
    {
        const ThemedColor colours(Snapshotter::proofTheme(), dark);
        // The last two sizes are those of the mark and the own settings tag. They are handed in
        // ready measured, so no widget is needed.
        return planQueueRow({values, colours, store, QueueColumns::proofWidth, hovering, renames, QSizeF(20, 20), QSizeF(40, 18)});
    }
    // Looks the colour up with the row's current dark flag, so expected colours follow a test that
    // switches the scheme.
    QColor token(const char* name) const { return ThemedColor(Snapshotter::proofTheme(), dark)(name); }
};

QueueRowOutput output(const QString& id, std::optional<qint64> bytes, std::optional<int> percent)
{
    return {id, id + ".jpg", bytes, percent, id};
}

}

TEST(QueueRowPlan, OneOutputShowsItsOwnFiguresAndTwoShowOutputLines)
{
    Planned row;
    row.values.compressedBytes = 875;
    // A single output gets no line of its own: its figures already stand on the row.
    row.values.children = {output("web", 875, 13)};
    QueueRowPlan one = row.plan();
    EXPECT_EQ(one.compressed.text, "875 bytes");
    EXPECT_EQ(one.saved.text, minus + "13%");
    EXPECT_TRUE(one.savedTag);
    EXPECT_TRUE(one.outputs.isEmpty());
    EXPECT_EQ(one.size.height(), 49);

    row.values.children = {output("web", 875, 13), output("thumb", 1050, -5), output("print", 1000, 0)};
    const QueueRowPlan three = row.plan();
    // With several outputs the row gives their number in place of a size, and no saving, since
    // each line below shows its own.
    EXPECT_EQ(three.compressed.text, "3 files");
    EXPECT_EQ(three.saved.text, "");
    EXPECT_FALSE(three.savedTag);
    ASSERT_EQ(three.outputs.size(), 3);
    // The stored percent is a saving, so the sign turns round in the text: 13 is shown with a
    // minus, -5 as growth with a plus, and 0 without a sign.
    EXPECT_EQ(three.outputs[0].percent.text, minus + "13%");
    EXPECT_EQ(three.outputs[1].percent.text, "+5%");
    EXPECT_EQ(three.outputs[2].percent.text, "0%");
    EXPECT_EQ(three.outputs[1].name.text, "thumb.jpg");
    // Each output line is the 11 pt line plus 2 above and below, under the 49 pt row line.
    EXPECT_EQ(three.outputs[0].rect.top(), 49);
    // Three lines of 18 add 54, which makes the row 103 high.
    EXPECT_EQ(three.size.height(), 49 + 3 * 18);
    // The probes follow the drawing order, so the last one belongs to the last output.
    EXPECT_EQ(three.probes.last().tag, "queue.row.output");
    EXPECT_EQ(three.probes.last().text, "print.jpg");
}

TEST(QueueRowPlan, FiguresTakeTheirInkAndWeightFromWhetherTheSavingHolds)
{
    Planned row;
    // No result gives two faint hyphens. An equal size (1000) and a larger one (1200) show the new
    // size in strong ink but no capsule, as nothing was saved. 996 is the edge: 0.4% rounds to 0,
    // yet the file did shrink, so it keeps the minus, the heavier weight and the capsule.
    const struct {
        std::optional<qint64> compressed;
        QString compressedText, savedText;
        Tokens::FontWeight compressedWeight, savedWeight;
        const char* compressedInk;
        bool capsule;
    } cases[] = {
        {std::nullopt, "-", "-", Tokens::FontWeight::regular, Tokens::FontWeight::regular, "text3", false},
        {1000, "1 KB", "-", Tokens::FontWeight::semibold, Tokens::FontWeight::regular, "text1", false},
        {1200, "1 KB", "+20%", Tokens::FontWeight::semibold, Tokens::FontWeight::regular, "text1", false},
        {996, "996 bytes", minus + "0%", Tokens::FontWeight::semibold, Tokens::FontWeight::semibold, "text1", true},
    };
    for (const auto& c : cases) {
        row.values.compressedBytes = c.compressed;
        const QueueRowPlan plan = row.plan();
        EXPECT_EQ(plan.compressed.text, c.compressedText);
        EXPECT_EQ(plan.saved.text, c.savedText);
        // Read from the font really loaded, so a weight lost on the way to Qt would show here.
        EXPECT_EQ(plan.compressed.font.loadedFont().weight(), UIFont::qtWeight(c.compressedWeight));
        EXPECT_EQ(plan.saved.font.loadedFont().weight(), UIFont::qtWeight(c.savedWeight));
        EXPECT_EQ(plan.compressed.colour, row.token(c.compressedInk));
        EXPECT_EQ(plan.savedTag.has_value(), c.capsule);
        // Inside a capsule the text takes the accent ink, which the next test checks in both
        // schemes.
        if (!c.capsule) {
            EXPECT_EQ(plan.saved.colour, row.token("text3"));
        }
    }
    // An original of 0 bytes has no percentage; the hyphen stands in and nothing is divided by
    // zero.
    row.values.originalBytes = 0;
    row.values.compressedBytes = 10;
    EXPECT_EQ(row.plan().saved.text, "-");
}

TEST(QueueRowPlan, SavingInkIsDarkenedInLightOnlyAndTheCapsuleKeepsTheUndarkenedTint)
{
    Planned row;
    row.values.compressedBytes = 500;
    for (bool dark : {true, false}) {
        row.dark = dark;
        const QueueRowPlan plan = row.plan();
        const QColor ink = ThemedColor(Snapshotter::proofTheme(), dark).accent();
        // Only the light scheme multiplies red, green and blue by 0.8; alpha is passed on as it
        // is.
        const QColor expected = dark ? ink
                                     : QColor::fromRgbF(float(ink.redF() * 0.8), float(ink.greenF() * 0.8),
                                                        float(ink.blueF() * 0.8), ink.alphaF());
        EXPECT_EQ(plan.saved.colour, expected);
        // Made from the accent before darkening, at 0.16 of its alpha. A tint taken from the
        // darkened text ink would fail in the light scheme.
        QColor tint = ink;
        tint.setAlphaF(float(ink.alphaF() * 0.16));
        EXPECT_EQ(plan.savedTagColour, tint);
        // 6 beyond the text at the sides, and the text stays at the cell's trailing inset.
        ASSERT_TRUE(plan.savedTag);
        EXPECT_NEAR(plan.savedTag->right(), plan.saved.box.right() + 6, 1e-9);
    }
}

TEST(QueueRowPlan, SelectionBeatsHoverAndARestingRowIsClear)
{
    Planned row;
    row.hovering = true;
    // The hover fill is the text1 ink at 6% of its own alpha, so it follows the scheme.
    QColor hover = row.token("text1");
    hover.setAlphaF(hover.alphaF() * 0.06f);
    EXPECT_EQ(row.plan().fillColour, hover);
    // Hovering is still on, so the selected colour below shows which of the two wins.
    row.values.isSelected = true;
    QColor selected = Snapshotter::proofTheme().brandColor();
    selected.setAlphaF(selected.alphaF() * 0.1f);
    EXPECT_EQ(row.plan().fillColour, selected);
    row.values.isSelected = false;
    row.hovering = false;
    // Just the alpha is compared, because a fully clear fill looks the same whatever its other
    // components are.
    EXPECT_EQ(row.plan().fillColour.alpha(), 0);
    // The fill stands 2 in from the top and the hairline.
    EXPECT_EQ(row.plan().fill, QRectF(0, 2, 932, 45));
    // The hairline takes the last unit of the 49 high line, over the full width.
    EXPECT_EQ(row.plan().hairline, QRectF(0, 48, 932, 1));
}

TEST(QueueRowPlan, RemedyLabelCountsSharedFilesUntilProcessed)
{
    Planned row;
    row.values.mark = FileMark{FileMark::Kind::warning, "Over your 1350 px limit.", Remedy::resize(1350)};
    // A count of 1 means this file alone, so the label carries no number.
    row.values.sharedWith = 1;
    EXPECT_EQ(row.plan().remedyLabel, "Resize");
    row.values.sharedWith = 3;
    EXPECT_EQ(row.plan().remedyLabel, QString::fromUtf8("Resize · 3 files"));
    // Once processed, the label goes although the mark still holds its remedy.
    row.values.processed = true;
    EXPECT_FALSE(row.plan().remedyLabel);
    row.values.mark->remedy.reset();
    // Set back so that the missing remedy is the one reason left for having no label.
    row.values.processed = false;
    EXPECT_FALSE(row.plan().remedyLabel);
}

TEST(QueueRowPlan, NamesLineUpWhetherOrNotARowHasAMark)
{
    Planned row;
    const QueueRowPlan bare = row.plan();
    // The row has no mark, yet its place is kept at full size; that is what holds the names in
    // line.
    EXPECT_EQ(bare.mark.size(), QSizeF(20, 20));
    row.values.mark = FileMark{FileMark::Kind::good, "Compressed.", std::nullopt};
    EXPECT_EQ(row.plan().name.left(), bare.name.left());
    // tick box 40, thumbnail column 44, inset 12, mark 20, spacing 4
    EXPECT_EQ(bare.name.left(), 40 + 44 + 12 + 20 + 4);
    // Centred in the line: (49 - 32) / 2 is 8.5. The left edge is the tick box of 40 plus an inset
    // of 12.
    EXPECT_EQ(bare.thumbnail, QRectF(52, 8.5, 32, 32));
}

TEST(QueueRowPlan, DensitiesSizeTheThumbnailAndTheLine)
{
    Planned row;
    // The thumbnail column is the side plus 12, and 36 is the inset, mark and spacing before the
    // name. At medium that gives 40 + 84 + 36 = 160.
    const struct {
        RowDensity density;
        double side, nameLeft, height;
    } cases[] = {{RowDensity::compact, 32, 40 + 44 + 36, 49}, {RowDensity::medium, 72, 40 + 84 + 36, 88},
                 {RowDensity::large, 104, 40 + 116 + 36, 120}};
    for (const auto& c : cases) {
        row.values.density = c.density;
        const QueueRowPlan plan = row.plan();
        EXPECT_EQ(plan.thumbnail.size(), QSizeF(c.side, c.side));
        EXPECT_EQ(plan.name.left(), c.nameLeft);
        EXPECT_EQ(plan.line.height(), c.height);
    }
}

TEST(QueueRowPlan, StatusColumnWidensWithTheTextAndTheOwnTagKeepsItsWidth)
{
    Planned row;
    // The text scale is read from the store when the plan is made, so changing it between two
    // calls is enough.
    row.store.setDouble("textScalePercent", 150);
    // The column is 136 wide at this scale, and its text stops 12 short of the row's right edge.
    EXPECT_EQ(row.plan().status.box.width(), 136 - 12);
    EXPECT_EQ(row.plan().status.box.right(), 932 - 12);
    row.store.setDouble("textScalePercent", 100);
    row.values.hasOwnSettings = true;
    // Far too long for its column, so the name must be cut to leave room for the tag.
    row.values.fileName = QString(200, QLatin1Char('w')) + ".jpg";
    const QueueRowPlan plan = row.plan();
    // The name gives way, not the tag: the tag keeps its 40, stands 8 after the name and ends at
    // least 12 before the original size.
    EXPECT_EQ(plan.ownTag.width(), 40);
    EXPECT_LE(plan.ownTag.right(), plan.original.box.left() - 12 + 1e-9);
    EXPECT_EQ(plan.ownTag.left(), plan.name.right() + 8);
}

TEST(QueueRowClicks, ModifiersAndClickCountsPickTheAction)
{
    using C = QueueRowClick;
    // A line click depends on the count, a thumbnail click does not: it takes no count at all. So
    // Shift with a double click opens from the line but still toggles on the thumbnail. Where
    // toggling is not possible, Shift on the line falls back to a plain selection and on the
    // thumbnail does nothing. Meta does nothing on either.
    const struct {
        Qt::KeyboardModifiers modifiers;
        int count;
        bool canToggle;
        C line, thumbnail;
    } cases[] = {
        {Qt::NoModifier, 1, true, C::selectOnly, C::open},
        {Qt::NoModifier, 2, true, C::open, C::open},
        {Qt::MetaModifier, 1, true, C::nothing, C::nothing},
        {Qt::MetaModifier, 2, true, C::nothing, C::nothing},
        {Qt::ShiftModifier, 1, true, C::toggle, C::toggle},
        {Qt::ControlModifier, 1, true, C::toggle, C::toggle},
        {Qt::ShiftModifier, 1, false, C::selectOnly, C::nothing},
        {Qt::ShiftModifier, 2, true, C::open, C::toggle},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineClick(c.modifiers, c.count, c.canToggle), c.line) << int(c.modifiers) << " " << c.count;
        EXPECT_EQ(thumbnailClick(c.modifiers, c.canToggle), c.thumbnail) << int(c.modifiers);
    }
}

// The name keeps its least before the figure columns give room: at twice the text in the width a
// 1280 x 720 screen leaves the list, the figures shrink, each no further than its widest figure
// needs, and the name takes the rest; with room to spare, or without the list's figures, nothing
// changes. The longest name a file system allows is shortened inside its own column, and every
// figure stays whole beside it.
TEST(QueueRowPlan, TheNameKeepsItsLeastBeforeTheFiguresGiveRoomAndTheLongestNameStaysInItsColumn)
{
    // The widest text of each figure column and a name, as a whole list would supply them, so that
    // all its rows get the same columns.
    const QueueRowFigures list{QStringLiteral("4.82 MB"), QStringLiteral("1.11 MB"), minus + QStringLiteral("77%"),
                               QStringLiteral("harbour-at-dawn.jpg")};
    const QueueColumns::FigureColumns ideal = QueueColumns::figureColumns(200);
    const QueueColumns::FigureColumns floors = QueueColumns::figureFloors(list.texts(), 200);
    // Everything but the name: tick box 40, thumbnail 44, the figure columns and the status. What
    // is left of the width belongs to the name.
    const double fixedIdeal = 40 + 44 + ideal.total() + QueueColumns::statusWidth(200);
    const double fixedLeast = 40 + 44 + floors.total() + QueueColumns::statusWidth(200);
    for (const double width : {812.0, 900.0, 932.0}) {
        SCOPED_TRACE(width);
        const QueueColumns::FigureColumns fitted = QueueRows::columns(width, RowDensity::compact, 200, list);
        const double name = width - 40 - 44 - fitted.total() - QueueColumns::statusWidth(200);
        // The name gets the larger of two widths: what the ideal columns leave, or its least. The
        // least is capped by what remains once the figures are at their floors, so they shrink no
        // further than the name needs.
        EXPECT_NEAR(name, std::max(width - fixedIdeal, std::min(QueueColumns::nameLeast(200), width - fixedLeast)), 0.01);
        EXPECT_GT(name, 200); // where the headings' widths left it 78
        EXPECT_GE(fitted.original, floors.original - 0.01);
        EXPECT_GE(fitted.compressed, floors.compressed - 0.01);
        EXPECT_GE(fitted.saved, floors.saved - 0.01);
        EXPECT_LE(fitted.compressed, ideal.compressed);
    }
    // Without the list's figures there are no floors to shrink to, so even a narrow row keeps the
    // ideal widths.
    EXPECT_EQ(QueueRows::columns(812, RowDensity::compact, 200, std::nullopt), ideal);
    EXPECT_EQ(QueueRows::columns(1600, RowDensity::compact, 200, list), ideal);
    EXPECT_EQ(QueueRows::columns(932, RowDensity::compact, 100, list), QueueColumns::figureColumns(100));
    // Narrower than the floors allow: the figures stop at them and the name has what is left.
    const QueueColumns::FigureColumns squeezed = QueueRows::columns(600, RowDensity::compact, 200, list);
    // Fitted columns never go below their floors, so at 600 their total equals that of the floors.
    EXPECT_NEAR(squeezed.total(), floors.total(), 0.01);
    // Short names keep only the room they need: the figures (and their headings) give less.
    QueueRowFigures shortNames = list;
    shortNames.name = QStringLiteral("a.png");
    const QueueColumns::FigureColumns kept = QueueRows::columns(900, RowDensity::compact, 200, shortNames);
    // A shorter name has a smaller least, so the figure columns give up less.
    EXPECT_GT(kept.total(), QueueRows::columns(900, RowDensity::compact, 200, list).total());
    EXPECT_NEAR(900 - 40 - 44 - kept.total() - QueueColumns::statusWidth(200),
                std::max(900 - fixedIdeal, QueueColumns::nameLeast(200, shortNames.name)), 0.01);

    Planned row;
    row.store.setDouble("textScalePercent", 200);
    row.values.fileName = QString(251, QChar(0x00e9)) + ".jpg"; // 255 characters, the most a name holds
    row.values.compressedBytes = 250;
    // The figures come from this row alone, as if it were the whole list. Without them the columns
    // would stay at their ideal widths.
    row.values.listFigures = QueueRows::widestFigures({row.values});
    const ThemedColor colours(Snapshotter::proofTheme(), true);
    // A mark of 40 goes with the doubled text, and the tag has no size because the row has no own
    // settings.
    const QueueRowPlan plan = planQueueRow({row.values, colours, row.store, 812, false, false, QSizeF(40, 40), QSizeF()});
    // The name is optional in the plan and is dereferenced below.
    ASSERT_TRUE(plan.plainName);
    // The least belongs to the whole column. Taking off the inset of 12 at both sides, the mark of
    // 40 and the spacing of 4 leaves the text's own share.
    EXPECT_GE(plan.plainName->box.width(), QueueColumns::nameLeast(200) - 2 * 12 - 40 - 4 - 0.01);
    EXPECT_LE(plan.plainName->box.right(), plan.original.box.left() + 0.01);
    for (const QueueRowText* cell : {&plan.original, &plan.compressed, &plan.saved, &plan.status}) {
        SCOPED_TRACE(cell->text.toStdString());
        // Measured in the cell's own font: text no wider than its box is drawn whole.
        EXPECT_LE(cell->font.advance(cell->text), cell->box.width() + 0.01) << "a figure shortened";
        EXPECT_GE(cell->box.left(), plan.plainName->box.right());
    }
    // Neighbouring boxes may touch but not overlap, from the original size through to the status.
    EXPECT_LE(plan.original.box.right(), plan.compressed.box.left());
    EXPECT_LE(plan.compressed.box.right(), plan.saved.box.left());
    EXPECT_LE(plan.saved.box.right(), plan.status.box.left());
}
