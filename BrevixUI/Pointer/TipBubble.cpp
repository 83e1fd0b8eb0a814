/*
 * Measures and paints the tip bubble. TipBubbleLayout::make wraps the text and fixes all widths up
 * front, and size and baseline derive the geometry from them. The view takes a finished layout
 * through setBubble, resizes itself to it plus the margin, and paints from the back forwards: two
 * blurred shadows, the filled shape, its outline, then the text.
 */
#include "BrevixUI/Pointer/TipBubble.h"

#include "BrevixCore/Watermark/MarkLayer.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Wraps at word boundaries (or anywhere in a word too long for a line) within the width; keeps
// two lines and cuts the rest, the second line ending in an ellipsis when text was cut.
QStringList wrap(const QString& text, const UIFont& font, double width)
{
    const double scale = font.magnification();
    QTextLayout layout(text, font.loadedFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The text layout works with the loaded font, so the width is multiplied by its
        // magnification; elided below takes the plain width.
        line.setLineWidth(width * scale);
        lines.append(line);
        // A third line is created only to learn that the text does not fit in two.
        if (lines.size() > 2)
            break;
    }
    layout.endLayout();
    QStringList result;
    for (int i = 0; i < lines.size() && i < 2; ++i) {
        QString part = text.mid(lines[i].textStart(), lines[i].textLength());
        // Elides everything from the start of the second line, not just that line's share, so the
        // ellipsis appears where the width runs out. simplified turns line breaks in the rest into
        // spaces.
        if (i == 1 && lines.size() > 2)
            part = font.elided(text.mid(lines[i].textStart()).simplified(), Qt::ElideRight, width);
        result.append(part.trimmed());
    }
    // At least one line, so that the bubble keeps the height of a row.
    if (result.isEmpty())
        result.append(QString());
    return result;
}

}

TipBubbleLayout TipBubbleLayout::make(const QString& text, const std::optional<QString>& shortcut, double textScalePercent)
{
    // Only font and line height scale: at 150 percent the caption is 16.5 px on a 21 px line,
    // while the 260 px limit, gaps and padding stay.
    const double scale = textScalePercent / 100;
    TipBubbleLayout layout;
    layout.font = UIFont(captionSize * scale, Tokens::FontWeight::regular, false, tracking);
    layout.lineHeight = captionLine * scale;
    layout.lines = wrap(text, layout.font, maxTextWidth);
    for (const QString& line : layout.lines)
        layout.textWidth = std::max(layout.textWidth, std::min(layout.font.advance(line), maxTextWidth));
    layout.shortcut = shortcut;
    if (shortcut)
        layout.shortcutWidth = layout.font.advance(*shortcut);
    return layout;
}

// One line at 100 percent with text 100 wide and a shortcut 40 wide gives 100 + 8 + 40 + 24 = 172
// by 14 + 12 + 11 = 37.
QSizeF TipBubbleLayout::size() const
{
    const double rowWidth = textWidth + (shortcut ? shortcutGap + shortcutWidth : 0);
    const double rowHeight = lineHeight * lines.size();
    return {rowWidth + 2 * paddingHorizontal, rowHeight + 2 * paddingVertical + beakSide};
}

double TipBubbleLayout::baseline(int index) const
{
    return index * lineHeight + (lineHeight - font.height()) / 2 + font.ascent();
}

TipBubbleView::TipBubbleView(QWidget* parent, int margin)
    : QWidget(parent), m_margin(margin)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Mouse events go to the widget beneath, so a bubble lying over a control does not end its
    // hover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TipBubbleView::setBubble(TipBubbleLayout layout, PopoverBubble::Edge pointing, std::optional<double> beakX)
{
    m_layout = std::move(layout);
    m_pointing = pointing;
    m_beakX = beakX;
    resize(sizeHint());
    update();
}

QRectF TipBubbleView::bubbleRect() const
{
    return {QPointF(m_margin, m_margin), m_layout.size()};
}

PopoverBubble TipBubbleView::shape() const
{
    // beakX is measured from the bubble's left edge; the shape works in the widget's coordinates.
    std::optional<double> beakX;
    if (m_beakX)
        beakX = *m_beakX + m_margin;
    return PopoverBubble{TipBubbleLayout::radius, TipBubbleLayout::beak, m_pointing, beakX};
}

QSize TipBubbleView::sizeHint() const
{
    const QSizeF size = m_layout.size();
    // Rounded up so that a fractional bubble is not clipped: a width of 172.3 with margin 20 gives
    // 173 + 40 = 213.
    return {int(std::ceil(size.width())) + 2 * m_margin, int(std::ceil(size.height())) + 2 * m_margin};
}

QImage TipBubbleView::shadow(double opacity, double blur, double dy, double ratio) const
{
    // The shape's coverage blurred as a Gaussian of half the blur radius, over the whole widget
    // (whose margin is the room the blur spreads into); Alpha8 draws as black.
    const int width = (int(std::ceil(this->width() * ratio)) + 3) / 4 * 4;
    const int height = int(std::ceil(this->height() * ratio));
    QImage plane(width, height, QImage::Format_Alpha8);
    if (plane.isNull())
        return {};
    plane.fill(0);
    {
        // The painter has its own block so that it has finished with the image before the blur
        // changes the bits.
        QPainter painter(&plane);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.translate(0, dy);
        painter.fillPath(shape().path(bubbleRect()), QColor(0, 0, 0, int(std::lround(opacity * 255))));
    }
    // The blur works in device pixels, hence the ratio: a blur of 12 at ratio 2 passes 12.
    MarkLayer::blurAlpha(plane.bits(), width, height, blur / 2 * ratio);
    // Set only after painting, because the painter above scales by the ratio itself; drawImage
    // then shows the plane at the widget's size.
    plane.setDevicePixelRatio(ratio);
    return plane;
}

void TipBubbleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = devicePixelRatioF();
    painter.drawImage(QPointF(0, 0), shadow(0.35, 12, 6, ratio));
    painter.drawImage(QPointF(0, 0), shadow(0.2, 1, 1, ratio));

    const QRectF rect = bubbleRect();
    const QPainterPath outline = shape().path(rect);
    painter.fillPath(outline, TipBubbleLayout::fill());
    painter.strokePath(outline, QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 0.5));

    const double left = rect.left() + TipBubbleLayout::paddingHorizontal;
    // Only a beak on top pushes the text down; with the beak at the bottom its 11 px stay free
    // below the text.
    const double top = rect.top() + TipBubbleLayout::paddingVertical
        + (m_pointing == PopoverBubble::Edge::top ? TipBubbleLayout::beakSide : 0);
    painter.setPen(Qt::white);
    for (int i = 0; i < m_layout.lines.size(); ++i)
        m_layout.font.draw(painter, QPointF(left, top + m_layout.baseline(i)), m_layout.lines[i]);
    if (m_layout.shortcut) {
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
        // Placed after the widest line but on the first row, so a longer second line never runs
        // under it.
        m_layout.font.draw(painter, QPointF(left + m_layout.textWidth + TipBubbleLayout::shortcutGap, top + m_layout.baseline(0)),
                           *m_layout.shortcut);
    }
}
