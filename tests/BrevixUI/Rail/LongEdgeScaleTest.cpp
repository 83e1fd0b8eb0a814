// The long-edge slider's scale and words.
#include "BrevixUI/Rail/LongEdgeScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LongEdgeScale, PositionsOfLongEdges)
{
    EXPECT_EQ(LongEdgeScale::position(0), 0);
    EXPECT_EQ(LongEdgeScale::position(639), 0); // below the scale: at its start
    EXPECT_EQ(LongEdgeScale::position(640), 0);
    EXPECT_NEAR(LongEdgeScale::position(2560), 0.5438, 0.0001);
    EXPECT_DOUBLE_EQ(LongEdgeScale::position(8192), 1);
    EXPECT_GT(LongEdgeScale::position(9000), 1); // the slider holds it at its end
}

TEST(LongEdgeScale, LongEdgesAtPositions)
{
    const std::pair<double, int> cases[] = {
        {0, 0}, {0.0005, 0}, {0.001, 0}, {0.002, 640}, {0.5, 2290}, {1, 8190},
        {std::nan(""), 0}, {-1, 0}, {5, 8190}, {std::numeric_limits<double>::infinity(), 8190},
    };
    for (const auto& [t, edge] : cases)
        EXPECT_EQ(LongEdgeScale::longEdge(t), edge) << t;
    // Just past the dead zone is the low end.
    EXPECT_EQ(LongEdgeScale::longEdge(0.0011), 640);
}

TEST(LongEdgeScale, EveryStoredValueRoundTripsToTheTenPixelGrid)
{
    // 640 itself is the start of the track, where the dead zone means no limit.
    for (int edge = 650; edge <= 8190; edge += 10)
        EXPECT_EQ(LongEdgeScale::longEdge(LongEdgeScale::position(edge)), edge) << edge;
}

TEST(LongEdgeScale, Words)
{
    EXPECT_EQ(LongEdgeScale::text(0), "Original");
    EXPECT_EQ(LongEdgeScale::text(2560), "2560 px");
    EXPECT_EQ(LongEdgeScale::text(300), "300 px");
}
