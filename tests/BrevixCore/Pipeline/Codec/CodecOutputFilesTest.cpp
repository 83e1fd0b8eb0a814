// What the written files hold, read back with tools other than our writers: the PNG chunk order,
// the EXIF every file needs, with its colour space (through Exiv2), a greyscale JPEG with one
// component, and the JPEG that travels whole into JPEG XL.
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"
#include "BrevixCore/Pipeline/Encoders/MetadataCarryOver.h"
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/Png/PngChunks.h"
#include "Platform/ImageIO/Exiv2Setup.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"
#include "../Quality/SyntheticPhoto.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Many colours and some texture, so that no palette fits and a repack has something to save.
QImage photoLike(int width, int height, bool grey = false)
{
    // Each channel is a slow ramp plus a small repeating pattern. The sum can pass 255 and the
    // mask wraps it: at x = 63 of 64 the red ramp is 251, and a pattern value of 16 makes 267,
    // stored as 11. The grey weights 3, 6 and 1 add up to 10, so v stays within 0 to 255.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255 / width + ((x * 7 + y * 13) % 17)) & 0xff;
            const int g = (y * 255 / height + ((x * 3 + y * 5) % 23)) & 0xff;
            const int b = ((x + y) * 127 / (width + height) + ((x * y) % 11)) & 0xff;
            const int v = (r * 3 + g * 6 + b) / 10;
            image.setPixel(x, y, grey ? qRgb(v, v, v) : qRgb(r, g, b));
        }
    return image;
}

// Gives the source camera tags, so that there is EXIF for the encoder to carry into the written
// file.
QByteArray withCamera(const QByteArray& file)
{
    PictureFixtures::Metadata m;
    m.make = QStringLiteral("Maker");
    m.model = QStringLiteral("Model 7");
    m.dateTimeOriginal = QStringLiteral("2024:05:06 07:08:09");
    return PictureFixtures::withMetadata(file, m);
}

// Passes the path and not the bytes. The JPEG XL test depends on this, because the lossless repack
// is reached from a file and the same picture handed over as bytes is encoded from its pixels.
CodecOutcome<Codec::Result> encodeFile(const QString& path, const CompressionSettings& settings)
{
    return Codec::encode(path, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
}

// The EXIF block of a written file (a TIFF structure), found where each container keeps it.
QByteArray exifBlock(OutputFormat format, const QByteArray& file)
{
    // Reads four bytes, highest first. Each goes through uchar because a plain char may be signed,
    // and a byte such as 0xFF would then spread ones over the higher bits. The caller must make
    // sure that at + 4 is within the file.
    const auto big32 = [&file](qsizetype at) {
        return quint32(uchar(file[at])) << 24 | quint32(uchar(file[at + 1])) << 16 | quint32(uchar(file[at + 2])) << 8
            | quint32(uchar(file[at + 3]));
    };
    switch (format) {
    case OutputFormat::jpeg:
        return MetadataCarryOver::exifPayloadInJPEG(file).value_or(QByteArray());
    case OutputFormat::png: {
        QByteArray found;
        PngChunks::walk(file, [&](const PngChunks::Chunk& chunk) {
            if (chunk.type == QByteArrayView("eXIf"))
                found = chunk.data.toByteArray();
            // Returning false ends the walk, so it stops at the first eXIf chunk that holds data.
            // Finding a second one is left to the test that counts chunk types.
            return found.isEmpty();
        });
        return found;
    }
    case OutputFormat::webp:
        // Chunks start after the 12 bytes of the RIFF header. Each has a four-letter name and a
        // little-endian size that does not count those 8 bytes.
        for (qsizetype at = 12; at + 8 <= file.size();) {
            const qsizetype size = qsizetype(qFromLittleEndian<quint32>(file.constData() + at + 4));
            if (file.sliced(at, 4) == "EXIF")
                return file.mid(at + 8, size);
            // RIFF pads an odd payload with one byte that the size leaves out: a size of 5 moves
            // on by 8 + 5 + 1 = 14. Without the padding, every later chunk would be read from the
            // wrong place.
            at += 8 + size + (size & 1);
        }
        return {};
    case OutputFormat::jxl:
        for (qsizetype at = 0; at + 8 <= file.size();) {
            const qsizetype size = qsizetype(big32(at));
            // A box size counts its own 8-byte header, so a smaller value is no ordinary length.
            // Stopping here also keeps a size of 0 from repeating the loop forever at the same
            // place.
            if (size < 8)
                return {};
            // The payload begins with a four-byte offset, so 8 + 4 = 12 bytes come before the TIFF
            // data: a box of 112 bytes gives a block of 100.
            if (file.sliced(at + 4, 4) == "Exif")
                return file.mid(at + 12, size - 12); // after the offset of the TIFF header
            at += size;
        }
        return {};
    default:
        return {};
    }
}

// Lists the types in file order with repeats kept, since the test below checks both position and
// count. The types are copied, so the list does not depend on the chunk views.
std::vector<QByteArray> chunkTypes(const QByteArray& png)
{
    std::vector<QByteArray> types;
    PngChunks::walk(png, [&](const PngChunks::Chunk& chunk) {
        types.push_back(chunk.type.toByteArray());
        return true;
    });
    return types;
}

// The number of components in a JPEG's frame header, or 0.
int jpegComponents(const QByteArray& jpeg)
{
    // Starts after the two-byte start-of-image marker and steps from segment to segment. A
    // segment's length counts its own two bytes but not the marker, so a length of 16 at p = 2
    // leads to p = 20.
    qsizetype p = 2;
    while (p + 10 <= jpeg.size() && uchar(jpeg[p]) == 0xFF) {
        const int marker = uchar(jpeg[p + 1]);
        // These are the baseline, extended and progressive frame headers. Marker (2), length (2),
        // precision (1), height (2) and width (2) come first, which puts the component count at
        // offset 9; the loop condition guarantees that byte exists.
        if (marker >= 0xC0 && marker <= 0xC2)
            return uchar(jpeg[p + 9]);
        p += 2 + (uchar(jpeg[p + 2]) << 8 | uchar(jpeg[p + 3]));
    }
    return 0;
}

// GoogleTest builds a new fixture for each test, so each has its own folder, deleted with it, and
// file names can repeat between tests.
class CodecOutputFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(dir.filePath(name), bytes); }
};

