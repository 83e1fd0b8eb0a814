// A file cut short is seen in every format we read, from its own structure: the end marker that
// is missing, or the lengths and places that run past the last byte. A whole file, and a whole
// file with zeros after it (a disk that reserved the whole size first), never is.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/TiffLayout.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

const QImage kCutShortPicture = PictureFixtures::quadrants(64, 48);

QByteArray box(const char* type, const QByteArray& content)
{
    const quint32 size = quint32(content.size() + 8);
    QByteArray out;
    out.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    return out.append(type, 4).append(content);
}

// A bare JPEG XL codestream put in the container, as writers do when they add metadata boxes.
QByteArray inJxlContainer(const QByteArray& codestream)
{
    return QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12) + box("ftyp", QByteArray("jxl \0\0\0\0jxl ", 12))
        + box("jxlc", codestream);
}

// Every format, and the other layouts whose end is found another way.
std::vector<PictureFixtures::FormatSample> everyLayout()
{
    std::vector<PictureFixtures::FormatSample> layouts = PictureFixtures::everyInputFormat();
    layouts.push_back({"jxl in a container", inJxlContainer(PictureFixtures::jxl(kCutShortPicture))});
    layouts.push_back({"dng in one strip", PictureFixtures::dng(64, 48)});
    return layouts;
}

bool cutShort(const QByteArray& bytes)
{
    const auto source = ImageSource::fromData(bytes);
    return source && source->isCutShort();
}

TEST(ImageSourceCutShort, EveryFormatCutAnywhereIsSeenAndAWholeFileNever)
{
    for (const auto& [name, whole] : everyLayout()) {
        ASSERT_GT(whole.size(), 64) << name;
        EXPECT_FALSE(cutShort(whole)) << name;
        EXPECT_FALSE(cutShort(whole + QByteArray(100, '\0'))) << name << " with zeros after its end";
        for (const qsizetype kept : {whole.size() / 2, whole.size() - 4, qsizetype(40)})
            EXPECT_TRUE(cutShort(whole.left(kept))) << name << " cut to " << kept << " of " << whole.size() << " bytes";
    }
}

TEST(ImageSourceCutShort, ScanStartAndBackwardSearch)
{
    // SOI, an APP0 of length 4, then SOS with a 6-byte header.
    const QByteArray jpeg = QByteArray::fromHex("FFD8FFE00004AAAAFFDA0006010203FFD9");
    EXPECT_EQ(Decoders::jpegScanDataStart(jpeg), 16);
    EXPECT_EQ(Decoders::jpegScanDataStart(QByteArray::fromHex("FFD8FFE00001")), std::nullopt); // length below 2
    EXPECT_EQ(Decoders::jpegScanDataStart(QByteArray::fromHex("FFD8AAE00004")), std::nullopt); // not a marker
    EXPECT_EQ(Decoders::jpegScanDataStart(QByteArray::fromHex("FFD8FFDA00FF")), 6);            // clamped to the data

    const QByteArray data("abXYcdXYe");
    EXPECT_EQ(Decoders::lastRange("XY", data, 0), std::make_pair(qsizetype(6), qsizetype(8)));
    EXPECT_EQ(Decoders::lastRange("XY", data, 7), std::nullopt);
    EXPECT_EQ(Decoders::lastRange("X", data, 0), std::nullopt);  // one-byte needles are never found
    EXPECT_EQ(Decoders::lastRange("XY", data, 9), std::nullopt); // bound at the end
}

TEST(ImageSourceCutShort, TheItemsOfAHeifMustLieInsideTheFile)
{
    // A HEIF whose picture data ends past the last byte, though every box that is there is whole:
    // its 'mdat' claims to run to the end of the file, wherever that is.
    const QByteArray heic = PictureFixtures::heic(kCutShortPicture);
    const qsizetype mdat = heic.indexOf("mdat") - 4;
    ASSERT_GT(mdat, 0);
    QByteArray toTheEnd = heic.left(heic.size() - 10);
    toTheEnd.replace(mdat, 4, QByteArray(4, '\0'));
    EXPECT_TRUE(cutShort(toTheEnd));
    QByteArray wholeToTheEnd = heic;
    wholeToTheEnd.replace(mdat, 4, QByteArray(4, '\0'));
    EXPECT_FALSE(cutShort(wholeToTheEnd));
}

