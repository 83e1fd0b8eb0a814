/*
 * Tests adding custom presets to a list, reading and writing them as JSON, and keeping them in a
 * defaults store. CustomPresets::add returns either the new list or a Problem, fromJson refuses a
 * bad value as a whole, and the store keeps the presets as one array under one key and skips
 * damaged entries when it loads them. The store tests run on a MemoryDefaultsStore.
 */
#include "BrevixCore/Json/JsonText.h"
#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "support/QStringPrinting.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Problem = CustomPresets::Problem;

// The default id is made anew on every call that leaves it out, so presets made here do not share
// one. The version 9.9.9 is a marker that shows whether add keeps it or replaces it.
CustomPreset named(const QString& name, const QString& id = CustomPreset::freshID())
{
    CustomPreset preset;
    preset.id = id;
    preset.name = name;
    preset.createdAtAppVersion = QStringLiteral("9.9.9");
    return preset;
}

TEST(CustomPresets, AddTrimsAndStampsTheRunningVersion)
{
    CustomPreset candidate = named(QStringLiteral("  Blog\n"), QStringLiteral("ID-1"));
    candidate.settings.quality = 0.33;
    const QList<CustomPreset> before{named(QStringLiteral("Prints"))};
    const auto added = CustomPresets::add(candidate, before);
    ASSERT_TRUE(std::holds_alternative<QList<CustomPreset>>(added));
    const QList<CustomPreset>& list = std::get<QList<CustomPreset>>(added);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], before[0]);
    EXPECT_EQ(list[1].id, QStringLiteral("ID-1"));
    EXPECT_EQ(list[1].name, QStringLiteral("Blog"));
    EXPECT_DOUBLE_EQ(list[1].settings.quality, 0.33);
    // The candidate's own version is ignored.
    EXPECT_EQ(list[1].createdAtAppVersion, CustomPreset::currentAppVersion());
    EXPECT_FALSE(CustomPreset::currentAppVersion().isEmpty());
}

