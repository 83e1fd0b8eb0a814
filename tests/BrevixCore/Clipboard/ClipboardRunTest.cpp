/*
 * Checks the decision whether a copied picture is replaced by a smaller one or kept, and for which
 * reason. A table runs real pictures through ClipboardRun::run() and the real encoder. Further
 * tests pass a scripted encoder as the last argument, so that the comparison of sizes and the
 * search for a target size can be checked with exact byte counts. The remaining tests cover
 * reading a copy, the presets on offer and the saved fraction.
 */
#include "BrevixCore/Clipboard/ClipboardRun.h"

#include "Platform/ImageIO/ImageSource.h"
#include "ClipboardFixtures.h"

#include <gtest/gtest.h>

namespace {

using ClipboardRun::Kept;
using ClipboardRun::Outcome;
using ClipboardRun::Replacement;

// The last argument gives the picture an alpha channel, which JPEG cannot hold.
QByteArray alphaPng()
{
    return PictureFixtures::png(PictureFixtures::quadrants(256, 256, true));
}

// A single colour on 8 by 8 pixels takes so few bytes as PNG that the headers of a JPEG alone
// outweigh it.
QByteArray flatPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return PictureFixtures::png(image);
}

// Empty when the copy was kept, so it may be dereferenced only for an outcome known to be a
// replacement.
std::optional<OutputFormat> replacedFormat(const Outcome& outcome)
{
    if (const auto* replacement = std::get_if<Replacement>(&outcome))
        return replacement->format;
    return std::nullopt;
}

// One row of the table: the arguments of run() and the outcome expected from them.
struct Row {
    const char* name;
    QByteArray data;
    bool hasAlpha;
    QString presetID;
    qint64 floor;
    std::variant<OutputFormat, Kept> expected; // the format of a replacement, or the reason kept
};

// CTest lists the row by its name rather than its bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class ClipboardRunChain : public testing::TestWithParam<Row> {};

TEST_P(ClipboardRunChain, DecidesInOrder)
{
    const Row& row = GetParam();
    const Outcome outcome = ClipboardRun::run(row.data, row.hasAlpha, row.presetID, row.floor);
    if (const auto* reason = std::get_if<Kept>(&row.expected)) {
        // The text after the assertion is evaluated only when it fails. The outcome is then a
        // replacement, so replacedFormat() has a value to dereference.
        ASSERT_TRUE(std::holds_alternative<Kept>(outcome)) << "replaced as " << int(*replacedFormat(outcome));
        EXPECT_EQ(std::get<Kept>(outcome), *reason) << storedName(std::get<Kept>(outcome));
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Replacement>(outcome)) << storedName(std::get<Kept>(outcome));
    const Replacement& replacement = std::get<Replacement>(outcome);
    EXPECT_EQ(replacement.format, std::get<OutputFormat>(row.expected));
    EXPECT_EQ(replacement.originalBytes, row.data.size());
    EXPECT_GT(replacement.data.size(), 0);
    EXPECT_LT(replacement.data.size(), row.data.size());
    // Reads the result back, so the format is confirmed by the bytes and not just by the field
    // that names it.
    const std::optional<ImageSource> source = ImageSource::fromData(replacement.data);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->typeIdentifier(), contentType(replacement.format));
}

// About 32400 bytes of noise, which become smaller as JPEG.
const QByteArray photo = ClipboardFixtures::smallPhotoPng();