TEST_F(CodecOutputFilesTest, APngWithExifHoldsOneExifChunkBeforeItsImageData)
{
    struct Case {
        const char* name;
        QImage picture;
        bool reduceColours;
    };
    // quadrants has few enough colours for a palette and photoLike has too many. The last case
    // asks for fewer colours with a picture that cannot have them, so the EXIF must also survive
    // the fallback.
    const Case cases[] = {
        {"palette file", PictureFixtures::quadrants(64, 48), true},
        {"recompressed or platform file", photoLike(64, 48), false},
        {"platform file, palette refused", photoLike(64, 48), true},
    };
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.format = OutputFormat::png;
        settings.reducePNGColours = c.reduceColours;
        const auto result = encodeFile(file(QStringLiteral("source.png"), withCamera(PictureFixtures::png(c.picture))), settings);
        ASSERT_TRUE(result) << c.name;
        const std::vector<QByteArray> types = chunkTypes(result.value().data);
        const auto firstData = std::find(types.begin(), types.end(), QByteArray("IDAT"));
        ASSERT_NE(firstData, types.end()) << c.name;
        EXPECT_EQ(std::count(types.begin(), types.end(), QByteArray("eXIf")), 1) << c.name;
        // The search covers only the chunks before the first IDAT and returns firstData when it
        // finds nothing. With IHDR, eXIf, IDAT it stops at index 1 while firstData is 2, so the
        // check passes. The count above rules out another eXIf after the image data.
        EXPECT_NE(std::find(types.begin(), firstData, QByteArray("eXIf")), firstData) << c.name << ": before the image data";
    }
}