// The new name is trimmed and then compared without regard to case, also beyond ASCII: ÉTÉ clashes
// with été. The Problem carries the trimmed new name as typed, PRINTS, not the stored Prints.
TEST(CustomPresets, AddRefusesEmptyAndTakenNames)
{
    const QList<CustomPreset> list{named(QStringLiteral("Prints")), named(QStringLiteral(" Web ")),
                                   named(QString::fromUtf8("été"))};
    struct Case
    {
        QString name;
        Problem problem;
    };
    const Case cases[] = {
        {QStringLiteral(" \n\t "), Problem::emptyName()},
        {QString(), Problem::emptyName()},
        {QStringLiteral("  PRINTS\n"), Problem::duplicateName(QStringLiteral("PRINTS"))},
        {QStringLiteral("prints"), Problem::duplicateName(QStringLiteral("prints"))},
        {QString::fromUtf8("ÉTÉ"), Problem::duplicateName(QString::fromUtf8("ÉTÉ"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto result = CustomPresets::add(named(c.name), list);
        ASSERT_TRUE(std::holds_alternative<Problem>(result));
        EXPECT_EQ(std::get<Problem>(result), c.problem);
    }
    // Stored names are compared as they stand, untrimmed: " Web " does not take "Web".
    EXPECT_TRUE(std::holds_alternative<QList<CustomPreset>>(CustomPresets::add(named(QStringLiteral("Web")), list)));
}

TEST(CustomPreset, JsonReading)
{
    // Only the name is required: settings and version fall back to defaults, and the id is a fresh
    // UUID in upper case.
    const std::optional<CustomPreset> bare = CustomPreset::fromJson(json{{"name", "Only a name"}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->name, QStringLiteral("Only a name"));
    EXPECT_EQ(bare->settings, CompressionSettings());
    EXPECT_EQ(bare->createdAtAppVersion, QStringLiteral("0.0.0"));
    EXPECT_FALSE(QUuid::fromString(bare->id).isNull());
    EXPECT_EQ(bare->id, bare->id.toUpper());
    EXPECT_NE(CustomPreset::fromJson(json{{"name", "x"}})->id, CustomPreset::fromJson(json{{"name", "x"}})->id);

    // An optional field may be absent, but one that is present with a wrong type or an unknown
    // format rejects the whole preset instead of falling back to its default. A good entry wrapped
    // in an array is refused too.
    const json bad[] = {
        json::array({json{{"name", "x"}}}),
        json("name"),
        json{{"id", "A"}},
        json{{"name", nullptr}},
        json{{"name", 3}},
        json{{"name", "x"}, {"id", 5}},
        json{{"name", "x"}, {"createdAtAppVersion", false}},
        json{{"name", "x"}, {"settings", json{{"format", "gif"}}}},
        json{{"name", "x"}, {"settings", "fast"}},
    };
    for (const json& value : bad)
        EXPECT_FALSE(CustomPreset::fromJson(value)) << value.dump();

    CustomPreset full = named(QStringLiteral("Full"));
    full.settings.format = OutputFormat::webp;
    const json written = full.toJson();
    // Fails when a key is added to or dropped from the written form, which the round trip below
    // might not notice.
    EXPECT_EQ(written.size(), 4u);
    EXPECT_EQ(CustomPreset::fromJson(written), full);
}

class PresetStoreTest : public ::testing::Test {
protected:
    void storeArray(const json& array) { defaults.setData(DefaultsCustomPresetStore::key, jsonText(array)); }

    // Must stay above store: members are built in the order they are declared, and store is built
    // from this one.
    MemoryDefaultsStore defaults;
    DefaultsCustomPresetStore store{defaults};
};

TEST_F(PresetStoreTest, SavesOneCompactArrayAndLoadsItBack)
{
    EXPECT_TRUE(store.load().isEmpty());
    CustomPreset second = named(QStringLiteral("Second"));
    second.settings.maxLongEdge = 2048;
    const QList<CustomPreset> presets{named(QStringLiteral("First")), second};
    store.save(presets);
    const QByteArray data = defaults.dataValue(DefaultsCustomPresetStore::key).value_or(QByteArray());
    EXPECT_FALSE(data.contains('\n'));
    // Text that does not parse becomes a null value, which the array check below then reports.
    const json stored = parseJsonText(data).value_or(json());
    ASSERT_TRUE(stored.is_array());
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(store.load(), presets);

    store.save({});
    EXPECT_TRUE(store.load().isEmpty());
}

TEST_F(PresetStoreTest, DamagedEntriesAreSkipped)
{
    // The middle entry has no name and is dropped; its neighbours still load, in their order.
    storeArray(json::array({json{{"name", "one"}, {"id", "1"}}, json{{"id", "2"}}, json{{"name", "three"}, {"id", "3"}}}));
    const QList<CustomPreset> loaded = store.load();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].name, QStringLiteral("one"));
    EXPECT_EQ(loaded[1].name, QStringLiteral("three"));

    // Without an id, an entry gets a new one on every load until it is saved again.
    storeArray(json::array({json{{"name", "no id"}}}));
    const QString first = store.load()[0].id;
    EXPECT_NE(store.load()[0].id, first);
    // Saving writes the id made during this load into the entry, so from here on every load reads
    // the same one.
    store.save(store.load());
    EXPECT_EQ(store.load()[0].id, store.load()[0].id);

    // A value that is not data, or data that is not an array, loads as no presets.
    defaults.setString(DefaultsCustomPresetStore::key, QStringLiteral("[]"));
    EXPECT_TRUE(store.load().isEmpty());
    // An object, an array cut short, and no bytes at all.
    for (const char* data : {R"({"name": "x"})", "[{", ""}) {
        defaults.setData(DefaultsCustomPresetStore::key, QByteArray(data));
        EXPECT_TRUE(store.load().isEmpty()) << data;
    }
}

}
