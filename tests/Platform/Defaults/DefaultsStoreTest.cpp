/*
 * Pins the list of preference keys with their defaults, and tests the rules of DefaultsStore on
 * its in-memory kind: converting reads, accepted types and change signals. A read gives the stored
 * value or else the registered default, and signals follow that effective value, not the act of
 * writing. Each test of the store makes a new one, so nothing carries over.
 */
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(DefaultsKeys, EveryKeyIsListedOnceAndNoneDefaultsAreNotRegistered)
{
    const QStringList keys = DefaultsKeys::allKeys();
    // A new key changes this count, and also the 11 below if it has no default.
    EXPECT_EQ(keys.size(), 57);
    // A set drops duplicates, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()).size(), size_t(keys.size()));
    const QVariantMap defaults = DefaultsKeys::registeredDefaults();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_TRUE(keys.contains(it.key())) << it.key().toStdString();
    for (const char* none : {"whatsNewSeenVersion", "lastRecipe", "saveLocationBookmark", "recentSaveFolders",
             "customPresets", "sessionHistory", "watermarks", "watchFolders", "watchFolderWatermarks",
             "watchFolderFailedAttempts", "watchFolderFinishedSinceMark"})
        EXPECT_FALSE(defaults.contains(QString(none))) << none;
    // 57 keys less the eleven named above leaves 46 defaults. As each default belongs to a listed
    // key, every other key must have one.
    EXPECT_EQ(defaults.size(), keys.size() - 11);
}

TEST(DefaultsKeys, DefaultsHaveTheirKinds)
{
    // Nothing is stored in this test, so each read below falls through to a default that a new
    // store already has.
    MemoryDefaultsStore store;
    EXPECT_EQ(store.value(DefaultsKeys::textScalePercent), QVariant(qint64(100)));
    EXPECT_EQ(store.value(DefaultsKeys::clipboardFloorBytes), QVariant(qint64(1000000)));
    EXPECT_EQ(store.value(DefaultsKeys::imagesAtOnce), QVariant(qint64(0)));
    EXPECT_EQ(store.value(DefaultsKeys::useSystemAccent), QVariant(true));
    EXPECT_EQ(store.value(DefaultsKeys::sortReversed), QVariant(false));
    EXPECT_EQ(store.stringValue(DefaultsKeys::suffix), "-web");
    EXPECT_EQ(store.stringValue(DefaultsKeys::chromaSubsampling), "auto");
    EXPECT_EQ(store.stringValue(DefaultsKeys::colourHandling), "keepOriginalProfile");
    EXPECT_EQ(store.stringValue(DefaultsKeys::saveLocationPath), "");
    // Neither stored nor registered, so the read reports that there is no value instead of making
    // one up.
    EXPECT_EQ(store.stringValue(DefaultsKeys::whatsNewSeenVersion), std::nullopt);
    EXPECT_EQ(store.dataValue(DefaultsKeys::customPresets), std::nullopt);
}

