/*
 * Checks when opening a path again gives back the very object read before and when it gives fresh
 * bytes. Real files in a temporary directory are written, rewritten, swapped and removed while a
 * reuse scope is alive. Shared pointers are compared to prove reuse, contents to prove a new read.
 */
#include "Platform/ImageIO/SourceBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT needs a void function, and on failure it leaves only this helper: the test itself
    // goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray contents(const std::shared_ptr<const SourceBytes>& bytes)
{
    // Null becomes an empty array, so a failed open shows as a mismatch with the expected text.
    return bytes ? bytes->view().toByteArray() : QByteArray();
}

} // namespace

TEST(SourceBytesReuseTest, AScopeReadsAnUnchangedFileOnceAndAChangedOneAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    const QString other = dir.filePath(QStringLiteral("b.jpg"));
    write(path, "first");
    write(other, "other");

    EXPECT_NE(SourceBytes::openFile(path), SourceBytes::openFile(path)) << "no scope, no reuse";
    {
        const SourceBytes::ReuseScope scope;
        const auto once = SourceBytes::openFile(path);
        EXPECT_EQ(SourceBytes::openFile(path), once);
        {
            const SourceBytes::ReuseScope inner;
            EXPECT_EQ(SourceBytes::openFile(path), once) << "an inner scope keeps the outer one's file";
        }
        EXPECT_EQ(SourceBytes::openFile(path), once);

        write(path, "rewritten, longer");
        EXPECT_EQ(contents(SourceBytes::openFile(path)), "rewritten, longer");

        // Replaced under the same name by a file of the same size: another inode.
        const QString replacement = dir.filePath(QStringLiteral("c.jpg"));
        write(replacement, "replaced, same size");
        // The two dots make this 19 bytes, as long as the replacement, so size can't tell the two
        // apart.
        write(path, "rewritten, longer..");
        const auto before = SourceBytes::openFile(path);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(replacement, path));
        EXPECT_EQ(contents(SourceBytes::openFile(path)), "replaced, same size");
        EXPECT_EQ(contents(before), "rewritten, longer..") << "bytes handed out earlier stay as they were";

        EXPECT_EQ(contents(SourceBytes::openFile(other)), "other");
        ASSERT_TRUE(QFile::remove(other));
        EXPECT_EQ(SourceBytes::openFile(other), nullptr) << "a file gone is gone, whatever was read before";
    }
    const SourceBytes::ReuseScope later;
    const auto first = SourceBytes::openFile(path);
    // Two failed opens would both be null and compare equal, so null is ruled out first.
    ASSERT_TRUE(first);
    EXPECT_EQ(SourceBytes::openFile(path), first);
}
