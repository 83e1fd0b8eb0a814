/*
 * Pins down how a contract's facts and an app's facts are compared into a list of findings: which
 * differences count, how each side is written and in what order they come. Small builders turn
 * literals into facts, exceptions and expected findings, and a wrapper fills in the arguments that
 * rarely change. Most checks compare whole lists, so wording and order are tested along with the
 * kind. The scene "done" is written both in the wrapper and in the expected findings, and the two
 * must stay equal.
 */
#include "SpecDiffKit/SpecDiffCompare.h"

#include <gtest/gtest.h>

using SpecDiff::Exceptions;
using SpecDiff::Finding;
using SpecDiff::WindowFact;
using Kind = SpecDiff::Finding::Kind;

namespace {

SpecFact fact(const char* tag, double x, double y, double width, double height, const char* text = "",
              bool shown = true)
{
    return SpecFact{QString::fromUtf8(tag), shown, QString::fromUtf8(text), x, y, width, height};
}

// Keys each fact by its own tag, so the order in which a test lists its facts has no bearing on
// the order expected of the findings.
SpecFacts facts(std::initializer_list<SpecFact> list)
{
    SpecFacts map;
    for (const SpecFact& f : list)
        map.emplace(f.tag, f);
    return map;
}

// Fixes the scene and asks for positions to be compared. Both windows are absent by default, so a
// test that doesn't pass them sees no window finding.
QList<Finding> compare(const SpecFacts& contract, const SpecFacts& app, const Exceptions& exceptions = {},
                       std::optional<WindowFact> contractWindow = std::nullopt,
                       std::optional<WindowFact> appWindow = std::nullopt)
{
    return SpecDiff::compare(QStringLiteral("done"), contract, app, exceptions, true, contractWindow, appWindow);
}

Finding finding(const char* tag, Kind kind, const char* contract, const char* app)
{
    return Finding{QStringLiteral("done"), QString::fromUtf8(tag), kind, QString::fromUtf8(contract),
                   QString::fromUtf8(app)};
}

// One exception without scenes, so it holds in any scene. An empty `kinds` excuses every kind of
// finding for the tag.
Exceptions declared(const char* tag, QStringList kinds)
{
    return Exceptions{{{QString::fromUtf8(tag), std::move(kinds), {}, QStringLiteral("accepted")}}};
}

}

TEST(SpecDiffCompare, GeometryDiffersOnlyBeyondTwoPoints)
{
    const SpecFacts contract = facts({fact("deck", 10, 20, 120, 44)});
    // All four measures differ by exactly 2 (10 to 12, 20 to 18, 120 to 122, 44 to 42): the limit
    // itself is still accepted.
    EXPECT_TRUE(compare(contract, facts({fact("deck", 12, 18, 122, 42)})).isEmpty());
    // A drift of 2.01 is over the limit, yet the finding reads 122: the comparison uses the full
    // value and only the written form drops the fraction.
    EXPECT_EQ(compare(contract, facts({fact("deck", 10, 20, 122.01, 44)})),
              (QList<Finding>{finding("deck", Kind::size, "120×44", "122×44")}));
    EXPECT_EQ(compare(contract, facts({fact("deck", 10, 22.01, 120, 44)})),
              (QList<Finding>{finding("deck", Kind::position, "(10, 20)", "(10, 22)")}));
    // Positions left out.
    EXPECT_TRUE(SpecDiff::compare("done", contract, facts({fact("deck", 50, 50, 120, 44)}), {}, false, {}, {})
                    .isEmpty());
}

TEST(SpecDiffCompare, PresenceOfHiddenContractFacts)
{
    const SpecFacts contract = facts({fact("selbar", 0, 900, 400, 44, "", false)});
    // A fact hidden in the contract and absent from the app agrees, so it isn't reported as
    // missing.
    EXPECT_TRUE(compare(contract, {}).isEmpty());
    // Position and size are far apart as well, but presence is the only finding.
    EXPECT_EQ(compare(contract, facts({fact("selbar", 0, 0, 10, 10)})),
              (QList<Finding>{finding("selbar", Kind::presence, "hidden", "shown")}));
    // Covered: nothing else is compared for a hidden contract fact.
    EXPECT_TRUE(compare(contract, facts({fact("selbar", 0, 0, 10, 10)}), declared("selbar", {"PRESENCE"})).isEmpty());
}

TEST(SpecDiffCompare, TextIsComparedExactlyUnlessTheContractLeavesItOut)
{
    // An empty contract text means the text isn't compared, so "Select" in the app passes.
    // Otherwise case and a trailing space both count.
    const SpecFacts app = facts({fact("deck.select", 0, 0, 60, 28, "Select")});
    EXPECT_TRUE(compare(facts({fact("deck.select", 0, 0, 60, 28)}), app).isEmpty());
    EXPECT_EQ(compare(facts({fact("deck.select", 0, 0, 60, 28, "select")}), app),
              (QList<Finding>{finding("deck.select", Kind::text, "\"select\"", "\"Select\"")}));
    EXPECT_EQ(compare(facts({fact("deck.select", 0, 0, 60, 28, "Select ")}), app).size(), 1);
}

