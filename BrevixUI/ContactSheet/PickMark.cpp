/*
 * Paints the tick in layers, each partly covering the last, and leaves the painter's state as it
 * found it.
 */
#include "BrevixUI/ContactSheet/PickMark.h"

#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>

void PickMark::paint(QPainter& p, const QRectF& r, bool on, const QColor& green, double grown)
{
    using Opacity::black;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(black(0.5));
    p.drawEllipse(r.translated(0, grown));
    p.setBrush(on ? green : black(0.55));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(on ? green : QColor(Qt::white), 2 * grown));
    // The pen straddles its path, so insetting by half its width keeps the ring within the disc:
    // grown 2 gives a 4-wide pen inset by 2.
    p.drawEllipse(r.adjusted(grown, grown, -grown, -grown));
    if (on) {
        SymbolImage::paintCentred(p, QStringLiteral("checkmark"), r.center(), r.width() / 2, Tokens::FontWeight::semibold,
                                  Qt::white);
    }
    p.restore();
}
