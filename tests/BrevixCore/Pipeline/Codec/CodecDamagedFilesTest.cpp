// A file cut short (a writer still at work, a download broken off) never passes as a picture with
// its missing rows made up: the file encode refuses it, as damaged where the file's structure
// shows the cut, and as not decodable where only the decoder finds it.
#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

namespace {

const QImage kPicture = PictureFixtures::quadrants(64, 48);

struct CutCase {
    const char* name;
    QByteArray (*make)();
    double keptShare;                  // of the file's bytes
    std::vector<CodecError::Kind> accepted;
};

CodecOutcome<Codec::Result> encodeFile(const QString& path)
{
    CompressionSettings settings;
    settings.format = OutputFormat::png;
    return Codec::encode(path, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
}

// A lossless JPEG (SOF3, one component, predictor 1) of `samples`, as DNG files carry their
// mosaic: every difference category has a five-bit code, the difference's bits follow.
QByteArray losslessJpeg(const std::vector<quint16>& samples, int width, int height, int bits)
{
    const auto segment = [](QByteArray& out, int marker, const QByteArray& body) {
        out.append('\xFF').append(char(marker)).append(char((body.size() + 2) >> 8)).append(char(body.size() + 2));
        out.append(body);
    };
    QByteArray file("\xFF\xD8", 2);
    QByteArray table(1, '\0'); // DC table 0
    for (int length = 1; length <= 16; ++length)
        table.append(char(length == 5 ? 17 : 0));
    for (int category = 0; category <= 16; ++category)
        table.append(char(category));
    segment(file, 0xC4, table);
    QByteArray frame;
    frame.append(char(bits)).append(char(height >> 8)).append(char(height)).append(char(width >> 8)).append(char(width));
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    segment(file, 0xC3, frame);
    segment(file, 0xDA, QByteArray("\x01\x01\x00\x01\x00\x00", 6));
    quint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](quint32 value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            pending = pending << 1 | ((value >> i) & 1);
            if (++pendingBits == 8) {
                file.append(char(pending));
                if (pending == 0xFF)
                    file.append('\0');
                pending = 0;
                pendingBits = 0;
            }
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int at = y * width + x;
            const int predicted = x > 0 ? samples[at - 1] : y > 0 ? samples[at - width] : 1 << (bits - 1);
            const int difference = samples[at] - predicted;
            int category = 0;
            while ((1 << category) <= std::abs(difference))
                ++category;
            put(quint32(category), 5);
            if (category > 0)
                put(quint32(difference > 0 ? difference : difference + (1 << category) - 1), category);
        }
    while (pendingBits != 0)
        put(1, 1);
    return file.append("\xFF\xD9", 2);
}

// A DNG whose mosaic is one lossless JPEG strip holding `share` of its bytes: 1 is a whole file,
// less is a strip cut short (as when a writer is still at work) in front of a whole directory.
QByteArray losslessDng(double share)
{
    constexpr int width = 64, height = 48, bits = 12;
    const QImage colours = PictureFixtures::quadrants(width, height);
    std::vector<quint16> mosaic;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor c = colours.pixelColor(x, y);
            const int channel = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
            mosaic.push_back(quint16((channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue()) * 16));
        }
    QByteArray strip = losslessJpeg(mosaic, width, height, bits);
    strip.truncate(qsizetype(strip.size() * share));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.dng"));
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return {};
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE); // made lossless JPEG (7) below
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    TIFFSetField(t, TIFFTAG_MAKE, "Tessary");
    TIFFSetField(t, TIFFTAG_MODEL, "Test");
    const uint16_t repeat[] = {2, 2};
    TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, "\x00\x01\x01\x02");
    const uint8_t version[] = {1, 4, 0, 0};
    TIFFSetField(t, TIFFTAG_DNGVERSION, version);
    TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Tessary Test");
    const float matrix[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, matrix);
    const float neutral[] = {1, 1, 1};
    TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFWriteRawStrip(t, 0, strip.data(), strip.size());
    TIFFWriteDirectory(t);
    TIFFClose(t);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray dng = file.readAll();
    if (dng.size() < 8 || !dng.startsWith("II"))
        return {};
    const auto u16 = [&dng](qsizetype at) { return quint32(uchar(dng[at])) | quint32(uchar(dng[at + 1])) << 8; };
    const qsizetype ifd = qsizetype(u16(4) | u16(6) << 16);
    for (quint32 entry = 0; entry < u16(ifd); ++entry) {
        const qsizetype at = ifd + 2 + 12 * entry;
        if (u16(at) == 259) { // Compression
            dng[at + 8] = 7;
            return dng;
        }
    }
    return {};
}

