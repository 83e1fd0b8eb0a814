/*
 * Checks two questions asked about a path on disk: isPicture(), which goes by the extension and
 * probes the contents only when that does not settle it, and isTruncated(), which looks for a
 * picture cut short. Both answer false for paths they cannot read, such as a missing file or a
 * pipe. The cases write small generated pictures, whole or cut at chosen places, into a temporary
 * folder.
 */
#include "BrevixCore/Engine/CodecFileChecks.h"
#include "support/PictureFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CodecFileChecks : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Returns the path of the written file, so a call can stand directly inside a check.
    QString put(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(dir.filePath(name), bytes); }
    const QByteArray pngBytes = PictureFixtures::png(PictureFixtures::quadrants(8, 8));
    const QByteArray jpegBytes = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 64));
};

TEST_F(CodecFileChecks, IsPictureByExtensionThenByProbe)
{
    struct Case { QString name; QByteArray bytes; bool picture; };
    const Case cases[] = {
        { QStringLiteral("photo.JPG"), "not even a jpeg", true },        // the extension alone decides
        { QStringLiteral("drawing.svg"), "<svg/>", false },
        { QStringLiteral("notes.txt"), pngBytes, false },
        { QStringLiteral("photo.cr2"), "", true },
        { QStringLiteral("photo.jpg.crdownload"), pngBytes, false },     // partial downloads never are
        { QStringLiteral("download.part"), pngBytes, false },
        { QStringLiteral("noextension"), pngBytes, true },               // probed
        { QStringLiteral(".noextension"), pngBytes, false },             // hidden and unknown: not probed
        { QStringLiteral(".photo.jpg"), pngBytes, true },                // the extension decides first
        { QStringLiteral("unknown.xyz"), pngBytes, true },
        { QStringLiteral("text.xyz"), "just words", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codec::isPicture(put(c.name, c.bytes)), c.picture) << c.name.toStdString();
    // A known extension settles the answer before the file is looked at, so even a folder named
    // album.jpg counts as a picture. Without an extension the probe decides and refuses the
    // folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("album.jpg")));
    EXPECT_TRUE(Codec::isPicture(dir.filePath(QStringLiteral("album.jpg"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("album")));
    EXPECT_FALSE(Codec::isPicture(dir.filePath(QStringLiteral("album"))));
    EXPECT_FALSE(Codec::isPicture(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(CodecFileChecks, ProbeRefusesFifosWithoutBlocking)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // No writer ever opens this pipe, so an ordinary open for reading would hang the test. The
    // name has no extension, which makes isPicture() go on to the probe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(Codec::isPicture(fifo));
    EXPECT_FALSE(Codec::isTruncated(fifo));
}

TEST_F(CodecFileChecks, TruncationTable)
{
    const qsizetype eoi = jpegBytes.lastIndexOf("\xFF\xD9");
    // The end marker has to be the last two bytes, so that cutting at eoi removes exactly the
    // marker and nothing else.
    ASSERT_EQ(eoi, jpegBytes.size() - 2);
    const qsizetype sos = jpegBytes.indexOf("\xFF\xDA");
    const qsizetype iend = pngBytes.lastIndexOf("IEND");
    struct Case { const char* name; QByteArray bytes; bool truncated; };
    // A picture counts as cut when its end is missing, while extra bytes after the end do no harm.
    // The cut at iend + 2 leaves just "IE" of the closing chunk's name. Files of 3 or 8 bytes and
    // data that is no picture give false: they are too short or too foreign to be judged.
    const Case cases[] = {
        { "whole jpeg", jpegBytes, false },
        { "jpeg with 100 zero bytes after its end", jpegBytes + QByteArray(100, '\0'), false },
        { "jpeg cut before its end marker", jpegBytes.left(eoi), true },
        { "jpeg cut in its scan data", jpegBytes.left((sos + eoi) / 2), true },
        { "jpeg cut before any scan", jpegBytes.left(sos), true },
        { "jpeg with junk after its end", jpegBytes + QByteArray("trailing junk bytes"), false },
        { "whole png", pngBytes, false },
        { "png with junk after IEND", pngBytes + QByteArray("junkjunkjunk"), false },
        { "png cut inside IEND", pngBytes.left(iend + 2), true },
        { "png cut in its data", pngBytes.left(pngBytes.size() / 2), true },
        { "8 bytes of jpeg", jpegBytes.left(8), false },
        { "3 bytes", QByteArray("\xFF\xD8\xFF"), false },
        { "gif cut short", PictureFixtures::gif(8, 8, 2).chopped(10), true },
        { "webp cut short", PictureFixtures::webp(PictureFixtures::quadrants(8, 8)).chopped(10), true },
        { "not a picture", QByteArray(100, 'x'), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codec::isTruncated(put(QStringLiteral("f"), c.bytes)), c.truncated) << c.name;
    EXPECT_FALSE(Codec::isTruncated(dir.filePath(QStringLiteral("missing.jpg"))));
}

}
