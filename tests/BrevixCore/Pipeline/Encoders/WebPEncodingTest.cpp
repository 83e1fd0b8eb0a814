/*
 * Small generated pictures are encoded by WebPEncoding and the bytes are judged in up to three
 * ways: by their RIFF chunk ids, by decoding the pixels, and by what ImageSource reads from them.
 * Pixel checks allow some error because the coding is lossy, while sizes, alpha, profiles and
 * metadata are compared exactly where they are tested. Each result is checked with ok() before
 * value() or error() is used. The last tests feed in input that must be refused.
 */
#include "BrevixCore/Pipeline/Encoders/MetadataCarryOver.h"
#include "BrevixCore/Pipeline/Encoders/WebPEncoding.h"
#include "EncoderTestPictures.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>

#include <gtest/gtest.h>

using namespace EncoderTestPictures;

namespace {

// The four-letter ids of the RIFF chunks after the "WEBP" form type.
QList<QByteArray> chunkIds(const QByteArray& webp)
{
    QList<QByteArray> ids;
    // Skips "RIFF", the four-byte file size and "WEBP".
    qsizetype at = 12;
    // A chunk header is eight bytes, four of id and four of size; a shorter tail ends the list.
    while (at + 8 <= webp.size()) {
        ids.append(webp.mid(at, 4));
        // The size is little-endian. The top byte is widened to quint32 before the shift, since a
        // byte of 128 or more shifted by 24 does not fit a signed int.
        const quint32 size = quint8(webp[at + 4]) | quint8(webp[at + 5]) << 8 | quint8(webp[at + 6]) << 16
            | quint32(quint8(webp[at + 7])) << 24;
        // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of
        // 5 bytes advances by 8 + 5 + 1 = 14. Without this, every id after an odd chunk would be
        // read one byte off.
        at += 8 + size + (size & 1);
    }
    return ids;
}

// Fields sit in a dictionary nested under its own key, the shape exifPayloadFrom reads.
QVariantMap cameraMetadata()
{
    return { { QString(ImageProperty::tiffDictionary),
        QVariantMap { { QString(ImageProperty::tiffMake), QStringLiteral("Okapi") },
            { QString(ImageProperty::tiffModel), QStringLiteral("Z 9") } } } };
}

}

// Lossy WebP stores colour at half the width and height, so 33 x 17 covers edges where the last
// column and row have no partner.
TEST(WebPEncoding, DecodesBackToTheSamePictureWithinLossyTolerance)
{
    struct Case {
        const char* name;
        Picture picture;
        double quality;
    };
    const Case cases[] = {
        { "opaque", ramps(96, 64), 0.9 },
        { "odd size", ramps(33, 17), 0.9 },
        { "with alpha", ramps(96, 64, true), 0.9 },
        { "sixteen bit", [] {
             Picture p = *Picture::allocate(40, 30, Picture::Depth::sixteen);
             for (int y = 0; y < 30; ++y)
                 for (int x = 0; x < 40; ++x) {
                     // Rows are addressed in 16-bit samples, four to a pixel. The largest values
                     // are 39 * 1600 = 62400 and 29 * 2100 = 60900, so neither ramp wraps.
                     quint16* px = p.row16(y) + 4 * x;
                     px[0] = quint16(x * 1600), px[1] = quint16(y * 2100), px[2] = 30000, px[3] = 65535;
                 }
             return p;
         }(), 0.9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto webp = WebPEncoding::encodeWebP(c.picture, std::nullopt, c.quality);
        ASSERT_TRUE(webp.ok());
        const auto back = decode(webp.value());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, c.picture.width);
        EXPECT_EQ(back->height, c.picture.height);
        // The decoded picture is compared at eight bits, so a sixteen-bit source is reduced first.
        const Difference d = difference(c.picture.to8Bit(), *back, true);
        // The mean catches a shift over the whole picture, the largest difference a fault in a few
        // pixels that the mean would hide.
        EXPECT_LT(d.mean, 3.0);
        EXPECT_LT(d.largest, 48);
    }
}

