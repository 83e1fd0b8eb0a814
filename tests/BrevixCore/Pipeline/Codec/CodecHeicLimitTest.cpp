// HEIC files that the system's own HEIF reader opens: libheif's heif-info and heif-convert (from
// Debian's libheif-examples) under their default security limits, which refuse a side of 32768 px
// or more. Settings that resize keep the picture within that; the others refuse it in words.
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"
#include "BrevixCore/Presets/Preset.h"

#include "support/PictureFixtures.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture of this size with some texture (a flat one would make a trivial stream).
QString texturedPicture(const QTemporaryDir& dir, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * 3) % 256, (y * 5 + x) % 256));
    return PictureFixtures::write(dir.filePath(QString("p%1x%2.png").arg(width).arg(height)), PictureFixtures::png(image));
}

CodecOutcome<Codec::Result> encodeNeutral(const QString& file, const CompressionSettings& settings)
{
    return Codec::encode(file, settings, CropChoice::centred(), Orientation::upright(), Codec::Stamp(), 0);
}

// What heif-convert makes of the file: the size of the picture it wrote, or its complaint.
struct SystemReading
{
    QSize size;
    QString complaint;
};

SystemReading readWithTheSystem(const QTemporaryDir& dir, const QByteArray& heic)
{
    const QString in = PictureFixtures::write(dir.filePath("out.heic"), heic);
    const QString out = dir.filePath("out.png");
    QFile::remove(out);
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(QStringLiteral("heif-convert"), {in, out});
    if (!convert.waitForFinished(120000))
        return {{}, QStringLiteral("heif-convert did not finish")};
    const QString said = QString::fromUtf8(convert.readAll()).trimmed();
    if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return {{}, said};
    return {QImageReader(out).size(), said};
}

class CodecHeicLimitTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        // scripts/install-deps installs it with the other test tools.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("heif-convert")).isEmpty())
            << "heif-convert (Debian's libheif-examples) is missing";
    }

    // The settings of every built-in preset that writes HEIC (Client delivery, Archive).
    static QList<std::pair<QString, CompressionSettings>> heicPresets()
    {
        QList<std::pair<QString, CompressionSettings>> found;
        for (const Preset& preset : Preset::builtIn()) {
            CompressionSettings settings;
            preset.apply(settings);
            if (settings.format == OutputFormat::heic)
                found.append({preset.label, settings});
        }
        return found;
    }
};

TEST_F(CodecHeicLimitTest, EveryHeicPresetRefusesASideBeyondTheLimitInWordsAndWritesOneAtItThatOpens)
{
    const auto presets = heicPresets();
    ASSERT_GE(presets.size(), 2);
    const QString wide = texturedPicture(dir, 40000, 30);
    const QString tall = texturedPicture(dir, 30, 40000);
    const QString justOver = texturedPicture(dir, HeicEncoder::maximumSide + 1, 30);
    const QString atTheLimit = texturedPicture(dir, HeicEncoder::maximumSide, 30);
    for (const auto& [label, settings] : presets) {
        SCOPED_TRACE(label.toStdString());
        for (const auto& [file, side] : {std::pair{wide, 40000}, {tall, 40000}, {justOver, 32768}}) {
            const CodecOutcome<Codec::Result> refused = encodeNeutral(file, settings);
            ASSERT_FALSE(refused.ok()) << side;
            EXPECT_EQ(refused.error(), CodecError::tooBigForHEIC(side));
            EXPECT_EQ(refused.error().description(),
                      QString("HEIC cannot go over 32767 px, and this picture is %1 px. Limit the long edge, or pick "
                              "another format.").arg(side));
        }
        const CodecOutcome<Codec::Result> written = encodeNeutral(atTheLimit, settings);
        ASSERT_TRUE(written.ok()) << written.error().description().toStdString();
        const SystemReading read = readWithTheSystem(dir, written.value().data);
        EXPECT_EQ(read.size, QSize(HeicEncoder::maximumSide, 30)) << read.complaint.toStdString();
    }
}

// A long-edge limit or an exact size beyond what HEIC holds: the picture comes out as long as the
// limit allows, in its own proportions, and the system's reader opens it.
TEST_F(CodecHeicLimitTest, SettingsThatResizeBeyondTheLimitWriteAPictureWithinItThatOpens)
{
    const QString wide = texturedPicture(dir, 40000, 30);
    CompressionSettings settings = heicPresets().value(0).second;
    CompressionSettings limited = settings;
    limited.maxLongEdge = 50000;
    CompressionSettings boxed = settings;
    boxed.keepAspectRatio = false;
    boxed.resizeWidth = 40000;
    boxed.resizeHeight = 30;
    for (const CompressionSettings& resizing : {limited, boxed}) {
        const CodecOutcome<Codec::Result> written = encodeNeutral(wide, resizing);
        ASSERT_TRUE(written.ok()) << written.error().description().toStdString();
        EXPECT_EQ(QSize(written.value().pixelWidth, written.value().pixelHeight), QSize(32767, 25));
        const SystemReading read = readWithTheSystem(dir, written.value().data);
        EXPECT_EQ(read.size, QSize(32767, 25)) << read.complaint.toStdString();
    }
}

TEST(CodecWithinFormat, OnlyHeicSettingsThatResizeBeyondItsLongestSideChange)
{
    CompressionSettings heic;
    heic.format = OutputFormat::heic;
    const auto with = [](CompressionSettings s, auto change) {
        change(s);
        return s;
    };
    EXPECT_FALSE(Codec::withinFormat(heic)) << "no resize: the picture keeps its size";
    EXPECT_FALSE(Codec::withinFormat(with(heic, [](auto& s) { s.maxLongEdge = 32767; })));
    EXPECT_EQ(Codec::withinFormat(with(heic, [](auto& s) { s.maxLongEdge = 32768; }))->maxLongEdge, 32767);
    EXPECT_FALSE(Codec::withinFormat(with(heic, [](auto& s) { s.maxLongEdge = 40000; s.format = OutputFormat::jpeg; })));
    const auto box = Codec::withinFormat(with(heic, [](auto& s) {
        s.keepAspectRatio = false;
        s.resizeWidth = 1000;
        s.resizeHeight = 65534;
    }));
    ASSERT_TRUE(box);
    EXPECT_EQ(QSize(box->resizeWidth, box->resizeHeight), QSize(500, 32767));
    // A box the keep-aspect mode does not use changes nothing.
    EXPECT_FALSE(Codec::withinFormat(with(heic, [](auto& s) { s.resizeWidth = 65534; s.resizeHeight = 10; })));
}

}
