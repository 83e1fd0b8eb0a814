/*
 * Checks that a vector logo is drawn from nothing but its own content, and that odd or enormous
 * documents are refused or finished. Blue picture data on disk acts as a probe: a logo pointing at
 * it is drawn with the file present and again with it gone, and the pixels must match and show no
 * blue. The probe is tried on the SVG cleaner and renderer, a PDF, a preset read back from disk
 * and a logo loaded by path. The fixture changes the process-wide working folder until teardown.
 * Later tests check the reverse, that a logo's own fragments and embedded pictures survive.
 */
#include "BrevixCore/Watermark/LogoContent.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixCore/Watermark/Watermarker.h"

#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/ImageIO/Picture.h"
#include "support/PictureFixtures.h"
#include "LogoFixtures.h"
#include "MarkRenders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// A logo of a green square that also reaches, one way or another, for a blue picture on disk: if
// the picture is ever loaded, blue shows in what is drawn.
QByteArray logoReaching(const QString& reach)
{
    return QStringLiteral(R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100" viewBox="0 0 100 100">
<rect x="0" y="0" width="20" height="20" fill="#00ff00"/>
%1
</svg>)svg").arg(reach).toUtf8();
}

// The image covers the whole 100 by 100 view, so if it were loaded it would also paint over the
// green square. The href goes in unescaped, so it must not hold quotes or ampersands.
QString imageTag(const QString& href)
{
    return QStringLiteral(R"svg(<image x="0" y="0" width="100" height="100" xlink:href="%1"/>)svg").arg(href);
}

QByteArray base64(const QByteArray& bytes)
{
    return bytes.toBase64();
}

// Needs strong blue together with weak red, so neutral tones do not count: Qt::gray is (160, 160,
// 164), whose blue passes 128 but whose red fails the limit of 100. Fully transparent pixels are
// skipped because their colour is never seen.
bool hasBlue(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > 0 && colour.blue() > 128 && colour.red() < 100)
                return true;
        }
    return false;
}