const auto damaged = CodecError::Kind::damaged;
const auto undecodable = CodecError::Kind::undecodable;

TEST(CodecDamagedFiles, EveryFormatCutShortIsRefused)
{
    const CutCase cases[] = {
        {"jpeg", [] { return PictureFixtures::jpeg(kPicture); }, 0.6, {damaged}},
        {"png", [] { return PictureFixtures::png(kPicture); }, 0.6, {damaged}},
        {"gif", [] { return PictureFixtures::gif(64, 48, 1); }, 0.6, {damaged}},
        {"bmp", [] { return PictureFixtures::bmp(kPicture); }, 0.6, {damaged}},
        {"webp", [] { return PictureFixtures::webp(kPicture, false); }, 0.6, {damaged}},
        {"tiff", [] { return PictureFixtures::tiff(kPicture); }, 0.6, {damaged, undecodable}},
        {"heic", [] { return PictureFixtures::heic(kPicture); }, 0.6, {damaged, undecodable}},
        {"avif", [] { return PictureFixtures::avif(kPicture); }, 0.6, {damaged, undecodable}},
        {"jxl", [] { return PictureFixtures::jxl(kPicture); }, 0.6, {damaged, undecodable}},
    };
    QTemporaryDir dir;
    for (const CutCase& c : cases) {
        const QByteArray whole = c.make();
        ASSERT_FALSE(whole.isEmpty()) << c.name;
        const QString wholePath = PictureFixtures::write(dir.filePath(QStringLiteral("whole.") + c.name), whole);
        ASSERT_TRUE(encodeFile(wholePath)) << c.name << ": the whole file is a good picture";

        const QString cutPath = PictureFixtures::write(dir.filePath(QStringLiteral("cut.") + c.name),
                                                       whole.left(qsizetype(whole.size() * c.keptShare)));
        const auto outcome = encodeFile(cutPath);
        ASSERT_FALSE(outcome) << c.name << ": a cut file passed as a picture";
        EXPECT_NE(std::find(c.accepted.begin(), c.accepted.end(), outcome.error().kind), c.accepted.end())
            << c.name << ": " << outcome.error().description().toStdString();
    }
}

TEST(CodecDamagedFiles, ACameraFileWithAShortLosslessJpegStripIsNotDecodable)
{
    // LibRaw reports the missing data only on the side and would fill the rest of the mosaic with
    // made-up bands.
    QTemporaryDir dir;
    const QString whole = PictureFixtures::write(dir.filePath(QStringLiteral("whole.dng")), losslessDng(1));
    const auto good = encodeFile(whole);
    ASSERT_TRUE(good) << good.error().description().toStdString();
    EXPECT_EQ(good.value().pixelWidth, 64);
    const QString cut = PictureFixtures::write(dir.filePath(QStringLiteral("cut.dng")), losslessDng(0.4));
    const auto outcome = encodeFile(cut);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, undecodable);
}

TEST(CodecDamagedFiles, WholeFilesWithLooseEndsStillDecode)
{
    // A GIF without its one-byte trailer holds every block of its picture; a BMP with bytes after
    // its rows is whole too.
    QByteArray gif = PictureFixtures::gif(40, 30, 1);
    ASSERT_EQ(gif.back(), '\x3B');
    gif.chop(1);
    const QByteArray bmp = PictureFixtures::bmp(kPicture) + QByteArray(10, '\0');
    for (const QByteArray& bytes : {gif, bmp}) {
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->isCutShort());
        EXPECT_TRUE(source->decode());
    }
}

TEST(CodecDamagedFiles, ACutGifOrBmpDecodesToNothingFromMemoryToo)
{
    // The clipboard and other in-memory callers have no file check: the decoder itself refuses.
    for (const QByteArray& whole : {PictureFixtures::gif(64, 48, 1), PictureFixtures::bmp(kPicture)}) {
        const auto source = ImageSource::fromData(whole.left(whole.size() * 6 / 10));
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->isCutShort());
        EXPECT_FALSE(source->decode());
    }
}

} // namespace
