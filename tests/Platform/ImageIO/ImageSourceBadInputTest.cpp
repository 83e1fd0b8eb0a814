// Bad input is the normal case: every one of these ends in "no source" or "no picture", never in a
// crash, a hang or a buffer the size a hostile header asks for.
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"

#include <QDir>
#include <QRandomGenerator>

#include <numeric>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QImage kPicture = PictureFixtures::quadrants(40, 30, true);

QByteArray everyFormat(int i)
{
    switch (i) {
    case 0: return PictureFixtures::jpeg(kPicture);
    case 1: return PictureFixtures::png(kPicture);
    case 2: return PictureFixtures::gif(40, 30, 3);
    case 3: return PictureFixtures::tiff(kPicture);
    case 4: return PictureFixtures::bmp(kPicture);
    case 5: return PictureFixtures::webp(kPicture, false);
    case 6: return PictureFixtures::avif(kPicture);
    case 7: return PictureFixtures::heic(kPicture);
    case 8: return PictureFixtures::jxl(kPicture);
    case 9: return PictureFixtures::png(kPicture, true);
    default: return {};
    }
}
constexpr int kFormatCount = 10;

TEST(ImageSourceBadInput, FilesThatAreNoPictureSource)
{
    QTemporaryDir dir;
    const QString empty = PictureFixtures::write(dir.filePath(QStringLiteral("empty.jpg")), QByteArray());
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : { empty, fifo, dir.path(), dir.filePath(QStringLiteral("missing.png")), QStringLiteral("/dev/zero"), QString() })
        EXPECT_FALSE(ImageSource::open(path)) << path.toStdString();
    EXPECT_FALSE(ImageSource::fromData(QByteArray()));
}

TEST(ImageSourceBadInput, NotAPictureHasNoPictures)
{
    for (const QByteArray& bytes : { QByteArray("plain text, not a picture at all"), QByteArray(1, '\xFF'), QByteArray(3000, '\0') }) {
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->count(), 0);
        EXPECT_EQ(source->format(), PictureFormat::unknown);
        EXPECT_FALSE(source->properties());
        EXPECT_FALSE(source->decode());
    }
}

TEST(ImageSourceBadInput, MislabelledFileIsReadByItsBytes)
{
    QTemporaryDir dir;
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("really-a-png.jpg")), PictureFixtures::png(kPicture));
    const auto source = ImageSource::open(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format(), PictureFormat::png);
    EXPECT_TRUE(source->decode());
}

TEST(ImageSourceBadInput, CutShortFilesNeverCrash)
{
    for (int f = 0; f < kFormatCount; ++f) {
        const QByteArray whole = everyFormat(f);
        if (whole.isEmpty())
            continue;
        for (double share : { 0.02, 0.1, 0.3, 0.5, 0.8, 0.97 }) {
            const auto source = ImageSource::fromData(whole.left(qMax<qsizetype>(1, qsizetype(whole.size() * share))));
            if (!source)
                continue;
            if (auto picture = source->decode()) { // a decoder may give what arrived; it must be whole
                EXPECT_EQ(picture->pixels.size(), picture->bytesPerLine() * picture->height);
            }
            source->decodeJpegForScreen(16);
            source->properties();
        }
    }
}

TEST(ImageSourceBadInput, CorruptedBytesNeverCrash)
{
    // A small fixed-seed mutation run over every format: bytes overwritten, runs zeroed, lengths
    // doubled. The sanitizer build turns any out-of-bounds access here into a failure.
    QRandomGenerator random(20261216);
    for (int f = 0; f < kFormatCount; ++f) {
        const QByteArray whole = everyFormat(f);
        if (whole.isEmpty())
            continue;
        for (int round = 0; round < 40; ++round) {
            QByteArray bytes = whole;
            const int edits = 1 + int(random.bounded(8));
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
                switch (random.bounded(3)) {
                case 0: bytes[at] = char(random.bounded(256)); break;
                case 1: std::fill(bytes.begin() + at, bytes.begin() + qMin(bytes.size(), at + 16), '\xFF'); break;
                default: bytes[at] = char(uchar(bytes[at]) ^ 0x80); break;
                }
            }
            const auto source = ImageSource::fromData(bytes);
            if (!source)
                continue;
            source->properties();
            source->decode();
            source->decode({ 8, true });
            source->decodeJpegForScreen(8);
        }
    }
}

TEST(ImageSourceBadInput, HugeDeclaredSizesAreReportedButNotDecoded)
{
    struct Case { quint32 width, height; };
    for (const Case c : { Case { 100000, 100000 }, Case { 65535, 65535 }, Case { 40000, 40000 } }) {
        const auto source = ImageSource::fromData(PictureFixtures::pngDeclaring(c.width, c.height));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->pixelWidth(), int(c.width)); // the size stays readable for the advice
        ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
        EXPECT_FALSE(source->decode({}, &failure));    // beyond 2^28 pixels: nothing allocated
        EXPECT_EQ(failure, ImageSource::DecodeFailure::tooLarge);
        EXPECT_FALSE(source->decode({ 512, true }));
    }
}

TEST(ImageSourceBadInput, TinyJpegDeclaringAHugePictureIsRefused)
{
    // A 16 x 16 JPEG whose frame header claims 16000 x 16000: libjpeg would invent every missing row.
    QByteArray bytes = PictureFixtures::jpeg(PictureFixtures::quadrants(16, 16));
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    for (int at : { 5, 7 }) {
        bytes[sof + at] = char(16000 >> 8);
        bytes[sof + at + 1] = char(16000 & 0xff);
    }
    const auto source = ImageSource::fromData(bytes);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->pixelWidth(), 16000);
    EXPECT_FALSE(source->decode());
    // Shrunk for the screen it would be 4000 x 4000 of invented grey: refused by what it claims.
    EXPECT_FALSE(source->decodeJpegForScreen(4096));
    // The same damage in a small picture still gives what arrived.
    const QByteArray small = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 64));
    const qsizetype scan = small.indexOf("\xFF\xDA");
    const auto cut = ImageSource::fromData(small.left(scan + (small.size() - scan) / 2));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->decode());
}

}

#include <QtConcurrent/QtConcurrentMap>

namespace {

TEST(ImageSourceThreads, SourcesDecodeOnManyThreadsAtOnce)
{
    // The engine decodes several pictures at once; one shared source is also asked from many
    // threads (its properties are read once).
    std::vector<QByteArray> files;
    for (int f = 0; f < kFormatCount; ++f)
        if (QByteArray bytes = everyFormat(f); !bytes.isEmpty())
            files.push_back(bytes);
    const auto shared = ImageSource::fromData(files.front());
    std::vector<int> jobs(64);
    std::iota(jobs.begin(), jobs.end(), 0);
    const std::vector<bool> results = QtConcurrent::blockingMapped(jobs, [&](int i) {
        const auto source = ImageSource::fromData(files[size_t(i) % files.size()]);
        const bool own = source && source->properties() && source->decode({ i % 2 ? 16 : 0, true });
        return own && shared->properties() && shared->decode();
    });
    for (bool ok : results)
        EXPECT_TRUE(ok);
}

}
