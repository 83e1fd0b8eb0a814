#include "BrevixUI/CropStage/CropStageView.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// The stage's painting: the picture (or its placeholder while it loads), the dimmed surround and
// the frame's border, guide and handles kept in one layer, and the output size over the frame.

namespace {

QPen guidePen(const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

using Opacity::black;
using Opacity::white;

// A rectangle stroked wholly inside its edge.
void strokeInside(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    const double half = width / 2;
    if (rect.width() < width || rect.height() < width)
        return;
    painter.setPen(guidePen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(half, half, -half, -half));
}

// An L of two 20 pt arms along the frame's edges, meeting at its corner.
void paintCornerMark(QPainter& painter, QSizeF frame, bool right, bool top)
{
    const double x = right ? frame.width() : 0;
    const double y = top ? 0 : frame.height();
    const double dx = right ? -20 : 20;
    const double dy = top ? 20 : -20;
    QPainterPath mark;
    mark.moveTo(x + dx, y);
    mark.lineTo(x, y);
    mark.lineTo(x, y + dy);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(guidePen(black(0.5), 5));
    painter.drawPath(mark);
    painter.setPen(guidePen(Qt::white, 3));
    painter.drawPath(mark);
}

// Two stacked bars centred on an edge's middle, upright on the left and right edges.
void paintEdgeBar(QPainter& painter, QPointF centre, bool vertical)
{
    const auto bar = [&](double length, double thickness) {
        const QSizeF size = vertical ? QSizeF(thickness, length) : QSizeF(length, thickness);
        return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.5));
    painter.drawRoundedRect(bar(22, 6), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bar(20, 4), 2, 2);
}

// The frame's tall translucent strokes, drawn in their opaque colour into a scratch image over the
// frame and laid on at the colour's opacity: the same pixels as stroking translucently, but the
// raster engine blends a translucent fill row by row through its thread pool, which for a stroke
// as tall as the frame costs many times the stroke itself; an opaque stroke and the laying on of
// an image do not go through it.
class FrameScratch
{
public:
    // `image` is kept by the caller from one frame to the next and resized only when it must be.
    FrameScratch(QImage& image, const QRectF& frame, double scale)
        : m_image(image)
        , m_frame(frame)
    {
        const QPoint first(qFloor(frame.left() * scale), qFloor(frame.top() * scale));
        const QPoint last(qCeil(frame.right() * scale), qCeil(frame.bottom() * scale));
        const QSize size(last.x() - first.x() + 1, last.y() - first.y() + 1);
        if (m_image.size() != size)
            m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(scale);
        m_origin = QPointF(first) / scale;
    }

    // `inset`: what is drawn lies within this many points of the frame's edges (a border), so only
    // those four bands are laid on; none lays on the whole frame.
    template<typename Draw>
    void lay(QPainter& painter, const QColor& colour, Draw&& draw, std::optional<double> inset = std::nullopt)
    {
        if (m_image.isNull())
            return;
        m_image.fill(Qt::transparent);
        {
            QPainter scratch(&m_image);
            scratch.setRenderHint(QPainter::Antialiasing);
            scratch.translate(m_frame.topLeft() - m_origin);
            QColor opaque = colour;
            opaque.setAlpha(255);
            draw(scratch, opaque);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setOpacity(painter.opacity() * colour.alphaF());
        const int band = inset ? qCeil(*inset * m_image.devicePixelRatio()) + 2 : 0;
        if (inset && 2 * band < m_image.width() && 2 * band < m_image.height()) {
            const int w = m_image.width();
            const int h = m_image.height();
            for (const QRect& part : {QRect(0, 0, w, band), QRect(0, h - band, w, band), QRect(0, band, band, h - 2 * band),
                                      QRect(w - band, band, band, h - 2 * band)}) {
                const double scale = m_image.devicePixelRatio();
                painter.drawImage(QRectF(m_origin + QPointF(part.topLeft()) / scale, QSizeF(part.size()) / scale), m_image,
                                  QRectF(part));
            }
        } else {
            painter.drawImage(m_origin, m_image);
        }
        painter.restore();
    }

private:
    QImage& m_image;
    QRectF m_frame;
    QPointF m_origin;
};

constexpr double placeholderSize = 32;
constexpr double readoutSize = 11;
constexpr double readoutLineHeight = 14;

}

void CropStageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The device pixels per point of what is painted on (the screen, or an image being rendered).
    const QTransform device = painter.deviceTransform();
    const double scale = device.isScaling() && !device.isRotating() && device.m11() > 0 ? device.m11() : devicePixelRatioF();
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    painter.fillRect(rect(), colours(QStringLiteral("photoMat")));

