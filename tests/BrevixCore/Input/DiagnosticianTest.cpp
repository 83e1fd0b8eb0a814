/*
 * Writes small pictures built for one trait each, such as size, colours, depth, gain map, header
 * data or damage, and checks the diagnosis each gets for given target settings. Tables of cases go
 * through one helper that compares verdict, finding, remedy and warning together. A picture often
 * fits several findings but gets one, so many cases also fix which finding wins; reordering the
 * checks in the diagnostician shows up here.
 */
#include "BrevixCore/Input/Diagnostician.h"
#include "BrevixCore/Pipeline/Jpeg/MPFMuxer.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Verdict = Diagnosis::Verdict;

// A single colour makes "Simple graphic, 1 colour" the fallback finding for PNGs, which shows that
// no earlier finding applied.
QImage filled(int width, int height, QColor colour = QColor(30, 120, 200))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture with `count` distinct colours, one per pixel in a 16-wide grid.
QImage withColours(int count)
{
    // The row count is rounded up and every pixel is filled, so 256 gives exactly 256 colours,
    // while 300 gives 19 rows and 304 colours, still past the simple graphic limit.
    QImage image(16, (count + 15) / 16, QImage::Format_RGB32);
    for (int i = 0; i < image.width() * image.height(); ++i)
        image.setPixel(i % 16, i / 16, qRgb(i % 256, (i / 256) * 40, 7));
    return image;
}

QImage photoLike()
{
    QImage image(80, 80, QImage::Format_RGB32);
    // Red follows x and green follows y, and 79 * 3 = 237 stays within a byte, so all 6400 pixels
    // differ and the picture cannot pass for a simple graphic.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 3, (x + y) % 256));
    return image;
}

QByteArray segment(uchar marker, const QByteArray& payload)
{
    // The length of a JPEG segment counts its own two bytes but not the marker, and is stored high
    // byte first. It has 16 bits, so a payload may hold at most 65533 bytes.
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF") + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// The JPEG with segments inserted just after its start marker.
QByteArray withSegments(const QByteArray& jpeg, const QByteArray& segments)
{
    // The start marker is two bytes long and has to stay first, or the result is no longer a JPEG.
    return jpeg.first(2) + segments + jpeg.sliced(2);
}

QByteArray xmpDeclaringGainMap()
{
    // The identifier has 28 characters; taking 29 includes the closing zero byte that separates it
    // from the XMP packet.
    return segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/", 29)
                             + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description "
                               "xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" hdrgm:Version=\"1.0\"/>"
                               "</rdf:RDF></x:xmpmeta>");
}

// A photo with an HDR gain map the way phones write it: the primary, then the gain map as a
// second JPEG whose XMP declares it.
QByteArray hdrJpeg(int orientation = 1)
{
    PictureFixtures::Metadata metadata;
    metadata.orientation = orientation;
    const QByteArray primary = PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48)), metadata);
    const QByteArray gainMap = withSegments(PictureFixtures::jpeg(filled(32, 24)), xmpDeclaringGainMap());
    // A failed join becomes an empty array, which the fixture's write() reports as a test failure.
    return MPFMuxer::join(primary, gainMap).value_or(QByteArray());
}

class DiagnosticianTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        return PictureFixtures::write(dir.filePath(name), bytes);
    }
    // A long edge of 0 sets no limit, so large pictures then get the general "Very large" finding
    // instead of "Over your limit".
    static CompressionSettings to(OutputFormat format, int maxLongEdge = 0)
    {
        CompressionSettings settings;
        settings.format = format;
        settings.maxLongEdge = maxLongEdge;
        return settings;
    }

    // Each test gets its own folder, removed with the fixture, so file names may repeat between
    // tests but paths must not outlive one.
    QTemporaryDir dir;
};

struct Case
{
    const char* name;
    QString file;
    CompressionSettings settings;
    // Given by the case rather than read from disk, so a tiny file can stand for one of 800 KB.
    qint64 originalBytes;
    Diagnosis expected;
};

void expectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second diagnosis runs only when the comparison fails, to put the actual finding in
        // the message.
        EXPECT_EQ(Diagnostician::diagnose(c.file, c.settings, c.originalBytes), c.expected)
            << Diagnostician::diagnose(c.file, c.settings, c.originalBytes).finding.toStdString();
    }
}

Diagnosis win(const char* finding, std::optional<Remedy> remedy = {}, bool warning = false)
{
    return {Verdict::win, QString::fromUtf8(finding), remedy, warning};
}
const Diagnosis nothingToSave{Verdict::none, QStringLiteral("Nothing to save"), std::nullopt, false};

