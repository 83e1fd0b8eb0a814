// Every format we read, written by its own encoder: type, count, size, alpha, and a decode whose
// quadrants land where they belong.
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Resampler.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds pictures whose pixels are known, encodes them in memory with PictureFixtures, and reads
// them back through ImageSource to compare the result with what went in. A table of encoders
// drives one parameterised test, run on opaque and see-through input alike. Separate tests then
// take up what that table cannot show: 16-bit samples, CMYK, colour profiles, palettes and decodes
// bounded in size. The last test writes its samples to a temporary directory, because the size
// lookup it checks takes a path. Apart from constant tables the tests share no state, so they can
// run in any order.
struct FormatCase {
    const char* name;
    std::function<QByteArray(const QImage&)> encode;
    PictureFormat format;
    const char* type;
    bool lossy;
    bool keepsAlpha;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of FormatCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. The lossy flag chooses the tolerance of the pixel check. Where keepsAlpha is false,
// a picture encoded with alpha is expected back opaque. WebP has two rows because its lossless and
// lossy forms need different tolerances.
const FormatCase kFormats[] = {
    { "jpeg", [](const QImage& i) { return PictureFixtures::jpeg(i); }, PictureFormat::jpeg, "public.jpeg", true, false },
    { "png", [](const QImage& i) { return PictureFixtures::png(i); }, PictureFormat::png, "public.png", false, true },
    { "tiff", [](const QImage& i) { return PictureFixtures::tiff(i); }, PictureFormat::tiff, "public.tiff", false, true },
    { "bmp", [](const QImage& i) { return PictureFixtures::bmp(i); }, PictureFormat::bmp, "com.microsoft.bmp", false, false },
    { "webp", [](const QImage& i) { return PictureFixtures::webp(i); }, PictureFormat::webp, "org.webmproject.webp", false, true },
    { "webp_lossy", [](const QImage& i) { return PictureFixtures::webp(i, false); }, PictureFormat::webp, "org.webmproject.webp", true, true },
    { "avif", [](const QImage& i) { return PictureFixtures::avif(i); }, PictureFormat::avif, "public.avif", true, true },
    { "heic", [](const QImage& i) { return PictureFixtures::heic(i); }, PictureFormat::heic, "public.heic", true, true },
    { "jxl", [](const QImage& i) { return PictureFixtures::jxl(i); }, PictureFormat::jxl, "public.jxl", false, true },
};

// The reference is drawn at the size of the decoded picture, so a wrong size would go unnoticed
// here; the caller checks width and height first.
void expectQuadrants(const QImage& decoded, bool lossy, bool alpha)
{
    const QImage expected = PictureFixtures::quadrants(decoded.width(), decoded.height(), alpha);
    // Lossless formats must give each channel back exactly, while lossy ones may be off by up to
    // 40 of 255 in colour, and by up to 8 in alpha.
    const int tolerance = lossy ? 40 : 0;
    for (int q = 0; q < 4; ++q) {
        const QColor got = PictureFixtures::quadrantColour(decoded, q);
        const QColor want = PictureFixtures::quadrantColour(expected, q);
        EXPECT_NEAR(got.alpha(), want.alpha(), lossy ? 8 : 0) << "quadrant " << q;
        // Colour is compared only where the quadrant should be opaque, since an encoder may change
        // the colour under see-through pixels.
        if (want.alpha() == 255) {
            EXPECT_NEAR(got.red(), want.red(), tolerance) << "quadrant " << q;
            EXPECT_NEAR(got.green(), want.green(), tolerance) << "quadrant " << q;
            EXPECT_NEAR(got.blue(), want.blue(), tolerance) << "quadrant " << q;
        }
    }
}

class FormatTest : public ::testing::TestWithParam<std::tuple<FormatCase, bool>> { };

TEST_P(FormatTest, ReadsTypeSizeAlphaAndPixels)
{
    const auto& [c, alpha] = GetParam();
    const QByteArray bytes = c.encode(PictureFixtures::quadrants(64, 48, alpha));
    // An empty result means this build has no encoder for the format, which says nothing about the
    // reader, so the case is skipped and not failed.
    if (bytes.isEmpty())
        GTEST_SKIP() << c.name << " encoder not available";
    const auto source = ImageSource::fromData(bytes);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format(), c.format);
    EXPECT_EQ(source->typeIdentifier(), QLatin1String(c.type));
    EXPECT_EQ(source->count(), 1);
    const auto properties = source->properties();
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(ImageProperty::pixelWidth).toLongLong(), 64);
    EXPECT_EQ(properties->value(ImageProperty::pixelHeight).toLongLong(), 48);
    // Alpha is expected only if the input had it and the format keeps it: a see-through picture
    // saved as JPEG must report none.
    EXPECT_EQ(properties->value(ImageProperty::hasAlpha).toBool(), alpha && c.keepsAlpha);
    // The fixture sets no orientation, and the key must then be absent, not present with a default
    // value.
    EXPECT_FALSE(properties->contains(ImageProperty::orientation));

    const auto picture = source->decode();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 48);
    EXPECT_FALSE(picture->premultiplied);
    expectQuadrants(picture->toQImage().convertToFormat(QImage::Format_RGBA8888), c.lossy, alpha && c.keepsAlpha);
}