// The rows pin the order of the checks. A copy one byte under the floor is kept and one exactly at
// it goes on. The floor comes before decoding: 13 bytes of text under a floor of 1000 give
// belowFloor, while undecodable data with a floor of 0 gives undecodable. Several TIFF pages count
// as animation, like the frames of a GIF, because the result could hold only one of them.
INSTANTIATE_TEST_SUITE_P(Table, ClipboardRunChain,
    testing::Values(
        Row { "underFloor", photo, false, "web", photo.size() + 1, Kept::belowFloor },
        Row { "exactlyFloor", photo, false, "web", photo.size(), OutputFormat::jpeg },
        Row { "noPictureUnderFloorIsFloor", "not a picture", false, "web", 1000, Kept::belowFloor },
        Row { "emptyCopyWithFloor0", QByteArray(), false, "web", 0, Kept::undecodable },
        Row { "noPictureAboveFloor", QByteArray(4000, 'x'), false, "web", 0, Kept::undecodable },
        Row { "webpPreset", photo, false, "web-webp", 0, Kept::unpasteableFormat },
        Row { "heicClient", photo, false, "client", 0, Kept::unpasteableFormat },
        Row { "heicArchive", photo, true, "archive", 0, Kept::unpasteableFormat },
        Row { "alphaUnderJpegPreset", alphaPng(), true, "web", 0, Kept::transparency },
        Row { "alphaUnderLossless", alphaPng(), true, "lossless", 0, OutputFormat::png },
        Row { "animatedGif", PictureFixtures::gif(64, 64, 3), false, "web", 0, Kept::animation },
        Row { "tiffPages", PictureFixtures::tiff(PictureFixtures::quadrants(64, 64), false, 2), false, "web", 0,
            Kept::animation },
        Row { "tinyFlatPngGrowsAsJpeg", flatPng(), false, "web", 0, Kept::wouldGrow },
        Row { "unknownPreset", photo, false, "no-such-preset", 0, OutputFormat::jpeg },
        Row { "targetSizePreset", photo, false, "email", 0, OutputFormat::jpeg }),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(ClipboardRun, UnknownPresetIsTheDefaultSettings)
{
    const Outcome outcome = ClipboardRun::run(photo, false, "no-such-preset", 0);
    // Encodes the same picture directly with default settings. Comparing the bytes shows that an
    // unknown preset falls back to exactly these settings and is not an error.
    const CodecOutcome<Codec::Result> expected = Codec::encode(photo, CompressionSettings {}, CropChoice::centred(),
        Orientation::upright(), Codec::Stamp {}, 0.0);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(std::holds_alternative<Replacement>(outcome));
    EXPECT_EQ(std::get<Replacement>(outcome).data, expected.value().data);
}

// An encoder with scripted byte counts by quality, counting its calls.
struct ScriptedEncoder {
    std::function<qsizetype(double quality)> bytes;
    // Shared, because run() may work on a copy of the encoder; through the pointer the calls still
    // reach the list the test looks at.
    std::shared_ptr<QList<double>> qualities = std::make_shared<QList<double>>();

    CodecOutcome<Codec::Result> operator()(const ImageSource&, const CompressionSettings& settings) const
    {
        qualities->append(settings.quality);
        Codec::Result result;
        result.data = QByteArray(bytes(settings.quality), 'j');
        return result;
    }
};

const QByteArray small = flatPng();

// The floor is 0, so a tiny copy gets past it and the encoder's byte count decides the outcome.
Outcome runScripted(const QString& presetID, const ScriptedEncoder& encoder, const QByteArray& copy = small)
{
    return ClipboardRun::run(copy, false, presetID, 0, encoder);
}

TEST(ClipboardRun, ComparesTheResultWithTheCopy)
{
    const qsizetype size = small.size();
    // An equal size already counts as growing: the copy is replaced only when at least one byte is
    // saved.
    EXPECT_EQ(runScripted("web", { [&](double) { return size; } }), Outcome(Kept::wouldGrow));
    EXPECT_EQ(runScripted("web", { [&](double) { return size + 1; } }), Outcome(Kept::wouldGrow));
    const Outcome smaller = runScripted("web", { [&](double) { return size - 1; } });
    EXPECT_EQ(smaller, Outcome(Replacement { QByteArray(size - 1, 'j'), OutputFormat::jpeg, size }));
}

TEST(ClipboardRun, AnEmptyEncodeIsAFailureNotASaving)
{
    EXPECT_EQ(runScripted("web", { [](double) { return qsizetype(0); } }), Outcome(Kept::undecodable));
    // Inside the target search too, where an empty round would otherwise count as fitting.
    const ScriptedEncoder emptyLow { [](double q) { return q < 0.5 ? qsizetype(0) : qsizetype(3'000'000); } };
    // The filled rounds give 3000000 bytes, far more than the 32400 of the photo, and would end as
    // wouldGrow. So undecodable shows that the empty round ended the search.
    EXPECT_EQ(ClipboardRun::run(photo, false, "email", 0, emptyLow), Outcome(Kept::undecodable));
}

TEST(ClipboardRun, TargetSizeSearch)
{
    // "email" aims under 1000000 bytes.
    const ScriptedEncoder fitsAtOnce { [](double) { return qsizetype(900'000); } };
    // 900000 bytes are already under the target, so the first encode is final. The outcome does
    // not matter here, just the number of calls.
    ClipboardRun::run(photo, false, "email", 0, fitsAtOnce);
    EXPECT_EQ(fitsAtOnce.qualities->size(), 1);

    // Never fits: eight rounds after the first encode, and the smallest round still replaces a
    // copy larger than it.
    const ScriptedEncoder neverFits { [](double q) { return qsizetype(1'000'001 + q * 1000); } };
    const QByteArray& big = ClipboardFixtures::bigPhotoPng();
    // The scripted sizes run from 1000001 bytes at quality 0 to 1001001 at quality 1, so they all
    // miss the target. The copy has to be larger than the smallest round, or the outcome would be
    // wouldGrow.
    ASSERT_GT(big.size(), 1'001'000);
    const Outcome outcome = ClipboardRun::run(big, false, "email", 0, neverFits);
    ASSERT_EQ(neverFits.qualities->size(), 9);
    // Skips the first encode, which uses the quality of the preset, and looks at the eight search
    // rounds.
    const double lowest = *std::min_element(neverFits.qualities->begin() + 1, neverFits.qualities->end());
    EXPECT_NEAR(lowest, 0.05, 0.01);
    ASSERT_TRUE(std::holds_alternative<Replacement>(outcome));
    // The smallest round is used, though it misses the target. At a quality of 0.053, for
    // instance, it has 1000001 + 53 = 1000054 bytes.
    EXPECT_EQ(std::get<Replacement>(outcome).data.size(), qsizetype(1'000'001 + lowest * 1000));

    // PNG never searches.
    const ScriptedEncoder png { [](double) { return qsizetype(10); } };
    ClipboardRun::run(alphaPng(), true, "lossless", 0, png);
    EXPECT_EQ(png.qualities->size(), 1);
}

TEST(ClipboardRun, EncoderErrorsBecomeReasons)
{
    // Makes an encoder that fails with the given error. The error is captured by value, because
    // the inner function is called after this one has returned.
    const auto failing = [](CodecError error) {
        return [error](const ImageSource&, const CompressionSettings&) { return CodecOutcome<Codec::Result>(error); };
    };
    // Lost frames mean the copy is animated, which has a reason of its own; a failure of the
    // encoder library is reported as undecodable.
    EXPECT_EQ(ClipboardRun::run(small, false, "web", 0, failing(CodecError::wouldLoseFrames(3))),
        Outcome(Kept::animation));
    EXPECT_EQ(ClipboardRun::run(small, false, "web", 0, failing(CodecError::encoderLibrary("boom"))),
        Outcome(Kept::undecodable));
}

TEST(ClipboardRun, CopiedReadsTheAlphaFlag)
{
    const auto withAlpha = ClipboardRun::copied(alphaPng());
    ASSERT_TRUE(withAlpha);
    EXPECT_TRUE(withAlpha->hasAlpha);
    // The data is handed on byte for byte, not encoded again.
    EXPECT_EQ(withAlpha->data, alphaPng());

    const auto opaque = ClipboardRun::copied(PictureFixtures::jpeg(PictureFixtures::quadrants(32, 32)));
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->hasAlpha);

    // Data that cannot be read gives an empty result, not a picture without alpha.
    EXPECT_FALSE(ClipboardRun::copied(QByteArray()));
    EXPECT_FALSE(ClipboardRun::copied("plain text, not a picture"));
}

TEST(ClipboardRun, OffersOnlyPasteablePresets)
{
    QStringList ids;
    for (const Preset& preset : ClipboardRun::presets())
        ids << preset.id;
    // The order counts as well. The presets that the table above shows as unpasteable, "web-webp",
    // "client" and "archive", are absent.
    EXPECT_EQ(ids, QStringList({ "web", "retina", "hero", "ig-square", "ig-portrait", "story", "yt-thumb", "email",
                       "email-5", "mls", "lossless" }));
}

TEST(ClipboardRun, SavedFraction)
{
    // 25 of 100 bytes remain, so 1 - 0.25 = 0.75 is saved. An original of 0 bytes gives 0.0
    // instead of a division by zero.
    EXPECT_DOUBLE_EQ((Replacement { QByteArray(25, 'j'), OutputFormat::jpeg, 100 }.savedFraction()), 0.75);
    EXPECT_EQ((Replacement { QByteArray(25, 'j'), OutputFormat::jpeg, 0 }.savedFraction()), 0.0);
}

}
