/*
 * Checks that preferences can be set aside for a snapshot run and put back afterwards.
 * stageDefaults() captures the staged keys and clears them from the store, scenes may then change
 * anything, and restoreDefaults() uses the capture to bring back old values and remove keys that
 * had none. Keys outside the list pass through untouched. The last test stages a copy made from a
 * preferences file and compares the file's bytes afterwards.
 */
#include "BrevixUI/Snapshot/PreferenceBracket.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PreferenceBracket, StagesTheTwentyKeysInOrder)
{
    const QStringList& keys = Snapshotter::stagedKeys();
    // The order is pinned as well as the count, because captures are read by position, as at(4) is
    // below.
    ASSERT_EQ(keys.size(), 20);
    EXPECT_EQ(keys.first(), "layout");
    EXPECT_EQ(keys.at(4), "appearance");
    EXPECT_EQ(keys.at(15), "textScalePercent");
    EXPECT_EQ(keys.last(), "recentSaveFolders");
}

TEST(PreferenceBracket, RestoresWhatWasThereAndRemovesWhatWasNot)
{
    MemoryDefaultsStore store;
    store.setString("appearance", "light");
    store.setInteger("clipboardFloorBytes", 4096);
    store.setDouble("textScalePercent", 150);
    store.setArray("recentSaveFolders", {QString("/tmp/a"), QString("/tmp/b")});
    store.setString("sheetDensity", "compact");

    const Snapshotter::PreferenceCapture capture = Snapshotter::stageDefaults(store);
    // One entry for each staged key, though only four of the five values set above belong to
    // staged keys.
    ASSERT_EQ(capture.size(), 20);
    EXPECT_EQ(capture.at(4).first, "appearance");
    EXPECT_EQ(capture.at(4).second, QVariant("light"));
    // An entry without a value is what tells the restore to remove the key.
    EXPECT_FALSE(capture.at(0).second) << "layout was never set";
    // Cleared: every view sees the built-in defaults; keys outside the list stay.
    for (const QString& key : Snapshotter::stagedKeys())
        EXPECT_FALSE(store.hasStoredValue(key)) << key.toStdString();
    EXPECT_EQ(store.stringValue("sheetDensity"), "compact");

    // Scenes change things in between.
    store.setString("appearance", "dark");
    store.setString("saveLocationMode", "custom");
    // A key that a scene removed has to come back too.
    store.remove("clipboardFloorBytes");
    store.setString("sheetDensity", "roomy");

    Snapshotter::restoreDefaults(store, capture);
    EXPECT_EQ(store.value("appearance"), QVariant("light"));
    // Types must survive as well as values: 4096 stays an integer, and 150 a double although it
    // has no fraction.
    EXPECT_EQ(store.value("clipboardFloorBytes").typeId(), QMetaType::LongLong);
    EXPECT_EQ(store.integerValue("clipboardFloorBytes"), 4096);
    EXPECT_EQ(store.value("textScalePercent").typeId(), QMetaType::Double);
    EXPECT_EQ(store.arrayValue("recentSaveFolders"), (QVariantList{QString("/tmp/a"), QString("/tmp/b")}));
    EXPECT_FALSE(store.hasStoredValue("saveLocationMode")) << "not written with its default";
    EXPECT_EQ(store.stringValue("sheetDensity"), "roomy") << "outside the bracket";
}

TEST(PreferenceBracket, CopiesTheUsersFileWithoutWritingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    const QByteArray bytes = R"({"appearance": "light", "naming": "prefix", "imagesAtOnce": 3})";
    {
        // The inner scope closes the file, so its bytes are on disk before the copy reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    {
        // The copy is destroyed at the end of this scope, so even a write on destruction would
        // show in the comparison below.
        const std::unique_ptr<DefaultsStore> copy = Snapshotter::userValuesCopy(path);
        EXPECT_EQ(copy->stringValue("naming"), "prefix");
        EXPECT_EQ(copy->integerValue("imagesAtOnce"), 3);
        Snapshotter::stageDefaults(*copy);
        copy->setString("appearance", "dark");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // A missing file gives an empty copy and stays missing.
    EXPECT_TRUE(Snapshotter::userValuesCopy(dir.filePath("none.json"))->storedKeys().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.json")));
}
