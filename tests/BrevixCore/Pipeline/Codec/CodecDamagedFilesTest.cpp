// A file cut short (a writer still at work, a download broken off) never passes as a picture with
// its missing rows made up: the file encode refuses it, as damaged where the file's structure
// shows the cut, and as not decodable where only the decoder finds it.
#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"

#include <QTemporaryDir>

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
    const QString whole = PictureFixtures::write(dir.filePath(QStringLiteral("whole.dng")), PictureFixtures::losslessDng(64, 48));
    const auto good = encodeFile(whole);
    ASSERT_TRUE(good) << good.error().description().toStdString();
    EXPECT_EQ(good.value().pixelWidth, 64);
    const QString cut = PictureFixtures::write(dir.filePath(QStringLiteral("cut.dng")), PictureFixtures::losslessDng(64, 48, 0.4));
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
