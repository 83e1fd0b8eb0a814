/*
 * Checks how paths are split, numbered, resolved and compared. The first two tests run tables of
 * strings and touch no files. The fixture tests build real folders, links and files under a
 * temporary root, then ask for the same item through several paths. Expected paths are written
 * relative to that root, which is resolved first so that only the part under test can differ.
 */
#include "Platform/Files/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(FilePaths, NamesSplitAndNumberBeforeTheExtension)
{
    struct Case {
        QString path;
        NameParts parts;
        QString third;
    };
    // Only the last dot splits a name: "archive.tar.gz" gives "archive.tar" and "gz", so the
    // number lands before ".gz". A dot that is the first or the last character starts no
    // extension, so the number follows the whole name.
    const Case cases[] = {
        {"/d/photo.jpg", {"photo", "jpg"}, "/d/photo (3).jpg"},
        {"/d/archive.tar.gz", {"archive.tar", "gz"}, "/d/archive.tar (3).gz"},
        {"/d/README", {"README", ""}, "/d/README (3)"},
        {"/d/.profile", {".profile", ""}, "/d/.profile (3)"},
        {"/d/trailing.", {"trailing.", ""}, "/d/trailing. (3)"},
        {"/d/photo web.JPG", {"photo web", "JPG"}, "/d/photo web (3).JPG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePaths::splitName(FilePaths::lastComponent(c.path)), c.parts) << c.path.toStdString();
        EXPECT_EQ(FilePaths::numberedPath(c.path, 3), c.third) << c.path.toStdString();
    }
}

TEST(FilePaths, ANameFromOutsideMustBeOnePathComponent)
{
    // The length limit counts encoded bytes, not characters: 255 one-byte letters pass and 256
    // fail, while 128 two-byte letters already fail. The NUL is joined in as a QChar because
    // inside a plain literal it would end the string.
    const std::pair<QString, bool> cases[] = {
        {"photo.jpg", true},
        {"..photo", true},
        {"a b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {QString("a") + QChar(0) + "b", false},
        {QString(255, 'x'), true},
        {QString(256, 'x'), false},
        {QString(128, QChar(0x00E9)), false}, // 256 bytes once encoded
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(FilePaths::isSinglePathComponent(name), valid) << name.toStdString();
}

class CanonicalPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary folder may itself be reached through a link. Without resolving it here,
        // the expected paths would not match canonical results.
        root = QFileInfo(dir.path()).canonicalFilePath();
        QDir(root).mkpath("real/inner");
        ASSERT_EQ(::symlink("real", QFile::encodeName(root + "/link").constData()), 0);
        // The target is never created, so this link exists while what it points to does not.
        ASSERT_EQ(::symlink("nowhere", QFile::encodeName(root + "/dangling").constData()), 0);
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(CanonicalPathTest, ResolvesLinksDotsAndMissingTails)
{
    const std::pair<QString, QString> cases[] = {
        {"/real/inner", "/real/inner"},
        {"/link/inner", "/real/inner"},
        {"/link/./inner/../inner", "/real/inner"},
        {"/link//inner/", "/real/inner"},
        {"/link/not/yet", "/real/not/yet"},       // missing tail kept, ancestor resolved
        {"/link/../real/new.jpg", "/real/new.jpg"}, // ".." taken as text before links
        {"/dangling/x", "/dangling/x"},           // a dangling link is a missing item
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(FilePaths::canonicalPath(root + given), root + expected) << given.toStdString();
}

TEST_F(CanonicalPathTest, RelativeAndRootPaths)
{
    // The current folder belongs to the whole process, so it is put back before the test ends and
    // the temporary folder is removed.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(root + "/link");
    EXPECT_EQ(FilePaths::canonicalPath("inner"), root + "/real/inner");
    QDir::setCurrent(saved);
    EXPECT_EQ(FilePaths::canonicalPath("/"), "/");
    EXPECT_EQ(FilePaths::canonicalPath("/no-such-top-folder/x"), "/no-such-top-folder/x");
}

TEST_F(CanonicalPathTest, IdentityJoinsTheNamesOfOneFile)
{
    QFile file(root + "/real/a.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Both files are empty, so content or size could not tell them apart; only the identity can.
    QFile other(root + "/real/b.jpg");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_EQ(::link(QFile::encodeName(root + "/real/a.jpg").constData(), QFile::encodeName(root + "/hard.jpg").constData()), 0);

    const auto a = FilePaths::identity(root + "/real/a.jpg");
    // Without this check, two failed lookups would both be empty and would compare equal below.
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(FilePaths::identity(root + "/link/a.jpg"), a);
    EXPECT_EQ(FilePaths::identity(root + "/hard.jpg"), a);
    EXPECT_NE(FilePaths::identity(root + "/real/b.jpg"), a);
    EXPECT_EQ(FilePaths::identity(root + "/real/missing.jpg"), std::nullopt);
    EXPECT_EQ(FilePaths::identity(root + "/dangling"), std::nullopt);
}

TEST_F(CanonicalPathTest, RegularFileChecks)
{
    QFile file(root + "/real/a.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain blocking open of a pipe without a writer waits for one, so a check that opened it
    // that way would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);
    EXPECT_TRUE(FilePaths::isRegularFile(root + "/real/a.jpg"));
    EXPECT_TRUE(FilePaths::isRegularFile(root + "/link/a.jpg"));
    EXPECT_FALSE(FilePaths::isRegularFile(root + "/pipe"));
    EXPECT_FALSE(FilePaths::isRegularFile("/dev/null"));
    EXPECT_FALSE(FilePaths::isRegularFile(root + "/real"));
    EXPECT_FALSE(FilePaths::isRegularFile(root + "/dangling"));
    EXPECT_TRUE(FilePaths::openRegularFile(root + "/link/a.jpg").ok());
}

}
