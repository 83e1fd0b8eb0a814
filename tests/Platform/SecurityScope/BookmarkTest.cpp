/*
 * Checks that a bookmark is made only for an existing item and resolves to its cleaned path only
 * while that item exists.
 */
#include "Platform/SecurityScope/Bookmark.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BookmarkTest, MadeForExistingItemsAndResolvedWhileTheyExist)
{
    QTemporaryDir dir;
    // Results are compared with canonical paths, and the temporary folder itself may lie behind a
    // symbolic link.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("a/b"));

    const std::optional<QByteArray> bookmark = Bookmark::make(root + "/a/../a/b");
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(Bookmark::resolve(*bookmark), root + "/a/b");

    EXPECT_FALSE(Bookmark::make(root + "/missing"));
    EXPECT_FALSE(Bookmark::make(QString()));

    ASSERT_TRUE(QDir(root).rmpath("a/b"));
    EXPECT_FALSE(Bookmark::resolve(*bookmark));
    EXPECT_FALSE(Bookmark::resolve("relative/path"));
    EXPECT_FALSE(Bookmark::resolve(QByteArray()));
}
