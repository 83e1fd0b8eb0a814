/*
 * Checks how typed records are read from JSON and how JSON text is parsed within bounds. A
 * JsonReader wraps one JSON value, chained read calls fill the fields in place, and ok is asked
 * once at the end to decide whether the record counts. Sample and Holder follow that pattern for a
 * flat and a nested record, each through its own static fromJson. The JsonText tests cover
 * parseJsonText, which returns an empty optional for text it refuses, and jsonText, which turns a
 * value back into bytes.
 */
#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Json/JsonText.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

enum class Tint { red, deepBlue };

} // namespace

// A specialisation must stand in a namespace that encloses its primary template, so the unnamed
// namespace closes before this one and opens again after it.
template<>
struct StoredNames<Tint>
{
    // The stored name "deep blue" differs from the identifier deepBlue, so the tests can tell that
    // this table is what gets matched.
    static constexpr std::array table{
        std::pair{Tint::red, std::string_view("red")},
        std::pair{Tint::deepBlue, std::string_view("deep blue")},
    };
};

namespace {

// A small record standing in for the real ones: defaults, one field of every kind.
struct Sample
{
    // Defaults such as true, 7 and 0.5 differ from zero, so a field left alone can be told from
    // one that was reset.
    bool flag = true;
    int count = 7;
    qint64 bytes = 0;
    double amount = 0.5;
    QString name = QStringLiteral("default");
    Tint tint = Tint::red;
    std::optional<Tint> accent;

    static std::optional<Sample> fromJson(const json& value)
    {
        Sample s;
        JsonReader in(value);
        in.read("flag", s.flag).read("count", s.count).read("bytes", s.bytes).read("amount", s.amount);
        in.read("name", s.name).read("tint", s.tint).read("accent", s.accent);
        // Some fields may already be filled when a later one fails. Returning nothing keeps a
        // half-read record from getting out.
        if (!in.ok())
            return std::nullopt;
        return s;
    }
};

struct Holder
{
    Sample inner;
    std::optional<Sample> extra;
    QList<Sample> list;

    static std::optional<Holder> fromJson(const json& value)
    {
        Holder h;
        JsonReader in(value);
        // The limit of 3 counts the entries that could be read, not those present in the array.
        in.read("inner", h.inner).read("extra", h.extra).readEntries("list", h.list, 3);
        if (!in.ok())
            return std::nullopt;
        return h;
    }
};

TEST(JsonReader, AbsentNullAndUnknownKeysKeepTheDefaults)
{
    // The second text gives null for known keys and adds an unknown key "x"; neither counts as a
    // failure.
    for (const char* text : {R"({})", R"({"flag": null, "count": null, "name": null, "tint": null, "x": [1]})"}) {
        SCOPED_TRACE(text);
        const std::optional<Sample> s = Sample::fromJson(json::parse(text));
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->flag);
        EXPECT_EQ(s->count, 7);
        EXPECT_EQ(s->name, QStringLiteral("default"));
        EXPECT_EQ(s->tint, Tint::red);
        EXPECT_FALSE(s->accent);
    }
}

