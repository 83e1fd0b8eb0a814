/*
 * Checks that symbol names lead to files, that the files become tinted images, and that painting
 * puts them on whole device pixels. SymbolTable maps a name to its file; SymbolImage::make draws
 * it for a size, weight, colour and pixel ratio; SymbolImage::paint places it through a QPainter
 * and reports it to PaintedTextLog. Most checks count inked pixels with inkOf instead of comparing
 * with stored pictures, so they do not depend on a symbol's exact shape.
 */
#include "DesignKit/Look/PaintedTextLog.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Symbols/SymbolTable.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace {

using Tokens::FontWeight;

// Pixels with any coverage, and whether every one of them is exactly the tint.
struct Ink
{
    int pixels = 0;
    qint64 coverage = 0;
    // Starts true and is cleared by the first wrong pixel, so an image without ink also reports
    // true; check the pixel count beside it.
    bool allTinted = true;
};

Ink inkOf(const QImage& image, QColor tint)
{
    Ink ink;
    // In a premultiplied image the colour channels are scaled by alpha, so they are converted back
    // before being compared with the tint.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QColor c = straight.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            ++ink.pixels;
            // Sums alpha, so faint edges count for less: pixels with alpha 255 and 128 add 2 to
            // the count but 383 to the coverage.
            ink.coverage += c.alpha();
            // Un-premultiplying rounds a little at low coverage.
            if (c.alpha() > 64 && (std::abs(c.red() - tint.red()) > 4 || std::abs(c.green() - tint.green()) > 4
                                   || std::abs(c.blue() - tint.blue()) > 4))
                ink.allTinted = false;
        }
    }
    return ink;
}

TEST(SymbolTable, EveryNameHasItsFileAndDraws)
{
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(SymbolTable::entries().isEmpty());
    for (const QString& name : SymbolTable::names()) {
        const std::optional<QString> path = SymbolTable::filePath(name);
        ASSERT_TRUE(path) << qPrintable(name) << ": not installed (is adwaita-icon-theme there?)";
        EXPECT_TRUE(QFileInfo::exists(*path)) << qPrintable(*path);
        const QImage image = SymbolImage::make(name, 16, FontWeight::regular, Qt::black);
        EXPECT_GT(inkOf(image, Qt::black).pixels, 16) << qPrintable(name) << " draws nothing";
    }
}

