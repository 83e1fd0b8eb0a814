/*
 * Tests how a logo file is taken in and prepared for drawing. Loading turns bitmaps into PNG data
 * of limited size and keeps SVG and PDF files byte for byte once their content matches their
 * extension. Before drawing, a vector logo is rasterised at the mark's width, and a white
 * background can be made transparent.
 */
#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixCore/Watermark/Watermarker.h"

#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "LogoFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    return PictureFixtures::write(dir.filePath(name), bytes);
}

QSize pngSize(const QByteArray& bytes)
{
    // Data that cannot be read gives an invalid QSize, which never equals an expected size.
    const auto source = ImageSource::fromData(bytes);
    return source ? QSize(source->pixelWidth(), source->pixelHeight()) : QSize();
}

TEST(WatermarkLogo, BitmapsAreCappedAndStoredAsPng)
{
    QTemporaryDir dir;
    const auto wide = Watermark::loadLogo(writeFile(dir, QStringLiteral("brand.final.png"),
        PictureFixtures::png(PictureFixtures::quadrants(3000, 1000))));
    ASSERT_TRUE(wide);
    // The longer side is capped at 2400: 3000 × 1000 is scaled by 0.8 to 2400 × 800. The JPEG
    // below is exactly at the cap and keeps its size.
    EXPECT_EQ(pngSize(wide->data), QSize(2400, 800));
    EXPECT_EQ(wide->type, QStringLiteral("public.png"));
    EXPECT_EQ(wide->name, QStringLiteral("brand.final.png"));

    const auto jpeg = Watermark::loadLogo(writeFile(dir, QStringLiteral("logo.jpg"),
        PictureFixtures::jpeg(PictureFixtures::quadrants(2400, 60))));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(pngSize(jpeg->data), QSize(2400, 60));
    EXPECT_TRUE(jpeg->data.startsWith("\x89PNG"));
    EXPECT_EQ(jpeg->type, QStringLiteral("public.png"));
    // Only the data and type change to PNG; the name stays that of the chosen file, extension
    // included.
    EXPECT_EQ(jpeg->name, QStringLiteral("logo.jpg"));
}

TEST(WatermarkLogo, VectorFilesKeepTheirBytesWhenTheyHoldWhatTheyPromise)
{
    QTemporaryDir dir;
    const QByteArray svg = LogoFixtures::svg();
    const auto kept = Watermark::loadLogo(writeFile(dir, QStringLiteral("mark.svg"), svg));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data, svg);
    EXPECT_EQ(kept->type, QStringLiteral("public.svg-image"));
    EXPECT_EQ(kept->name, QStringLiteral("mark.svg"));

    const QByteArray pdf = LogoFixtures::pdf();
    // The extension is matched without regard to case, but it is not enough: SVG bytes in a .pdf
    // file are refused below.
    const auto pdfLogo = Watermark::loadLogo(writeFile(dir, QStringLiteral("mark.PDF"), pdf));
    ASSERT_TRUE(pdfLogo);
    EXPECT_EQ(pdfLogo->data, pdf);
    EXPECT_EQ(pdfLogo->type, QStringLiteral("com.adobe.pdf"));

    // "<svg" must come within the first 4096 bytes.
    const QByteArray late = QByteArray(5000, ' ') + svg;
    EXPECT_FALSE(Watermark::loadLogo(writeFile(dir, QStringLiteral("late.svg"), late)));
    EXPECT_FALSE(Watermark::loadLogo(writeFile(dir, QStringLiteral("empty.pdf"), QByteArray())));
    EXPECT_FALSE(Watermark::loadLogo(writeFile(dir, QStringLiteral("fake.pdf"), svg)));
    EXPECT_FALSE(Watermark::loadLogo(writeFile(dir, QStringLiteral("junk.png"), QByteArray("not a picture"))));
    EXPECT_FALSE(Watermark::loadLogo(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(Watermark::loadLogo(dir.path()));
}

TEST(WatermarkLogo, VectorLogosRasteriseAtTheMarkWidth)
{
    // The fixtures are 200 × 100 with a red left half and nothing on the right.
    for (const QByteArray& data : {LogoFixtures::svg(), LogoFixtures::pdf()}) {
        const auto image = Watermarker::vectorLogo(data, 99.5);
        ASSERT_TRUE(image) << data.left(8).constData();
        // A width of 99.5 comes out as 100 whole pixels, and the height follows from the 2:1
        // shape.
        EXPECT_EQ(image->size(), QSize(100, 50));
        const QColor left = image->pixelColor(20, 25), right = image->pixelColor(80, 25);
        EXPECT_GT(left.red(), 200);
        EXPECT_GT(left.alpha(), 240);
        EXPECT_EQ(right.alpha(), 0) << data.left(8).constData();
    }
    EXPECT_FALSE(Watermarker::vectorLogo(QByteArray("<svg broken"), 100));
    EXPECT_FALSE(Watermarker::vectorLogo(QByteArray("%PDF-1.4 broken"), 100));
}

TEST(WatermarkLogo, WhiteBackgroundFadesOnlyWhereItTouchesTheBorder)
{
    // White surroundings, a black ring, white inside the ring.
    QImage logo(40, 40, QImage::Format_RGBA8888);
    logo.fill(Qt::white);
    // The ring covers 10 to 29 and is three pixels thick, so the white at 13 to 26 has no white
    // path to the border. Clearing by colour alone would empty it too.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            logo.setPixelColor(x, y, (x < 13 || x > 26 || y < 13 || y > 26) ? QColor(Qt::black) : QColor(Qt::white));
    logo.setPixelColor(0, 39, QColor(245, 245, 245)); // near-white: fades part way

    const auto dropped = Watermarker::droppingWhiteBackground(logo);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(dropped->pixelColor(20, 20).alpha(), 255); // enclosed white stays
    EXPECT_EQ(dropped->pixelColor(11, 11).alpha(), 255);
    const int faded = dropped->pixelColor(0, 39).alpha(); // (255 − 245) / 19 of full
    EXPECT_NEAR(faded, 134, 1);

    QImage seeThrough = logo;
    // One pixel at alpha 249 is enough for the logo to count as having transparency of its own,
    // and then nothing is returned.
    seeThrough.setPixelColor(20, 20, QColor(255, 255, 255, 249));
    EXPECT_FALSE(Watermarker::droppingWhiteBackground(seeThrough));
    EXPECT_FALSE(Watermarker::droppingWhiteBackground(QImage()));
}

}
