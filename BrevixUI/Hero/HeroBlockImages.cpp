#include "BrevixUI/Hero/HeroBlockImages.h"

#include "BrevixUI/PreviewPictures/DeviceGrid.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "DesignKit/Look/UIFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Room around a run's ink for the edge pixels its antialiasing and hinting reach.
constexpr int inkMargin = 4;

}

const UIFont& HeroBlockImages::face(const HeroBlock::Font& font, double percent)
{
    const auto made = std::find_if(m_faces.cbegin(), m_faces.cend(), [&](const MadeFace& f) {
        return f.font == font && f.textScalePercent == percent;
    });
    if (made != m_faces.cend())
        return made->face;
    if (m_faces.size() >= keptFaces)
        m_faces.erase(m_faces.begin()); // the oldest: a block shows a handful of faces at a time
    m_faces.push_back({font, percent, font.uiFont(percent)});
    return m_faces.back().face;
}

bool HeroBlockImages::drawRun(QPainter& painter, const HeroBlock::Run& run, double percent, double opacity)
{
    // The layout checks read every line as the font draws it.
    if (run.text.isEmpty() || PaintedTextLog::isOpen())
        return false;
    const std::optional<QTransform> device = DeviceGrid::plainMapping(painter);
    if (!device)
        return false;
    const double scale = device->m11();
    const UIFont& font = face(run.font, percent);
    // Small text fading in or out is copied too: the toolkit keeps its glyphs, yet blends each
    // one anew on every frame of the change. Drawn whole, it is the toolkit's.
    if (font.pixelSize() * scale <= smallestCachedPixels && opacity >= 1)
        return false;
    QColor ink = run.ink;
    ink.setAlphaF(float(ink.alphaF() * run.opacity));
    const QPointF baseline = device->map(run.baseline);
    const QPoint whole(int(std::floor(baseline.x())), int(std::floor(baseline.y())));
    const double fractionX = baseline.x() - whole.x();
    const double fractionY = baseline.y() - whole.y();
    const QFont& face = font.loadedFont();
    const double magnification = font.magnification();

    ++m_use;
    auto held = std::find_if(m_runs.begin(), m_runs.end(), [&](const RunImage& r) {
        return r.text == run.text && r.ink == quint64(ink.rgba64()) && r.scale == scale && r.fractionX == fractionX
            && r.fractionY == fractionY && r.magnification == magnification && r.face == face;
    });
    if (held == m_runs.end()) {
        const QFontMetricsF metrics(font.loadedFont());
        const QRectF line(0, -metrics.ascent(), metrics.horizontalAdvance(run.text), metrics.height());
        const double toDevice = scale / font.magnification();
        const QRectF ink1 = metrics.boundingRect(run.text).united(line);
        const QRectF inkBox(ink1.topLeft() * toDevice, ink1.size() * toDevice);
        const QPoint topLeft(int(std::floor(inkBox.left() + fractionX)) - inkMargin,
                             int(std::floor(inkBox.top() + fractionY)) - inkMargin);
        const QPoint bottomRight(int(std::ceil(inkBox.right() + fractionX)) + inkMargin,
                                 int(std::ceil(inkBox.bottom() + fractionY)) + inkMargin);
        QImage image(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter's own transform, moved so that the image's corner is its origin: the
            // glyphs land on the same fractions of a pixel as they would on the painter's device.
            const QPoint corner = whole + topLeft;
            QPainter into(&image);
            into.setRenderHints(painter.renderHints());
            into.setTransform(QTransform(scale, 0, 0, scale, device->dx() - corner.x(), device->dy() - corner.y()));
            into.setPen(ink);
            font.draw(into, run.baseline, run.text);
        }
        ++m_made;
        if (m_runs.size() >= keptRuns)
            m_runs.erase(std::min_element(m_runs.begin(), m_runs.end(),
                                          [](const RunImage& a, const RunImage& b) { return a.used < b.used; }));
        m_runs.push_back({run.text, face, magnification, quint64(ink.rgba64()), scale, fractionX, fractionY, image,
                          topLeft, 0});
        held = m_runs.end() - 1;
    }
    held->used = m_use;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    DeviceGrid::drawAt(painter, held->image, whole + held->offset);
    painter.restore();
    return true;
}