TEST_F(CodecOutputFilesTest, ExifCarriesTheRequiredTagsTheWrittenSizeAndTheColourSpace)
{
    // A camera's source that says its colour space is uncalibrated: the written file says what it
    // holds itself, sRGB (1) when converted, uncalibrated (0xFFFF) when a wide-gamut profile is kept.
    PictureFixtures::Metadata camera;
    camera.make = QStringLiteral("Maker");
    const QByteArray p3Photo = PictureFixtures::withMetadata(
        PictureFixtures::jpeg(photoLike(96, 64), 95, PictureFixtures::displayP3Profile()), camera);
    const QString source = file(QStringLiteral("photo.jpg"), p3Photo);
    // Four containers with two colour choices make eight files, all from the one Display P3
    // source, so a difference in the tags comes from the settings.
    for (const OutputFormat format : {OutputFormat::jpeg, OutputFormat::png, OutputFormat::webp, OutputFormat::jxl}) {
        for (const ColourHandling colour : {ColourHandling::convertToSRGB, ColourHandling::keepOriginalProfile}) {
            CompressionSettings settings;
            settings.format = format;
            settings.colour = colour;
            settings.maxLongEdge = 48; // the written size differs from the source's
            const auto result = encodeFile(source, settings);
            const std::string name = std::string(label(format).toUtf8()) + (colour == ColourHandling::convertToSRGB ? " in sRGB" : " in P3");
            ASSERT_TRUE(result) << name;
            ASSERT_EQ(result.value().pixelWidth, 48) << name;
            const auto written = ImageSource::fromData(result.value().data);
            ASSERT_TRUE(written) << name;
            EXPECT_FALSE(written->isCutShort()) << name << ": a file of ours, with its metadata boxes and chunks, is whole";
            Exiv2Setup::ensure();
            const QByteArray block = exifBlock(format, result.value().data);
            ASSERT_FALSE(block.isEmpty()) << name;
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.constData()), uint32_t(block.size()));
            // A missing tag gives a text of its own instead of reading through the end iterator.
            // That lets the checks below use the same comparison for a tag that must be absent.
            const auto text = [&exif](const char* key) {
                const auto found = exif.findKey(Exiv2::ExifKey(key));
                return found == exif.end() ? std::string("(missing)") : found->value().toString();
            };
            const bool jpeg = format == OutputFormat::jpeg;
            EXPECT_EQ(text("Exif.Image.Make"), "Maker") << name;
            // 65535 is 0xFFFF in decimal, as Exiv2 prints the number.
            EXPECT_EQ(text("Exif.Photo.ColorSpace"), colour == ColourHandling::convertToSRGB ? "1" : "65535") << name;
            // Exiv2 prints this tag's bytes as numbers. They are the character codes of 0232, and
            // those of FlashpixVersion on the next line spell 0100.
            EXPECT_EQ(text("Exif.Photo.ExifVersion"), "48 50 51 50") << name;
            EXPECT_EQ(text("Exif.Photo.FlashpixVersion"), "48 49 48 48") << name;
            // 1 2 3 0 stands for Y, Cb, Cr and an unused fourth place. This tag and
            // YCbCrPositioning describe YCbCr data, and the test wants them in the JPEG and absent
            // from the other three formats.
            EXPECT_EQ(text("Exif.Photo.ComponentsConfiguration"), jpeg ? "1 2 3 0" : "(missing)") << name;
            EXPECT_EQ(text("Exif.Image.YCbCrPositioning"), jpeg ? "1" : "(missing)") << name;
            EXPECT_NE(text("Exif.Image.XResolution"), "(missing)") << name;
            // The source is 96 by 64 and the limit of 48 makes the file 48 by 32, so dimensions
            // copied from the source would fail here.
            EXPECT_EQ(text("Exif.Photo.PixelXDimension"), std::to_string(result.value().pixelWidth)) << name;
            EXPECT_EQ(text("Exif.Photo.PixelYDimension"), std::to_string(result.value().pixelHeight)) << name;
        }
    }
}

TEST_F(CodecOutputFilesTest, AGreyPhotoBecomesAOneComponentJpeg)
{
    const QImage colourPhoto = SyntheticPhoto::photo(320, 240).toQImage();
    // Going through Grayscale8 makes the three channels equal, and going back to RGB32 hides that
    // from the image format. The encoder has to find out from the pixels that the picture is grey.
    const QImage greyPhoto = colourPhoto.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    // jpegli is handed the grey picture as one component, a colour one as three.
    const auto greyBody = JpegliCodec::encode(Picture::fromQImage(greyPhoto), false, ChromaSubsampling::automatic, 0.6);
    // The colour picture is the counterpart: an encoder that wrote one component for everything
    // would pass the grey check and fail this one.
    const auto colourBody = JpegliCodec::encode(Picture::fromQImage(colourPhoto), false, ChromaSubsampling::automatic, 0.6);
    ASSERT_TRUE(greyBody && colourBody);
    EXPECT_EQ(jpegComponents(*greyBody), 1);
    EXPECT_EQ(jpegComponents(*colourBody), 3);

    // Through the pipeline, from either encoder, the file has one component.
    const QString grey = file(QStringLiteral("grey.png"), PictureFixtures::png(greyPhoto));
    for (const double quality : {0.3, 0.9}) {
        CompressionSettings settings;
        settings.format = OutputFormat::jpeg;
        settings.quality = quality;
        const auto result = encodeFile(grey, settings);
        ASSERT_TRUE(result);
        EXPECT_EQ(jpegComponents(result.value().data), 1) << quality;
        const auto decoded = ImageSource::fromData(result.value().data);
        ASSERT_TRUE(decoded);
        // A right component count in the header does not prove that the data can be read, so the
        // file is also decoded in full.
        const auto picture = decoded->decode();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 320);
    }
}

