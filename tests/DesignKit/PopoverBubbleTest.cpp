#include "DesignKit/Look/PopoverBubble.h"

#include <gtest/gtest.h>

namespace {

using Edge = PopoverBubble::Edge;

TEST(PopoverBubble, TheBeakStaysClearOfTheCorners)
{
    const QRectF rect(0, 0, 100, 40);
    const struct
    {
        std::optional<double> beakX;
        double centre;
    } cases[] = {{std::nullopt, 50}, {3, 17}, {200, 83}, {40, 40}};
    for (const auto& c : cases) {
        const PopoverBubble bubble{11, QSizeF(12, 6), Edge::bottom, c.beakX};
        EXPECT_DOUBLE_EQ(bubble.beakCentre(rect), c.centre) << c.beakX.value_or(-1);
    }
    // Too narrow for both bounds: the right one wins.
    EXPECT_DOUBLE_EQ((PopoverBubble{11, QSizeF(12, 6), Edge::bottom, 0}.beakCentre(QRectF(0, 0, 20, 20))), 3);
}

TEST(PopoverBubble, TheBeakTipIsAtTheBottomUnlessPointingTop)
{
    const QRectF rect(0, 0, 100, 37);
    const PopoverBubble down{12, QSizeF(24, 11), Edge::bottom, 30};
    const QPainterPath path = down.path(rect);
    // The body fills to 26 (37 - 11); the beak reaches down towards the bottom at x = 30 only,
    // its tip rounded (radius 2) about 0.7 short of it.
    EXPECT_NEAR(path.boundingRect().bottom(), 36.29, 0.02);
    EXPECT_NEAR(path.boundingRect().top(), 0, 1e-9);
    EXPECT_TRUE(path.contains(QPointF(30, 35)));
    EXPECT_FALSE(path.contains(QPointF(45, 30)));
    EXPECT_FALSE(path.contains(QPointF(0.5, 0.5))); // rounded corner
    EXPECT_TRUE(path.contains(QPointF(50, 13)));

    for (Edge edge : {Edge::leading, Edge::trailing})
        EXPECT_EQ((PopoverBubble{12, QSizeF(24, 11), edge, 30}.path(rect)), path);

    const QPainterPath up = PopoverBubble{12, QSizeF(24, 11), Edge::top, 30}.path(rect);
    EXPECT_TRUE(up.contains(QPointF(30, 2)));
    EXPECT_FALSE(up.contains(QPointF(45, 7)));
    EXPECT_TRUE(up.contains(QPointF(50, 24)));
    EXPECT_NEAR(up.boundingRect().bottom(), 37, 1e-9);
}

}
