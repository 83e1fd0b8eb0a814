/*
 * Tests the QR watermark from text to pixels: encoding into modules, laying out the caption, and
 * drawing plate, code, initials and caption. The helpers build a mark, draw it on a canvas with a
 * fixed border, and then either sample single pixels or hand the saved picture to the external
 * zbarimg program. Sizes in the layout tests are in modules, and the plate is the code plus two
 * modules of margin on each side. The pixel tests therefore choose a width of scale × (count + 4),
 * which makes one module exactly scale pixels wide.
 */
#include "BrevixCore/Watermark/QRLabelLayout.h"
#include "BrevixCore/Watermark/QRMark.h"
#include "BrevixCore/Watermark/QRModules.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Shape = Watermark::QRShape;
using Centre = Watermark::QRCentre;

// Pixel positions in the tests start from this offset. It must stay wider than the backing rim,
// which for a 300 px plate reaches about 5.4 px, or the rim test has no untouched background to
// sample.
constexpr int border = 20;

Watermark qrMark(const QString& address, Centre centre = Centre::none, const QString& initials = {})
{
    Watermark mark = Watermark::starter(Watermark::Kind::qr);
    mark.address = address;
    mark.qrCentre = centre;
    mark.initials = initials;
    return mark;
}

// The prepared mark drawn onto a canvas with a border of `border` pixels around its box.
QImage render(const PreparedMark& prepared, QColor background = Qt::white)
{
    // A prepared mark may have a fractional size, so the canvas is rounded up; rounding down would
    // cut off the last partly covered row or column.
    QImage canvas(int(std::ceil(prepared.width)) + 2 * border, int(std::ceil(prepared.height)) + 2 * border,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(background);
    QPainter painter(&canvas);
    painter.translate(border, border);
    prepared.draw(painter);
    return canvas;
}

QImage render(const Watermark& mark, double width, double backing = 0.25, QColor background = Qt::white)
{
    const std::optional<PreparedMark> prepared = QRMark::make(mark, width, backing);
    // When no mark can be made the result is a null image, which callers check with isNull()
    // before they read pixels.
    return prepared ? render(*prepared, background) : QImage();
}

// What a phone's reader would find in the picture: zbarimg's text, empty when it finds no code.
QString decoded(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mark.png"));
    // Each failure returns its own bracketed text. It cannot equal an address, so the failed
    // comparison in the test shows what went wrong. A zbarimg that cannot be started also ends up
    // in the "did not finish" branch.
    if (!image.save(path))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    // Trimming removes the line break that zbarimg prints after the text.
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

int grey(const QImage& image, double x, double y)
{
    return qGray(image.pixel(int(x), int(y)));
}

// The pixel at the centre of each module outside `skipRadius` modules of the code's centre shows
// that module: the code starts two modules into the plate and every module is one scale step.
void expectModulesDrawn(const QImage& image, const QRModules& modules, double scale, double skipRadius = -1)
{
    // In modules from the plate's edge. With 21 modules this is 12.5, the centre of module 10,
    // since 2 + 10 + 0.5 is also 12.5.
    const double middle = 2 + modules.count / 2.0;
    int wrong = 0;
    for (int r = 0; r < modules.count; ++r) {
        for (int c = 0; c < modules.count; ++c) {
            const double x = 2 + c + 0.5, y = 2 + r + 0.5;
            // The default radius of -1 skips nothing, because a distance is at least 0; a default
            // of 0 would leave out the middle module.
            if (std::hypot(x - middle, y - middle) <= skipRadius)
                continue;
            // At scale 6 the first module's centre is 2.5 × 6 = 15 px into the plate, so pixel 35
            // of the canvas is read.
            const bool dark = grey(image, border + x * scale, border + y * scale) < 128;
            // Mismatches are counted and checked once, so a shifted code gives one failure with a
            // total rather than hundreds of messages.
            wrong += dark != modules.isDark(r, c);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The second argument asks for high error correction. 2000 one-byte characters lie between the
// limits of the largest QR code, 1273 bytes at level H and 2331 at level M, so the same text fails
// with true and succeeds with false.
TEST(QRModules, EmptyAndOverlongTextsGiveNoCode)
{
    EXPECT_FALSE(QRModules::make(QString(), false));
    EXPECT_FALSE(QRModules::make(QStringLiteral("  \n\t "), false));
    // More bytes than the largest code holds at high correction.
    EXPECT_FALSE(QRModules::make(QString(2000, QLatin1Char('x')), true));
    EXPECT_TRUE(QRModules::make(QString(2000, QLatin1Char('x')), false));
}

TEST(QRModules, ModulesStartAtTheCodeWithoutQuietZone)
{
    const std::optional<QRModules> smallest = QRModules::make(QStringLiteral("A"), false);
    ASSERT_TRUE(smallest);
    // 21 is the side of the smallest QR code. A margin of even one module counted into the matrix
    // would make it 23 and shift every position the drawing code relies on.
    EXPECT_EQ(smallest->count, 21);
    EXPECT_EQ(smallest->dark.size(), 21u * 21u);
    // The three finder patterns' dark outer corners sit on the matrix's own corners.
    EXPECT_TRUE(smallest->isDark(0, 0));
    EXPECT_TRUE(smallest->isDark(0, 20));
    EXPECT_TRUE(smallest->isDark(20, 0));
    EXPECT_FALSE(smallest->isDark(7, 7)); // the separator beside the top-left finder
}

// High correction spends more of the code on redundancy, so the same address needs a larger
// matrix. Spaces and line breaks around the text are removed before encoding; otherwise they would
// be part of what a reader gets back.
TEST(QRModules, HighCorrectionNeedsMoreModulesAndTextIsTrimmed)
{
    const QString address = QStringLiteral("https://example.org/portfolio/2024");
    const QRModules medium = *QRModules::make(address, false);
    const QRModules high = *QRModules::make(address, true);
    EXPECT_GT(high.count, medium.count);
    EXPECT_EQ(*QRModules::make(QStringLiteral("  ") + address + QStringLiteral("\n"), true), high);
}

// End-to-end check: each shape, with and without initials, a caption and fading, must still be
// readable. Covering the centre with initials destroys modules, which the error correction has to
// make up for.
TEST(QRMark, RenderedMarksDecodeBackToTheirAddress)
{
    struct Case
    {
        const char* name;
        Shape shape;
        Centre centre;
        QString initials;
        QString label;
        double opacity;
    };
    // The faded case tests contrast: at opacity 0.6 on white, a black module comes out at about
    // 102 (255 × 0.4) instead of 0.
    const Case cases[] = {
        {"plain squares", Shape::square, Centre::none, {}, {}, 1.0},
        {"rounded with initials", Shape::rounded, Centre::initials, QStringLiteral("AB"), QStringLiteral("Scan me"), 1.0},
        {"dots with initials", Shape::dots, Centre::initials, QStringLiteral("JD"), QStringLiteral("Portfolio"), 1.0},
        {"faded squares", Shape::square, Centre::initials, QStringLiteral("XY"), {}, 0.6},
    };
    const QString address = QStringLiteral("https://example.org/work?id=42");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watermark mark = qrMark(address, c.centre, c.initials);
        mark.qrShape = c.shape;
        mark.label = c.label;
        mark.opacity = c.opacity;
        const QImage image = render(mark, 360);
        // ASSERT returns from the whole test, so a mark that cannot be made also ends the cases
        // after it.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(decoded(image), address);
    }
}

TEST(QRMark, TextsBeyondAsciiReachTheReader)
{
    // Latin-1 texts go as Latin-1 bytes; an emoji forces UTF-8. Either way the reader gets the text.
    for (const QString& address : {QString::fromUtf8("https://example.org/café"),
                                   QString::fromUtf8("https://example.org/\xF0\x9F\x93\xB7")}) {
        SCOPED_TRACE(address.toStdString());
        const QImage image = render(qrMark(address), 400);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(decoded(image), address);
    }
}

// Without a code there is no plate to measure a caption against, so labelFits accepts even 80 wide
// letters. A width of 0 gives no mark although the address itself is valid.
TEST(QRMark, NoCodeGivesNoMarkAndAnyCaptionFits)
{
    const Watermark blank = qrMark(QStringLiteral("   "));
    EXPECT_FALSE(QRMark::make(blank, 300, 0.25));
    EXPECT_TRUE(QRMark::labelFits(blank, QString(80, QLatin1Char('W'))));
    EXPECT_FALSE(QRMark::make(qrMark(QStringLiteral("https://example.org")), 0, 0.25));
}

TEST(QRMark, ModulesLandOnThePlateAtTheirScale)
{
    const QString address = QStringLiteral("https://example.org/a");
    const QRModules medium = *QRModules::make(address, false);
    const double scale = 6;
    // The backing of 0 leaves out the rim, and the width makes a module exactly 6 px: a 25-module
    // code gives 6 × 29 = 174. At a fractional scale the samples would drift away from the module
    // centres.
    const PreparedMark plain = *QRMark::make(qrMark(address), scale * (medium.count + 4), 0);
    EXPECT_EQ(plain.width, plain.height);
    expectModulesDrawn(render(plain), medium, scale);

    // Centre set to initials but none typed: the denser high-correction code, its centre not cleared.
    const QRModules high = *QRModules::make(address, true);
    const QImage noInitials = render(qrMark(address, Centre::initials, QStringLiteral("  ")), scale * (high.count + 4), 0);
    expectModulesDrawn(noInitials, high, scale);

    // With initials the disc covers the centre; everything around it stays the code.
    const QImage withInitials = render(qrMark(address, Centre::initials, QStringLiteral("AB")), scale * (high.count + 4), 0);
    // The disc's radius in modules: half of 22 % of the code plus 0.9. For 29 modules that is 3.19
    // + 0.9 = 4.09. The extra module in the next call skips modules that the disc's edge cuts
    // through.
    const double disc = high.count * 0.22 * 0.5 + 0.9;
    expectModulesDrawn(withInitials, high, scale, disc + 1);
    EXPECT_NE(withInitials, noInitials);
}

// Whole images are compared, so a single differing pixel counts. Trimming has to come before
// cutting: taking the first four characters of "  ABCD" would leave only "AB".
TEST(QRMark, InitialsAreCutToFourCharactersAndSpacesTrimmed)
{
    const QString address = QStringLiteral("https://example.org");
    const QImage four = render(qrMark(address, Centre::initials, QStringLiteral("ABCD")), 300);
    EXPECT_EQ(render(qrMark(address, Centre::initials, QStringLiteral("ABCDE")), 300), four);
    EXPECT_EQ(render(qrMark(address, Centre::initials, QStringLiteral("  ABCD\t")), 300), four);
    // Three letters must differ from four, which shows that the cut does not happen any earlier
    // than the fourth character.
    EXPECT_NE(render(qrMark(address, Centre::initials, QStringLiteral("ABC")), 300), four);
    // Case is kept, not folded.
    EXPECT_NE(render(qrMark(address, Centre::initials, QStringLiteral("abcd")), 300), four);
    // Initials only matter when the centre is set to show them.
    EXPECT_EQ(render(qrMark(address, Centre::none, QStringLiteral("ABCD")), 300),
              render(qrMark(address, Centre::none), 300));
}

TEST(QRMark, DotsKeepFinderPatternsSolid)
{
    const QString address = QStringLiteral("https://example.org/dots");
    Watermark mark = qrMark(address);
    mark.qrShape = Shape::dots;
    const QRModules modules = *QRModules::make(address, false);
    const double scale = 10;
    const QImage image = render(mark, scale * (modules.count + 4), 0);
    // Samples 4 % into a module from its top-left corner. At scale 10 this is 0.4 px, so the
    // module's first pixel is read: (0, 0) gives 20 + 20.4, pixel 40. A square fills that pixel; a
    // round dot does not reach it.
    auto cornerOf = [&](int r, int c) { return grey(image, border + (2 + c + 0.04) * scale, border + (2 + r + 0.04) * scale); };
    EXPECT_LT(cornerOf(0, 0), 128); // a finder module: a full square
    // A dark module outside the finders: a dot, its corner left white.
    int row = -1, column = -1;
    // Finder patterns and their separators take up rows and columns 0 to 7 at three of the
    // corners, so the search keeps 8 away from all edges. Both loops test row < 0 and therefore
    // stop at the first dark module.
    for (int r = 8; r < modules.count - 8 && row < 0; ++r)
        for (int c = 8; c < modules.count - 8 && row < 0; ++c)
            if (modules.isDark(r, c))
                row = r, column = c;
    ASSERT_GE(row, 0);
    EXPECT_GT(cornerOf(row, column), 200);
    EXPECT_LT(grey(image, border + (2 + column + 0.5) * scale, border + (2 + row + 0.5) * scale), 128);
}

// The black background makes lost opacity visible as darkness. Plate and code must be faded as one
// layer. Faded separately at 0.5, the plate would give 128 and the module over it would still let
// about 64 through, well above the limit of 12.
TEST(QRMark, FadingTakesPlateCodeAndTextsTogether)
{
    const QString address = QStringLiteral("https://example.org/fade");
    Watermark mark = qrMark(address);
    const QRModules modules = *QRModules::make(address, false);
    const double scale = 8;
    const double width = scale * (modules.count + 4);
    const double plate = border + 1 * scale; // inside the plate's margin, clear of modules
    const double module = border + 2.5 * scale; // centre of the top-left finder's corner module

    const QImage opaque = render(mark, width, 0, Qt::black);
    EXPECT_EQ(grey(opaque, plate, plate), 255);
    // The module colour only has to be nearly black. At half opacity over black, 18 becomes 9,
    // which stays below the faded limit.
    EXPECT_LE(grey(opaque, module, module), 18);

    mark.opacity = 0.5;
    const QImage faded = render(mark, width, 0, Qt::black);
    EXPECT_NEAR(grey(faded, plate, plate), 128, 3);
    // Faded one over the other, the module would show half the plate's white through it.
    EXPECT_LE(grey(faded, module, module), 12);
}

TEST(QRMark, BackingRimDarkensAroundThePlate)
{
    const QString address = QStringLiteral("https://example.org/rim");
    const double width = 300;
    const QImage light = render(qrMark(address), width, 0.25);
    const QImage strong = render(qrMark(address), width, 0.55);
    const double outside = border - 1.5; // within the rim, which reaches 1.8% of the plate beyond it
    const double middleY = border + width / 2;
    // The backing value is the rim's darkness over white: 0.25 leaves 255 × 0.75, about 191, and
    // 0.55 leaves about 115.
    EXPECT_NEAR(grey(light, outside, middleY), 255 * 0.75, 6);
    EXPECT_NEAR(grey(strong, outside, middleY), 255 * 0.45, 6);
    // 12 px out is well past the 5.4 px rim (1.8 % of 300), so the background must be untouched
    // there.
    EXPECT_EQ(grey(strong, border - 12, middleY), 255);
}

// The layout works in modules and the mark scales it to pixels. A 25-module code gives a plate 29
// wide and a strip of round(29 × 0.16) = 5, so a 400 px mark is 400 × 34 / 29, about 469 px high.
TEST(QRMark, CaptionAddsAStripUnlessTooLowToRead)
{
    const QString address = QStringLiteral("https://example.org");
    const int count = QRModules::make(address, false)->count;
    const double plateWidth = count + 4;
    Watermark mark = qrMark(address);
    mark.label = QStringLiteral("Studio");
    const QRLabelLayout layout = *QRLabelLayout::make(mark.label, plateWidth);
    EXPECT_EQ(layout.stripHeight, std::round(plateWidth * 0.16));

    const PreparedMark wide = *QRMark::make(mark, 400, 0.3);
    EXPECT_EQ(wide.width, 400);
    EXPECT_DOUBLE_EQ(wide.height, 400 * (plateWidth + layout.stripHeight) / plateWidth);

    // A strip under 9 px is dropped: the mark is exactly square.
    const double tooLow = 8.9 / layout.stripHeight * plateWidth;
    const PreparedMark narrow = *QRMark::make(mark, tooLow, 0.3);
    EXPECT_EQ(narrow.height, narrow.width);
    const double justEnough = 9.0 / layout.stripHeight * plateWidth;
    EXPECT_GT(QRMark::make(mark, justEnough, 0.3)->height, justEnough);

    // The caption is drawn dark inside the strip, centred under the code.
    const QImage image = render(wide);
    const double scale = 400 / plateWidth;
    int darkInStrip = 0;
    // The rows below the square part of the plate. The code ends two modules above them, so dark
    // pixels found here belong to the caption.
    const int top = border + int(plateWidth * scale), bottom = border + int(wide.height);
    for (int y = top; y < bottom; ++y)
        for (int x = border; x < border + 400; ++x)
            darkInStrip += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(darkInStrip, 50);
}

TEST(QRLabelLayout, EmptyCaptionHasNoLayout)
{
    EXPECT_FALSE(QRLabelLayout::make(QString(), 33));
    EXPECT_FALSE(QRLabelLayout::make(QStringLiteral(" \n "), 33));
}

// Case makes no difference to the measured width, so a caption typed in small letters is sized as
// if it were in capitals. The width is for a font size of 1: dividing the available width by it
// gives the font size.
TEST(QRLabelLayout, LineWidthIsTheUpperCaseWidth)
{
    EXPECT_GT(QRLabelLayout::lineWidth(QStringLiteral("studio")), 0);
    EXPECT_DOUBLE_EQ(QRLabelLayout::lineWidth(QStringLiteral("studio")), QRLabelLayout::lineWidth(QStringLiteral("STUDIO")));
    EXPECT_GT(QRLabelLayout::lineWidth(QStringLiteral("STUDIOS")), QRLabelLayout::lineWidth(QStringLiteral("STUDIO")));
}

TEST(QRLabelLayout, ShortCaptionTakesOneLineCappedByTheStrip)
{
    const double width = 29;
    const double strip = std::round(width * 0.16);
    const QRLabelLayout layout = *QRLabelLayout::make(QStringLiteral("  Hi "), width);
    EXPECT_EQ(layout.lines, QStringList{QStringLiteral("Hi")});
    // The strip is 5 here, so the font is capped at 2.75. Without the cap, two letters would be
    // scaled up to fill 82 % of the plate's width.
    EXPECT_DOUBLE_EQ(layout.fontSize, strip * 0.55);
    EXPECT_EQ(layout.stripHeight, strip);
}

TEST(QRLabelLayout, TooLongCaptionSplitsWhereLinesAreMostEven)
{
    const double width = 29;
    const double strip = std::round(width * 0.16);
    const QString caption = QStringLiteral("visit our new portfolio online today please");
    // Precondition for the rest: on a single line the font would fall below the minimum. If this
    // caption ever fitted on one line, the checks for two lines would say nothing.
    ASSERT_LT(std::min(width * 0.82 / QRLabelLayout::lineWidth(caption), strip * 0.55), QRLabelLayout::minimumFontSize);

    const QRLabelLayout layout = *QRLabelLayout::make(caption, width);
    ASSERT_EQ(layout.lines.size(), 2);
    // Joining the lines with one space gives the caption back, so the split falls between words
    // and loses none.
    EXPECT_EQ(layout.lines.join(QLatin1Char(' ')), caption);
    // Two lines get a taller strip but a smaller font cap: a strip of 5 becomes round(7.75) = 8,
    // and the font may reach 5 × 0.42 = 2.1 instead of 2.75.
    EXPECT_EQ(layout.stripHeight, std::round(strip * 1.55));
    EXPECT_LE(layout.fontSize, strip * 0.42);

    // No other split has a narrower widest line.
    const QStringList words = caption.split(QLatin1Char(' '));
    const double chosen = std::max(QRLabelLayout::lineWidth(layout.lines[0]), QRLabelLayout::lineWidth(layout.lines[1]));
    // Tries the split before each word but the first, six for these seven words. Equal widths are
    // allowed, so a tie may be settled either way.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const double widest = std::max(QRLabelLayout::lineWidth(words.mid(0, i).join(QLatin1Char(' '))),
                                       QRLabelLayout::lineWidth(words.mid(i).join(QLatin1Char(' '))));
        EXPECT_GE(widest, chosen) << i;
    }
}

// With no space to split at, the word stays on one line in a strip of normal height and its font
// shrinks below the minimum. The layout still exists; labelFits is what reports the caption as too
// long.
TEST(QRLabelLayout, OneLongWordStaysOnOneLineAndDoesNotFit)
{
    const QString address = QStringLiteral("https://example.org");
    const double width = QRModules::make(address, false)->count + 4;
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious");
    const QRLabelLayout layout = *QRLabelLayout::make(word, width);
    EXPECT_EQ(layout.lines, QStringList{word});
    EXPECT_LT(layout.fontSize, QRLabelLayout::minimumFontSize);
    EXPECT_EQ(layout.stripHeight, std::round(width * 0.16));

    const Watermark mark = qrMark(address);
    // The caption to test is passed in, and the mark's own label stays empty. The mark supplies
    // the address, whose code size sets the plate width.
    EXPECT_FALSE(QRMark::labelFits(mark, word));
    EXPECT_TRUE(QRMark::labelFits(mark, QStringLiteral("Studio")));
    EXPECT_TRUE(QRMark::labelFits(mark, QString()));
}

}

// A caption set on two lines draws both at one size, however different their lengths: the rows
// of ink under the code form two bands of the same height.
TEST(QRMark, BothCaptionLinesShareOneSize)
{
    Watermark mark = qrMark(QStringLiteral("https://example.org"));
    // The only space leaves 30 letters on one line and two on the other. Sized separately, "HH"
    // would come out much taller. Capital M and H have ink on each row of their height, so a line
    // makes one unbroken band.
    mark.label = QString(30, QLatin1Char('M')) + QStringLiteral(" HH");
    const double width = 600;
    const QImage image = render(mark, width, 0);
    ASSERT_FALSE(image.isNull());
    QList<std::pair<int, int>> bands; // first and last row of each band of ink
    // Starts two rows below the 600 px square, in the caption strip, and stops before the canvas
    // border.
    for (int y = border + int(width) + 2; y < image.height() - border; ++y) {
        bool ink = false;
        for (int x = border; x < image.width() - border && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (!ink)
            continue;
        // A row directly after the last band extends it; a gap starts a new one. Ink on rows 640
        // to 650 and again on 670 gives {640, 650} and {670, 670}.
        if (!bands.isEmpty() && bands.last().second == y - 1)
            bands.last().second = y;
        else
            bands.append({y, y});
    }
    ASSERT_EQ(bands.size(), 2);
    // One row of difference is allowed, because the two lines can fall differently on the pixel
    // grid.
    EXPECT_NEAR(bands[0].second - bands[0].first, bands[1].second - bands[1].first, 1);
}
