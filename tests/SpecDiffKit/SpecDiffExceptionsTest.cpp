/*
 * Checks the list of accepted differences from reading to use: JSON becomes entries, and an entry
 * decides by scene, tag and kind whether a finding is excused. Reading is all or nothing, so one
 * bad entry leaves the list empty and nothing is excused by a half-read file. Loading from a path
 * follows the same reading and gives an empty list when there is no file.
 */
#include "SpecDiffKit/SpecDiffExceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using SpecDiff::Exceptions;
using Kind = SpecDiff::Finding::Kind;

TEST(SpecDiffExceptions, ReadsEntriesWithScenesOptional)
{
    const Exceptions read = Exceptions::fromJson(R"([
        {"tag":"rail.foot","kinds":["SIZE","POSITION-X"],"scenes":["done"],"reason":"wider font"},
        {"tag":"deck","kinds":[],"reason":"drawn by the desktop"}
    ])");
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries.at(0),
              (Exceptions::Entry{"rail.foot", {"SIZE", "POSITION-X"}, {"done"}, "wider font"}));
    // The missing "scenes" reads as an empty list, which stands for any scene, just as empty kinds
    // stand for any kind.
    EXPECT_EQ(read.entries.at(1), (Exceptions::Entry{"deck", {}, {}, "drawn by the desktop"}));
    EXPECT_EQ(read.entries.at(0).toJson().keys(), (QStringList{"kinds", "reason", "scenes", "tag"}));
}

TEST(SpecDiffExceptions, AnyUnreadableEntryDeclaresNothing)
{
    // The second row matters most: its first entry is valid, and still nothing may be kept from
    // it.
    const char* broken[] = {
        R"([{"tag":"deck","kinds":[]}])",                                     // no reason
        R"([{"tag":"deck","kinds":[],"reason":"ok"},{"kinds":[],"reason":"x"}])", // one without tag
        R"([{"tag":"deck","reason":"ok"}])",                                   // no kinds
        R"([{"tag":"deck","kinds":"SIZE","reason":"ok"}])",                    // kinds not a list
        R"([{"tag":"deck","kinds":[3],"reason":"ok"}])",                       // a kind not a string
        R"([{"tag":"deck","kinds":[],"scenes":"done","reason":"ok"}])",        // scenes not a list
        R"([{"tag":"deck","kinds":[],"reason":7}])",                           // reason not a string
        R"({"tag":"deck","kinds":[],"reason":"ok"})",                          // not an array
        R"([{"tag":"deck","kinds":[],"reason":"ok"})",                         // not JSON
        R"([7])",
    };
    for (const char* json : broken)
        EXPECT_TRUE(Exceptions::fromJson(json).entries.isEmpty()) << json;

    EXPECT_TRUE(Exceptions::load(QStringLiteral("/nonexistent/spec-exceptions.json")).entries.isEmpty());
    // The same call on a real file yields its entry, so the empty result above comes from the
    // absent file and not from a loader that never reads.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/spec-exceptions.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"tag":"deck","kinds":[],"reason":"ok"}])");
    // Closing writes out what the file object still buffers; without it the load below could find
    // an empty file.
    file.close();
    EXPECT_EQ(Exceptions::load(path).entries.size(), 1);
}

TEST(SpecDiffExceptions, CoverRule)
{
    // The first entry is open to any kind and scene, the second is narrowed to one of each, so the
    // rows below can fail on one condition at a time.
    const Exceptions exceptions{{
        {"rail.foot", {}, {}, "r"},
        {"rail", {"TEXT"}, {"picture"}, "r"},
    }};
    // A tag covers itself and what follows it after a dot: "rail.foot" takes in
    // "rail.foot.primary" but not "rail.footer", though the letters match. "(window)" matches
    // neither entry's tag, so even the open first entry doesn't excuse it.
    const struct
    {
        const char* scene;
        const char* tag;
        Kind kind;
        bool covered;
    } cases[] = {
        {"done", "rail.foot", Kind::size, true},
        {"done", "rail.foot.primary", Kind::position, true},
        {"done", "rail.footer", Kind::size, false},
        {"picture", "rail.group.quality", Kind::text, true},
        {"picture", "railing", Kind::text, false},
        {"done", "rail.group.quality", Kind::text, false},    // not its scene
        {"picture", "rail.group.quality", Kind::size, false}, // not its kind
        {"done", "(window)", Kind::windowSize, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exceptions.covers(c.scene, c.tag, c.kind), c.covered) << c.scene << " " << c.tag;
}
