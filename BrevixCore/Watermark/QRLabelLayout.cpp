/*
 * Chooses the line split, font size and strip height of a caption from measured text widths. Sizes
 * are solved by division, since a line's width grows in proportion to its font size.
 */
#include "BrevixCore/Watermark/QRLabelLayout.h"

#include "BrevixCore/Watermark/QRLettering.h"

#include <algorithm>
#include <cmath>

namespace {

// Widths this small would make a size divide by nearly nothing.
constexpr double leastWidth = 0.01;

}

double QRLabelLayout::lineWidth(const QString& line)
{
    const QPaintDevice& device = QRLettering::referenceDevice();
    const QFont font = QRLettering::font(faceName(), 100, 100 * spacingPerPoint, device);
    // Measured at size 100 and divided back to one unit; the factor 1.12 keeps 12% in reserve.
    return QRLettering::measure(line.toUpper(), font, &device).width * 1.12 / 100;
}

std::optional<QRLabelLayout> QRLabelLayout::make(const QString& label, double width)
{
    const QString caption = label.trimmed();
    if (caption.isEmpty())
        return std::nullopt;
    const double strip = std::round(width * 0.16);
    const double cap = strip * 0.55;
    const double room = width * 0.82;

    const double oneLine = std::min(room / std::max(lineWidth(caption), leastWidth), cap);
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // At width 29 the strip is 5 and the room 23.78: a line width of 10 gives 2.378 and stays
    // whole, while 12 gives 1.98 and is split if it has two words.
    if (oneLine >= minimumFontSize || words.size() < 2)
        return QRLabelLayout{{caption}, oneLine, strip};

    QStringList best;
    double bestSize = -1;
    for (qsizetype split = 1; split < words.size(); ++split) {
        const QStringList pair{words.mid(0, split).join(QLatin1Char(' ')), words.mid(split).join(QLatin1Char(' '))};
        const double widest = std::max(std::max(lineWidth(pair[0]), lineWidth(pair[1])), leastWidth);
        const double size = std::min(room / widest, cap);
        // On a tie the earlier split stays.
        if (size > bestSize) {
            best = pair;
            bestSize = size;
        }
    }
    return QRLabelLayout{best, std::min(strip * 0.42, bestSize), std::round(strip * 1.55)};
}