TEST(WebPEncoding, LongEdgeLimitIsCheckedBeforeEncoding)
{
    // One row or one column is enough: the limit is about the long edge, not the pixel count.
    struct Case {
        int width, height;
        bool fits;
    };
    for (const Case c : { Case { 16383, 1, true }, Case { 1, 16383, true }, Case { 16384, 1, false },
             Case { 1, 16384, false } }) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto webp = WebPEncoding::encodeWebP(flat(c.width, c.height, 10, 20, 30), std::nullopt, 0.6);
        ASSERT_EQ(webp.ok(), c.fits);
        if (c.fits) {
            const auto back = decode(webp.value());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->width, c.width);
            // Only refused sizes go on to the error checks; a successful result has no error to
            // compare.
            continue;
        }
        // The error carries the long edge, so 16384 x 1 and 1 x 16384 give the same one.
        EXPECT_EQ(webp.error(), CodecError::tooBigForWebP(16384));
        EXPECT_EQ(webp.error().description(),
            QStringLiteral("WebP cannot go over 16383 px, and this picture is 16384 px. Limit the long edge, or pick "
                           "another format."));
    }
}

// A colour becomes c * 255 / alpha, cut down to a whole number: 10 at alpha 128 gives 19.9, so 19.
// A colour larger than its alpha would pass 255, as 200 at alpha 100 gives 510, and is capped.
// Alpha 0 would divide by zero, so such pixels are left alone.
TEST(WebPEncoding, UnpremultiplyDropsTheFractionAndCapsAt255)
{
    struct Case {
        uchar in[4];
        uchar out[4];
    };
    const Case cases[] = {
        { { 64, 10, 0, 128 }, { 127, 19, 0, 128 } }, // 64 / (128/255) = 127.5
        { { 200, 100, 50, 100 }, { 255, 255, 127, 100 } }, // capped
        { { 9, 8, 7, 0 }, { 9, 8, 7, 0 } },       // see-through pixels stay
        { { 9, 8, 7, 255 }, { 9, 8, 7, 255 } },   // opaque pixels stay
        { { 1, 1, 1, 1 }, { 255, 255, 255, 1 } },
    };
    for (const Case& c : cases) {
        // The call changes the pixel in place, so the table's const input is copied first.
        uchar pixel[4] = { c.in[0], c.in[1], c.in[2], c.in[3] };
        WebPEncoding::unpremultiply(pixel, 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(pixel), 4), QByteArray(reinterpret_cast<const char*>(c.out), 4));
    }
}

// WebP holds straight alpha, so the encoder has to divide first: 64, 32 and 16 at alpha 128 become
// 127, 63 and 31. If the premultiplied flag were ignored, the colours would come back at half
// that.
TEST(WebPEncoding, PremultipliedPicturesAreWrittenStraight)
{
    Picture premultiplied = flat(32, 32, 64, 32, 16, 128);
    premultiplied.premultiplied = true;
    const auto webp = WebPEncoding::encodeWebP(premultiplied, std::nullopt, 1.0);
    ASSERT_TRUE(webp.ok());
    const auto back = decode(webp.value());
    ASSERT_TRUE(back);
    // A pixel in the middle of the flat picture, four bytes to a pixel.
    const uchar* p = back->row(16) + 4 * 16;
    EXPECT_NEAR(p[0], 127, 3);
    EXPECT_NEAR(p[1], 63, 3);
    EXPECT_NEAR(p[2], 31, 3);
    EXPECT_EQ(p[3], 128);
}

