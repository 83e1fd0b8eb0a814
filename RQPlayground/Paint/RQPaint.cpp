/*
 * Builds paths and colours for painting, draws blurred shadows and faded groups through off-screen
 * images, and turns a damped spring into an easing curve. The images are sized in device pixels
 * and tagged with their ratio, so callers go on working in points. tokenCurve() and
 * tokenDurationMs() belong together: both rest on settleTime(), and only with that duration does
 * the curve run in real seconds.
 */
#include "RQPlayground/Paint/RQPaint.h"

#include "BrevixCore/Watermark/MarkLayer.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RQPaint {

QPainterPath capsule(const QRectF& rect)
{
    // Half the shorter side: 44 by 26 gives a radius of 13.
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

void shadow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset,
            const QRectF& area, double ratio)
{
    // Written as !(ratio > 0) so that NaN is turned away too.
    if (color.alpha() == 0 || area.isEmpty() || !(ratio > 0))
        return;
    // Alpha8 rows are padded to 4 bytes; the blur walks rows of exactly `width` bytes.
    const int width = (int(std::ceil(area.width() * ratio)) + 3) / 4 * 4;
    const int height = int(std::ceil(area.height() * ratio));
    QImage plane(width, height, QImage::Format_Alpha8);
    if (plane.isNull())
        return;
    plane.fill(0);
    {
        QPainter p(&plane);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        // Still in points, as the scale came first. With the area starting at (-10, -10) and an
        // offset of (0, 4), the path's origin lands at (10, 14), which is pixel (20, 28) at ratio
        // 2.
        p.translate(-area.topLeft() + offset);
        p.fillPath(path, Qt::black);
    }
    // A shadow's radius reaches about two deviations of its Gaussian.
    MarkLayer::blurAlpha(plane.bits(), width, height, radius / 2 * ratio);
    // Coverage becomes the colour's alpha.
    QImage tinted(plane.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, plane);
        // SourceIn multiplies the colour by the alpha already there: half coverage under an
        // opacity of 0.4 leaves 0.2.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    tinted.setDevicePixelRatio(ratio);
    painter.drawImage(area.topLeft(), tinted);
}

void faded(QWidget* widget, QPainter& painter, double opacity, const std::function<void(QPainter&)>& draw)
{
    if (opacity >= 1) {
        draw(painter);
        return;
    }
    const double ratio = widget->devicePixelRatioF();
    QImage layer((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        // Only the render hints carry over. The inner painter starts with its own pen, font and
        // transform, in widget coordinates.
        inner.setRenderHints(painter.renderHints());
        draw(inner);
    }
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    // A spring's progress can pass 1; unclamped, the channels could leave the range fromRgbF()
    // takes.
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

}

namespace RQSpring {

double position(double seconds, double response, double damping)
{
    const double omega = 2 * std::numbers::pi / response;
    // Kept below 1 because the formula divides by `damped`, which would be 0 at critical damping.
    // Response 0.3 and damping 0.55 peak near 1.13 after about 0.18 s.
    const double zeta = std::clamp(damping, 0.0, 0.999);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    const double decay = std::exp(-zeta * omega * seconds);
    return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

double settleTime(double response, double damping)
{
    const double omega = 2 * std::numbers::pi / response;
    // Solves exp(-damping * omega * t) = 1/1000 for t: response 0.3 and damping 0.55 give about
    // 0.6 s. The floor of 0.01 avoids a division by zero.
    return std::log(1000.0) / (std::max(damping, 0.01) * omega);
}

namespace {

qreal tokenEase(qreal progress)
{
    using namespace RQGenerated::Motion;
    // At the settle time the spring may still be a thousandth off, so the end is pinned to exactly
    // 1.
    if (progress >= 1)
        return 1;
    return position(progress * settleTime(springResponse, springDamping), springResponse, springDamping);
}

}

QEasingCurve tokenCurve()
{
    QEasingCurve curve;
    // Takes a plain function pointer, which cannot capture values, so tokenEase() reads the
    // spring's constants itself.
    curve.setCustomType(tokenEase);
    return curve;
}

int tokenDurationMs()
{
    using namespace RQGenerated::Motion;
    return int(std::lround(settleTime(springResponse, springDamping) * 1000));
}

}