// Combine pairs each of the nine rows with false and true, giving 18 tests with names such as
// webp_lossy_alpha.
INSTANTIATE_TEST_SUITE_P(AllFormats, FormatTest, ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Bool()),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_alpha" : "_opaque"); });

TEST(ImageSourceDepth, SixteenBitPngAndTiffKeepSixteenBits)
{
    // A row holds four 16-bit values per pixel, so index 13 is 3 * 4 + 1, the green of the fourth
    // pixel, and index 15 is its alpha. The two bytes of each test value differ on purpose: a trip
    // through 8 bits would turn 0x1234 into 0x1212 and be caught.
    QImage image(4, 2, QImage::Format_RGBA64);
    image.fill(Qt::black);
    reinterpret_cast<quint16*>(image.scanLine(0))[0] = 0x1234;  // red of the first pixel
    reinterpret_cast<quint16*>(image.scanLine(1))[13] = 0xfedc; // green of the last pixel
    for (const QByteArray& bytes : { PictureFixtures::png(image, true), PictureFixtures::tiff(image, true) }) {
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->properties()->value(ImageProperty::depth).toLongLong(), 16);
        const auto picture = source->decode();
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->depth, Picture::Depth::sixteen);
        EXPECT_EQ(picture->row16(0)[0], 0x1234);
        EXPECT_EQ(picture->row16(1)[13], 0xfedc);
        EXPECT_EQ(picture->row16(1)[15], 0xffff); // opaque
    }
}

TEST(ImageSourceColour, CmykJpegBecomesRgb)
{
    // Pure cyan ink, pure black ink, no ink: Adobe's inverted convention, no profile.
    struct Case { int c, m, y, k; QColor rgb; };
    // The whole picture is one ink mix, so a single pixel in the middle stands for all of it, and
    // the tolerance of 6 covers JPEG rounding.
    const Case cases[] = { { 255, 0, 0, 0, QColor(0, 255, 255) }, { 0, 0, 0, 255, QColor(0, 0, 0) }, { 0, 0, 0, 0, QColor(255, 255, 255) } };
    for (const Case& c : cases) {
        const auto source = ImageSource::fromData(PictureFixtures::jpegCmyk(16, 16, c.c, c.m, c.y, c.k));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->properties()->value(ImageProperty::colorModel).toString(), QStringLiteral("CMYK"));
        const auto picture = source->decode();
        ASSERT_TRUE(picture);
        const QColor got = picture->toQImage().pixelColor(8, 8);
        EXPECT_NEAR(got.red(), c.rgb.red(), 6);
        EXPECT_NEAR(got.green(), c.rgb.green(), 6);
        EXPECT_NEAR(got.blue(), c.rgb.blue(), 6);
    }
}

TEST(ImageSourceColour, NonSRGBProfileTravelsWithThePixels)
{
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    const QImage image = PictureFixtures::quadrants(16, 16);
    for (const QByteArray& bytes : { PictureFixtures::png(image, false, p3), PictureFixtures::jpeg(image, 90, p3),
             PictureFixtures::tiff(image, false, 1, p3) }) {
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        // The profile is compared byte for byte, on the source and again on the decoded picture,
        // so rewriting it on the way would fail even if the colours stayed the same.
        EXPECT_EQ(source->iccProfile(), p3);
        EXPECT_EQ(source->properties()->value(ImageProperty::profileName).toString(), QStringLiteral("Display P3 (test)"));
        EXPECT_EQ(source->decode()->iccProfile, p3);
        EXPECT_TRUE(source->decode()->toQImage().colorSpace().isValid());
    }
}

