/*
 * Pins down what the preview cache keeps, drops and reads again. Files written to a folder are
 * asked for through a reader that records its reads, so a hit shows as a count that stays the
 * same. Two limits work side by side: four originals, and a byte ceiling that framed pictures
 * share. Pictures leave in the order they were made, not by last use, and a file that gives no
 * picture leaves nothing behind.
 */
#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include "PreviewTestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

PreviewImages::Service serviceWith(const CountingReader& reader, qint64 ceiling = PreviewImages::Service::byteCeiling)
{
    return PreviewImages::Service(reader, [] { return QDateTime::currentDateTime(); }, ceiling);
}

TEST(PreviewImagesCache, FiveFilesLeaveTheLastFourAndTheFirstIsReadAgainEvenWhenAskedBetween)
{
    PreviewFolder folder;
    CountingReader reader;
    auto service = serviceWith(reader);
    QStringList files;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        files << folder.png(QString::fromLatin1(name));

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(service.original(files[i]));
    ASSERT_TRUE(service.original(files[0])); // a hit: it keeps its first place all the same
    EXPECT_EQ(reader.count("a.png"), 1);
    // The fifth picture pushes out a.png, although that was the last one asked for. With five
    // reads so far, b to e are then hits.
    ASSERT_TRUE(service.original(files[4]));

    for (int i = 1; i < 5; ++i)
        service.original(files[i]);
    EXPECT_EQ(reader.reads->size(), 5) << reader.reads->join(' ').toStdString();
    service.original(files[0]);
    EXPECT_EQ(reader.count("a.png"), 2);
}

TEST(PreviewImagesCache, AFileRewrittenInPlaceIsReadAgainWhileItsOldPictureStays)
{
    PreviewFolder folder;
    CountingReader reader;
    auto service = serviceWith(reader);
    const QString file = folder.png("a.png", 40, 30);
    const auto first = service.original(file);
    ASSERT_TRUE(first);

    folder.png("a.png", 60, 30); // another size on disk
    const auto second = service.original(file);
    ASSERT_TRUE(second);
    EXPECT_EQ(reader.count("a.png"), 2);
    EXPECT_EQ(second->size(), QSize(60, 30));
    // A file's key holds its size and date, so the rewritten file gets an entry of its own. The
    // old one is not removed and its bytes still count.
    EXPECT_EQ(service.cachedBytes(), first->sizeInBytes() + second->sizeInBytes());
}

TEST(PreviewImagesCache, FilesThatGiveNoPictureAreNeverCachedAndTriedAgain)
{
    PreviewFolder folder;
    CountingReader reader;
    auto service = serviceWith(reader);
    const QByteArray whole = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    QByteArray hostile = PictureFixtures::png(PictureFixtures::quadrants(8, 8));
    // Width and height lie in bytes 16 to 23, after the signature and the chunk's length and type.
    // At four bytes a pixel the claimed picture would take about 17 GB.
    hostile.replace(16, 8, QByteArray::fromHex("0000ffff0000ffff")); // IHDR claims 65535 × 65535
    const QString fifo = folder.path("pipe.png");
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here,
    // so a reader that just opened the file would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(folder.path("")).mkdir(QStringLiteral("folder.png"));

    const QStringList bad {
        folder.bytes("truncated.jpg", whole.left(whole.size() / 2)),
        folder.bytes("hostile.png", hostile),
        folder.bytes("text.png", "not a picture"),
        fifo,
        folder.path("folder.png"),
        folder.path("gone.png"),
    };
    for (const QString& file : bad) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(service.original(file));
        EXPECT_FALSE(service.original(file));
        EXPECT_FALSE(service.cropped(file, CropChoice::centred(), std::nullopt, {}, 0));
    }
    EXPECT_EQ(service.cachedBytes(), 0);
    // Two calls of original() and one of cropped(), which needs the original too, make three reads
    // for a file: 18 for the six.
    EXPECT_EQ(reader.reads->size(), 3 * bad.size());

    // A file that appears under a name that failed before is read at the next call.
    const QString gone = folder.png("gone.png");
    EXPECT_TRUE(service.original(gone));
}

TEST(PreviewImagesCache, FileKeysNameUnknownFilesWithTheSentinels)
{
    const PreviewImages::Key key = PreviewImages::fileKey(QStringLiteral("/nonexistent/picture.png"));
    // -1 cannot be mistaken for a real size, as 0 could for an empty file.
    EXPECT_EQ(key.bytes, -1);
    EXPECT_EQ(key.modified, PreviewImages::unknownDate());

    PreviewFolder folder;
    const QString file = folder.png("a.png");
    const PreviewImages::Key known = PreviewImages::fileKey(file);
    EXPECT_EQ(known.bytes, QFileInfo(file).size());
    EXPECT_NE(known.modified, PreviewImages::unknownDate());
    EXPECT_EQ(known, PreviewImages::fileKey(file));
}

// 40 × 30 display pictures take 4800 bytes each.
constexpr qint64 kSmall = 40 * 30 * 4;

TEST(PreviewImagesCache, TheByteCeilingDropsTheOldestPicturesAcrossCachesButNeverTheOneJustMade)
{
    PreviewFolder folder;
    CountingReader reader;
    auto service = serviceWith(reader, 3 * kSmall);
    const QString a = folder.png("a.png"), b = folder.png("b.png"), c = folder.png("c.png"), d = folder.png("d.png");
    for (const QString& file : {a, b, c, d})
        service.original(file);
    EXPECT_LE(service.cachedBytes(), 3 * kSmall);
    service.original(b);
    service.original(a); // a left first
    // a.png was read again and pushed out b.png, so c, d and a now fill the ceiling, with c the
    // oldest and next to go.
    EXPECT_EQ(reader.count("a.png"), 2);
    EXPECT_EQ(reader.count("b.png"), 1);

    // A framed picture pushes out older originals, not the original it was just made from.
    const auto framed = service.cropped(d, CropChoice::clamped(0.5, 0.5, CropChoice::Fit::fill, 0.5), std::nullopt, {}, 0);
    ASSERT_TRUE(framed);
    EXPECT_LE(service.cachedBytes(), 3 * kSmall);
    service.original(d);
    EXPECT_EQ(reader.count("d.png"), 1);
}

TEST(PreviewImagesCache, OnePictureAboveTheCeilingIsKeptAlone)
{
    PreviewFolder folder;
    CountingReader reader;
    // The picture takes 4800 bytes against a ceiling of 2400. Were it dropped at once, a second
    // call would read the file again; b.png later takes its place, so the total stays 4800.
    auto service = serviceWith(reader, kSmall / 2);
    const QString a = folder.png("a.png"), b = folder.png("b.png");
    ASSERT_TRUE(service.original(a));
    ASSERT_TRUE(service.original(a));
    EXPECT_EQ(reader.count("a.png"), 1);
    EXPECT_EQ(service.cachedBytes(), kSmall);
    ASSERT_TRUE(service.original(b));
    EXPECT_EQ(service.cachedBytes(), kSmall);
    service.original(a);
    EXPECT_EQ(reader.count("a.png"), 2);
}

}
