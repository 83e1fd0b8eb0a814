/*
 * Checks Orientation, a count of quarter turns and a mirror flag, through its turns, flips, shown
 * size and JSON form. The expected values fit a picture that is mirrored left to right first and
 * turned afterwards.
 */
#include "BrevixCore/Pipeline/Orientation.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(Orientation, TurnsAreKeptModuloFour)
{
    // Negative counts need care, since -1 % 4 is -1 in C++ and not 3.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {4, 0}, {5, 1}, {-1, 3}, {-4, 0}, {-5, 3}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(Orientation(given, false).turns, kept);
    }
    EXPECT_EQ(Orientation(3, true).turnedRight(), Orientation(0, true));
    EXPECT_EQ(Orientation(0, false).turnedLeft(), Orientation(3, false));
}

TEST(Orientation, FlipsAsShownOnScreen)
{
    const Orientation one(1, false);
    // Flipping after a turn equals mirroring first and turning the other way, so one turn becomes
    // -1, kept as 3.
    EXPECT_EQ(one.flippedHorizontally(), Orientation(3, true));
    EXPECT_EQ(one.flippedVertically(), Orientation(1, true));
    // Flipping twice the same way comes back.
    EXPECT_EQ(one.flippedHorizontally().flippedHorizontally(), one);
    EXPECT_EQ(Orientation(2, true).flippedVertically().flippedVertically(), Orientation(2, true));
}

TEST(Orientation, IdentityAndShownSize)
{
    EXPECT_TRUE(Orientation::upright().isIdentity());
    EXPECT_FALSE(Orientation(0, true).isIdentity());
    // An odd number of turns swaps width and height; a half turn or a mirror does not.
    EXPECT_EQ(Orientation(1, false).size(400, 300), QSize(300, 400));
    EXPECT_EQ(Orientation(2, true).size(400, 300), QSize(400, 300));
    EXPECT_TRUE(Orientation(3, false).swapsSides());
}

TEST(Orientation, JsonNeedsBothKeys)
{
    for (const Orientation& o : {Orientation(), Orientation(1, true), Orientation(3, false)}) {
        EXPECT_EQ(Orientation::fromJson(o.toJson()), o);
    }
    // Turns read from JSON are wrapped too: 7 becomes 3.
    EXPECT_EQ(Orientation::fromJson(json::parse(R"({"turns": 7, "mirrored": false})")), Orientation(3, false));
    for (const char* text : {R"({"turns": 1})", R"({"mirrored": true})", R"({"turns": null, "mirrored": true})",
                             R"({"turns": "1", "mirrored": true})", R"({"turns": 1.5, "mirrored": true})", "[1, true]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Orientation::fromJson(json::parse(text)));
    }
}

} // namespace
