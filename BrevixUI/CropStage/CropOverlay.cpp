/*
 * Keeps one table of guides and turns each into stored text, a display title and line segments.
 * Stored text is matched against the table to get a guide, with thirds as the fallback, and that
 * guide then selects the branch that computes its lines from the rectangle. Nothing here paints;
 * the caller receives plain segments in the rectangle's own coordinates.
 */
#include "BrevixUI/CropStage/CropOverlay.h"

#include <array>
#include <utility>

namespace {

struct Named
{
    CropOverlay overlay;
    // Matched against stored text, so changing one makes previously stored values fall back to
    // thirds; the title takes no part in matching.
    const char* raw;
    const char* title;
};

// Rows must stay in enumerator order, because lookup uses the enum value as the index.
constexpr std::array<Named, 8> table{{
    {CropOverlay::none, "none", "None"},
    {CropOverlay::thirds, "thirds", "Thirds"},
    {CropOverlay::grid, "grid", "Grid"},
    {CropOverlay::fifths, "fifths", "Fifths"},
    {CropOverlay::diagonal, "diagonal", "Diagonal"},
    {CropOverlay::centre, "centre", "Centre"},
    {CropOverlay::triangle, "triangle", "Triangle"},
    {CropOverlay::goldenRatio, "goldenRatio", "Golden ratio"},
}};

const Named& named(CropOverlay overlay)
{
    return table[std::size_t(overlay)];
}

// n − 1 vertical and horizontal lines, alternating, at even shares of the rectangle.
void evenLines(QList<QLineF>& lines, const QRectF& r, int n)
{
    // Starts at 1 and stops before n, so the outer edges are left out: width 300 from left 0 with
    // n = 3 gives x = 100 and 200.
    for (int i = 1; i < n; ++i) {
        const double x = r.left() + r.width() * i / n;
        const double y = r.top() + r.height() * i / n;
        lines << QLineF(x, r.top(), x, r.bottom()) << QLineF(r.left(), y, r.right(), y);
    }
}

}

QString CropOverlays::rawValue(CropOverlay overlay)
{
    return QString::fromLatin1(named(overlay).raw);
}

std::optional<CropOverlay> CropOverlays::fromRawValue(const QString& raw)
{
    // The comparison is exact and case-sensitive: "thirds" matches, "Thirds" does not.
    for (const Named& entry : table)
        if (raw == QLatin1String(entry.raw))
            return entry.overlay;
    return std::nullopt;
}

const QList<CropOverlay>& CropOverlays::allCases()
{
    static const QList<CropOverlay> cases = [] {
        QList<CropOverlay> all;
        for (const Named& entry : table)
            all << entry.overlay;
        return all;
    }();
    return cases;
}

QString CropOverlays::title(CropOverlay overlay)
{
    return QString::fromLatin1(named(overlay).title);
}

CropOverlay CropOverlays::drawnFor(const QString& stored)
{
    // A stored "none" is a match and stays none; only unmatched text becomes thirds.
    return fromRawValue(stored).value_or(CropOverlay::thirds);
}

QList<QLineF> CropOverlays::segments(CropOverlay overlay, const QRectF& r)
{
    QList<QLineF> lines;
    const double w = r.width();
    const double h = r.height();
    switch (overlay) {
    case CropOverlay::none:
        break;
    case CropOverlay::thirds:
        evenLines(lines, r, 3);
        break;
    case CropOverlay::grid:
        evenLines(lines, r, 4);
        break;
    case CropOverlay::fifths:
        evenLines(lines, r, 5);
        break;
    case CropOverlay::diagonal:
        lines << QLineF(r.topLeft(), r.bottomRight()) << QLineF(r.topRight(), r.bottomLeft());
        break;
    case CropOverlay::centre:
        lines << QLineF(r.center().x(), r.top(), r.center().x(), r.bottom())
              << QLineF(r.left(), r.center().y(), r.right(), r.center().y());
        break;
    case CropOverlay::triangle: {
        const double e = w * w + h * h;
        // Stops a division by zero when both sides are zero, and also rejects NaN.
        if (!(e > 0))
            break;
        // The diagonal, then the perpendiculars onto it from the two other corners.
        lines << QLineF(r.topLeft(), r.bottomRight())
              << QLineF(r.right(), r.top(), r.left() + w * w * w / e, r.top() + w * w * h / e)
              << QLineF(r.left(), r.bottom(), r.right() - w * w * w / e, r.bottom() - w * w * h / e);
        break;
    }
    case CropOverlay::goldenRatio: {
        // The two shares add up to 1, so the lines sit symmetrically: a width of 1000 puts them
        // near 382 and 618.
        constexpr double a = 0.3819660112501051;
        constexpr double b = 0.6180339887498949;
        for (const double share : {a, b}) {
            const double x = r.left() + w * share;
            const double y = r.top() + h * share;
            lines << QLineF(x, r.top(), x, r.bottom()) << QLineF(r.left(), y, r.right(), y);
        }
        break;
    }
    }
    return lines;
}