TEST(SymbolTable, TheNamesViewsUseAreInIt)
{
    for (const char* name : {"plus.magnifyingglass", "arrow.up.left.and.arrow.down.right",
                             "arrow.up.right.and.arrow.down.left", "arrow.clockwise", "crop", "wand.and.rays", "xmark"})
        EXPECT_TRUE(SymbolTable::find(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(SymbolTable::find(QStringLiteral("Arrow.clockwise"))); // names are case-sensitive
}

TEST(SymbolImage, IsTintedAtItsSizeAndRatio)
{
    const QColor tint(200, 40, 90);
    for (const char* name : {"arrow.clockwise", "plus.magnifyingglass"}) { // one of Adwaita's, one of ours
        const QImage image = SymbolImage::make(QString::fromLatin1(name), 16, FontWeight::semibold, tint, 2);
        ASSERT_FALSE(image.isNull()) << name;
        // 16 px at a ratio of 2 is 32 real pixels a side, while the size in layout units stays 16.
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(16, 16));
        const Ink ink = inkOf(image, tint);
        EXPECT_GT(ink.pixels, 50) << name;
        EXPECT_TRUE(ink.allTinted) << name;
    }
}

TEST(SymbolImage, OurSymbolsGetHeavierWithTheWeight)
{
    const QString name = QStringLiteral("arrow.up.left.and.arrow.down.right");
    const qint64 regular = inkOf(SymbolImage::make(name, 16, FontWeight::regular, Qt::black), Qt::black).coverage;
    const qint64 semibold = inkOf(SymbolImage::make(name, 16, FontWeight::semibold, Qt::black), Qt::black).coverage;
    // Compares coverage, not pixel count, because a thicker stroke may just darken edge pixels
    // that already had some ink. If regular sums to 10000, semibold must pass 12000.
    EXPECT_GT(semibold, regular * 1.2);
}

TEST(SymbolImage, ASymbolMadeBeforeIsNeverGivenForOtherInputs)
{
    // Symbols once made are kept for the next paint: each input must still tell them apart.
    const QString ours = QStringLiteral("arrow.up.left.and.arrow.down.right");
    const QImage base = SymbolImage::make(ours, 16, FontWeight::regular, Qt::black, 1);
    ASSERT_FALSE(base.isNull());
    EXPECT_EQ(SymbolImage::make(ours, 16, FontWeight::regular, Qt::black, 1), base);
    // Each entry changes one input of the base image. The colour and transparency differ by a
    // single level, so a lookup that rounded or left out either of them would hand back the base
    // image.
    const struct
    {
        const char* change;
        QImage image;
    } others[] = {
        {"name", SymbolImage::make(QStringLiteral("plus.magnifyingglass"), 16, FontWeight::regular, Qt::black, 1)},
        {"size", SymbolImage::make(ours, 17, FontWeight::regular, Qt::black, 1)},
        {"weight", SymbolImage::make(ours, 16, FontWeight::semibold, Qt::black, 1)},
        {"colour", SymbolImage::make(ours, 16, FontWeight::regular, QColor(0, 0, 1), 1)},
        {"transparency", SymbolImage::make(ours, 16, FontWeight::regular, QColor(0, 0, 0, 254), 1)},
        {"ratio", SymbolImage::make(ours, 16, FontWeight::regular, Qt::black, 1.5)},
    };
    for (const auto& other : others) {
        // A null image also differs from the base and would pass the next check for the wrong
        // reason.
        ASSERT_FALSE(other.image.isNull()) << other.change;
        EXPECT_NE(other.image, base) << other.change;
    }
}

TEST(SymbolImage, UnknownNamesAndUnusableSizesGiveNoImage)
{
    EXPECT_TRUE(SymbolImage::make(QStringLiteral("no.such.symbol"), 16, FontWeight::regular, Qt::black).isNull());
    // NaN fails every ordinary comparison, so a plain size <= 0 test would let it through; 1e9
    // must be refused rather than drawn.
    for (double size : {0.0, -4.0, std::nan(""), 1e9})
        EXPECT_TRUE(SymbolImage::make(QStringLiteral("arrow.clockwise"), size, FontWeight::regular, Qt::black).isNull())
            << size;
}

}

TEST(SymbolImage, PaintedOnWholeDevicePixelsAndRecorded)
{
    // A square at a fractional place and size lands on whole pixels, at 1x and 2x, and the
    // layout log hears of it.
    for (const double ratio : {1.0, 2.0}) {
        QImage canvas(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        // From here the painter works in 40 x 40 layout units at either ratio, so the same
        // rectangle serves both.
        canvas.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised memory, and the scan at the end relies on untouched
        // pixels having zero alpha.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        PaintedTextLog::open();
        ASSERT_TRUE(SymbolImage::paint(painter, QStringLiteral("info.circle"), QRectF(3.3, 4.6, 16.5, 16.5),
                                       FontWeight::regular, Qt::black));
        EXPECT_FALSE(SymbolImage::paint(painter, QStringLiteral("no.such.symbol"), QRectF(0, 0, 10, 10),
                                        FontWeight::regular, Qt::black));
        const QList<PaintedText> drawn = PaintedTextLog::close();
        painter.end();
        // Two paints were tried while the log was open, but the one with the unknown name returned
        // false and left no entry.
        ASSERT_EQ(drawn.size(), 1);
        EXPECT_TRUE(drawn.first().glyph);
        const QRectF square = drawn.first().ink;
        for (const double edge : {square.left(), square.top(), square.width(), square.height()})
            EXPECT_DOUBLE_EQ(edge, std::round(edge)) << ratio;
        // The ink is in device pixels: 16.5 at 1x may round to 16 or 17, while at 2x it is already
        // a whole 33.
        EXPECT_NEAR(square.width(), 16.5 * ratio, 0.5);
        // Nothing inked outside the square laid on the grid.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qAlpha(canvas.pixel(x, y)) > 0)
                    EXPECT_TRUE(square.contains(QPointF(x + 0.5, y + 0.5))) << x << "," << y;
    }
}