    const CropStage::Layout layout = currentLayout();
    paintPicture(painter, layout, scale);
    paintSurroundAndFrame(painter, layout.frame, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    paintReadout(painter, layout);
}

void CropStageView::paintPicture(QPainter& painter, const CropStage::Layout& layout, double scale)
{
    if (m_picture.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double percent = TextScale::percent(m_defaults);
        const double side = placeholderSize * percent / 100;
        const QImage symbol = SymbolImage::make(QStringLiteral("photo"), side, Tokens::FontWeight::regular,
                                                white(0.549), devicePixelRatioF());
        if (!symbol.isNull())
            painter.drawImage(QRectF(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side), symbol);
        return;
    }
    m_photo.paint(painter, layout.turned, layout.angle, scale, moving());
}

void CropStageView::paintSurroundAndFrame(QPainter& painter, const QRectF& frame, double scale)
{
    const bool corners = crop().fit == CropChoice::Fit::fill;
    const LayerKey key{QSizeF(size()), scale, frame, overlay(), corners, corners && !m_interaction.lockAspect()};
    if (m_layerKey != key) {
        const QSize pixels(qCeil(width() * scale), qCeil(height() * scale));
        if (m_layer.size() != pixels)
            m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layerKey.reset();
        if (m_layer.isNull())
            return;
        m_layer.setDevicePixelRatio(scale);
        m_layer.fill(black(0.62));
        QPainter layer(&m_layer);
        layer.setRenderHint(QPainter::Antialiasing);
        // The surround: the whole stage dimmed, and the frame cut out of it with its edges'
        // partial pixels left partly dimmed, as filling the stage less the frame would.
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        layer.fillRect(frame, Qt::transparent);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintFrame(layer, frame, scale);
        m_layerKey = key;
    }
    // Laid on pixel for pixel: a plain blend of two images, with nothing to resample.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPointF(0, 0), m_layer);
    painter.restore();
}

void CropStageView::paintFrame(QPainter& painter, const QRectF& frame, double scale) const
{
    if (!(frame.width() > 0) || !(frame.height() > 0))
        return;
    const QRectF local(QPointF(0, 0), frame.size());
    const QList<QLineF> guide = CropOverlays::segments(overlay(), local);
    FrameScratch scratch(m_scratch, frame, scale);
    scratch.lay(painter, black(0.5), [&](QPainter& p, const QColor& c) { strokeInside(p, local, c, 3); }, 3);
    scratch.lay(painter, white(0.851), [&](QPainter& p, const QColor& c) { strokeInside(p, local, c, 1); }, 1);
    if (!guide.isEmpty()) {
        for (const auto& [colour, width] : {std::pair{black(0.22), 1.5}, std::pair{white(0.72), 1.0}}) {
            scratch.lay(painter, colour, [&, width = width](QPainter& p, const QColor& c) {
                p.setPen(guidePen(c, width));
                p.drawLines(guide);
            });
        }
    }
    // The handles: corners only for a filling crop, edges only when the aspect is free too.
    painter.save();
    painter.translate(frame.topLeft());
    if (crop().fit == CropChoice::Fit::fill) {
        for (const bool top : {true, false})
            for (const bool right : {false, true})
                paintCornerMark(painter, local.size(), right, top);
        if (!m_interaction.lockAspect()) {
            paintEdgeBar(painter, {local.width() / 2, 0}, false);
            paintEdgeBar(painter, {local.width(), local.height() / 2}, true);
            paintEdgeBar(painter, {local.width() / 2, local.height()}, false);
            paintEdgeBar(painter, {0, local.height() / 2}, true);
        }
    }
    painter.restore();
}

void CropStageView::paintReadout(QPainter& painter, const CropStage::Layout& layout) const
{
    const UIFont font = TextScale::appFont(readoutSize, Tokens::FontWeight::regular, true, m_defaults);
    const QString text = CropStage::readoutText(layout.output);
    const double lineHeight = readoutLineHeight * font.pixelSize() / readoutSize;
    const QSizeF box(font.advance(text) + 16, lineHeight + 8);
    const QPointF centre = CropStage::readoutCentre(layout.frame);
    const QRectF plate(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours(QStringLiteral("onMedia")));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setPen(Qt::white);
    const double baseline = plate.center().y() + (font.ascent() - font.descent()) / 2;
    font.draw(painter, QPointF(plate.left() + 8, baseline), text);
}
