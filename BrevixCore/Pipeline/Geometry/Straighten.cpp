/*
 * Turns a picture by a small angle and keeps the largest upright rectangle of its own aspect that
 * the turned picture still covers. The drawing and both texts first pass their angle through the
 * same clamping, so what is shown matches what is drawn. The drawing then takes its output size
 * from the kept fraction and hands an inverse mapping to the sampler.
 */
#include "BrevixCore/Pipeline/Geometry/Straighten.h"

#include "BrevixCore/Pipeline/Geometry/PictureSampling.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

double Straighten::clamped(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    if (angle <= range.lower)
        return range.lower;
    if (angle > range.upper)
        return range.upper;
    // 0.25 itself passes and rounds to 0.3, so a result is either exactly 0 or at least 0.3 in
    // magnitude; callers can therefore compare with 0.
    if (std::fabs(angle) < levelBelow)
        return 0;
    return std::round(angle * 10) / 10;
}

double Straighten::keptFraction(double width, double height, double angle)
{
    if (!(width > 0) || !(height > 0) || angle == 0 || !std::isfinite(angle))
        return 1;
    const double t = qDegreesToRadians(std::min(std::fabs(angle), 45.0));
    const double longSide = std::max(width, height);
    const double shortSide = std::min(width, height);
    // Turned back into the source, the kept rectangle needs its short side × cos + long side × sin
    // to fit the short side, the tighter limit. 4000 × 3000 at 10 degrees gives about 0.822.
    return 1 / (std::cos(t) + (longSide / shortSide) * std::sin(t));
}

QSize Straighten::fittedSize(int width, int height, double angle)
{
    if (angle == 0)
        return { width, height };
    const double kept = keptFraction(width, height, angle);
    // At a fraction of 0.8221, 4000 becomes 3288 − 2 = 3286.
    const auto side = [kept](int s) { return std::max(1, int(std::floor(s * kept)) - 2); };
    return { side(width), side(height) };
}

QString Straighten::label(double angle)
{
    const double used = clamped(angle);
    if (used == 0)
        return QStringLiteral("0");
    const QString sign = used > 0 ? QStringLiteral("+ ") : QStringLiteral("\u2212 ");
    return sign + QString::asprintf("%.1f", std::fabs(used));
}

QString Straighten::spokenLabel(double angle)
{
    const double used = clamped(angle);
    if (used == 0)
        return QStringLiteral("Level");
    return QString::asprintf("%.1f", std::fabs(used)) + QStringLiteral(" degrees ")
        + (used < 0 ? QStringLiteral("left") : QStringLiteral("right"));
}

std::optional<Picture> Straighten::apply(const Picture& picture, double angle)
{
    const double used = clamped(angle);
    if (used == 0 || picture.isNull())
        return std::nullopt;
    const QSize size = fittedSize(picture.width, picture.height, used);
    const double t = qDegreesToRadians(used);
    const double c = std::cos(t);
    const double s = std::sin(t);
    // Each output pixel looks back into the source: the inverse of a clockwise turn on screen.
    PictureSampling::Mapping mapping;
    mapping.xx = c;
    mapping.xy = s;
    mapping.yx = -s;
    mapping.yy = c;
    const double outCx = size.width() / 2.0;
    const double outCy = size.height() / 2.0;
    // The source point of output pixel (0, 0); each step along a row or a column adds the
    // matrix's column.
    mapping.x0 = picture.width / 2.0 - 0.5 + c * (0.5 - outCx) + s * (0.5 - outCy);
    // The halves convert between pixel indexes and pixel centres, so the output's centre lands on
    // the source's.
    mapping.y0 = picture.height / 2.0 - 0.5 - s * (0.5 - outCx) + c * (0.5 - outCy);
    return PictureSampling::draw(picture, size.width(), size.height(), mapping);
}
