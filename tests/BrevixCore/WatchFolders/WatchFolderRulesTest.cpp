/*
 * Tests the rules that keep a watch folder from feeding on its own output, and the filing of
 * finished originals into its Done folder. Containment comes first, since the other location
 * checks build on the question of whether one path lies within another once links are resolved.
 * Filing is then tried with free names, taken names, a file in place of Done, and file managers
 * that misreport or fail. Each test gets a fresh folder tree with a link that leads from Other
 * into Watch.
 */
#include "BrevixCore/WatchFolders/WatchFolderRules.h"

#include "Platform/Files/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

// The names are chosen to trip up comparison by text: "Watch 2" and "WatchMore" begin like "Watch"
// but are its siblings.
class WatchFolderRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = QFileInfo(dir.path()).canonicalFilePath();
        QDir(root).mkpath("Watch/inner/deep");
        QDir(root).mkpath("Watch 2");
        QDir(root).mkpath("WatchMore");
        QDir(root).mkpath("Other");
        // Other/shortcut points to Watch/inner, so a path that reads as outside the watch folder
        // really lies inside it.
        ASSERT_EQ(::symlink(QFile::encodeName(root + "/Watch/inner").constData(), QFile::encodeName(root + "/Other/shortcut").constData()), 0);
    }

    QString at(const QString& relative) const { return root + "/" + relative; }

    // NewOnly makes the write fail if the file exists. A test that writes the same name twice
    // therefore also proves that the first file was moved away in between.
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << relative.toStdString();
        file.write(bytes);
    }

    // The marker tells a missing file from an empty one, which would read as no bytes.
    QByteArray read(const QString& relative) const
    {
        QFile file(at(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(WatchFolderRulesTest, ContainmentComparesCanonicalComponents)
{
    // Each row gives location, folder and whether the first lies within the second. Parts that
    // don't exist yet must still be judged: Other/shortcut/new/folder resolves as far as the link
    // and keeps the rest, giving Watch/inner/new/folder, which is within Watch.
    const std::tuple<QString, QString, bool> cases[] = {
        {"Watch", "Watch", true},                    // a folder is within itself
        {"Watch/inner/deep", "Watch", true},
        {"Watch/inner/deep/", "Watch/", true},
        {"Watch 2", "Watch", false},                 // a name that merely starts the same
        {"WatchMore/x.jpg", "Watch", false},
        {"Watch", "Watch/inner", false},             // an ancestor is not within
        {"watch/inner", "Watch", false},             // letter case counts
        {"Other/shortcut", "Watch", true},           // through a link into the watch folder
        {"Other/shortcut/new/folder", "Watch", true}, // not there yet, below a link
        {"Watch/not/yet", "Watch", true},
        {"Watch/../Other", "Watch", false},
        {"Watch/inner/../../Watch 2", "Watch", false},
    };
    for (const auto& [location, folder, within] : cases)
        EXPECT_EQ(isWithin(at(location), at(folder)), within) << location.toStdString() << " in " << folder.toStdString();
    // The root already ends in its slash, so a check for the folder's path plus another slash
    // would fail here.
    EXPECT_TRUE(isWithin(at("Watch"), "/"));
    EXPECT_EQ(canonicalURL(at("Other/shortcut/new")), at("Watch/inner/new"));
}

TEST_F(WatchFolderRulesTest, TheFirstWatchedFolderInListOrderWins)
{
    // Both folders hold the photo, so the answer depends on the order of the list and not on which
    // folder is nearer.
    const QString outer = at("Watch"), inner = at("Watch/inner");
    const QString location = at("Watch/inner/deep/photo.jpg");
    EXPECT_EQ(WatchFolderRules::watchedFolder(location, {outer, inner}), outer);
    EXPECT_EQ(WatchFolderRules::watchedFolder(location, {inner, outer}), inner);
    // Other/x doesn't hold the link, so the search goes on to the next folder, and the folder is
    // returned as listed, not the link's target.
    EXPECT_EQ(WatchFolderRules::watchedFolder(at("Other/shortcut"), {at("Other/x"), outer}), outer);
    EXPECT_EQ(WatchFolderRules::watchedFolder(at("WatchMore"), {outer, inner}), std::nullopt);
    EXPECT_EQ(WatchFolderRules::watchedFolder(location, {}), std::nullopt);
}

TEST_F(WatchFolderRulesTest, TheRefusalNamesTheWatchFolder)
{
    const QString expected = QStringLiteral("“Watch” is a watch folder, so anything saved there would be compressed again. Pick somewhere else.");
    EXPECT_EQ(WatchFolderRules::watchFolderMessage(at("Watch")), expected);
    // With a trailing slash, the text after the last slash is empty; the name must still come out
    // as Watch.
    EXPECT_EQ(WatchFolderRules::watchFolderMessage(at("Watch/")), expected);
}

TEST_F(WatchFolderRulesTest, ChecksOfAWatchFoldersDestination)
{
    const QString watched = at("Watch");
    EXPECT_FALSE(destinationIsOutside(at("Watch/inner"), watched));
    EXPECT_TRUE(destinationIsOutside(at("Watch 2"), watched));

    const auto rule = [](NamingRule::Style style, const QString& affix) {
        NamingRule result;
        result.style = style;
        result.affix = affix;
        return result;
    };
    // Originals stay apart if the destination is outside the watch folder, or if a prefix or
    // suffix that isn't empty changes the name. The affix doesn't count under the other styles, so
    // original with "-web" fails inside Watch, and findReplace fails through the link that leads
    // there.
    const std::tuple<NamingRule, QString, bool> cases[] = {
        {rule(NamingRule::Style::suffix, "-web"), "Watch", true},
        {rule(NamingRule::Style::prefix, "web-"), "Watch/inner", true},
        {rule(NamingRule::Style::suffix, ""), "Watch", false},
        {rule(NamingRule::Style::original, "-web"), "Watch", false},
        {rule(NamingRule::Style::findReplace, "-web"), "Other/shortcut", false},
        {rule(NamingRule::Style::original, "-web"), "Watch 2", true},
    };
    for (const auto& [naming, destination, apart] : cases)
        EXPECT_EQ(keepsOriginalsApart(naming, at(destination), watched), apart) << destination.toStdString();
}

TEST_F(WatchFolderRulesTest, FilingAnOriginalNumbersATakenName)
{
    write("Watch/photo.jpg", "first");
    auto filed = WatchFolderRules::moveToDone(at("Watch/photo.jpg"), at("Watch"));
    ASSERT_TRUE(filed.ok()) << filed.error().text.toStdString();
    EXPECT_EQ(filed.value(), at("Watch/Done/photo.jpg"));

    // With photo.jpg and photo (2).jpg both taken, the third file gets the first free number, 3.
    // Numbering starts at 2 because the plain name counts as the first.
    write("Watch/Done/photo (2).jpg", "earlier");
    write("Watch/photo.jpg", "third");
    filed = WatchFolderRules::moveToDone(at("Watch/photo.jpg"), at("Watch"));
    ASSERT_TRUE(filed.ok());
    EXPECT_EQ(filed.value(), at("Watch/Done/photo (3).jpg"));
    EXPECT_EQ(read("Watch/Done/photo.jpg"), "first");
    EXPECT_EQ(read("Watch/Done/photo (2).jpg"), "earlier");
    EXPECT_EQ(read("Watch/Done/photo (3).jpg"), "third");

    // Without an extension the number goes at the end of the name.
    write("Watch/README", "a");
    write("Watch/Done/README", "b");
    filed = WatchFolderRules::moveToDone(at("Watch/README"), at("Watch"));
    ASSERT_TRUE(filed.ok());
    EXPECT_EQ(filed.value(), at("Watch/Done/README (2)"));
}

TEST_F(WatchFolderRulesTest, AFileNamedDoneStopsFilingAndKeepsTheOriginal)
{
    write("Watch/Done", "not a folder");
    write("Watch/photo.jpg", "original");
    auto filed = WatchFolderRules::moveToDone(at("Watch/photo.jpg"), at("Watch"));
    ASSERT_FALSE(filed.ok());
    // The file in the way is reported as EEXIST, and neither it nor the original is touched.
    EXPECT_EQ(FileErrors::posixCode(filed.error()), EEXIST);
    EXPECT_EQ(read("Watch/photo.jpg"), "original");
    EXPECT_EQ(read("Watch/Done"), "not a folder");
}

// A file manager whose look says a name is free when the move then finds it taken, as when
// another program takes the name between the two; and one whose move fails outright.
class RacingFileManager : public FileManager {
public:
    // Answers false for every path, an existing Done folder included, so a taken name can only
    // come to light when the move is tried.
    bool fileExists(const QString&) const override { return false; }
};

class FullDiskFileManager : public FileManager {
public:
    std::optional<PlatformError> moveItem(const QString& from, const QString&) const override
    {
        // The error carries the source path, which the test below uses to build the same error for
        // its comparison.
        return FileErrors::make(ENOSPC, QStringLiteral("Couldn’t move"), from);
    }
};

TEST_F(WatchFolderRulesTest, ANameTakenBetweenTheLookAndTheMoveIsNeverReplaced)
{
    write("Watch/photo.jpg", "new");
    QDir(at("Watch")).mkdir("Done");
    write("Watch/Done/photo.jpg", "taken meanwhile");
    // The plain name looks free, the move finds it taken, and filing goes on to number 2 instead
    // of giving up or replacing the file.
    auto filed = WatchFolderRules::moveToDone(at("Watch/photo.jpg"), at("Watch"), RacingFileManager());
    ASSERT_TRUE(filed.ok());
    EXPECT_EQ(filed.value(), at("Watch/Done/photo (2).jpg"));
    EXPECT_EQ(read("Watch/Done/photo.jpg"), "taken meanwhile");
    EXPECT_EQ(read("Watch/Done/photo (2).jpg"), "new");
}

TEST_F(WatchFolderRulesTest, AFailedMoveReportsTheErrorUnchanged)
{
    write("Watch/photo.jpg", "original");
    auto filed = WatchFolderRules::moveToDone(at("Watch/photo.jpg"), at("Watch"), FullDiskFileManager());
    ASSERT_FALSE(filed.ok());
    // Only a taken name is a reason to try the next number. A full disk would fail for every name,
    // so the error has to end the filing at once and come back as it was.
    EXPECT_EQ(filed.error(), FileErrors::make(ENOSPC, QStringLiteral("Couldn’t move"), at("Watch/photo.jpg")));
    EXPECT_EQ(read("Watch/photo.jpg"), "original");
    // Done is made before the move is tried, so it can outlive a failed move.
    EXPECT_TRUE(QFileInfo(at("Watch/Done")).isDir()) << "the Done folder may stay behind";
}

}