TEST(WebPEncoding, ProfileChunkOnlyForPicturesThatAreNotSRGB)
{
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    // With an empty fixture the Display P3 row would silently expect no profile.
    ASSERT_FALSE(p3.isEmpty());
    struct Case {
        const char* name;
        QByteArray icc;
        QByteArray expected;
    };
    // The sRGB row has real profile bytes, so it is dropped for what it describes and not for
    // being empty. A profile that cannot be read is left out too, and the encoding still succeeds.
    const Case cases[] = {
        { "no profile", {}, {} },
        { "an sRGB profile", QColorSpace(QColorSpace::SRgb).iccProfile(), {} },
        { "Display P3", p3, p3 },
        { "a profile nothing can read", QByteArray("not a profile at all").repeated(10), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = ramps(24, 16);
        picture.iccProfile = c.icc;
        const auto webp = WebPEncoding::encodeWebP(picture, std::nullopt, 0.7);
        ASSERT_TRUE(webp.ok());
        EXPECT_EQ(chunkIds(webp.value()).contains("ICCP"), !c.expected.isEmpty());
        const auto source = ImageSource::fromData(webp.value());
        ASSERT_TRUE(source);
        EXPECT_EQ(source->iccProfile(), c.expected);
    }
}

TEST(WebPEncoding, ExifTravelsInItsChunkAndNoMetadataMeansAPlainFile)
{
    const auto plain = WebPEncoding::encodeWebP(ramps(24, 16), std::nullopt, 0.7);
    ASSERT_TRUE(plain.ok());
    // The space belongs to the id, which always has four characters.
    EXPECT_EQ(chunkIds(plain.value()), QList<QByteArray> { "VP8 " }); // no extended container at all

    const auto exif = MetadataCarryOver::exifPayloadFrom(cameraMetadata());
    ASSERT_TRUE(exif);
    Picture p3Picture = ramps(24, 16);
    p3Picture.iccProfile = PictureFixtures::displayP3Profile();
    // The second picture needs a profile chunk as well, which shows that the Exif data survives
    // next to one.
    for (const Picture& picture : { ramps(24, 16), p3Picture }) {
        const auto webp = WebPEncoding::encodeWebP(picture, exif, 0.7);
        ASSERT_TRUE(webp.ok());
        EXPECT_TRUE(chunkIds(webp.value()).contains("EXIF"));
        const auto source = ImageSource::fromData(webp.value());
        ASSERT_TRUE(source);
        const QVariantMap tiff = source->properties()->value(ImageProperty::tiffDictionary).toMap();
        EXPECT_EQ(tiff.value(ImageProperty::tiffMake).toString(), QStringLiteral("Okapi"));
        EXPECT_EQ(tiff.value(ImageProperty::tiffModel).toString(), QStringLiteral("Z 9"));
    }
}

TEST(WebPEncoding, InSRGBRedrawsTheColoursAndDropsTheProfile)
{
    // Pure P3 red lies outside sRGB: redrawn, it stays a strong red but loses the profile.
    Picture picture = flat(16, 16, 255, 0, 0);
    picture.iccProfile = PictureFixtures::displayP3Profile();
    const auto webp = WebPEncoding::encodeWebPInSRGB(picture, std::nullopt, 1.0);
    ASSERT_TRUE(webp.ok());
    // The pixels are sRGB values now; with the P3 profile still attached a viewer would convert
    // them a second time.
    EXPECT_FALSE(chunkIds(webp.value()).contains("ICCP"));
    const auto back = decode(webp.value());
    ASSERT_TRUE(back);
    // Byte 32 is the red of pixel 8 in the row, and byte 33 its green.
    EXPECT_GT(back->row(8)[32], 240);
    EXPECT_LT(back->row(8)[33], 40);
}

// Both calls bring something to add, a profile and then Exif data, so the refusal is due to the
// first argument. The second input has a proper RIFF and WEBP start but no usable chunk behind it:
// the header alone is not enough.
TEST(WebPEncoding, MuxRefusesWhatIsNotWebP)
{
    EXPECT_FALSE(WebPEncoding::muxWebP({}, QByteArray("icc"), std::nullopt));
    EXPECT_FALSE(WebPEncoding::muxWebP(QByteArray("RIFF\x04\0\0\0WEBPjunk", 16), std::nullopt, QByteArray("II*")));
}

// A picture without pixels must give the general encoding error, not a result with no bytes.
TEST(WebPEncoding, NullPictureFailsToEncode)
{
    const auto webp = WebPEncoding::encodeWebP(Picture {}, std::nullopt, 0.6);
    ASSERT_FALSE(webp.ok());
    EXPECT_EQ(webp.error(), CodecError::encodingFailed());
}
