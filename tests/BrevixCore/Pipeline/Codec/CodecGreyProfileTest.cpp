// A grey picture in a grey profile of its own (a press's dot-gain curve, say) keeps its tones in
// every output: the profile travels in the files written as grey (JPEG, PNG, and HEIC without
// transparency); any other file, and any file asked for in sRGB, gets the pixels converted into
// sRGB grey first. A profile no reader can use is left out, the pixels are taken
// as sRGB, and the advice says so.
#include "BrevixCore/Input/Diagnostician.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kGamma = 1.6;

// A left-to-right ramp over every tone, 4 levels a column.
QImage greyRamp()
{
    QImage image(64, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = uchar(x * 4);
    return image;
}

// A level on the profile's gamma curve, written on sRGB's curve: what a reader shows.
int inSRGB(int level)
{
    const double linear = std::pow(level / 255.0, kGamma);
    const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return int(std::lround(encoded * 255));
}

Picture decodedPicture(const QByteArray& file)
{
    const auto source = ImageSource::fromData(file);
    return source ? source->decode().value_or(Picture()) : Picture();
}

// The red samples of the middle row (the pixels are grey).
std::vector<int> middleRow(const Picture& picture)
{
    std::vector<int> levels;
    const Picture flat = picture.to8Bit();
    for (int x = 0; x < flat.width; ++x)
        levels.push_back(flat.row(flat.height / 2)[4 * x]);
    return levels;
}

CodecOutcome<Codec::Result> encoded(const QByteArray& source, OutputFormat format, ColourHandling colour)
{
    CompressionSettings settings;
    settings.format = format;
    settings.quality = 0.95;
    settings.colour = colour;
    return Codec::encode(source, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
}

TEST(CodecGreyProfile, TheGreyProfileTravelsInOneGreyComponentAndElsewhereThePixelsTurnSRGB)
{
    const QByteArray dotGain = PictureFixtures::greyProfile(kGamma);
    ASSERT_TRUE(ColourProfiles::isGrey(dotGain));
    const std::pair<const char*, QByteArray> sources[] = {
        {"grey JPEG", PictureFixtures::jpeg(greyRamp(), 98, dotGain)},
        {"grey PNG", PictureFixtures::png(greyRamp(), false, dotGain)},
    };
    struct Output {
        OutputFormat format;
        ColourHandling colour;
        bool keepsProfile;
        int tolerance; // of the lossy encoders
    };
    const Output outputs[] = {
        {OutputFormat::jpeg, ColourHandling::keepOriginalProfile, true, 3},
        {OutputFormat::heic, ColourHandling::keepOriginalProfile, true, 4},
        {OutputFormat::png, ColourHandling::keepOriginalProfile, true, 0},
        {OutputFormat::webp, ColourHandling::keepOriginalProfile, false, 4},
        {OutputFormat::jxl, ColourHandling::keepOriginalProfile, false, 4},
        {OutputFormat::jpeg, ColourHandling::convertToSRGB, false, 3},
    };
    for (const auto& [name, file] : sources) {
        const Picture source = decodedPicture(file);
        ASSERT_FALSE(source.isNull()) << name;
        ASSERT_EQ(source.iccProfile, dotGain) << name << ": the decoder keeps a grey picture's grey profile";
        const std::vector<int> levels = middleRow(source);
        for (const Output& output : outputs) {
            const std::string what = std::string(name) + " as " + label(output.format).toStdString()
                + (output.colour == ColourHandling::convertToSRGB ? " in sRGB" : "");
            const auto result = encoded(file, output.format, output.colour);
            ASSERT_TRUE(result) << what;
            const Picture written = decodedPicture(result.value().data);
            ASSERT_EQ(written.width, source.width) << what;
            const std::vector<int> shown = middleRow(written);
            if (output.keepsProfile) {
                EXPECT_EQ(written.iccProfile, dotGain) << what;
                const auto properties = ImageSource::fromData(result.value().data)->properties();
                EXPECT_EQ(properties->value(ImageProperty::colorModel).toString(), QStringLiteral("Gray")) << what;
            } else {
                EXPECT_TRUE(written.iccProfile.isEmpty()) << what;
            }
            for (size_t x = 0; x < levels.size(); ++x) {
                const int expected = output.keepsProfile ? levels[x] : inSRGB(levels[x]);
                EXPECT_NEAR(shown[x], expected, output.tolerance) << what << " at column " << x;
            }
        }
    }
}

TEST(CodecGreyProfile, ADamagedGreyProfileIsDroppedThePixelsReadAsSRGBAndTheAdviceSaysSo)
{
    const QByteArray dotGain = PictureFixtures::greyProfile(kGamma);
    // The header whole ("GRAY", "acsp"), the tag table cut off.
    const QByteArray broken = dotGain.left(130);
    ASSERT_TRUE(ColourProfiles::isDamaged(broken));
    ASSERT_FALSE(ColourProfiles::isDamaged(dotGain));
    QTemporaryDir dir;
    const QString path = PictureFixtures::write(dir.filePath("grey.jpg"), PictureFixtures::jpeg(greyRamp(), 98, broken));
    const auto source = ImageSource::open(path);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->iccProfile(), broken);
    const Picture original = *source->decode();
    EXPECT_TRUE(original.iccProfile.isEmpty());

    CompressionSettings settings;
    settings.format = OutputFormat::jpeg;
    settings.quality = 0.95;
    settings.colour = ColourHandling::keepOriginalProfile;
    const auto result = Codec::encode(path, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
    ASSERT_TRUE(result);
    const Picture written = decodedPicture(result.value().data);
    EXPECT_TRUE(written.iccProfile.isEmpty());
    const std::vector<int> before = middleRow(original), after = middleRow(written);
    for (size_t x = 0; x < before.size(); ++x)
        EXPECT_NEAR(after[x], before[x], 3) << x;

    const Diagnosis advice = Diagnostician::diagnose(path, settings, QFileInfo(path).size());
    EXPECT_EQ(advice.finding, QStringLiteral("Damaged colour profile, read as sRGB"));
    EXPECT_TRUE(advice.isWarning);
    // A usable grey profile is nothing to speak of.
    const QString fine = PictureFixtures::write(dir.filePath("fine.jpg"), PictureFixtures::jpeg(greyRamp(), 98, dotGain));
    EXPECT_NE(Diagnostician::diagnose(fine, settings, QFileInfo(fine).size()).finding, advice.finding);
}

}