// A grey picture keeps its grey profile with its (neutral) pixels; a colour one never takes a grey
// profile it carries by mistake.
TEST(ImageSourceColour, AGreyProfileStaysWithGreyPixelsOnly)
{
    const QByteArray grey = PictureFixtures::greyProfile();
    QImage image(8, 8, QImage::Format_Grayscale8);
    image.fill(128);
    const auto source = ImageSource::fromData(PictureFixtures::jpeg(image, 90, grey));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->iccProfile(), grey);
    EXPECT_EQ(source->properties()->value(ImageProperty::colorModel).toString(), QStringLiteral("Gray"));
    const auto picture = source->decode();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->iccProfile, grey);
    EXPECT_NEAR(picture->toQImage().pixelColor(4, 4).green(), 128, 2);

    // Here the JPEG holds colour pixels but carries the grey profile. The check is on the decoded
    // picture, which must come out with no profile at all.
    const auto colour = ImageSource::fromData(PictureFixtures::jpeg(PictureFixtures::quadrants(8, 8), 90, grey));
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->decode()->iccProfile.isEmpty());
}

}

#include <QBuffer>

namespace {

TEST(ImageSourcePng, PaletteGreyAndTransparencyChunksExpandToRgba)
{
    // Written by Qt's own PNG writer: a palette with a see-through entry, and plain grey.
    QImage indexed(4, 2, QImage::Format_Indexed8);
    // Entry 1 has alpha 0, which makes Qt write a transparency chunk beside the palette. Only the
    // last pixel uses that entry.
    indexed.setColorTable({ qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0) });
    indexed.fill(0);
    indexed.setPixel(3, 1, 1);
    QImage grey(4, 2, QImage::Format_Grayscale8);
    grey.fill(77);
    for (const QImage& image : { indexed, grey }) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        const auto picture = ImageSource::fromData(bytes)->decode();
        ASSERT_TRUE(picture);
        const QImage out = picture->toQImage();
        EXPECT_EQ(out.pixelColor(0, 0), image.pixelColor(0, 0));
        // Just the alpha is compared at this pixel, because the colour of a fully see-through
        // pixel carries no meaning. For the grey picture the same line checks that it comes out
        // opaque.
        EXPECT_EQ(out.pixelColor(3, 1).alpha(), image.pixelColor(3, 1).alpha());
    }
}

// A PNG wanted at a fraction of its size is averaged down while its rows are read, by the largest
// whole factor that keeps it at least as large as asked; see-through pixels lend no colour.
TEST(ImageSourcePng, ABoundedDecodeAveragesWholeBlocksWeightedByAlpha)
{
    // 400 x 300 bounded to 100 is a whole factor of 4, so each output pixel is one 4 x 4 block and
    // no further resize blurs the result. The edge at x = 201 is off the block grid so that one
    // column mixes both colours: column 50 covers x = 200 to 203.
    QImage image(400, 300, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 201 ? qRgba(255, 0, 0, 0) : qRgba(0, 0, 255, 255));
    for (const bool sixteen : { false, true }) {
        const auto source = ImageSource::fromData(PictureFixtures::png(image, sixteen));
        ASSERT_TRUE(source);
        const auto picture = source->decode({ 100, false });
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, 100);
        ASSERT_EQ(picture->height, 75);
        EXPECT_EQ(picture->depth, sixteen ? Picture::Depth::sixteen : Picture::Depth::eight);
        EXPECT_FALSE(picture->premultiplied);
        // Column 50 averages x = 200 (see-through red) with three opaque blue pixels.
        const int max = sixteen ? 65535 : 255;
        auto at = [&](int x, int c) { return sixteen ? int(picture->row16(10)[4 * x + c]) : int(picture->row(10)[4 * x + c]); };
        EXPECT_EQ(at(10, 3), 0);
        EXPECT_EQ(at(80, 2), max);
        EXPECT_EQ(at(80, 3), max);
        // A plain average would leave a quarter of the red here and only three quarters of the
        // blue. Weighting by alpha gives no red and full blue.
        EXPECT_EQ(at(50, 0), 0);
        EXPECT_EQ(at(50, 2), max);
        // Adding 2 before dividing by 4 rounds to nearest: (3 * 255 + 2) / 4 is 191 in 8 bits, and
        // (3 * 65535 + 2) / 4 is 49151 in 16.
        EXPECT_EQ(at(50, 3), (3 * max + 2) / 4);
    }
}

