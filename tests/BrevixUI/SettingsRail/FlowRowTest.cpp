/*
 * Checks a row that wraps its children onto further lines, first as plain arithmetic on sizes and
 * then as a Qt layout placing real widgets. The arithmetic answers two questions that must agree
 * on where lines break: how large the row is for a proposed width, and where each child goes
 * within given bounds. The layout test repeats the same pill sizes and spacing of 6.
 */
#include "BrevixUI/SettingsRail/FlowArithmetic.h"
#include "BrevixUI/SettingsRail/FlowRow.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QList<QSizeF> threePills{{50, 32}, {50, 32}, {50, 32}};

}

TEST(FlowArithmetic, SizeForAProposedWidth)
{
    struct Case
    {
        const char* what;
        std::optional<double> width;
        QList<QSizeF> sizes;
        QSizeF expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // At 120, two pills need 50 + 6 + 50 = 106 and a third would need 162, so it wraps and the
    // height is 32 + 6 + 32 = 70. With the width open the spacing after the last child counts too,
    // 3 * 56 = 168, but it does not count when deciding whether a child fits.
    const QList<Case> cases{
        {"two share the first line, the third wraps", 120, threePills, {120, 70}},
        {"width left open: one line, a spacing after each", std::nullopt, threePills, {168, 32}},
        {"infinite width is reported as given", infinity, threePills, {infinity, 32}},
        {"width 0: a line each", 0, threePills, {0, 32 * 3 + 6 * 2}},
        {"no children, width open", std::nullopt, {}, {0, 0}},
        {"no children, width given", 80, {}, {80, 0}},
        {"the second ends exactly on the limit", 106, threePills, {106, 70}},
        {"one point less and it wraps", 105, threePills, {105, 108}},
        {"a line is as tall as its tallest", 120, {{50, 20}, {50, 40}, {50, 10}}, {120, 56}},
        {"a child wider than the limit stays first on its line", 30, {{50, 32}}, {30, 32}},
    };
    for (const Case& c : cases) {
        // QSizeF's own comparison is fuzzy and never equal for infinity.
        const QSizeF size = FlowArithmetic::sizeThatFits(c.width, c.sizes, 6);
        EXPECT_EQ(size.width(), c.expected.width()) << c.what;
        EXPECT_EQ(size.height(), c.expected.height()) << c.what;
    }
}

TEST(FlowArithmetic, PlacesInOrderTopAlignedFromTheBoundsCorner)
{
    EXPECT_EQ(FlowArithmetic::place(QRectF(10, 20, 120, 70), threePills, 6),
              (QList<QPointF>{{10, 20}, {66, 20}, {10, 58}}));
    // Mixed heights share the line's top; the next line starts below the tallest.
    EXPECT_EQ(FlowArithmetic::place(QRectF(0, 0, 100, 0), {{40, 10}, {40, 30}, {40, 5}}, 6),
              (QList<QPointF>{{0, 0}, {46, 0}, {0, 36}}));
    // Exactly on the right edge stays; a point more moves down.
    EXPECT_EQ(FlowArithmetic::place(QRectF(0, 0, 106, 0), threePills, 6)[1], QPointF(56, 0));
    // The second pill would end at 56 + 50 = 106, past 105, so it starts a new line at 32 + 6 =
    // 38.
    EXPECT_EQ(FlowArithmetic::place(QRectF(0, 0, 105, 0), threePills, 6)[1], QPointF(0, 38));
    EXPECT_TRUE(FlowArithmetic::place(QRectF(0, 0, 100, 0), {}, 6).isEmpty());
}

TEST(FlowRow, PlacesWidgetsAtTheirSizeHintsAndWrapsWithTheWidth)
{
    QWidget host;
    auto* row = new FlowRow(6, &host);
    QList<QWidget*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = new QWidget(&host);
        child->setFixedSize(50, 32);
        // A child that would grow is still given its size hint only.
        child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(child);
        children.append(child);
    }
    EXPECT_EQ(row->sizeHint(), QSize(168, 32));
    // The row can wrap down to one child per line, so its minimum is a single child's size and not
    // the full line.
    EXPECT_EQ(row->minimumSize(), QSize(50, 32));
    EXPECT_TRUE(row->hasHeightForWidth());
    EXPECT_EQ(row->heightForWidth(120), 70);
    EXPECT_EQ(row->heightForWidth(168), 32);

    row->setGeometry(QRect(0, 0, 120, 70));
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, 50, 32));
    EXPECT_EQ(children[1]->geometry(), QRect(56, 0, 50, 32));
    EXPECT_EQ(children[2]->geometry(), QRect(0, 38, 50, 32));

    // A hidden child takes no room.
    children[1]->hide();
    row->invalidate();
    row->setGeometry(QRect(0, 0, 120, 70));
    EXPECT_EQ(children[2]->geometry(), QRect(56, 0, 50, 32));
    EXPECT_EQ(row->heightForWidth(120), 32);
}
