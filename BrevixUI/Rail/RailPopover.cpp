/*
 * Places, sizes and paints a translucent popup bubble whose beak points at a control. Both ways of
 * placing it settle the beak's edge first, which moves the spare margin to that edge, and then
 * move the window and record where the tip falls inside it. Painting and the window mask take
 * their shape from the same outline, built from that recorded tip and edge. The closing is
 * reported from the hide event, not from the key or mouse handlers.
 */
#include "BrevixUI/Rail/RailPopover.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"

#include "BrevixUI/Pointer/WindowTranslucency.h"

#include "DesignKit/Controls/Button.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PopupOpener.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

RailPopover::RailPopover(int width, int padding, int spacing, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_padding(padding)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(width);
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(padding, padding + int(beakHeight), padding, padding);
    m_content->setSpacing(spacing);
    m_content->setSizeConstraint(QLayout::SetFixedSize);
}

void RailPopover::showUnder(QWidget* anchor)
{
    // The placement needs the real size. The beak's edge may still change below, but either edge
    // takes the same total height, so this size stays right.
    adjustSize();
    // Where the shared placement puts a pop-over of this size: centred on the control, under it
    // or over it, inside the screen's work area across and down (a popover taller than the room
    // on either side is held inside it too, over its control).
    const QRect bubble = WindowPlacement::popUpRect(*anchor, size());
    const QRect control(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // A bubble whose centre is higher than the control's lies over it: centres at y 650 and 710
    // put the beak on the bottom edge.
    setBeakEdge(bubble.center().y() < control.center().y() ? PopoverBubble::Edge::bottom : PopoverBubble::Edge::top);
    place(bubble.topLeft(), control.center().x());
    show();
}

void RailPopover::placeAt(QPoint tip, const QRect& area, PopoverBubble::Edge beak)
{
    setBeakEdge(beak);
    int x = tip.x() - width() / 2;
    // The inner max keeps the clamp's bounds in order when the area is narrower than the popover;
    // the left edge wins then. With a width of 200, a tip at 20 and an area from 0, x goes from
    // -80 to 0 and the beak stays at 20.
    if (area.isValid())
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - width()));
    place(QPoint(x, m_beakEdge == PopoverBubble::Edge::top ? tip.y() : tip.y() - height()), tip.x());
}

void RailPopover::setBeakEdge(PopoverBubble::Edge beak)
{
    // The beak's room is on the edge that carries it.
    m_beakEdge = beak == PopoverBubble::Edge::top ? beak : PopoverBubble::Edge::bottom;
    const bool up = m_beakEdge == PopoverBubble::Edge::top;
    // A padding of 12 gives 20 above and 12 below with the beak on top, and the reverse with it at
    // the bottom.
    m_content->setContentsMargins(m_padding, m_padding + (up ? int(beakHeight) : 0), m_padding,
                                  m_padding + (up ? 0 : int(beakHeight)));
    adjustSize();
}

void RailPopover::place(QPoint topLeft, int tipX)
{
    // Kept relative to the window, and set before the mask, because outline() reads it.
    m_beakX = tipX - topLeft.x();
    move(topLeft);
    // Without a compositor the clear corners and the room beside the beak would show black: the
    // window is cut to the bubble instead.
    if (isWindow() && !WindowTranslucency::available())
        setMask(QRegion(outline().toFillPolygon().toPolygon()));
    else
        clearMask();
}

void RailPopover::followTextSize(int width, QList<DKButton*> buttons, int rowSpacing, DefaultsStore& store,
                                 std::function<void(int)> fit)
{
    // The buttons are held as plain pointers and the store by reference, so they must be alive
    // whenever this runs.
    const auto apply = [this, width, buttons, rowSpacing, &store, fit] {
        int row = rowSpacing * int(std::max<qsizetype>(0, buttons.size() - 1));
        for (DKButton* button : buttons) {
            // The scale is set before the button is measured, so the row's width is that of the
            // new text size.
            button->style().setTextScale(TextScale::factor(store));
            row += button->sizeHint().width();
        }
        fit(std::max(BrevixTokens::Metrics::grownWidthAt(width, TextScale::percent(store)) - 2 * m_padding, row));
        adjustSize();
    };
    apply();
    TextScale::follow(this, store, apply);
}

QPainterPath RailPopover::outline() const
{
    // A negative beak position, as before the first placement, is handed on as none.
    const PopoverBubble bubble{radius, QSizeF(beakWidth, beakHeight), m_beakEdge,
                               m_beakX >= 0 ? std::optional<double>(m_beakX) : std::nullopt};
    // Half a pixel in on each side keeps the one-pixel border inside the window.
    return bubble.path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void RailPopover::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    painter.fillPath(path, colors(QStringLiteral("panel")));
    painter.setPen(QPen(colors(QStringLiteral("border")), 1));
    painter.drawPath(path);
}

void RailPopover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RailPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit closed();
}

void RailPopover::mousePressEvent(QMouseEvent* event)
{
    // The base handler closes a popup pressed outside its bounds, so the opener is dealt with
    // first.
    PopupOpener::keepClosingClick(this, event, m_opener);
    QWidget::mousePressEvent(event);
}
