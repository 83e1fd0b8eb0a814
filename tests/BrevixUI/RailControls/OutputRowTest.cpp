// The output row: what it says aloud, which gesture runs which action, what it offers when an
// action is not given, and, rendered at 2x into the build folder's "proofs", its measures.
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/OutputRow.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;
using namespace RailProof;

namespace {

OutputSpec starter(int index)
{
    return OutputRows::starters().at(index);
}

struct Counts
{
    int select = 0, toggle = 0, remove = 0, up = 0, down = 0;
};

OutputRow::Actions counting(Counts& counts, bool remove = true, bool up = true, bool down = true)
{
    OutputRow::Actions actions;
    actions.onSelect = [&counts] { ++counts.select; };
    actions.onToggle = [&counts] { ++counts.toggle; };
    if (remove)
        actions.onDelete = [&counts] { ++counts.remove; };
    if (up)
        actions.onMoveUp = [&counts] { ++counts.up; };
    if (down)
        actions.onMoveDown = [&counts] { ++counts.down; };
    return actions;
}

QStringList menuWords(OutputRow& row)
{
    std::unique_ptr<QMenu> menu(row.makeMenu());
    QStringList words;
    if (menu)
        for (QAction* action : menu->actions())
            words.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return words;
}

}

TEST(OutputRow, SpokenAsOneButtonWithTheSummaryAndEnding)
{
    auto custom = [](OutputFormat format, double quality, int longEdge, bool keep, QString suffix) {
        OutputSpec output = starter(0);
        output.name = "Out";
        output.format = format;
        output.quality = quality;
        output.maxLongEdge = longEdge;
        output.keepAspectRatio = keep;
        output.resizeWidth = 1280;
        output.resizeHeight = 720;
        output.suffix = suffix;
        return output;
    };
    struct Case
    {
        OutputSpec output;
        QString spoken;
    };
    const Case cases[] = {
        {starter(1), "Web, JPEG 75 \u00b7 2048 px, ending -web"},
        {starter(0), "Full size, JPEG 90 \u00b7 original size, ending -full"},
        {custom(OutputFormat::png, 0.7, 400, true, "-p"), "Out, PNG \u00b7 400 px, ending -p"},
        {custom(OutputFormat::jpeg, 0.85, 0, false, "-c"), "Out, JPEG 85 \u00b7 1280 \u00d7 720, ending -c"},
        {custom(OutputFormat::jpeg, 0.756, 0, true, ""), "Out, JPEG 76 \u00b7 original size, ending "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputRow::spokenLabel(c.output), c.spoken);
}

TEST(OutputRow, GesturesRunTheirOwnActionsOnly)
{
    MemoryDefaultsStore store;
    Counts counts;
    OutputRow row(starter(1), false, counting(counts), store);
    row.resize(280, row.sizeHint().height());
    EXPECT_EQ(row.accessibleName(), "Web, JPEG 75 \u00b7 2048 px, ending -web");
    EXPECT_EQ(row.includeBox()->accessibleName(), "Include Web");
    EXPECT_TRUE(row.includeBox()->isChecked());
    EXPECT_EQ(row.removeButton()->accessibleName(), "Remove Web");

    QTest::mouseClick(&row, Qt::LeftButton, {}, row.contentRect().center().toPoint());
    EXPECT_EQ(counts.select, 1);
    QTest::keyClick(&row, Qt::Key_Return);
    QTest::keyClick(&row, Qt::Key_Space);
    EXPECT_EQ(counts.select, 3);

    // The box reports and keeps showing the owner's value until the owner gives a new one.
    QTest::mouseClick(row.includeBox(), Qt::LeftButton);
    EXPECT_EQ(counts.toggle, 1);
    EXPECT_EQ(counts.select, 3);
    EXPECT_TRUE(row.includeBox()->isChecked());

    EXPECT_FALSE(row.removeButton()->isVisibleTo(&row));
    row.setHovering(true);
    ASSERT_TRUE(row.removeButton()->isVisibleTo(&row));
    QTest::mouseClick(row.removeButton(), Qt::LeftButton);
    EXPECT_EQ(counts.remove, 1);
    EXPECT_EQ(counts.select, 3);

    std::unique_ptr<QMenu> menu(row.makeMenu());
    for (QAction* action : menu->actions())
        action->trigger();
    EXPECT_EQ(counts.up, 1);
    EXPECT_EQ(counts.down, 1);
    EXPECT_EQ(counts.remove, 2);
}

TEST(OutputRow, AnActionNotGivenLeavesItsControlAndMenuItemOut)
{
    MemoryDefaultsStore store;
    Counts counts;
    struct Case
    {
        bool remove, up, down;
        QStringList words;
    };
    const Case cases[] = {
        {true, true, true, {"Move up", "Move down", "|", "Remove"}},
        {true, false, false, {"|", "Remove"}},
        {false, true, false, {"Move up"}},
        {false, false, false, {}},
    };
    for (const Case& c : cases) {
        OutputRow row(starter(0), true, counting(counts, c.remove, c.up, c.down), store);
        row.setHovering(true);
        EXPECT_EQ(menuWords(row), c.words);
        EXPECT_EQ(row.removeButton()->isVisibleTo(&row), c.remove);
    }
}

TEST(OutputRow, ProofAt2xWithSelectionDimmingAndTheRemoveButton)
{
    const Theme theme = appTheme();
    Counts counts;
    for (bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        auto* column = new QWidget;
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        MemoryDefaultsStore store;
        auto* selected = new OutputRow(starter(0), true, counting(counts), store);
        auto* hovered = new OutputRow(starter(1), false, counting(counts), store);
        auto* off = new OutputRow(starter(2), true, counting(counts), store);
        for (OutputRow* row : {selected, hovered, off})
            stack->addWidget(row);
        hovered->setHovering(true);
        Framed framed(column);
        const int height = selected->sizeHint().height() * 3;
        const QImage image = framed.proof(dark, 300, height + 16, "rail-output-rows-" + scheme);
        ASSERT_FALSE(image.isNull());
        const QPointF at(8, 8);

        // The selection fill: from the row's top (below the remove button's 2) to its bottom,
        // the content 6 inside it top and bottom.
        const QColor well = theme.color("well", dark);
        const QRectF fill = selected->fillRect();
        EXPECT_NEAR(selected->contentRect().top() - fill.top(), OutputRow::verticalPadding, 0.01);
        const QPoint fillMiddle = pixel(at + QPointF(fill.left() + 4, fill.center().y()));
        EXPECT_TRUE(near(image.pixelColor(fillMiddle), well)) << image.pixelColor(fillMiddle).name().toStdString();
        // 4 in from the side the radius-8 corners take about 1 off each end.
        EXPECT_NEAR(runOf(image, fillMiddle, well, Qt::Vertical), fill.height() * 2 - 4, 2);

        // The pill: the ending's width plus 6 each side, its height plus 2 above and below.
        // Measured on the row that is not selected, where the pill stands out from the panel:
        // 2 below its top no letter reaches, and the radius-8 corners take 8 - sqrt(28) a side.
        const QRectF pill = hovered->pillRect().translated(hovered->pos());
        const QPoint pillTop = pixel(at + QPointF(pill.center().x(), pill.top() + 2));
        EXPECT_NEAR(runOf(image, pillTop, well, Qt::Horizontal), (pill.width() - 2 * (8 - std::sqrt(28.0))) * 2, 2);
        EXPECT_EQ(pill.height(), std::ceil(TextScale::appFont(11, Tokens::FontWeight::regular, false, store).height())
                                     + 2 * OutputRow::pillVerticalPadding);

        // The remove button: a 16 circle, 32 pixels across at 2x, 4 past the content's right edge.
        const QColor danger = theme.color("danger", dark);
        const QRectF button = QRectF(hovered->removeButton()->geometry()).translated(hovered->pos());
        EXPECT_NEAR(button.right(), hovered->contentRect().right() + OutputRow::removeShiftRight, 1);
        // Across the middle, from the first red pixel to the last (the white mark lies between).
        const QPoint centre = pixel(at + button.center());
        int first = -1, last = -1;
        for (int x = centre.x() - 24; x <= centre.x() + 24; ++x)
            if (near(image.pixelColor(x, centre.y()), danger, 24)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        EXPECT_NEAR(last - first + 1, 32, 2);

        // The row that is off: its name dimmed to 0.45 over the fill, the fill itself full strength.
        const QPoint offFill = pixel(at + QPointF(off->pos()) + QPointF(3, off->fillRect().center().y()));
        EXPECT_TRUE(near(image.pixelColor(offFill), well));
    }
}

// The include box grows with the name and summary beside it (16 at 100 %, 32 at 200 %), stays
// centred on the two lines, and the name starts the row's 8 past it at every text size; the
// remove button's circle grows with its mark (16 around 8, 24 around 16) and keeps its corner.
TEST(OutputRow, TheIncludeBoxAndTheRemoveButtonGrowWithTheWordsBesideThem)
{
    EXPECT_EQ(OutputRow::boxSideAt(100), 16);
    EXPECT_EQ(OutputRow::boxSideAt(200), 32);
    EXPECT_EQ(OutputRow::removeSideAt(100), 16);
    EXPECT_EQ(OutputRow::removeGlyphAt(100), 8);
    EXPECT_EQ(OutputRow::removeSideAt(200), 24);
    EXPECT_EQ(OutputRow::removeGlyphAt(200), 16);
    Counts counts;
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        MemoryDefaultsStore store;
        store.setDouble(TextScale::key, percent);
        OutputRow row(starter(1), false, counting(counts), store);
        row.resize(300, row.sizeHint().height());
        row.show();
        const QRect box = row.includeBox()->geometry();
        EXPECT_EQ(box.width(), OutputRow::boxSideAt(percent));
        EXPECT_EQ(box.height(), box.width());
        EXPECT_NEAR(box.center().y() + 0.5, row.contentRect().center().y(), 1);
        EXPECT_GE(row.contentRect().height(), box.height());
        row.setHovering(true);
        const QRect remove = row.removeButton()->geometry();
        EXPECT_EQ(remove.size(), QSize(int(OutputRow::removeSideAt(percent)), int(OutputRow::removeSideAt(percent))));
        EXPECT_NEAR(remove.right() + 1, row.contentRect().right() + OutputRow::removeShiftRight, 1);
        EXPECT_EQ(remove.top(), 0);
        row.setHovering(false);

        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        PaintedTextLog::open();
        row.render(&image);
        const QList<PaintedText> drawn = PaintedTextLog::close();
        const auto name = std::find_if(drawn.begin(), drawn.end(), [&](const PaintedText& t) { return t.text == row.output().name; });
        ASSERT_NE(name, drawn.end());
        EXPECT_GE(name->ink.left(), box.right() + 1 + OutputRow::spacing - 0.5);
        EXPECT_LE(name->ink.left(), box.right() + 1 + OutputRow::spacing + 2);
        // The glyph drawn fills the box it is given.
        const auto glyph = std::find_if(drawn.begin(), drawn.end(), [](const PaintedText& t) { return t.glyph; });
        ASSERT_NE(glyph, drawn.end());
        EXPECT_NEAR(glyph->ink.width(), box.width(), 1);
    }
}