TEST(JsonReader, ReadsPresentValues)
{
    const auto s = Sample::fromJson(json::parse(
        R"({"flag": false, "count": -3, "bytes": 9000000000, "amount": 2, "name": "é ’", "tint": "deep blue", "accent": "red"})"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->flag);
    EXPECT_EQ(s->count, -3);
    // Nine billion does not fit into 32 bits, so this shows that the value is carried in 64 bits
    // all the way.
    EXPECT_EQ(s->bytes, Q_INT64_C(9000000000));
    EXPECT_EQ(s->amount, 2.0); // an integer is a number too
    EXPECT_EQ(s->name, QStringLiteral("é ’"));
    EXPECT_EQ(s->tint, Tint::deepBlue);
    EXPECT_EQ(s->accent, Tint::red);
}

TEST(JsonReader, AnyWrongTypeOrUnknownNameFailsTheWholeRecord)
{
    // Nothing is converted on the way: 1 and "true" are no booleans, and 1.5 is not cut down to an
    // integer. Stored names must match in full and in case, so "Red" and "blue" both fail.
    const char* cases[] = {
        R"([])",
        R"("text")",
        R"({"flag": 1})",
        R"({"flag": "true"})",
        R"({"count": 1.5})",
        R"({"count": "7"})",
        R"({"amount": "0.5"})",
        R"({"name": 5})",
        R"({"tint": "Red"})",
        R"({"tint": "blue"})",
        R"({"tint": 0})",
        R"({"accent": "green"})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Sample::fromJson(json::parse(text)));
    }
}

TEST(JsonReader, IntegersBeyondTheFieldSaturate)
{
    // The second number is 2^64 - 1, the largest unsigned 64-bit value. A plain cast to qint64
    // would make it -1 instead of the maximum.
    const auto s = Sample::fromJson(json::parse(R"({"count": 99999999999, "bytes": 18446744073709551615})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, std::numeric_limits<int>::max());
    EXPECT_EQ(s->bytes, std::numeric_limits<qint64>::max());
    EXPECT_EQ(Sample::fromJson(json::parse(R"({"count": -99999999999})"))->count, std::numeric_limits<int>::min());
}

TEST(JsonReader, NestedFailureFailsTheContainerButArraysSkipBadEntries)
{
    EXPECT_FALSE(Holder::fromJson(json::parse(R"({"inner": {"count": "x"}})")));
    // An optional field may be absent, but a present value of the wrong type still fails the whole
    // container.
    EXPECT_FALSE(Holder::fromJson(json::parse(R"({"extra": 3})")));
    // Leniency applies to the entries only; the list itself has to be an array.
    EXPECT_FALSE(Holder::fromJson(json::parse(R"({"list": {}})")));

    // The entries with "bad", 4 and null are skipped and do not use up the limit, so counts 1, 2
    // and 3 fill the list and 4 is left out. A null entry is not read as a record of defaults.
    const auto h = Holder::fromJson(json::parse(
        R"({"extra": {"count": 1}, "list": [{"count": 1}, {"count": "bad"}, 4, {"count": 2}, null, {"count": 3}, {"count": 4}]})"));
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->extra);
    EXPECT_EQ(h->extra->count, 1);
    ASSERT_EQ(h->list.size(), 3); // bad entries skipped, then capped at three readable ones
    EXPECT_EQ(h->list[0].count, 1);
    EXPECT_EQ(h->list[1].count, 2);
    EXPECT_EQ(h->list[2].count, 3);
}

TEST(JsonReader, FailureNamesTheKey)
{
    const json value = json::parse(R"({"count": "x", "flag": 3})");
    JsonReader in(value);
    int count = 0;
    bool flag = false;
    in.read("count", count).read("flag", flag);
    EXPECT_FALSE(in.ok());
    // Both keys hold a wrong type, and the message names the one read first; the later failure
    // does not replace it.
    EXPECT_TRUE(in.failure().startsWith(QStringLiteral("count:"))) << in.failure().toStdString();
}

TEST(JsonReader, BytesAndUuids)
{
    std::optional<QByteArray> bytes;
    std::optional<QUuid> uuid;
    const json value = json::parse(R"({"b": "AAEC/w==", "u": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})");
    JsonReader in(value);
    in.readBase64("b", bytes).read("u", uuid);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(*bytes, QByteArray::fromHex("000102ff"));
    // QUuid compares values and not text, so upper and lower case spellings are equal.
    EXPECT_EQ(*uuid, QUuid::fromString(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));

    for (const char* text : {R"({"b": "not base64!"})", R"({"b": 12})", R"({"u": "not-a-uuid"})"}) {
        SCOPED_TRACE(text);
        const json badValue = json::parse(text);
        JsonReader bad(badValue);
        // Both variables still hold the values read above, so only ok tells that this read failed.
        bad.readBase64("b", bytes).read("u", uuid);
        EXPECT_FALSE(bad.ok());
    }
}

TEST(JsonText, ParsesWithoutThrowingAndWritesSortedKeys)
{
    EXPECT_FALSE(parseJsonText("{\"a\": "));
    EXPECT_FALSE(parseJsonText("1e999")); // too large for a double
    EXPECT_FALSE(parseJsonText(""));
    EXPECT_FALSE(parseJsonText("{\"a\": \"\xff\"}")); // not UTF-8
    const std::optional<json> value = parseJsonText(R"({"b": 1, "a": [true, null]})");
    ASSERT_TRUE(value);
    // The keys went in as b, a and come out as a, b, without any spaces, so equal values give
    // equal bytes.
    EXPECT_EQ(jsonText(*value), QByteArray(R"({"a":[true,null],"b":1})"));
}

TEST(JsonText, TextPastTheBoundsIsRefused)
{
    // A depth of 3 gives "[[[]]]".
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    // A count of 3 gives "[0,0,0]", with the first zero written out and the rest repeated.
    const auto values = [](int count) { return "[0" + QByteArray(",0").repeated(count - 1) + "]"; };
    EXPECT_TRUE(parseJsonText(nested(64)));
    EXPECT_FALSE(parseJsonText(nested(65)));
    EXPECT_FALSE(parseJsonText(nested(200000)));
    // The depth is 3: object, array, inner object. The seven values are those three, the keys "a"
    // and "b", the 1 and the null.
    EXPECT_TRUE(parseJsonText(R"({"a": [1, {"b": null}]})", JsonBounds{3, 7}));
    EXPECT_FALSE(parseJsonText(R"({"a": [1, {"b": null}]})", JsonBounds{2, 7}));
    EXPECT_FALSE(parseJsonText(R"({"a": [1, {"b": null}]})", JsonBounds{3, 6})) << "keys count as values";
    // The array counts as well: 999999 zeros and the array make exactly one million, which is
    // still accepted, and one more zero is too many.
    EXPECT_TRUE(parseJsonText(values(999999)));
    EXPECT_FALSE(parseJsonText(values(1000000)));
}

} // namespace
