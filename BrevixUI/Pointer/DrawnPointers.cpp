#include "BrevixUI/Pointer/DrawnPointers.h"

#include "DesignKit/MainThread.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace DrawnPointers {

namespace {

constexpr double glyphSize = 16;
constexpr double outline = 1; // points of white around the glyph

// A ratio that makes no sense for a screen draws at 1x rather than not at all.
double usableRatio(double ratio)
{
    return std::isfinite(ratio) && ratio >= 0.5 && ratio <= 8 ? ratio : 1.0;
}

enum class Kind { zoomIn, diagonalNWSE, diagonalNESW, rotate };

// The pointers are kept for the life of the process and never destroyed: a pixmap must not
// outlive the application object, and static destruction runs after it is gone. One per kind and
// ratio, so a window moved to a screen of another scale gets pointers of the right size.
const QCursor& kept(Kind kind, double devicePixelRatio)
{
    DesignKit::requireMainThread("DrawnPointers");
    static auto* made = new QHash<QPair<int, int>, QCursor*>();
    const double ratio = usableRatio(devicePixelRatio);
    const QPair<int, int> key{int(kind), int(std::lround(ratio * 100))};
    if (QCursor* cursor = made->value(key))
        return *cursor;
    struct Drawn
    {
        const char* symbol;
        QPointF hotSpot;
    };
    // In the order of Kind.
    static const Drawn table[] = {
        {"plus.magnifyingglass", {0.42, 0.42}},
        {"arrow.up.left.and.arrow.down.right", {0.5, 0.5}},
        {"arrow.up.right.and.arrow.down.left", {0.5, 0.5}},
        {"arrow.clockwise", {0.5, 0.5}},
    };
    const Drawn& drawn = table[int(kind)];
    const QCursor cursor = outlinedCursor(QString::fromLatin1(drawn.symbol), drawn.hotSpot, ratio);
    auto* stored = new QCursor(cursor);
    made->insert(key, stored);
    return *stored;
}

}

QImage outlinedSymbol(const QString& symbol, double devicePixelRatio)
{
    const double ratio = usableRatio(devicePixelRatio);
    const QImage white = SymbolImage::make(symbol, glyphSize, Tokens::FontWeight::semibold, Qt::white, ratio);
    const QImage black = SymbolImage::make(symbol, glyphSize, Tokens::FontWeight::semibold, Qt::black, ratio);
    if (white.isNull() || black.isNull())
        return {};
    const QSizeF glyph = white.deviceIndependentSize();
    QImage outlined(int(std::lround((glyph.width() + 2 * outline) * ratio)),
                    int(std::lround((glyph.height() + 2 * outline) * ratio)), QImage::Format_ARGB32_Premultiplied);
    outlined.setDevicePixelRatio(ratio);
    outlined.fill(Qt::transparent);
    QPainter painter(&outlined);
    // White at the eight offsets around the centre, then black in the middle: a dark glyph with a
    // light rim one point wide on every side, readable over bright skies and dark shadows alike.
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y)
            if (x != 1 || y != 1)
                painter.drawImage(QPointF(x * outline, y * outline), white);
    painter.drawImage(QPointF(outline, outline), black);
    painter.end();
    return outlined;
}

QCursor outlinedCursor(const QString& symbol, QPointF hotSpotFraction, double devicePixelRatio)
{
    const QImage image = outlinedSymbol(symbol, devicePixelRatio);
    if (image.isNull())
        return QCursor(Qt::CrossCursor);
    // The window system places a pointer image pixel for pixel, so the hot spot is counted in the
    // image's own pixels, not in points.
    return QCursor(QPixmap::fromImage(image), int(std::lround(hotSpotFraction.x() * image.width())),
                   int(std::lround(hotSpotFraction.y() * image.height())));
}

const QCursor& zoomIn(double devicePixelRatio)
{
    return kept(Kind::zoomIn, devicePixelRatio);
}

const QCursor& diagonalNWSE(double devicePixelRatio)
{
    return kept(Kind::diagonalNWSE, devicePixelRatio);
}

const QCursor& diagonalNESW(double devicePixelRatio)
{
    return kept(Kind::diagonalNESW, devicePixelRatio);
}

const QCursor& rotate(double devicePixelRatio)
{
    return kept(Kind::rotate, devicePixelRatio);
}

}