TEST_F(CodecOutputFilesTest, AJpegSentWholeToJpegXlIsRepackedLosslessly)
{
    const QByteArray jpeg = PictureFixtures::jpeg(SyntheticPhoto::photo(192, 128).toQImage(), 90);
    const QString path = file(QStringLiteral("photo.jpg"), jpeg);
    CompressionSettings settings;
    settings.format = OutputFormat::jxl;
    // Full quality is a condition for the repack. At 0.99, tried further down, the output is no
    // longer the repacked JPEG.
    settings.quality = 1.0;
    settings.metadata = MetadataPolicy{true, true, true};

    const auto repacked = encodeFile(path, settings);
    ASSERT_TRUE(repacked);
    // The repack is called directly with the same effort, to compare byte for byte. Equal bytes
    // show that the pipeline took this road and added nothing to its result.
    const auto expected = JXLCodec::repack(jpeg, settings.effort, 1);
    ASSERT_TRUE(expected);
    EXPECT_EQ(repacked.value().data, *expected) << "the JPEG's own data, kept whole";
    EXPECT_EQ(repacked.value().pixelWidth, 192);

    // The same picture's pixels encoded losslessly (no file, so no repack) take more room.
    const auto pixelLossless = Codec::encode(jpeg, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
    ASSERT_TRUE(pixelLossless);
    EXPECT_LT(repacked.value().data.size(), pixelLossless.value().data.size());

    const auto fromJpeg = ImageSource::fromData(jpeg)->decode();
    const auto fromJxl = ImageSource::fromData(repacked.value().data)->decode();
    ASSERT_TRUE(fromJpeg && fromJxl);
    // The loop below runs over the first picture's bytes and uses the same index in the second, so
    // unequal sizes have to end the test before it.
    ASSERT_EQ(fromJxl->width, fromJpeg->width);
    ASSERT_EQ(fromJxl->height, fromJpeg->height);
    // libjxl's finer arithmetic may differ from libjpeg-turbo's by a few levels.
    int largest = 0;
    double sum = 0;
    // Both are brought to 8 bits a channel, so that each byte is one sample and the differences
    // count in levels of 0 to 255.
    const Picture a = fromJpeg->to8Bit(), b = fromJxl->to8Bit();
    for (qsizetype i = 0; i < a.pixels.size(); ++i) {
        // The bytes are made unsigned before subtracting. Where char is signed, the neighbouring
        // levels 127 and 128 would otherwise read as 127 and -128, a difference of 255 instead of
        // 1.
        const int d = std::abs(int(uchar(a.pixels[i])) - int(uchar(b.pixels[i])));
        largest = std::max(largest, d);
        sum += d;
    }
    // The mean is taken over samples, not pixels. It catches what the largest difference lets
    // through: a shift of 2 levels everywhere stays under the limit of 4 but fails here.
    EXPECT_LT(sum / double(a.pixels.size()), 1.0);
    EXPECT_LE(largest, 4);

    // Anything that changes the pixels takes the pixel road.
    CompressionSettings lower = settings;
    lower.quality = 0.99;
    const auto encoded = encodeFile(path, lower);
    ASSERT_TRUE(encoded);
    EXPECT_NE(encoded.value().data, *expected);
    Orientation turned;
    // One quarter turn swaps the sides, so 192 by 128 comes out 128 wide. Quality is still 1.0 and
    // the source is still the file, which leaves the turn as the only change from the repacked
    // case.
    turned.turns = 1;
    const auto rotated = Codec::encode(path, settings, CropChoice(), turned, Codec::Stamp(), 0);
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated.value().pixelWidth, 128);
}

} // namespace
