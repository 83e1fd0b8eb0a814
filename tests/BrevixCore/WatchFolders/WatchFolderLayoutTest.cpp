/*
 * Checks the making of a watch folder layout: a "Watch Folder" holding "Watch" and "Compressed"
 * under a chosen parent. The result is one of three things, the layout, a problem naming the file
 * in the way, or the file manager's own error, and each is provoked here on a real temporary
 * folder. Watch is made before Compressed, so a failure at the second leaves the first in place.
 */
#include "BrevixCore/WatchFolders/WatchFolderLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class WatchFolderLayoutTest : public ::testing::Test {
protected:
    // The temporary path may itself lead through a link; resolving it first keeps the expected
    // paths comparable as text.
    void SetUp() override { root = QFileInfo(dir.path()).canonicalFilePath(); }

    // Returns void because ASSERT_TRUE needs it; a failure ends this helper, not the test that
    // called it.
    void touch(const QString& relative) const
    {
        QFile file(root + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    bool isFolder(const QString& relative) const { return QFileInfo(root + "/" + relative).isDir(); }

    QTemporaryDir dir;
    QString root;
};

// Refuses just the Compressed folder and makes the others for real, so the error strikes when the
// layout is half made.
class FailingCreate : public FileManager {
public:
    std::optional<PlatformError> createFolder(const QString& path) const override
    {
        if (path.endsWith("/Compressed"))
            return PlatformError::fileWrite(EACCES, path);
        return FileManager::createFolder(path);
    }
};

TEST_F(WatchFolderLayoutTest, MakesWhatIsMissingAndKeepsWhatIsThere)
{
    // A half-made layout with a file inside: making must add Compressed and leave kept.jpg where
    // it is.
    ASSERT_TRUE(QDir(root).mkpath("Watch Folder/Watch"));
    touch("Watch Folder/Watch/kept.jpg");
    const WatchFolderLayout::Made made = WatchFolderLayout::make(root);
    const auto* layout = std::get_if<WatchFolderLayout>(&made);
    ASSERT_TRUE(layout);
    EXPECT_EQ(*layout, WatchFolderLayout::in(root));
    EXPECT_EQ(layout->watch, root + "/Watch Folder/Watch");
    EXPECT_EQ(layout->compressed, root + "/Watch Folder/Compressed");
    EXPECT_TRUE(isFolder("Watch Folder/Compressed"));
    EXPECT_TRUE(QFileInfo::exists(root + "/Watch Folder/Watch/kept.jpg"));

    EXPECT_TRUE(std::holds_alternative<WatchFolderLayout>(WatchFolderLayout::make(root))); // again: no change
}

TEST_F(WatchFolderLayoutTest, MissingParentIsMadeToo)
{
    const WatchFolderLayout::Made made = WatchFolderLayout::make(root + "/new/place");
    EXPECT_TRUE(std::holds_alternative<WatchFolderLayout>(made));
    EXPECT_TRUE(isFolder("new/place/Watch Folder/Watch"));
}

TEST_F(WatchFolderLayoutTest, AFileInTheWayStopsThere)
{
    touch("Watch Folder");
    WatchFolderLayout::Made made = WatchFolderLayout::make(root);
    EXPECT_EQ(std::get<WatchFolderLayout::Problem>(made).somethingElseIsThere, "Watch Folder");

    QTemporaryDir second;
    const QString other = QFileInfo(second.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(other).mkpath("Watch Folder"));
    // The unnamed QFile closes at the end of the statement and leaves an empty file where the
    // folder should go.
    QFile(other + "/Watch Folder/Compressed").open(QIODevice::WriteOnly);
    made = WatchFolderLayout::make(other);
    const WatchFolderLayout::Problem problem = std::get<WatchFolderLayout::Problem>(made);
    EXPECT_EQ(problem.somethingElseIsThere, "Compressed");
    EXPECT_EQ(problem.message(), QStringLiteral("There is already a file called “Compressed” there, so the folder couldn’t be made."));
    // Nothing is rolled back: the Watch folder made before the problem stays.
    EXPECT_TRUE(QFileInfo(other + "/Watch Folder/Watch").isDir());
}

TEST_F(WatchFolderLayoutTest, FileManagerErrorsPassThrough)
{
    const WatchFolderLayout::Made made = WatchFolderLayout::make(root, FailingCreate());
    const auto* error = std::get_if<PlatformError>(&made);
    ASSERT_TRUE(error);
    // The errno value may sit on the error itself or on the cause below it, so either place is
    // accepted.
    EXPECT_EQ(error->underlying ? error->underlying->code : error->code, EACCES);
    EXPECT_TRUE(isFolder("Watch Folder/Watch"));
}

}
