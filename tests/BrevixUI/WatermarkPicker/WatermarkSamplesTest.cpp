/*
 * Writes the two sample pictures into temporary folders, then decodes them again to check their
 * size and the grey of the band along their bottom edge. It also covers what happens when a file
 * or the folder cannot be made, and the one set of samples that the whole process shares.
 */
#include "BrevixUI/WatermarkPicker/WatermarkSamples.h"

#include "Platform/ImageIO/ImageSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The grey of the picture's bottom band, 0 (black) to 255.
int bandGrey(const QString& path)
{
    const std::optional<ImageSource> source = ImageSource::open(path);
    // Failure gives -1, which is far outside the tolerance of both expected greys, so an
    // unreadable file fails the caller's check.
    if (!source)
        return -1;
    const std::optional<Picture> picture = source->decode();
    if (!picture)
        return -1;
    const QImage image = picture->toQImage();
    EXPECT_EQ(image.size(), QSize(1600, 1067));
    // The sample sits halfway across and 7 rows above the bottom edge of a picture 1067 high.
    return qGray(image.pixel(800, 1060));
}

}

TEST(WatermarkSamples, ABrightAndADarkPictureAreWrittenWithTheirItems)
{
    QTemporaryDir dir;
    const QList<BatchItem> items = makeWatermarkSampleItems(dir.path());
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, -1);
    EXPECT_EQ(items[0].fileName, "Bright corner.jpg");
    EXPECT_EQ(items[0].sourceURL, dir.filePath("bright-corner.jpg"));
    EXPECT_EQ(items[1].id, -2);
    EXPECT_EQ(items[1].fileName, "Dark corner.jpg");
    for (const BatchItem& item : items) {
        EXPECT_TRUE(item.status.is(ItemStatus::Kind::ready));
        EXPECT_EQ(item.originalBytes, 0);
        EXPECT_FALSE(item.compressedBytes);
    }
    // Grey 0.62 under a bright picture, 0.14 under a dark one (JPEG allows a little drift).
    EXPECT_NEAR(bandGrey(items[0].sourceURL), 158, 4);
    // 0.14 × 255 is 35.7, so 36 is expected; in the same way 0.62 × 255 is 158.1, giving 158.
    EXPECT_NEAR(bandGrey(items[1].sourceURL), 36, 4);
}

TEST(WatermarkSamples, ASampleThatCannotBeWrittenIsLeftOutAndNothingIsWrittenOver)
{
    QTemporaryDir dir;
    QFile taken(dir.filePath("dark-corner.jpg"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();

    const QList<BatchItem> items = makeWatermarkSampleItems(dir.path());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id, -1);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "mine");
    // The taken name is skipped, not worked around with a numbered copy.
    EXPECT_FALSE(QFile::exists(dir.filePath("dark-corner (2).jpg")));

    // A file standing where the folder should be: nothing at all.
    EXPECT_TRUE(makeWatermarkSampleItems(dir.filePath("dark-corner.jpg")).isEmpty());
}

TEST(WatermarkSamples, TheProcessSamplesLiveInAPrivateFolderMadeOnce)
{
    const QList<BatchItem>& first = watermarkSampleItems();
    ASSERT_EQ(first.size(), 2);
    // The addresses are compared, not the contents: the second call must return the very same
    // list.
    EXPECT_EQ(&first, &watermarkSampleItems());
    const QFileInfo folder(QFileInfo(first[0].sourceURL).absolutePath());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("watermark-samples-")));
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}
