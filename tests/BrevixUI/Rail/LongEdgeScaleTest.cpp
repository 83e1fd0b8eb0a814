// The long-edge slider's scale and words.
#include "BrevixUI/Rail/LongEdgeScale.h"

#include <gtest/gtest.h>

#include <QList>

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

TEST(LongEdgeScale, TheKeysStepTenPixelsAndComeBackToTheVeryLongEdge)
{
    struct Case
    {
        int edge, steps;
        std::optional<int> keyed;
    };
    const Case cases[] = {
        {2560, 1, 2570}, {2570, -1, 2560}, {2560, 10, 2660}, {2560, -10, 2460},
        // No limit sits below 640 px, and the far end is the slider's own, 8190 px.
        {0, 1, 640}, {640, -1, 0}, {650, -10, 0}, {0, -1, std::nullopt}, {8190, 1, std::nullopt}, {8150, 10, 8190},
        // Between rungs (a preset's 2048, a file's 300 or 8192): the rung beside it the key's way.
        {2048, 1, 2050}, {2048, -1, 2040}, {2048, 10, 2140}, {300, 1, 640}, {300, -1, 0}, {8192, -1, 8190},
        {8192, 1, std::nullopt}, {-5, 1, 640}, {-5, -1, std::nullopt}, {2560, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongEdgeScale::keyed(c.edge, c.steps), c.keyed) << c.edge << " by " << c.steps;

    // Each rung comes back from a step or a page either way, where the page is not cut short.
    QList<int> rungs{0};
    for (int edge = 640; edge <= 8190; edge += 10)
        rungs.append(edge);
    for (qsizetype i = 0; i < rungs.size(); ++i) {
        for (int steps : {1, -1, 10, -10}) {
            if (i + steps < 0 || i + steps >= rungs.size())
                continue;
            EXPECT_EQ(LongEdgeScale::keyed(rungs[i], steps), rungs[i + steps]) << rungs[i] << " by " << steps;
            EXPECT_EQ(LongEdgeScale::keyed(rungs[i + steps], -steps), rungs[i]) << rungs[i] << " by " << steps;
        }
    }
}
