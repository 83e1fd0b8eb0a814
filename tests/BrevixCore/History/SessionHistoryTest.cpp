/*
 * Tests the record of finished sessions: one entry's JSON form, the savings worked out from it,
 * totals over many entries, and the store that keeps the list. A store may write to preferences,
 * share a list in memory or keep nothing. Entries are read one by one, so a damaged one is dropped
 * without losing its neighbours. Some tests plant raw JSON under the store's key, past the store
 * itself, to see how it copes with data it would not write.
 */
#include "BrevixCore/History/SessionHistory.h"

#include "BrevixCore/Json/JsonText.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using SessionHistory::Entry;
using SessionHistory::Store;
using nlohmann::json;

// The 250 ms are there so that the round trip also shows that fractions of a second survive. A
// quarter is exact in binary, so times can be compared for equality.
const QDateTime noon = QDateTime(QDate(2025, 3, 14), QTime(12, 0, 30, 250), Qt::UTC);

void storeJson(DefaultsStore& defaults, const json& value)
{
    defaults.setData(Store::key, jsonText(value));
}

// A missing or unreadable value becomes a null JSON value, so a test fails on its comparison and
// not on an empty optional.
json storedJson(const DefaultsStore& defaults)
{
    return parseJsonText(defaults.dataValue(Store::key).value_or(QByteArray())).value_or(json());
}

json entryJson(const char* destination, double finishedAt = 763650000.5)
{
    return {{"id", "6F1B7E3A-2C44-4E0B-9B0E-3D2C6A1F0E11"}, {"finishedAt", finishedAt}, {"files", 3},
            {"originalBytes", 3000}, {"resultBytes", 1000}, {"destination", destination}};
}

TEST(SessionHistory, EntryJsonRoundTripAndReferenceDate)
{
    const Entry entry{QUuid::createUuid(), noon, 4, 9000, 3000, QStringLiteral("Exports")};
    const json written = entry.toJson();
    // The count guards the written form: a key added to or dropped from toJson shows up here.
    EXPECT_EQ(written.size(), 6u);
    // The id is written in capitals and without braces.
    EXPECT_TRUE(written["id"].get<std::string>() == entry.id.toString(QUuid::WithoutBraces).toUpper().toStdString());
    // 2001-01-01 00:00:00 UTC is 0, and a second later is 1.
    Entry second;
    second.finishedAt = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1), Qt::UTC);
    EXPECT_EQ(second.toJson()["finishedAt"], 1.0);
    EXPECT_EQ(Entry::fromJson(written), entry);
    // Times before the reference date are negative, so -1 is the last second of the year 2000. The
    // other keys are missing and take their defaults.
    EXPECT_EQ(Entry::fromJson(json{{"finishedAt", -1}})->finishedAt, QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), Qt::UTC));
}

TEST(SessionHistory, EntryReading)
{
    // Only finishedAt is required. A null id counts as missing and gets a new one, an unknown key
    // is ignored, and missing numbers and text read as zero and empty.
    const std::optional<Entry> sparse = Entry::fromJson(json{{"finishedAt", 0}, {"id", nullptr}, {"extra", true}});
    ASSERT_TRUE(sparse);
    EXPECT_FALSE(sparse->id.isNull());
    EXPECT_EQ(sparse->files, 0);
    EXPECT_EQ(sparse->destination, QString());

    // A key that is present with a wrong value rejects the whole entry, unlike one that is
    // missing. The largest unsigned 64-bit number is whole but doesn't fit the signed count.
    const json bad[] = {
        json::array(),
        json{{"files", 1}},                                  // no finishedAt
        json{{"finishedAt", "2025-03-14"}},                  // not the number form
        json{{"finishedAt", 1e300}},                         // beyond any calendar
        json{{"finishedAt", 0}, {"id", "not-a-uuid"}},
        json{{"finishedAt", 0}, {"files", 1.5}},
        json{{"finishedAt", 0}, {"files", std::numeric_limits<quint64>::max()}},
        json{{"finishedAt", 0}, {"destination", 7}},
    };
    for (const json& value : bad)
        EXPECT_FALSE(Entry::fromJson(value)) << value.dump();
}