TEST(ImageSourcePng, ABoundedDecodeLooksLikeTheWholeDecodeBroughtDown)
{
    // 333 over 100 is no whole number: averaging by 3 leaves a width of 111, and a resize must
    // bring that to 100. The blue channel jumps from 252 back to 0 along diagonals, where two ways
    // of shrinking differ most.
    QImage image(333, 250, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 332, y * 255 / 249, (x + y) % 64 * 4));
    const auto source = ImageSource::fromData(PictureFixtures::png(image));
    ASSERT_TRUE(source);
    const auto bounded = source->decode({ 100, false });
    const auto whole = source->decode();
    ASSERT_TRUE(bounded && whole);
    const auto reference = Resampler::resize(*whole, bounded->width, bounded->height);
    ASSERT_TRUE(reference);
    ASSERT_EQ(QSize(bounded->width, bounded->height), QSize(100, 75));
    double difference = 0;
    for (int y = 0; y < bounded->height; ++y)
        for (int i = 0; i < bounded->width * 4; ++i)
            difference += std::abs(int(bounded->row(y)[i]) - int(reference->row(y)[i]));
    // The limit is on the mean over all channels, not on each pixel, since averaging first and
    // resizing in one go may differ at sharp edges.
    EXPECT_LT(difference / (bounded->width * bounded->height * 4), 4.0);
}

}

namespace {

// Noise hardly compresses, so the pixel count sets the file size: 700 x 700 at three bytes a pixel
// is 1,470,000 bytes, over a megabyte. The fixed seed gives the same picture on each run.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The shift drops the low 8 bits, which are the least random ones in a generator of
            // this kind, and leaves room for an opaque alpha.
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

// A JPEG whose frame header comes after `count` application segments of about 64 KB each.
QByteArray jpegWithLongHeaders(int count)
{
    const QByteArray plain = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        // A segment's length field counts its own two bytes but not the marker, hence the filler
        // of length - 2. It has 16 bits, so 65000 must not grow past 65535.
        const int length = 65000;
        segments += QByteArray::fromHex("ffe9") + char(length >> 8) + char(length & 0xff) + QByteArray(length - 2, 'm');
    }
    // The segments go in right after the two-byte start marker, which must stay first; the rest of
    // the JPEG follows unchanged.
    return plain.first(2) + segments + plain.sliced(2);
}

} // namespace

// The size the engine counts a file by before it starts is the size of the opened file, whether
// the first kilobytes hold it (small files, a large PNG), only the first megabyte does (a JPEG's
// frame header behind some metadata, a TIFF under a megabyte), the start of the file holds it
// only after that (behind long metadata), or the format may keep it anywhere (a large TIFF).
TEST(ImageSourceStoredSize, IsTheOpenedFilesSizeWhereverItsHeadersLie)
{
    QTemporaryDir dir;
    std::vector<PictureFixtures::FormatSample> samples = PictureFixtures::everyInputFormat();
    // The size checks after the loop count back from the end of this list, so a sample added or
    // moved here needs those indexes changed too.
    samples.push_back({"png", PictureFixtures::png(noise(700, 700))});
    samples.push_back({"jpg", jpegWithLongHeaders(2)});
    samples.push_back({"jpg", jpegWithLongHeaders(1)});
    samples.push_back({"tiff", PictureFixtures::tiff(noise(200, 150))});
    samples.push_back({"jpg", jpegWithLongHeaders(20)});
    samples.push_back({"tiff", PictureFixtures::tiff(noise(620, 600))});
    int n = 0;
    for (const auto& sample : samples) {
        const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("%1.%2").arg(++n).arg(QLatin1String(sample.extension))),
                                                    sample.bytes);
        const std::optional<ImageSource> opened = ImageSource::open(path);
        ASSERT_TRUE(opened && opened->count() >= 1) << path.toStdString();
        // The full open serves as the reference, so the quick lookup is held to agree with it and
        // not to sizes written out by hand.
        EXPECT_EQ(ImageSource::storedSize(path), QSize(opened->pixelWidth(), opened->pixelHeight())) << path.toStdString();
    }
    // These checks guard the samples themselves: if an encoder began to write smaller files, a
    // sample could slip into another size class and its case would go untested without notice.
    EXPECT_GT(samples[samples.size() - 6].bytes.size(), 1 << 20);
    for (size_t i = samples.size() - 5; i < samples.size() - 2; ++i) {
        EXPECT_GT(samples[i].bytes.size(), 64 << 10) << i;
        EXPECT_LT(samples[i].bytes.size(), 1 << 20) << i;
    }
    EXPECT_GT(samples[samples.size() - 2].bytes.size(), 1 << 20);
    EXPECT_GT(samples[samples.size() - 1].bytes.size(), 1 << 20);
    EXPECT_EQ(ImageSource::storedSize(dir.filePath(QStringLiteral("missing.png"))), std::nullopt);
    // The name ends in .png but the content is text, so the lookup must judge by the bytes and not
    // by the extension.
    EXPECT_EQ(ImageSource::storedSize(PictureFixtures::write(dir.filePath(QStringLiteral("text.png")), "not a picture")), std::nullopt);
}