TEST(SpecDiffCompare, PositionDriftOnBothAxesNeedsBothExcused)
{
    // Both axes drift by 3 (16 to 19, 88 to 91), over the limit of 2, and size and text agree, so
    // position alone is at stake.
    const SpecFacts contract = facts({fact("rail.foot.primary", 16, 88, 260, 44)});
    const SpecFacts app = facts({fact("rail.foot.primary", 19, 91, 260, 44)});
    // The two axes share one finding, so excusing a single axis leaves it whole, with both
    // coordinates still written. The exception names the parent tag "rail.foot" and reaches
    // "rail.foot.primary" below it.
    const QList<Finding> both{finding("rail.foot.primary", Kind::position, "(16, 88)", "(19, 91)")};
    EXPECT_EQ(compare(contract, app, declared("rail.foot", {"POSITION-X"})), both);
    EXPECT_EQ(compare(contract, app, declared("rail.foot", {"POSITION-Y"})), both);
    EXPECT_TRUE(compare(contract, app, declared("rail.foot", {"POSITION-X", "POSITION-Y"})).isEmpty());
    EXPECT_TRUE(compare(contract, app, declared("rail.foot", {"POSITION"})).isEmpty());
    // Drift on one axis only is excused by that axis alone.
    const SpecFacts xOnly = facts({fact("rail.foot.primary", 19, 88, 260, 44)});
    EXPECT_TRUE(compare(contract, xOnly, declared("rail.foot", {"POSITION-X"})).isEmpty());
    EXPECT_EQ(compare(contract, xOnly, declared("rail.foot", {"POSITION-Y"})).size(), 1);
}

TEST(SpecDiffCompare, MissingAndExtraFactsInTagOrder)
{
    // Listed out of tag order on purpose. The hidden "crop.bar" must not turn up among the missing
    // facts.
    const SpecFacts contract = facts({
        fact("rail.foot.primary", 900, 850, 120, 44, "Save"),
        fact("deck", 0, 0, 120.5, 30.25, "Auto"),
        fact("crop.bar", 0, 0, 1, 1, "", false),
    });
    const SpecFacts app = facts({fact("zzz", 0, 0, 1, 1), fact("hero", 0, 0, 1, 1)});
    // Tag order holds within each group, not across them: the missing facts come first, so
    // "rail.foot.primary" stands before the extra "hero". Sizes here keep their fraction, and a
    // whole number gets ".0", unlike in a size finding.
    EXPECT_EQ(compare(contract, app), (QList<Finding>{
                                          finding("deck", Kind::missingInApp, "120.5×30.25 \"Auto\"", "—"),
                                          finding("rail.foot.primary", Kind::missingInApp, "120.0×44.0 \"Save\"", "—"),
                                          finding("hero", Kind::extraInApp, "—", "present"),
                                          finding("zzz", Kind::extraInApp, "—", "present"),
                                      }));
    // An app that reports nothing: every shown contract fact is missing.
    EXPECT_EQ(compare(contract, {}).size(), 2);
    // With no kinds listed, the exception also covers a missing fact: of the four findings above,
    // the one for "deck" goes and three remain.
    const QList<Finding> excused = compare(contract, app, declared("deck", {}));
    EXPECT_EQ(excused.size(), 3);
    EXPECT_NE(excused.at(0).tag, QStringLiteral("deck"));
}

TEST(SpecDiffCompare, FindingsOfOneTagComeInOrderAfterTheWindow)
{
    // Text, width (100 to 110) and x (0 to 10) all differ, so one tag yields three findings whose
    // order can be checked.
    const SpecFacts contract = facts({fact("deck", 0, 0, 100, 30, "Auto")});
    const SpecFacts app = facts({fact("deck", 10, 0, 110, 30, "Grid")});
    EXPECT_EQ(compare(contract, app, {}, WindowFact{1280, 960}, WindowFact{1280, 963}),
              (QList<Finding>{
                  finding("(window)", Kind::windowSize, "1280×960", "1280×963"),
                  finding("deck", Kind::text, "\"Auto\"", "\"Grid\""),
                  finding("deck", Kind::size, "100×30", "110×30"),
                  finding("deck", Kind::position, "(0, 0)", "(10, 0)"),
              }));
    // One window absent: no window finding; the window's own tag excuses it.
    EXPECT_EQ(compare({}, {}, {}, WindowFact{1280, 960}, std::nullopt).size(), 0);
    // The window is excused through the tag "(window)" like any fact, even for a difference of
    // 280.
    EXPECT_TRUE(compare({}, {}, declared("(window)", {}), WindowFact{1280, 960}, WindowFact{1000, 960}).isEmpty());
}

TEST(SpecDiffCompare, AbsurdMeasuresAreWrittenWithoutOverflow)
{
    // 1e300 fits no integer type, and converting such a double to an integer is undefined
    // behaviour in C++, so the written form must not rely on a cast.
    const SpecFacts contract = facts({fact("hero", 1e300, -1e300, 1e300, 44)});
    const QList<Finding> found = compare(contract, facts({fact("hero", 0, 0, 10, 44)}));
    EXPECT_EQ(found, (QList<Finding>{finding("hero", Kind::size, "1e+300×44", "10×44"),
                                     finding("hero", Kind::position, "(1e+300, -1e+300)", "(0, 0)")}));
    // The missing form writes its measures by another rule (44.0, not 44) and must cope with the
    // same huge value. The empty text still gets its quotes.
    EXPECT_EQ(compare(contract, {}).at(0).contract, QStringLiteral("1e+300×44.0 \"\""));
}