TEST(DefaultsStore, TypedReadsConvertLikeThePlatformStore)
{
    MemoryDefaultsStore store;
    // A stored value and what each typed read must make of it; nullopt where it has no reading as
    // a string.
    struct Case {
        QVariant stored;
        bool asBool;
        qint64 asInteger;
        double asDouble;
        std::optional<QString> asString;
    };
    // Fractions are cut off, so 2.9 reads as 2. NaN and 1e300 fit no qint64 and read as 0, yet are
    // true because they are not zero. Text has its own rules: " 42 " is 42 as a number but false
    // as a bool, while "YES" is true but 0. Bytes and lists convert to nothing, even when they
    // hold a 1.
    const Case cases[] = {
        {QVariant(true), true, 1, 1.0, std::nullopt},
        {QVariant(qint64(-7)), true, -7, -7.0, "-7"},
        {QVariant(2.9), true, 2, 2.9, "2.9"},
        {QVariant(std::nan("")), true, 0, std::nan(""), "nan"},
        {QVariant(1e300), true, 0, 1e300, "1e+300"},
        {QVariant(QString("YES")), true, 0, 0.0, "YES"},
        {QVariant(QString(" 42 ")), false, 42, 42.0, " 42 "},
        {QVariant(QString("web")), false, 0, 0.0, "web"},
        {QVariant(QByteArray("1")), false, 0, 0.0, std::nullopt},
        {QVariant(QVariantList{1}), false, 0, 0.0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Every row overwrites the same key, so the label is what tells which one failed.
        ASSERT_TRUE(store.setValue("k", c.stored)) << c.stored.toString().toStdString();
        const std::string label = c.stored.toString().toStdString();
        EXPECT_EQ(store.boolValue("k"), c.asBool) << label;
        EXPECT_EQ(store.integerValue("k"), c.asInteger) << label;
        // NaN is not equal even to itself, so it needs its own check.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(store.doubleValue("k"))) << label;
        else
            EXPECT_EQ(store.doubleValue("k"), c.asDouble) << label;
        EXPECT_EQ(store.stringValue("k"), c.asString) << label;
    }
    // Absent numbers and bools read as zero and false, so these reads cannot tell a missing value
    // from a stored zero; arrayValue() can.
    EXPECT_FALSE(store.boolValue("absent"));
    EXPECT_EQ(store.integerValue("absent"), 0);
    EXPECT_EQ(store.arrayValue("absent"), std::nullopt);
}

TEST(DefaultsStore, OnlyTheSevenKindsAreStored)
{
    MemoryDefaultsStore store;
    EXPECT_FALSE(store.setValue("when", QDateTime::currentDateTime()));
    // The check goes all the way down: one date inside a list inside a map refuses the whole
    // value.
    EXPECT_FALSE(store.setValue("nested", QVariantMap{{"a", QVariantList{1, QDateTime::currentDateTime()}}}));
    // 2^63 is 9223372036854775808, one more than the largest qint64.
    EXPECT_FALSE(store.setValue("huge", QVariant(qulonglong(1) << 63)));
    EXPECT_TRUE(store.storedKeys().isEmpty());

    EXPECT_TRUE(store.setValue("int", QVariant(int(5))));
    // Integers are widened to 64 bits on the way in, so an int comes back as a LongLong. The
    // string list below likewise becomes a plain list.
    EXPECT_EQ(store.value("int").typeId(), QMetaType::LongLong);
    EXPECT_TRUE(store.setValue("list", QStringList{"a", "b"}));
    EXPECT_EQ(store.arrayValue("list"), (QVariantList{QString("a"), QString("b")}));
    store.setDictionary("dict", {{"x", QByteArray("\x01\x02")}});
    EXPECT_EQ(store.dictionaryValue("dict")->value("x"), QVariant(QByteArray("\x01\x02")));
}

TEST(DefaultsStore, SignalsAKeyOnlyWhenItsValueChanges)
{
    MemoryDefaultsStore store;
    QStringList heard;
    QObject::connect(&store, &DefaultsStore::valueChanged, [&](const QString& key) { heard.append(key); });

    store.setString(DefaultsKeys::suffix, "-web"); // equal to the default
    EXPECT_EQ(heard.size(), 0);
    // Silent but still written, so the remove below has something to take away.
    EXPECT_TRUE(store.hasStoredValue(DefaultsKeys::suffix));
    store.remove(DefaultsKeys::suffix);            // back to an equal default
    EXPECT_EQ(heard.size(), 0);

    store.setString(DefaultsKeys::suffix, "-small");
    store.setString(DefaultsKeys::suffix, "-small");
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.at(0), "suffix");
    store.remove(DefaultsKeys::suffix);
    // The second "-small" was no change, but the remove is one: the value falls from "-small" back
    // to the default "-web".
    EXPECT_EQ(heard.size(), 2);
    EXPECT_EQ(store.stringValue(DefaultsKeys::suffix), "-web");

    store.setInteger("n", 2);
    store.setDouble("n", 2.0); // the same number
    store.setArray("list", {1, QVariantMap{{"a", 1}}});
    store.setArray("list", {1, QVariantMap{{"a", 1}}});
    store.setArray("list", {1, QVariantMap{{"a", 2}}});
    // Three more than before. "n" counts once, as 2 and 2.0 are equal, and "list" twice, as its
    // second write equals the first even in the nested map.
    EXPECT_EQ(heard.size(), 5);

    store.registerDefaults({{"n", 3}, {"fresh", true}}); // "n" is stored, so only "fresh" changes
    EXPECT_EQ(heard.size(), 6);
    EXPECT_EQ(heard.last(), "fresh");
}

TEST(DefaultsStore, ObserversHearOnlyTheirKey)
{
    MemoryDefaultsStore store;
    QObject context;
    int heard = 0;
    store.observe(DefaultsKeys::layout, &context, [&] { ++heard; });
    store.setString(DefaultsKeys::layout, "list");
    store.setString(DefaultsKeys::sortKey, "name");
    store.setString(DefaultsKeys::layout, "list");
    // Only the first of the three writes counts: the sort key is not observed, and the second
    // "list" changes nothing.
    EXPECT_EQ(heard, 1);
}

}
