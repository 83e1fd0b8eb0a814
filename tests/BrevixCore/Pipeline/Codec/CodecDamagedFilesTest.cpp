// A file cut short (a writer still at work, a download broken off) never passes as a picture with
// its missing rows made up: the advice calls it damaged and the file encode refuses it as
// incomplete, in every format, whether its structure shows the cut or only its decoder finds the
// data missing.
#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/Input/Diagnostician.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Process/FaultPoints.h"

#include "support/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const QImage kPicture = PictureFixtures::quadrants(64, 48);

CodecOutcome<Codec::Result> encodeFile(const QString& path)
{
    CompressionSettings settings;
    settings.format = OutputFormat::png;
    return Codec::encode(path, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
}

const auto damaged = CodecError::Kind::damaged;

TEST(CodecDamagedFiles, EveryFormatCutShortIsAdvisedAndRefusedAsIncomplete)
{
    QTemporaryDir dir;
    for (const auto& [extension, whole] : PictureFixtures::everyInputFormat()) {
        ASSERT_FALSE(whole.isEmpty()) << extension;
        const QString wholePath = PictureFixtures::write(dir.filePath(QStringLiteral("whole.") + extension), whole);
        const auto good = encodeFile(wholePath);
        ASSERT_TRUE(good) << extension << ": " << good.error().description().toStdString();
        EXPECT_NE(Diagnostician::diagnose(wholePath, CompressionSettings(), whole.size()).finding, "Damaged file") << extension;

        for (const qsizetype kept : {whole.size() / 2, whole.size() - 3}) {
            const QString cut = PictureFixtures::write(dir.filePath(QStringLiteral("cut.") + extension), whole.left(kept));
            const std::string name = std::string(extension) + " cut to " + std::to_string(kept) + " bytes";
            EXPECT_TRUE(Codec::isTruncated(cut)) << name;
            const Diagnosis advice = Diagnostician::diagnose(cut, CompressionSettings(), kept);
            EXPECT_EQ(advice.verdict, Diagnosis::Verdict::fail) << name;
            EXPECT_EQ(advice.finding, "Damaged file") << name;
            const auto outcome = encodeFile(cut);
            ASSERT_FALSE(outcome) << name << ": a cut file passed as a picture";
            EXPECT_EQ(outcome.error().kind, damaged) << name << ": " << outcome.error().description().toStdString();
        }
    }
}

TEST(CodecDamagedFiles, CameraFilesWhoseDataIsMissingAreDamaged)
{
    // A lossless JPEG strip that stops early (LibRaw says so only on the side and would fill the
    // rest of the mosaic with made-up bands); a mosaic that declares 3516 x 2328 pixels in tiles of
    // 22 bytes (refused before LibRaw allocates anything of that size); tiles that hold no lossless
    // JPEG at all (LibRaw gives up quietly and leaves zeros).
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"short strip", PictureFixtures::losslessDng(64, 48, 0.4)},
        {"tiny tiles", PictureFixtures::tiledDng(3516, 2328, {256, 22})},
        {"no data", PictureFixtures::tiledDng(64, 48, {16, 64})},
    };
    QTemporaryDir dir;
    const QString whole = PictureFixtures::write(dir.filePath(QStringLiteral("whole.dng")), PictureFixtures::losslessDng(64, 48));
    const auto good = encodeFile(whole);
    ASSERT_TRUE(good) << good.error().description().toStdString();
    EXPECT_EQ(good.value().pixelWidth, 64);
    for (const Case& c : cases) {
        const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("shot.dng")), c.bytes);
        const auto outcome = encodeFile(path);
        ASSERT_FALSE(outcome) << c.name;
        EXPECT_EQ(outcome.error().kind, damaged) << c.name << ": " << outcome.error().description().toStdString();
    }
}

TEST(CodecDamagedFiles, AFileThatGrowsWhileItIsReadIsJudgedByTheBytesRead)
{
    // A writer is still at work: between the moment the size is read and the reading itself, the
    // rest of the picture arrives. The bytes read are the picture as it stood, cut short, and the
    // encode refuses them rather than decoding them with their missing rows made up.
    QTemporaryDir dir;
    const QByteArray whole = PictureFixtures::jpeg(kPicture);
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("arriving.jpg")), whole.left(whole.size() / 2));
    static QString growing;
    static QByteArray rest;
    growing = path;
    rest = whole.sliced(whole.size() / 2);
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "source.sized") != 0 || rest.isEmpty())
            return;
        QFile file(growing);
        if (file.open(QIODevice::Append))
            file.write(rest);
        rest.clear();
    });
    const auto outcome = encodeFile(path);
    FaultPoints::setHandler(nullptr);
    EXPECT_TRUE(rest.isEmpty()) << "the file grew while it was read";
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, damaged);
    EXPECT_TRUE(encodeFile(path)) << "read again once written, it is whole";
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