TEST_F(DiagnosticianTest, SizeAndFormatAdvice)
{
    const QString photo = write("photo.jpg", PictureFixtures::jpeg(filled(2000, 1000)));
    const QString wide = write("wide.png", PictureFixtures::png(filled(20000, 10)));
    // These strips sit on both sides of a limit. Without a long edge set, 5120 px still passes and
    // 5121 px is very large; with a limit of 2000, 4000 px passes and 4001 px is over twice the
    // limit.
    const QString edge5120 = write("5120.png", PictureFixtures::png(filled(5120, 40)));
    const QString edge5121 = write("5121.png", PictureFixtures::png(filled(5121, 40)));
    const QString edge4000 = write("4000.png", PictureFixtures::png(filled(4000, 40)));
    const QString edge4001 = write("4001.png", PictureFixtures::png(filled(4001, 40)));
    const QString giant = write("giant.png", PictureFixtures::pngDeclaring(40000, 40000));
    // Size outranks colour: the 20000 px strip has one colour, yet gets a size finding. Under WebP
    // the format's own maximum of 16383 px comes before the general advice to go down to 2560.
    expectAll({
        {"over the decode limit", giant, to(OutputFormat::jpeg), 1000,
         {Verdict::fail, QString::fromUtf8("Too large to open (40000 \u00D7 40000 px)"), std::nullopt, false}},
        {"2000x1000 JPEG of 800 KB", photo, to(OutputFormat::jpeg), 800000, win("Larger than it needs to be")},
        {"of 700 KB", photo, to(OutputFormat::jpeg), 700000, nothingToSave},
        {"just below 512 KiB", photo, to(OutputFormat::webp), 524287, nothingToSave},
        {"going to PNG", photo, to(OutputFormat::png), 800000, nothingToSave},
        {"20000 px under WebP", wide, to(OutputFormat::webp), 1000, win("Too wide for WebP", Remedy::resize(16383), true)},
        {"20000 px under JPEG", wide, to(OutputFormat::jpeg), 1000, win("Very large (20000 px)", Remedy::resize(2560))},
        {"5120 px is not very large", edge5120, to(OutputFormat::jpeg), 1000, win("Simple graphic, 1 colour")},
        {"5121 px is", edge5121, to(OutputFormat::jpeg), 1000, win("Very large (5121 px)", Remedy::resize(2560))},
        {"twice the limit exactly", edge4000, to(OutputFormat::jpeg, 2000), 1000, win("Simple graphic, 1 colour")},
        {"over twice the limit", edge4001, to(OutputFormat::jpeg, 2000), 1000, win("Over your 2000 px limit")},
    });
}

TEST_F(DiagnosticianTest, ColoursTransparencyAndDepth)
{
    const QString single = write("single.png", PictureFixtures::png(filled(64, 64)));
    const QString c256 = write("256.png", PictureFixtures::png(withColours(256)));
    const QString c300 = write("300.png", PictureFixtures::png(withColours(300)));
    const QString photo = write("photo.png", PictureFixtures::png(photoLike()));
    QImage opaque(32, 32, QImage::Format_ARGB32);
    // The format has an alpha channel but every pixel is opaque, so going to JPEG must not warn
    // about transparency.
    opaque.fill(qRgba(10, 20, 30, 255));
    const QString opaqueAlpha = write("opaque.png", PictureFixtures::png(opaque));
    const QString seeThrough = write("see-through.png", PictureFixtures::png(PictureFixtures::quadrants(32, 32, true)));
    const QString deep = write("deep.png", PictureFixtures::png(filled(16, 16), true));
    // A remedy is left out when it would change nothing: a photo in PNG is advised to use JPEG
    // only if the target is another format. Depth is reported only when the target loses it, so
    // the 16-bit picture falls back to its single colour when it stays PNG.
    expectAll({
        {"single colour PNG", single, to(OutputFormat::jpeg), 1000, win("Simple graphic, 1 colour")},
        {"256 colours", c256, to(OutputFormat::jpeg), 1000, win("Simple graphic, 256 colours")},
        {"300 colours: no colour finding", c300, to(OutputFormat::jpeg), 1000, nothingToSave},
        {"photo as PNG", photo, to(OutputFormat::webp), 1000, win("Photo saved as PNG", Remedy::useJPEG())},
        {"photo as PNG going to JPEG", photo, to(OutputFormat::jpeg), 1000, win("Photo saved as PNG")},
        {"opaque alpha into JPEG", opaqueAlpha, to(OutputFormat::jpeg), 1000, win("Simple graphic, 1 colour")},
        {"transparency into JPEG", seeThrough, to(OutputFormat::jpeg), 1000,
         win("Transparency turns white in JPEG", Remedy::useWebP(), true)},
        {"transparency into WebP", seeThrough, to(OutputFormat::webp), 1000, win("Simple graphic, 4 colours")},
        {"16-bit into JPEG", deep, to(OutputFormat::jpeg), 1000, win("16-bit becomes 8-bit in JPEG")},
        {"16-bit kept as PNG", deep, to(OutputFormat::png), 1000, win("Simple graphic, 1 colour")},
        {"16-bit into HEIC", deep, to(OutputFormat::heic), 1000, win("16-bit becomes 10-bit in HEIC")},
    });
}