TEST(SessionHistory, SavedPercentAndBytes)
{
    struct Case
    {
        qint64 original, result, bytes;
        int percent;
    };
    // 1000 to 333 saves 667, and 66.7 percent rounds to 67. A larger result counts as no saving,
    // never a negative one. Without a positive original the percentage is 0, which also avoids
    // dividing by zero. In the last row the difference is beyond 64 bits, so it stops at the
    // largest value.
    const Case cases[] = {
        {1000, 333, 667, 67},
        {1000, 1005, 0, 0},
        {0, 50, 0, 0},
        {-10, -20, 10, 0},
        {200, 199, 1, 1}, // 0.5 rounds away from zero
        {std::numeric_limits<qint64>::max(), -std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.original) + " " + std::to_string(c.result));
        EXPECT_EQ(SessionHistory::savedBytes(c.original, c.result), c.bytes);
        EXPECT_EQ(SessionHistory::savedPercent(c.original, c.result), c.percent);
        // The entry's own methods must agree with the free functions for the same numbers.
        const Entry entry{{}, noon, 1, c.original, c.result, {}};
        EXPECT_EQ(entry.savedBytes(), c.bytes);
        EXPECT_EQ(entry.savedPercent(), c.percent);
    }
}

TEST(SessionHistory, Total)
{
    EXPECT_EQ(SessionHistory::total({}), SessionHistory::Total{});
    const QList<Entry> entries{{{}, noon, 2, 100, 40, {}}, {{}, noon, 3, 50, 70, {}}};
    // Sizes are summed as they are: 100 + 50 = 150 and 40 + 70 = 110, with the second entry's
    // growth included.
    EXPECT_EQ(SessionHistory::total(entries), (SessionHistory::Total{5, 150, 110}));
    const qint64 most = std::numeric_limits<qint64>::max();
    const QList<Entry> huge{{{}, noon, most, most, 1, {}}, {{}, noon, 1, most, 1, {}}};
    // A sum that would overflow stays at the largest value, each field by itself: files and
    // original sizes stop there, while the results still add up to 2.
    EXPECT_EQ(SessionHistory::total(huge), (SessionHistory::Total{most, most, 2}));
}

TEST(SessionHistory, RecordingIntoPreferences)
{
    MemoryDefaultsStore defaults;
    const Store store(&defaults);
    // A session without files isn't recorded, and the key isn't even created.
    EXPECT_FALSE(store.record(0, 100, 50, QStringLiteral("Desktop"), noon));
    EXPECT_FALSE(defaults.hasStoredValue(Store::key));

    EXPECT_TRUE(store.record(2, 1000, 400, QStringLiteral("Desktop"), noon));
    // The static form writes to the same list as the store object, so both entries show up in one
    // load.
    EXPECT_TRUE(Store::record(1, 500, 100, QStringLiteral("Clipboard"), noon.addSecs(60), defaults));
    const QList<Entry> entries = store.load();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].destination, QStringLiteral("Clipboard"));
    EXPECT_EQ(entries[0].finishedAt, noon.addSecs(60));
    // The id is random, so it is copied from the loaded entry and only the other fields are really
    // compared.
    EXPECT_EQ(entries[1], (Entry{entries[1].id, noon, 2, 1000, 400, QStringLiteral("Desktop")}));
    EXPECT_NE(entries[0].id, entries[1].id);

    // Stored compactly, newest first.
    const QByteArray data = *defaults.dataValue(Store::key);
    EXPECT_FALSE(data.contains('\n'));
    EXPECT_EQ(storedJson(defaults)[0]["destination"], "Clipboard");

    Store::clear(defaults);
    EXPECT_FALSE(defaults.hasStoredValue(Store::key));
    EXPECT_TRUE(store.load().isEmpty());
}