TEST(ImageSourceCutShort, ACameraMosaicTooSmallForItsDeclaredSizeIsRefusedUnread)
{
    // 3516 x 2328 declared, in tiles of 22 bytes: the data of a few hundred pixels at most.
    const QByteArray tiny = PictureFixtures::tiledDng(3516, 2328, {256, 22});
    ASSERT_LT(tiny.size(), 16 * 1024);
    const TiffLayout::Layout layout = TiffLayout::read(tiny);
    ASSERT_EQ(layout.directories.size(), 1);
    EXPECT_FALSE(layout.cutShort) << "every tile it lists is there";
    EXPECT_EQ(layout.directories[0].dataBytes, 22u * 14 * 10);
    EXPECT_TRUE(TiffLayout::rawDataTooSmall(layout.directories[0]));

    const auto source = ImageSource::fromData(tiny);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->pixelWidth(), 3516);
    EXPECT_TRUE(source->isCutShort());
    ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
    EXPECT_FALSE(source->decode({}, &failure));
    EXPECT_EQ(failure, ImageSource::DecodeFailure::damaged);
}

TEST(ImageSourceCutShort, ACameraMosaicThatDecodesToNothingIsDamaged)
{
    // Enough bytes for its size, but none of them lossless JPEG: LibRaw gives up on the first tile
    // without a word and leaves a mosaic of zeros.
    const QByteArray empty = PictureFixtures::tiledDng(64, 48, {16, 64});
    ASSERT_FALSE(empty.isEmpty());
    const auto source = ImageSource::fromData(empty);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->format(), PictureFormat::raw);
    EXPECT_FALSE(source->isCutShort());
    ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
    EXPECT_FALSE(source->decode({}, &failure));
    EXPECT_EQ(failure, ImageSource::DecodeFailure::damaged);

    const auto whole = ImageSource::fromData(PictureFixtures::tiledDng(64, 48, {}));
    ASSERT_TRUE(whole);
    const auto picture = whole->decode({}, &failure);
    ASSERT_TRUE(picture);
    EXPECT_EQ(failure, ImageSource::DecodeFailure::none);
    EXPECT_EQ(picture->width, 64);
}

// The camera files laid out as TIFF under a header of their own are walked as TIFF is: a whole one
// is read, one cut anywhere (inside its header too) is damaged and never decoded, and so is one
// whose strip is declared past the end by a sum that overflows 32 bits.
TEST(ImageSourceCutShort, CameraFilesOfTiffLayoutAreCheckedUnderEveryHeader)
{
    const std::pair<const char*, QByteArray> headers[] = {
        {"TIFF header (DNG, NEF, ARW, ...)", QByteArray("II*\0", 4)},
        {"RW2", QByteArray("IIU\0", 4)},
        {"ORF", QByteArray("IIRO")},
        {"ORF, RS", QByteArray("IIRS")},
        {"ORF, big-endian", QByteArray("MMOR")},
    };
    for (const auto& [name, header] : headers) {
        const QByteArray whole = PictureFixtures::dngUnderHeader(64, 48, header);
        ASSERT_TRUE(whole.startsWith(header)) << name;
        const auto source = ImageSource::fromData(whole);
        ASSERT_TRUE(source) << name;
        EXPECT_FALSE(source->isCutShort()) << name;
        const std::optional<Picture> picture = source->decode();
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width, 64) << name;

        for (const qsizetype kept : {whole.size() / 2, whole.size() - 4, qsizetype(16)}) {
            const auto cut = ImageSource::fromData(whole.left(kept));
            ASSERT_TRUE(cut) << name << " cut to " << kept;
            EXPECT_TRUE(cut->isCutShort()) << name << " cut to " << kept << " of " << whole.size() << " bytes";
            ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
            EXPECT_FALSE(cut->decode({}, &failure)) << name << " cut to " << kept;
        }
    }

    // Little-endian: the strip's offset (tag 273, one value, kept in its entry) moved so near 4 GiB
    // that offset + length wraps round to a small number in 32 bits.
    QByteArray wrapped = PictureFixtures::dngUnderHeader(64, 48, "IIU\0");
    const auto u16 = [&wrapped](qsizetype at) { return quint32(uchar(wrapped[at])) | quint32(uchar(wrapped[at + 1])) << 8; };
    const qsizetype directory = qsizetype(u16(4) | u16(6) << 16);
    bool patched = false;
    for (quint32 entry = 0; entry < u16(directory); ++entry) {
        const qsizetype at = directory + 2 + 12 * qsizetype(entry);
        if (u16(at) == 273) {
            wrapped.replace(at + 8, 4, QByteArray("\x00\xF0\xFF\xFF", 4)); // 0xFFFFF000
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    const auto source = ImageSource::fromData(wrapped);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isCutShort());
    EXPECT_FALSE(source->decode());
}

} // namespace