TEST_F(DiagnosticianTest, HdrGainMaps)
{
    const QString upright = write("hdr.jpg", hdrJpeg());
    const QString turned = write("hdr-turned.jpg", hdrJpeg(6));
    CompressionSettings shaped = to(OutputFormat::jpeg);
    // A shape counts as resizing even with no long edge limit set.
    shaped.shapeChoice = SizeShape::square;
    // The primary is 64 x 48, so a limit of 64 leaves it alone and a limit of 32 scales it down.
    // HEIC keeps the upright picture's gain map, which leaves the orientation as the only cause in
    // the last case.
    expectAll({
        {"to HEIC, nothing changed", upright, to(OutputFormat::heic), 1000, nothingToSave},
        {"to JPEG, limit above the size", upright, to(OutputFormat::jpeg, 64), 1000, nothingToSave},
        {"to PNG", upright, to(OutputFormat::png), 1000, win("HDR lost in PNG", {}, true)},
        {"to JXL", upright, to(OutputFormat::jxl), 1000, win("HDR lost in JXL", {}, true)},
        {"scaled down", upright, to(OutputFormat::jpeg, 32), 1000, win("HDR lost when resized", {}, true)},
        {"with a shape", upright, shaped, 1000, win("HDR lost when resized", {}, true)},
        {"orientation 6", turned, to(OutputFormat::heic), 1000, win("HDR lost when rotated", {}, true)},
    });
}

TEST_F(DiagnosticianTest, ExtraDataInJpegHeaders)
{
    QByteArray segments;
    // Each payload of 59998 bytes gains two length bytes, which makes 300000 in total. That is a
    // fifth of 1.5 MB and is reported, but only a tenth of 3 MB, where the general size finding
    // takes over.
    for (int i = 0; i < 5; ++i)
        segments += segment(0xEB, QByteArray(59998, char('a' + i))); // 5 × 60000 bytes
    const QString heavy = write("heavy.jpg", withSegments(PictureFixtures::jpeg(filled(64, 64)), segments));
    CompressionSettings stripped = to(OutputFormat::jpeg);
    // With both already off, stripping extras would change nothing, so the finding stays and its
    // remedy goes.
    stripped.metadata.camera = false;
    stripped.metadata.location = false;
    expectAll({
        {"300 KB in 1.5 MB", heavy, to(OutputFormat::jpeg), 1500000, win("300 KB of extra data", Remedy::stripExtras())},
        {"camera and location already dropped", heavy, stripped, 1500000, win("300 KB of extra data")},
        {"300 KB in 3 MB", heavy, to(OutputFormat::jpeg), 3000000, win("Larger than it needs to be")},
    });
    // The segments add up to 300000 bytes, but the stated file size of 1000 caps the answer.
    EXPECT_EQ(Diagnostician::jpegMetadataBytes(heavy, 1000), 1000) << "never more than the file size";
    EXPECT_EQ(Diagnostician::jpegMetadataBytes(write("a.png", PictureFixtures::png(filled(4, 4))), 1000), 0);
}

TEST_F(DiagnosticianTest, FailuresAnimationAndRaw)
{
    const QByteArray whole = PictureFixtures::jpeg(PictureFixtures::quadrants(256, 256));
    // Half the file keeps the header but loses image data, which is reported as damage rather than
    // as unreadable.
    const QString cut = write("cut.jpg", whole.first(whole.size() / 2));
    // The content decides, not the extension: text named .jpg is unreadable.
    const QString text = write("notes.jpg", "not a picture");
    const QString animated = write("anim.gif", PictureFixtures::gif(16, 16, 3));
    const QString raw = write("shot.dng", PictureFixtures::dng(64, 64));
    const QString bigRaw = write("big.dng", PictureFixtures::dng(6000, 4));
    const Diagnosis unreadable{Verdict::fail, QStringLiteral("Couldn’t be read"), std::nullopt, false};
    // RAW has its own wording, which comes before the 16-bit finding for JPEG; a long edge of 6000
    // px still brings the resize remedy.
    expectAll({
        {"cut short", cut, to(OutputFormat::jpeg), 1000, {Verdict::fail, "Damaged file", std::nullopt, false}},
        {"no picture", text, to(OutputFormat::jpeg), 13, unreadable},
        {"missing", dir.filePath("missing.jpg"), to(OutputFormat::jpeg), 0, unreadable},
        {"animated GIF", animated, to(OutputFormat::webp), 1000,
         {Verdict::none, "Animated, kept as is", std::nullopt, false}},
        {"RAW, 16 bits into JPEG", raw, to(OutputFormat::jpeg), 1000, win("RAW, default conversion")},
        {"RAW, very large", bigRaw, to(OutputFormat::webp, 0), 1000, win("RAW, very large (6000 px)", Remedy::resize(2560))},
    });
}

}