TEST(SessionHistory, RecordingKeepsTheNewest200)
{
    MemoryDefaultsStore defaults;
    QList<Entry> full;
    // Each entry is a second older than the one before, so the list is already newest first and
    // exactly full.
    for (int i = 0; i < Store::limit; ++i)
        full.append(Entry{QUuid::createUuid(), noon.addSecs(-i), 1, i, 0, QString::number(i)});
    Store::save(full, defaults);
    ASSERT_EQ(Store::load(defaults), full);

    EXPECT_TRUE(Store(&defaults).record(7, 1, 1, QStringLiteral("new"), noon.addSecs(1)));
    const QList<Entry> after = Store::load(defaults);
    ASSERT_EQ(after.size(), Store::limit);
    EXPECT_EQ(after.first().destination, QStringLiteral("new"));
    // The new entry moves the others down by one, so the entry at limit - 2 is now last and the
    // oldest, at limit - 1, is gone.
    EXPECT_EQ(after.last(), full[Store::limit - 2]);
}

TEST(SessionHistory, DamagedStoredHistory)
{
    MemoryDefaultsStore defaults;
    // The second entry lacks "finishedAt": the others still read, in order.
    storeJson(defaults, json::array({entryJson("a"), json{{"files", 2}}, entryJson("c"), 42}));
    QList<Entry> read = Store::load(defaults);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].destination, QStringLiteral("a"));
    EXPECT_EQ(read[1].destination, QStringLiteral("c"));

    // An entry without an id gets a new one on every read, until the history is written again.
    json noID = entryJson("x");
    noID.erase("id");
    storeJson(defaults, json::array({noID}));
    // The id is made while reading and not stored, so two loads differ. Saving a loaded list fixes
    // it, as the last comparison shows.
    const QUuid first = Store::load(defaults)[0].id;
    EXPECT_NE(Store::load(defaults)[0].id, first);
    Store::save(Store::load(defaults), defaults);
    EXPECT_EQ(Store::load(defaults)[0].id, Store::load(defaults)[0].id);

    // A stored value that is not data, or data that is not an array, reads as no history; the
    // next recording replaces it with a one-entry list.
    defaults.setString(Store::key, QStringLiteral("[]"));
    EXPECT_TRUE(Store::load(defaults).isEmpty());
    for (const QByteArray& data : {QByteArray("{\"id\": 1}"), QByteArray("not json"), QByteArray()}) {
        defaults.setData(Store::key, data);
        EXPECT_TRUE(Store::load(defaults).isEmpty());
        // Recording starts from an empty list when the stored value can't be read, so damaged data
        // doesn't block new entries.
        EXPECT_TRUE(Store(&defaults).record(1, 10, 5, QStringLiteral("Desktop"), noon));
        EXPECT_EQ(Store::load(defaults).size(), 1);
    }
}

TEST(SessionHistory, InMemoryStoresShareTheirBox)
{
    const Store store = Store::inMemory();
    // Copying the store copies a reference to the list, not its contents, so a recording through
    // either is seen by both.
    const Store copy = store;
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_TRUE(store.record(3, 300, 100, QStringLiteral("Desktop"), noon));
    EXPECT_TRUE(copy.record(1, 10, 5, QStringLiteral("Clipboard"), noon));
    EXPECT_EQ(store.load().size(), 2);
    EXPECT_EQ(copy.load(), store.load());
    // Each call to inMemory makes a new, separate list.
    EXPECT_EQ(Store::inMemory().load().size(), 0);

    // A store with neither keeps nothing and still reports a recording.
    const Store nowhere;
    // The result tells whether there was a session worth recording, not whether it was kept: one
    // file gives true and none gives false, though nothing is stored in either case.
    EXPECT_TRUE(nowhere.record(1, 1, 1, {}, noon));
    EXPECT_FALSE(nowhere.record(0, 1, 1, {}, noon));
    EXPECT_TRUE(nowhere.load().isEmpty());
}

}
