// A colour profile keeps its pictures' tones in every output. A grey picture in a grey profile of
// its own (a press's dot-gain curve, say): the profile travels in the files written as grey (JPEG,
// PNG, and HEIC without transparency); any other file, and any file asked for in sRGB, gets the
// pixels converted into sRGB grey first. A press profile whose rendering intent is stored
// byte-swapped, which libpng refuses to read or write, travels mended; a GIF's profile comes from
// its ICC extension; a profile an output truly cannot carry is applied instead, the pixels
// converted into sRGB through it. A profile no reader can use, or one made for other pixels, is
// left out and the pixels are taken as sRGB. The advice says so whenever a profile is not carried.
#include "BrevixCore/Input/Diagnostician.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The profile with its rendering intent stored as 0x01000000, as some press profiles hold it.
QByteArray withSwappedIntent(QByteArray icc)
{
    icc[64] = 1;
    icc[65] = icc[66] = icc[67] = 0;
    return icc;
}

TEST(CodecGreyProfile, TheGreyProfileTravelsInOneGreyComponentAndElsewhereThePixelsTurnSRGB)
{
    const QByteArray dotGain = PictureFixtures::greyProfile(kGamma);
    ASSERT_TRUE(ColourProfiles::isGrey(dotGain));
    const QByteArray swapped = withSwappedIntent(dotGain);
    QByteArray mended = dotGain;
    mended[67] = 1; // relative colorimetric, read the right way round
    struct Source {
        const char* name;
        QByteArray file;
        QByteArray carried; // the profile the picture and the files written as grey hold
    };
    const Source sources[] = {
        {"grey JPEG", PictureFixtures::jpeg(greyRamp(), 98, dotGain), dotGain},
        {"grey PNG", PictureFixtures::png(greyRamp(), false, dotGain), dotGain},
        {"grey JPEG, swapped intent", PictureFixtures::jpeg(greyRamp(), 98, swapped), mended},
        {"grey PNG, swapped intent", PictureFixtures::withIccChunk(PictureFixtures::png(greyRamp()), swapped), mended},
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
    for (const auto& [name, file, carried] : sources) {
        const Picture source = decodedPicture(file);
        ASSERT_FALSE(source.isNull()) << name;
        ASSERT_EQ(source.iccProfile, carried) << name << ": the decoder keeps a grey picture's grey profile";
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
                EXPECT_EQ(written.iccProfile, carried) << what;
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

// A left-to-right colour ramp, smooth enough for a lossy encoder to keep within a few levels.
QImage colourRamp()
{
    QImage image(64, 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, 255 - x * 4, 128));
    return image;
}

// The largest difference of a colour sample between two pictures of one size.
int largestDifference(const Picture& a, const Picture& b)
{
    const Picture flatA = a.to8Bit(), flatB = b.to8Bit();
    int largest = 0;
    for (int y = 0; y < flatA.height; ++y)
        for (int x = 0; x < 4 * flatA.width; ++x)
            if (x % 4 != 3)
                largest = std::max(largest, std::abs(int(flatA.row(y)[x]) - int(flatB.row(y)[x])));
    return largest;
}

TEST(CodecGreyProfile, ABrokenOrMismatchedProfileIsLeftOutThePixelsReadAsSRGBAndTheAdviceSaysSo)
{
    const QByteArray dotGain = PictureFixtures::greyProfile(kGamma);
    // The header whole ("GRAY", "acsp"), the tag table cut off.
    const QByteArray cut = dotGain.left(130);
    // Every byte there, but the header says a hundred more: lcms2 reads it, other readers refuse it.
    QByteArray overstated = dotGain;
    const quint32 claimed = quint32(dotGain.size()) + 100;
    for (int i = 0; i < 4; ++i)
        overstated[i] = char(claimed >> (24 - 8 * i));
    const QString damaged = QStringLiteral("Damaged colour profile, read as sRGB");
    const QString mismatched = QStringLiteral("Mismatched colour profile, read as sRGB");
    struct Case {
        const char* name;
        QByteArray file;
        QByteArray profile;
        QString finding;
    };
    const Case cases[] = {
        {"grey JPEG, profile cut short", PictureFixtures::jpeg(greyRamp(), 98, cut), cut, damaged},
        {"grey JPEG, profile overstating its size", PictureFixtures::jpeg(greyRamp(), 98, overstated), overstated, damaged},
        {"grey PNG, profile overstating its size", PictureFixtures::withIccChunk(PictureFixtures::png(greyRamp()), overstated),
         overstated, damaged},
        {"colour JPEG, grey profile", PictureFixtures::jpeg(colourRamp(), 98, dotGain), dotGain, mismatched},
        {"colour PNG, grey profile", PictureFixtures::withIccChunk(PictureFixtures::png(colourRamp()), dotGain), dotGain,
         mismatched},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = PictureFixtures::write(dir.filePath("picture"), c.file);
        const auto source = ImageSource::open(path);
        ASSERT_TRUE(source) << c.name;
        ASSERT_EQ(source->iccProfile(), c.profile) << c.name;
        const Picture original = *source->decode();
        EXPECT_TRUE(original.iccProfile.isEmpty()) << c.name;
        for (const auto& [format, tolerance] : {std::pair{OutputFormat::png, 0}, std::pair{OutputFormat::jpeg, 4}}) {
            CompressionSettings settings;
            settings.format = format;
            settings.quality = 0.95;
            settings.colour = ColourHandling::keepOriginalProfile;
            const std::string what = std::string(c.name) + " as " + label(format).toStdString();
            const auto result = Codec::encode(path, settings, CropChoice(), Orientation(), Codec::Stamp(), 0);
            ASSERT_TRUE(result) << what;
            const Picture written = decodedPicture(result.value().data);
            EXPECT_TRUE(ImageSource::fromData(result.value().data)->iccProfile().isEmpty()) << what;
            EXPECT_LE(largestDifference(written, original), tolerance) << what;

            const Diagnosis advice = Diagnostician::diagnose(path, settings, QFileInfo(path).size());
            EXPECT_EQ(advice.finding, c.finding) << what;
            EXPECT_TRUE(advice.isWarning) << what;
        }
    }
    // A usable grey profile is nothing to speak of.
    CompressionSettings settings;
    const QString fine = PictureFixtures::write(dir.filePath("fine.jpg"), PictureFixtures::jpeg(greyRamp(), 98, dotGain));
    const QString finding = Diagnostician::diagnose(fine, settings, QFileInfo(fine).size()).finding;
    EXPECT_NE(finding, damaged);
    EXPECT_NE(finding, mismatched);
}

const QString applied = QStringLiteral("Colour profile applied, written as sRGB");

CompressionSettings profileSettings(OutputFormat format, ColourHandling colour = ColourHandling::keepOriginalProfile)
{
    CompressionSettings settings;
    settings.format = format;
    settings.quality = 0.95;
    settings.colour = colour;
    return settings;
}

QString adviceOn(const QString& path, const CompressionSettings& settings)
{
    return Diagnostician::diagnose(path, settings, QFileInfo(path).size()).finding;
}

TEST(CodecProfiles, AGifsProfileTravelsIntoEveryFormatThatCarriesOne)
{
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    QTemporaryDir dir;
    const QString path = PictureFixtures::write(dir.filePath("still.gif"),
                                                PictureFixtures::withGifProfile(PictureFixtures::gif(16, 16, 1), p3));
    const auto source = ImageSource::open(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->iccProfile(), p3);
    EXPECT_EQ(source->decode()->iccProfile, p3);
    for (const OutputFormat format : {OutputFormat::heic, OutputFormat::png, OutputFormat::jpeg, OutputFormat::webp}) {
        const auto result = Codec::encode(path, profileSettings(format), CropChoice(), Orientation(), Codec::Stamp(), 0);
        ASSERT_TRUE(result) << label(format).toStdString();
        EXPECT_EQ(ImageSource::fromData(result.value().data)->iccProfile(), p3) << label(format).toStdString();
        EXPECT_NE(adviceOn(path, profileSettings(format)), applied) << label(format).toStdString();
    }
}

// A version 4 profile must be a whole number of 4-byte words long: libpng refuses one that is not,
// mended or not, while lcms2 and the other writers take it.
TEST(CodecProfiles, AProfileAPngCannotCarryIsAppliedAndTheAdviceSaysSo)
{
    QByteArray uneven = PictureFixtures::displayP3Profile() + QByteArray(2, '\0');
    ASSERT_EQ(uneven.at(8), 4);
    for (int i = 0; i < 4; ++i)
        uneven[i] = char(quint32(uneven.size()) >> (24 - 8 * i));
    ASSERT_FALSE(ColourProfiles::isDamaged(uneven));
    QTemporaryDir dir;
    const QString path = PictureFixtures::write(dir.filePath("wide.jpg"),
                                                PictureFixtures::jpeg(PictureFixtures::quadrants(32, 32), 98, uneven));
    const Picture original = *ImageSource::open(path)->decode();
    ASSERT_EQ(original.iccProfile, uneven);
    const Picture inSRGB = *ColourProfiles::toSRGB(original);

    const auto png = Codec::encode(path, profileSettings(OutputFormat::png), CropChoice(), Orientation(), Codec::Stamp(), 0);
    ASSERT_TRUE(png);
    const Picture written = decodedPicture(png.value().data);
    EXPECT_TRUE(written.iccProfile.isEmpty());
    EXPECT_LE(largestDifference(written, inSRGB), 1) << "the pixels are the profile's, in sRGB";
    EXPECT_GT(largestDifference(written, original), 10) << "the profile was applied";
    EXPECT_EQ(adviceOn(path, profileSettings(OutputFormat::png)), applied);

    // A JPEG carries it as it is, and a picture asked for in sRGB has nothing to be told.
    const auto jpeg = Codec::encode(path, profileSettings(OutputFormat::jpeg), CropChoice(), Orientation(), Codec::Stamp(), 0);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(ImageSource::fromData(jpeg.value().data)->iccProfile(), uneven);
    EXPECT_NE(adviceOn(path, profileSettings(OutputFormat::jpeg)), applied);
    EXPECT_NE(adviceOn(path, profileSettings(OutputFormat::png, ColourHandling::convertToSRGB)), applied);
}

// A grey profile describes one grey component: a file of colour components gets the pixels in
// sRGB grey instead, and the advice of a picture meant to keep its profile says so.
TEST(CodecProfiles, AGreyProfileIsAppliedWhereTheFileIsNotGreyAndTheAdviceSaysSo)
{
    QTemporaryDir dir;
    const QString path = PictureFixtures::write(dir.filePath("grey.png"),
                                                PictureFixtures::png(greyRamp(), false, PictureFixtures::greyProfile(kGamma)));
    struct Case {
        OutputFormat format;
        ColourHandling colour;
        bool told;
    };
    const Case cases[] = {
        {OutputFormat::webp, ColourHandling::keepOriginalProfile, true},
        {OutputFormat::jxl, ColourHandling::keepOriginalProfile, true},
        {OutputFormat::avif, ColourHandling::keepOriginalProfile, true},
        {OutputFormat::webp, ColourHandling::convertToSRGB, false},
        {OutputFormat::jpeg, ColourHandling::keepOriginalProfile, false},
        {OutputFormat::png, ColourHandling::keepOriginalProfile, false},
        {OutputFormat::heic, ColourHandling::keepOriginalProfile, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adviceOn(path, profileSettings(c.format, c.colour)) == applied, c.told) << label(c.format).toStdString();
}

}