// Gives each test its own temporary folder with the blue picture in it, so a test may rename or
// delete the picture without affecting the next one.
class LogoContentReferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        bluePath = dir.filePath(QStringLiteral("blue.png"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        blue = PictureFixtures::png(picture);
        PictureFixtures::write(bluePath, blue);
        // Relative references would be looked up from the working folder.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time QTemporaryDir deletes it.
    void TearDown() override { QDir::setCurrent(previous); }

    // Every way a logo can point at the blue picture.
    std::vector<std::pair<const char*, QByteArray>> hostileLogos() const
    {
        // The path is absolute and starts with a slash, so the result has the three slashes of a
        // file URL with no host.
        const QString url = QStringLiteral("file://") + bluePath;
        // A logo that is itself outside-reaching, later embedded as base64. There the picture's
        // name is not readable in the outer text, so a plain search for it proves nothing and the
        // flag and the pixels have to.
        const QByteArray inner = logoReaching(imageTag(bluePath));
        // The label is printed when a row fails. Two rows are close calls: "data/../blue.png"
        // starts with the letters of a data URL but has no colon, so it is a path, and in the
        // xml:base row the href looks local until it is joined to the base on the parent group.
        return {
            {"absolute path", logoReaching(imageTag(bluePath))},
            {"relative path", logoReaching(imageTag(QStringLiteral("blue.png")))},
            {"file URL", logoReaching(imageTag(url))},
            {"plain href", logoReaching(QStringLiteral(R"svg(<image width="100" height="100" href="%1"/>)svg").arg(bluePath))},
            {"path starting with data", logoReaching(imageTag(QStringLiteral("data/../blue.png")))},
            {"use of another file", logoReaching(QStringLiteral(R"svg(<use xlink:href="%1#a"/>)svg").arg(url))},
            {"feImage", logoReaching(QStringLiteral(R"svg(<filter id="f"><feImage xlink:href="%1"/></filter><rect x="50" width="50" height="50" filter="url(#f)"/>)svg").arg(bluePath))},
            {"style url", logoReaching(QStringLiteral(R"svg(<style>@import url(%1); rect.b { fill: url(%1) }</style><rect class="b" x="50" width="50" height="50" style="fill:url('%1')"/>)svg").arg(bluePath))},
            {"xml:base", logoReaching(QStringLiteral(R"svg(<g xml:base="%1">%2</g>)svg").arg(dir.path() + QStringLiteral("/"), imageTag(QStringLiteral("blue.png"))))},
            {"embedded SVG reaching out", logoReaching(imageTag(QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(base64(inner))))},
        };
    }

    QTemporaryDir dir;
    QString bluePath;
    QByteArray blue;
    QString previous;
};

TEST_F(LogoContentReferences, NothingOutsideTheLogoIsEverDrawn)
{
    for (const auto& [label, logo] : hostileLogos()) {
        const std::optional<LogoContent::SelfContained> content = LogoContent::selfContainedSvg(logo);
        ASSERT_TRUE(content) << label;
        EXPECT_TRUE(content->removedOutsideReferences) << label;
        EXPECT_FALSE(content->svg.contains("blue.png")) << label;

        // Drawn with the picture there and without it: the same pixels, none of them blue.
        const std::optional<QImage> present = Watermarker::vectorLogo(logo, 100);
        // Moved aside, not deleted, because the next row needs the picture again. It is put back
        // before the images are checked, so a failed check cannot leave it missing.
        ASSERT_TRUE(QFile::rename(bluePath, bluePath + QStringLiteral(".away")));
        const std::optional<QImage> absent = Watermarker::vectorLogo(logo, 100);
        ASSERT_TRUE(QFile::rename(bluePath + QStringLiteral(".away"), bluePath));
        ASSERT_TRUE(present && absent) << label;
        EXPECT_EQ(*present, *absent) << label;
        EXPECT_FALSE(hasBlue(*present)) << label;
        // Guards against passing by drawing nothing. The view is 100 units wide and drawn at 100,
        // so pixel (5, 5) falls inside the 20 by 20 green square.
        EXPECT_EQ(present->pixelColor(5, 5).green(), 255) << label << ": the rest of the logo is still drawn";
    }
}

// A one-page PDF whose picture's data is said to live in another file.
QByteArray pdfNaming(const QString& path)
{
    // An image in PDF fills a unit square, so scaling by 10 makes it cover the 10 by 10 page.
    const QByteArray content = "q 10 0 0 10 0 0 cm /Im1 Do Q";
    // Position gives the object number: the first entry becomes object 1, and references such as
    // "5 0 R" rely on that order. The last entry has an empty stream and an /F key, which tells a
    // reader to take the data from the named file.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 0 /F ("
            + path.toUtf8() + ") >>\nstream\n\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Noted before the object is appended, since the cross-reference table needs the byte
        // where each object starts. The header is 9 bytes long, so the first offset is 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table starts with the free entry for object 0, so five objects give six entries, the
    // same number as /Size in the trailer.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Entries must be exactly 20 bytes, which is why the offset is padded and a space precedes the
    // newline: 9 becomes "0000000009 00000 n " plus the line end.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

TEST_F(LogoContentReferences, PdfLogosDoNotReadOtherFilesEither)
{
    // Eight pixels of three bytes make 24 bytes a row, already a multiple of four, so QImage adds
    // no padding and the 192 bytes are exactly the raw samples the PDF's image describes.
    QImage raw(8, 8, QImage::Format_RGB888);
    raw.fill(Qt::blue);
    const QString rawPath = PictureFixtures::write(dir.filePath(QStringLiteral("blue.rgb")),
        QByteArray(reinterpret_cast<const char*>(raw.constBits()), raw.sizeInBytes()));
    const QByteArray pdf = pdfNaming(rawPath);
    const std::optional<QImage> present = Watermarker::vectorLogo(pdf, 40);
    ASSERT_TRUE(QFile::remove(rawPath));
    const std::optional<QImage> absent = Watermarker::vectorLogo(pdf, 40);
    // A renderer may refuse such a PDF or draw it without the image. Both are accepted, provided
    // the outcome is the same with and without the file.
    ASSERT_EQ(bool(present), bool(absent));
    if (present) {
        EXPECT_EQ(*present, *absent);
        EXPECT_FALSE(hasBlue(*present));
    }
}

TEST_F(LogoContentReferences, APresetFromElsewhereMarksPicturesWithItsLogoAlone)
{
    // A preset file as it might arrive by mail: its logo names the blue picture.
    Watermark mark = Watermark::starter(Watermark::Kind::image);
    // Assigned directly instead of through Watermark::loadLogo, which would strip the reference
    // before the preset is written.
    mark.image = logoReaching(imageTag(bluePath));
    mark.imageType = QStringLiteral("public.svg-image");
    mark.widthShare = 0.4;
    mark.shadow = false;
    nlohmann::json settings = nlohmann::json::object();
    settings["watermark"] = mark.toJson();
    const QString presetPath = dir.filePath(QStringLiteral("mailed.brevixpreset"));
    PictureFixtures::write(presetPath, QByteArray::fromStdString(nlohmann::json{{"name", "Mailed"}, {"settings", settings}}.dump()));
    const auto read = PresetFile::read(presetPath);
    ASSERT_TRUE(std::holds_alternative<CustomPreset>(read));
    const std::optional<Watermark> arrived = std::get<CustomPreset>(read).settings.watermark;
    ASSERT_TRUE(arrived && arrived->image);

    const Picture photo = MarkRenders::flat(600, 400, Qt::gray);
    const std::optional<Picture> withFile = Watermarker::draw(*arrived, photo, {});
    ASSERT_TRUE(QFile::remove(bluePath));
    const std::optional<Picture> withoutFile = Watermarker::draw(*arrived, photo, {});
    ASSERT_TRUE(withFile && withoutFile);
    EXPECT_EQ(withFile->toQImage(), withoutFile->toQImage());
    EXPECT_FALSE(hasBlue(withFile->toQImage()));
    // Without this, a watermark that drew nothing would satisfy the comparisons above.
    EXPECT_FALSE(MarkRenders::changedBounds(photo, *withFile).isEmpty()) << "the logo itself is drawn";
}

TEST_F(LogoContentReferences, ChosenLogoFilesAreStoredWithoutTheirReferences)
{
    const QString reaching = PictureFixtures::write(dir.filePath(QStringLiteral("reaching.svg")), logoReaching(imageTag(bluePath)));
    const std::optional<Watermark::Logo> logo = Watermark::loadLogo(reaching);
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->data.contains(bluePath.toUtf8()));
    // Taking the reference out must leave data that is still recognised as a vector logo under its
    // stored type.
    EXPECT_TRUE(Watermark::isVectorContent(logo->data, logo->type));
    EXPECT_EQ(logo->name, QStringLiteral("reaching.svg"));

    // A name that leads to a device is refused without blocking on it.
    const QString device = dir.filePath(QStringLiteral("device.svg"));
    // The link has an ordinary .svg name, but /dev/zero never reaches an end, so reading it to the
    // end would never return.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    EXPECT_FALSE(Watermark::loadLogo(device));
}

// The counterpart of the reference tests: fragments, data URLs and internal entities must not be
// reported as outside references, and the logo must still draw.
TEST(LogoContent, WhatTheLogoHoldsItselfIsKept)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray png = PictureFixtures::png(red);
    const QByteArray innerSvg = LogoFixtures::svg();
    const struct {
        const char* label;
        QByteArray svg;
    } rows[] = {
        {"fixture", LogoFixtures::svg()},
        {"fragment use and gradient",
         logoReaching(QStringLiteral(R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="red"/></linearGradient>
             <rect id="r" width="10" height="10"/></defs><use xlink:href="#r" x="50" y="50" style="fill:url(#g)"/>)svg"))},
        {"embedded PNG with line breaks",
         logoReaching(imageTag(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()).insert(8, QStringLiteral("\n "))))},
        {"embedded SVG", logoReaching(imageTag(QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(innerSvg.toBase64())))},
        {"declared entity", QByteArrayLiteral(R"svg(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY ns "http://www.w3.org/2000/svg">]>
             <svg xmlns="&ns;" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)svg")},
    };
    for (const auto& row : rows) {
        const std::optional<LogoContent::SelfContained> content = LogoContent::selfContainedSvg(row.svg);
        ASSERT_TRUE(content) << row.label;
        EXPECT_FALSE(content->removedOutsideReferences) << row.label;
        const std::optional<QImage> drawn = Watermarker::vectorLogo(row.svg, 100);
        ASSERT_TRUE(drawn) << row.label;
    }

    // The embedded pictures are drawn: red over the whole logo.
    for (int row : {2, 3}) {
        const std::optional<QImage> drawn = Watermarker::vectorLogo(rows[row].svg, 100);
        // Pixel (10, 50) lies below the green square, so red there can come only from the embedded
        // picture. It is also within the left half, the part the SVG fixture paints red.
        EXPECT_GT(drawn->pixelColor(10, 50).red(), 200) << rows[row].label;
        EXPECT_EQ(drawn->pixelColor(10, 50).alpha(), 255) << rows[row].label;
    }

    // A chosen file that needs nothing taken out keeps its own bytes.
    QTemporaryDir dir;
    const QByteArray own = rows[1].svg;
    const auto kept = Watermark::loadLogo(PictureFixtures::write(dir.filePath(QStringLiteral("own.svg")), own));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data, own);
}

TEST(LogoContent, HostileDocumentsAreRefusedOrDrawnInBoundedTime)
{
    QByteArray many = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int i = 0; i < 100000; ++i)
        many += "<rect width=\"1\" height=\"1\"/>";
    many += "</svg>";
    const QByteArray deep = "<svg xmlns=\"http://www.w3.org/2000/svg\">" + QByteArray("<g>").repeated(100000)
                          + QByteArray("</g>").repeated(100000) + "</svg>";
    // Wraps the fixture in five layers of base64. Nothing in it points outside, yet its row below
    // must report a removal, so nesting beyond some depth has to be cut and counted as one.
    QByteArray nested = LogoFixtures::svg();
    for (int level = 0; level < 5; ++level)
        nested = logoReaching(imageTag(QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(nested.toBase64())));
    // Each entity repeats the one before it ten times. Starting from 10 characters, a11 would
    // expand to 10 to the power of 12, from a document of about a kilobyte.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a0 \"hahahahaha\">";
    for (int i = 1; i < 12; ++i)
        laughs += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">").arg(i).arg(i - 1).toUtf8();
    laughs += "]><svg xmlns=\"http://www.w3.org/2000/svg\"><text>&a11;</text></svg>";
    // The entity's text would come from a file on disk. The document is still accepted, but the
    // reference has to be dropped and reported.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&secret;</text></svg>";

    const struct {
        const char* label;
        QByteArray svg;
        bool refused;
    } rows[] = {
        {"not XML", "<svg broken", true},
        {"not an SVG", "<html><svg/></html>", true},
        {"100,000 elements", many, true},
        {"100,000 levels", deep, true},
        {"SVG inside SVG five times", nested, false},
        {"entities expanding a billion times", laughs, true},
        {"external entity", external, false},
    };
    for (const auto& row : rows) {
        const std::optional<LogoContent::SelfContained> content = LogoContent::selfContainedSvg(row.svg);
        // A non-fatal check, so one wrong row does not hide the rest; the block below is entered
        // only when there is content to look at.
        EXPECT_EQ(!content, row.refused) << row.label;
        if (content) {
            EXPECT_TRUE(content->removedOutsideReferences) << row.label;
            EXPECT_FALSE(content->svg.contains("etc/hostname")) << row.label;
        }
    }

    // A <use> that reaches itself through another is drawn once or not at all, and returns.
    const QByteArray loop = logoReaching(QStringLiteral(R"svg(<g id="a"><rect width="5" height="5"/><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g>)svg"));
    EXPECT_TRUE(LogoContent::selfContainedSvg(loop));
    // The result is ignored on purpose: the check is that the call returns at all.
    Watermarker::vectorLogo(loop, 100);
}

}
