#include "BrevixCore/Pipeline/Codec.h"

#include "BrevixCore/Pipeline/CodecMetadata.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

CompressionSettings markedSettings(OutputFormat format, const QString& text)
{
    CompressionSettings settings;
    settings.format = format;
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    // Full opacity gives the mark the strongest contrast, so the pixel count in the test does not
    // hang on a faint blend.
    mark.opacity = 1;
    settings.watermark = mark;
    return settings;
}

// Gives a null image when the bytes cannot be opened or decoded; the size check in the text test
// catches that before pixels are compared.
QImage decodedMarked(const QByteArray& bytes)
{
    const auto source = ImageSource::fromData(bytes);
    const auto picture = source ? source->decode() : std::nullopt;
    return picture ? picture->toQImage() : QImage();
}

// Both images must cover the whole rectangle. QRect's bottom and right are the last row and column
// inside it, hence the <= in both loops.
int differingPixels(const QImage& a, const QImage& b, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += a.pixelColor(x, y) != b.pixelColor(x, y);
    return count;
}

TEST(CodecWatermark, MarkIsDrawnAndItsTextWrittenAsCopyright)
{
    PictureFixtures::Metadata m;
    m.dateTimeOriginal = QStringLiteral("2024:03:07 14:05:09");
    m.make = QStringLiteral("Acme");
    m.model = QStringLiteral("X1");
    QImage photo(400, 300, QImage::Format_RGBA8888);
    photo.fill(QColor(30, 60, 90));
    const QByteArray file = PictureFixtures::withMetadata(PictureFixtures::jpeg(photo), m);
    ASSERT_FALSE(file.isEmpty());

    for (OutputFormat format : {OutputFormat::png, OutputFormat::jpeg}) {
        // The year comes from the capture date and the camera from make and model. The photo has
        // no lens, so {Lens} must vanish along with the separator before it, leaving "© 2024 ·
        // Acme X1".
        const CompressionSettings settings = markedSettings(format, QStringLiteral("© {Year} · {Camera} · {Lens}"));
        CompressionSettings plain = settings;
        plain.watermark.reset();
        const auto marked = Codec::encodeOnce(file, settings, CropChoice::centred(), {}, Codec::Stamp{}, 0);
        const auto unmarked = Codec::encodeOnce(file, plain, CropChoice::centred(), {}, Codec::Stamp{}, 0);
        ASSERT_TRUE(marked && unmarked);

        const QImage withMark = decodedMarked(marked.value().data), without = decodedMarked(unmarked.value().data);
        ASSERT_EQ(withMark.size(), QSize(400, 300));
        // The rectangle is the bottom-right corner of the 400 x 300 picture, columns 250 to 399
        // and rows 230 to 299. The far corner on the next line must match exactly, even in the
        // lossy format.
        EXPECT_GT(differingPixels(withMark, without, QRect(250, 230, 150, 70)), 100) << label(format).toStdString();
        EXPECT_EQ(differingPixels(withMark, without, QRect(0, 0, 150, 150)), 0) << label(format).toStdString();

        const QVariantMap props = *ImageSource::fromData(marked.value().data)->properties();
        const QVariantMap tiff = props.value(ImageProperty::tiffDictionary).toMap();
        const QVariantMap iptc = props.value(ImageProperty::iptcDictionary).toMap();
        EXPECT_EQ(tiff.value(ImageProperty::tiffCopyright).toString(), QStringLiteral("© 2024 · Acme X1"));
        EXPECT_EQ(iptc.value(ImageProperty::iptcCopyrightNotice).toString(), QStringLiteral("© 2024 · Acme X1"));
        const QString fullName = Codec::fullUserName();
        // The account may have no full name, and then there is no value to compare the artist
        // field with.
        if (!fullName.isEmpty()) {
            EXPECT_EQ(tiff.value(ImageProperty::tiffArtist).toString(), fullName);
        }
    }
}

TEST(CodecWatermark, LogoMarksWriteNoCopyright)
{
    QImage photo(200, 150, QImage::Format_RGBA8888);
    photo.fill(Qt::white);
    QImage logoImage(20, 20, QImage::Format_RGBA8888);
    logoImage.fill(Qt::blue);
    CompressionSettings settings;
    settings.format = OutputFormat::png;
    Watermark logo = Watermark::starter(Watermark::Kind::image);
    logo.image = PictureFixtures::png(logoImage);
    settings.watermark = logo;
    const auto marked = Codec::encodeOnce(PictureFixtures::png(photo), settings, CropChoice::centred(), {}, Codec::Stamp{}, 0);
    ASSERT_TRUE(marked);
    const QImage image = decodedMarked(marked.value().data);
    // White has red 255 and the logo's blue has red 0, so a value below 200 needs the logo to
    // cover this pixel by more than about a fifth.
    EXPECT_LT(image.pixelColor(150, 110).red(), 200); // the blue logo in the bottom-right
    const QVariantMap props = *ImageSource::fromData(marked.value().data)->properties();
    EXPECT_FALSE(props.value(ImageProperty::tiffDictionary).toMap().contains(ImageProperty::tiffCopyright));
}

}
