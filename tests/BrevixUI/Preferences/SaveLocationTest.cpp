// The fixed save folder and the recent folders count only what one can still save into: a file,
// a dangling link or a loop of links at the stored path means asking, never a save that fails for
// every picture.

#include "BrevixUI/Preferences/RecentDestinations.h"
#include "BrevixUI/Preferences/SaveLocation.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct Place
{
    const char* name;
    bool counts;
};

class SaveLocationFolders : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MemoryDefaultsStore store;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        QFile file(dir.filePath("file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(QFile::link(dir.filePath("folder"), dir.filePath("link-to-folder")));
        ASSERT_TRUE(QFile::link(dir.filePath("file"), dir.filePath("link-to-file")));
        ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
        ASSERT_TRUE(QFile::link(dir.filePath("loop-b"), dir.filePath("loop-a")));
        ASSERT_TRUE(QFile::link(dir.filePath("loop-a"), dir.filePath("loop-b")));
    }

    static constexpr Place places[] = {
        {"folder", true},     {"link-to-folder", true}, {"file", false},  {"link-to-file", false},
        {"dangling", false},  {"loop-a", false},        {"missing", false},
    };
};

TEST_F(SaveLocationFolders, FixedModeSavesOnlyIntoAFolderStillThere)
{
    store.setString("saveLocationMode", "fixed");
    for (const Place& place : places) {
        store.setString("saveLocationPath", dir.filePath(place.name));
        EXPECT_EQ(SaveLocation::fixedFolder(store).has_value(), place.counts) << place.name;
    }
    store.setString("saveLocationPath", "");
    EXPECT_FALSE(SaveLocation::fixedFolder(store));
}

TEST_F(SaveLocationFolders, RecentFoldersListOnlyFoldersStillThere)
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    for (const char* name : {"folder", "file", "dangling", "loop-a", "link-to-folder"})
        RecentDestinations::record(dir.filePath(name), store, at);
    QStringList listed;
    for (const RecentDestinations::Entry& entry : RecentDestinations::existing(store))
        listed.append(entry.path);
    EXPECT_EQ(listed, QStringList({dir.filePath("link-to-folder"), dir.filePath("folder")}));
    // Reading leaves the stored list as it was: a folder put back later is listed again.
    EXPECT_EQ(RecentDestinations::decode(*store.dataValue(RecentDestinations::key)).size(), 5);
}

TEST_F(SaveLocationFolders, AFolderThatCannotBeListedDoesNotCount)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser lists every folder";
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    EXPECT_FALSE(SaveLocation::isUsableFolder(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}
