#include "BrevixUI/Pointer/DrawnPointers.h"

#include "DesignKit/MainThread.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace DrawnPointers {

namespace {

constexpr double glyphSize = 16;
constexpr double pixelRatio = 2;

// The pointers are kept for the life of the process and never destroyed: a pixmap must not
// outlive the application object, and static destruction runs after it is gone.

}

QImage outlinedSymbol(const QString& symbol)
{
    const QImage white = SymbolImage::make(symbol, glyphSize, Tokens::FontWeight::semibold, Qt::white, pixelRatio);
    const QImage black = SymbolImage::make(symbol, glyphSize, Tokens::FontWeight::semibold, Qt::black, pixelRatio);
    if (white.isNull() || black.isNull())
        return {};
    const QSizeF glyph = white.deviceIndependentSize();
    QImage outlined(int(std::lround((glyph.width() + 2) * pixelRatio)), int(std::lround((glyph.height() + 2) * pixelRatio)),
                    QImage::Format_ARGB32_Premultiplied);
    outlined.setDevicePixelRatio(pixelRatio);
    outlined.fill(Qt::transparent);
    QPainter painter(&outlined);
    // White at the eight offsets around the centre, then black in the middle: a black glyph
    // with a white rim one pixel wide on every side.
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y)
            if (x != 1 || y != 1)
                painter.drawImage(QPointF(x, y), white);
    painter.drawImage(QPointF(1, 1), black);
    painter.end();
    return outlined;
}

QCursor outlinedCursor(const QString& symbol, QPointF hotSpotFraction)
{
    const QImage image = outlinedSymbol(symbol);
    if (image.isNull())
        return QCursor(Qt::CrossCursor);
    const QSizeF size = image.deviceIndependentSize();
    return QCursor(QPixmap::fromImage(image), int(std::lround(hotSpotFraction.x() * size.width())),
                   int(std::lround(hotSpotFraction.y() * size.height())));
}

const QCursor& zoomIn()
{
    DesignKit::requireMainThread("DrawnPointers");
    static const QCursor* cursor = new QCursor(outlinedCursor(QStringLiteral("plus.magnifyingglass"), {0.42, 0.42}));
    return *cursor;
}

const QCursor& diagonalNWSE()
{
    DesignKit::requireMainThread("DrawnPointers");
    static const QCursor* cursor = new QCursor(outlinedCursor(QStringLiteral("arrow.up.left.and.arrow.down.right"), {0.5, 0.5}));
    return *cursor;
}

const QCursor& diagonalNESW()
{
    DesignKit::requireMainThread("DrawnPointers");
    static const QCursor* cursor = new QCursor(outlinedCursor(QStringLiteral("arrow.up.right.and.arrow.down.left"), {0.5, 0.5}));
    return *cursor;
}

const QCursor& rotate()
{
    DesignKit::requireMainThread("DrawnPointers");
    static const QCursor* cursor = new QCursor(outlinedCursor(QStringLiteral("arrow.clockwise"), {0.5, 0.5}));
    return *cursor;
}

}
