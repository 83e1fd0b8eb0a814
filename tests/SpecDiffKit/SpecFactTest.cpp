/*
 * Tests a single fact's two outward forms, the one-line text and the JSON object, and the number
 * formatting under the text form. The text form loses fractions, while JSON must give back an
 * equal fact. Reading accepts an object only when each key is present with its exact type, and
 * converts nothing.
 */
#include "SpecDiffKit/SpecFact.h"
#include "SpecDiffKit/SpecMeasure.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

SpecFact cancel()
{
    return SpecFact{QStringLiteral("rail.foot.cancel"), true, QStringLiteral("Cancel"), 900, 24, 72, 28};
}

// JSON that doesn't parse becomes an empty object here, which is unreadable too. Rows meant to
// fail must therefore stay valid JSON, or they pass for the wrong reason.
std::optional<SpecFact> read(const char* json)
{
    return SpecFact::fromJson(QJsonDocument::fromJson(json).object());
}

}

TEST(SpecFact, TextFormTruncatesTowardZero)
{
    EXPECT_EQ(cancel().textForm(), QStringLiteral("\u2713 rail.foot.cancel \"Cancel\" 72\u00D728 @900,24"));

    // Truncation, not rounding or flooring: 44.9 gives 44, -7.9 gives -7, and -0.5 gives 0 without
    // a minus sign.
    SpecFact hidden{QStringLiteral("deck"), false, QString(), -0.5, -7.9, 44.9, 120.7};
    EXPECT_EQ(hidden.textForm(), QStringLiteral("\u00B7 deck \"\" 44\u00D7120 @0,-7"));
}

TEST(SpecFact, MeasuresBeyondAnIntegerAreWrittenWithoutACast)
{
    // The last rows sit at the edge of a signed 64-bit integer: 2^63 is one past its largest value
    // and -2^63 is its smallest. Both are still written digit by digit, whereas 1e300 takes the
    // exponent form and gets no ".0".
    const struct
    {
        double value;
        const char* whole;
        const char* shortest;
    } cases[] = {
        {44, "44", "44.0"},
        {120.5, "120", "120.5"},
        {-3, "-3", "-3.0"},
        {1e300, "1e+300", "1e+300"},
        {-1e300, "-1e+300", "-1e+300"},
        {9223372036854775808.0, "9223372036854775808", "9223372036854775808.0"},
        {-9223372036854775808.0, "-9223372036854775808", "-9223372036854775808.0"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpecMeasure::whole(c.value), QString::fromLatin1(c.whole)) << c.value;
        EXPECT_EQ(SpecMeasure::shortest(c.value), QString::fromLatin1(c.shortest)) << c.value;
    }
    SpecFact absurd = cancel();
    absurd.width = 1e300;
    EXPECT_EQ(absurd.textForm(), QStringLiteral("\u2713 rail.foot.cancel \"Cancel\" 1e+300\u00D728 @900,24"));
}

TEST(SpecFact, JsonCarriesAllSevenKeysAndReadsBack)
{
    const QJsonObject json = cancel().toJson();
    EXPECT_EQ(json.keys(), (QStringList{"height", "shown", "tag", "text", "width", "x", "y"}));
    // A real boolean is needed, since reading rejects both 1 and "true" for this key.
    EXPECT_TRUE(json.value("shown").isBool());
    EXPECT_EQ(SpecFact::fromJson(json), cancel());

    // Keys the record does not have are not read.
    EXPECT_EQ(read(R"({"tag":"a","shown":false,"text":"","x":1,"y":2,"width":3,"height":4,"extra":7})"),
              (SpecFact{"a", false, "", 1, 2, 3, 4}));
}

TEST(SpecFact, ReadingIsStrict)
{
    // Each row has one defect and is otherwise complete, so a failure points at the check that was
    // lost.
    const char* unreadable[] = {
        R"({"tag":"a","shown":true,"x":1,"y":2,"width":3,"height":4})",            // no text
        R"({"tag":"a","shown":"true","text":"","x":1,"y":2,"width":3,"height":4})", // shown as a string
        R"({"tag":"a","shown":1,"text":"","x":1,"y":2,"width":3,"height":4})",      // shown as a number
        R"({"tag":"a","shown":true,"text":"","x":"1","y":2,"width":3,"height":4})", // x as a string
        R"({"tag":7,"shown":true,"text":"","x":1,"y":2,"width":3,"height":4})",     // tag as a number
        R"({"tag":"a","shown":true,"text":null,"x":1,"y":2,"width":3,"height":4})", // text null
        R"({"tag":"a","shown":true,"text":"","x":1,"y":2,"width":3})",              // no height
    };
    for (const char* json : unreadable)
        EXPECT_FALSE(read(json)) << json;
    // A value that isn't an object at all is refused the same way, with an empty result.
    EXPECT_FALSE(SpecFact::fromJson(QJsonValue(QStringLiteral("fact"))));
}
