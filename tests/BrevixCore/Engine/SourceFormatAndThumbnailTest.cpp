/*
 * Checks three ways of reading a picture file: the format name taken from a type identifier or
 * from the file's bytes, a bounded thumbnail, and the pixel size. Each test that needs a file
 * builds the picture in memory, writes it to its own temporary folder and passes the path to the
 * code under test. Orientation metadata matters to the last two, which must report the picture as
 * it is viewed, not as it is stored.
 */
#include "BrevixCore/Engine/SourceFormat.h"
#include "BrevixCore/Engine/Thumbnailer.h"
#include "BrevixCore/Settings/PictureSize.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SourceFormat, NamesOfTypeIdentifiers)
{
    // An empty name stands for a type with no format name of its own, such as the general
    // "public.image".
    struct Case { const char* type; std::optional<QString> name; };
    const Case cases[] = {
        { "public.jpeg", QStringLiteral("JPEG") },
        { "public.heic", QStringLiteral("HEIC") }, // a HEIC is a HEIF too, but is named HEIC
        { "public.heif", QStringLiteral("HEIF") },
        { "org.webmproject.webp", QStringLiteral("WebP") },
        { "public.avif", QStringLiteral("AVIF") },
        { "public.jxl", QStringLiteral("JXL") },
        { "com.canon.cr2-raw-image", QStringLiteral("CR2") },
        { "com.adobe.raw-image", QStringLiteral("DNG") },
        { "public.camera-raw-image", QStringLiteral("RAW") },
        { "com.adobe.photoshop-image", QStringLiteral("PSD") },
        { "public.image", std::nullopt },
        { "com.example.unknown", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceFormat::name(QString::fromLatin1(c.type)), c.name) << c.type;
}

TEST(SourceFormat, NameOfAFileComesFromItsBytes)
{
    QTemporaryDir dir;
    const QImage image = PictureFixtures::quadrants(16, 16);
    // PNG bytes under a .jpg name must read as PNG, so trusting the extension would fail here. The
    // next file has no extension at all.
    EXPECT_EQ(SourceFormat::nameOf(PictureFixtures::write(dir.filePath(QStringLiteral("a.jpg")), PictureFixtures::png(image))), QStringLiteral("PNG"));
    EXPECT_EQ(SourceFormat::nameOf(PictureFixtures::write(dir.filePath(QStringLiteral("b")), PictureFixtures::gif(8, 8, 2))), QStringLiteral("GIF"));
    const QByteArray heic = PictureFixtures::heic(image);
    // The fixture may return no bytes for HEIC; the check is then left out instead of failing.
    if (!heic.isEmpty()) {
        EXPECT_EQ(SourceFormat::nameOf(PictureFixtures::write(dir.filePath(QStringLiteral("c.heic")), heic)), QStringLiteral("HEIC"));
    }
    EXPECT_EQ(SourceFormat::nameOf(PictureFixtures::write(dir.filePath(QStringLiteral("d.txt")), "words")), std::nullopt);
}

TEST(Thumbnailer, BoundedAndUpright)
{
    QTemporaryDir dir;
    PictureFixtures::Metadata metadata;
    metadata.orientation = 6;
    const QImage upright = PictureFixtures::quadrants(1000, 2000);
    // The pixels are stored turned for orientation 6 and tagged with 6, so only a reader that
    // applies the tag gets the 1000 by 2000 picture back.
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("p.jpg")),
        PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::storedForOrientation(upright, 6)), metadata));
    const auto thumb = Thumbnailer::thumbnail(path, Thumbnailer::thumbMaxPixel);
    ASSERT_TRUE(thumb);
    // The longer side, 2000, comes down to 512, and the shorter follows in proportion: 1000 * 512
    // / 2000 = 256. Swapped values would mean that the orientation was ignored.
    EXPECT_EQ(thumb->width, 256);
    EXPECT_EQ(thumb->height, 512);
    const QImage image = thumb->toQImage();
    // Each quadrant of the 256 by 512 thumbnail is 128 by 256, so this is the centre of the
    // top-left one, away from blurred edges.
    EXPECT_GT(image.pixelColor(64, 128).red(), 200); // red stays top-left
    EXPECT_FALSE(Thumbnailer::thumbnail(dir.filePath(QStringLiteral("missing.jpg")), 512));
}

TEST(PictureSizeRead, UprightSizeFromTheFile)
{
    QTemporaryDir dir;
    PictureFixtures::Metadata turned;
    turned.orientation = 6;
    const QImage image = PictureFixtures::quadrants(400, 300);
    struct Case { QString name; QByteArray bytes; std::optional<QSize> size; };
    // Orientation 6 is a quarter turn, so the stored 400 by 300 is reported as 300 by 400. Text
    // and an empty file give no size, whatever their extension.
    const Case cases[] = {
        { QStringLiteral("turned.jpg"), PictureFixtures::withMetadata(PictureFixtures::jpeg(image), turned), QSize(300, 400) },
        { QStringLiteral("plain.png"), PictureFixtures::png(image), QSize(400, 300) },
        { QStringLiteral("text.txt"), "no picture", std::nullopt },
        { QStringLiteral("empty.jpg"), QByteArray(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureSize::read(PictureFixtures::write(dir.filePath(c.name), c.bytes)), c.size) << c.name.toStdString();
}

}
