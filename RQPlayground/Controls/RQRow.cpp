/*
 * Lays out and paints a fixed-height row that works as a button. The icon tile and title are
 * painted by the row itself, while the badge and trailing view are child widgets that place()
 * positions from the right edge. Hover events start an animation whose value, m_hover, sets the
 * capsule colour at each repaint. An environment change is answered with a new size hint and a new
 * placing of the children.
 */
#include "RQPlayground/Controls/RQRow.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "RQPlayground/Controls/RQBadge.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Paint/RQPaint.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace RQGenerated;

RQRow::RQRow(const QString& icon, const QString& title, std::optional<QString> badge,
             const std::function<QWidget*()>& trailing, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_title(title)
{
    // Painting uses m_title; the base class gets the text too, since QAbstractButton's accessible
    // name is taken from it.
    setText(title);
    // Without this attribute Qt sends no HoverEnter and HoverLeave, which event() depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (badge)
        m_badge = new RQBadge(*badge, RQBadge::Kind::accent, true, this);
    if (trailing) {
        m_trailing = trailing();
        // There is no layout to adopt the view, so the row takes it as a child here and place()
        // gives it its geometry.
        if (m_trailing)
            m_trailing->setParent(this);
    }
    // The token is in seconds and QVariantAnimation takes milliseconds, hence the factor of 1000.
    m_hoverMotion.setDuration(int(std::lround(Motion::t120 * 1000)));
    m_hoverMotion.setEasingCurve(RQPaint::easeOut());
    connect(&m_hoverMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hover = v.toDouble();
        update();
    });
    // An empty action is not connected, because calling it would throw. With the row as context
    // object, the connection ends when the row is destroyed.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { RQEnvironment::applyTokenShadow(this, Shadow::y1); });
}

QFont RQRow::titleFont() const
{
    return RQEnvironment::textRole(this, RQTextRole::heading).font();
}

double RQRow::titleWidth() const
{
    return QFontMetricsF(titleFont()).horizontalAdvance(m_title);
}

QRectF RQRow::tileRect() const
{
    // Centred in the height: (64 - 36) / 2 leaves 14 above and below.
    return {Space::s16, (rowHeight - tile) / 2, tile, tile};
}

QRectF RQRow::titleRect() const
{
    // QRectF::right() is x plus width, so with a 16-point space the title starts at 16 + 36 + 16 =
    // 68.
    const double x = tileRect().right() + Space::s16;
    return {x, 0, titleWidth(), rowHeight};
}

QColor RQRow::background() const
{
    const RQColors colors(RQEnvironment::scheme(this));
    return RQPaint::mix(colors.color(RQColorName::bgSurface), colors.color(RQColorName::bgRaised), m_hover);
}

QSize RQRow::sizeHint() const
{
    // Padding, tile, gap, title, gap, the spacer's least length, then the badge and trailing
    // view each behind a gap.
    double width = Space::s16 + tile + Space::s16 + titleWidth() + Space::s16 + Space::s8;
    if (m_badge)
        width += Space::s16 + m_badge->sizeHint().width();
    if (m_trailing)
        width += Space::s16 + m_trailing->sizeHint().width();
    width += Space::s16;
    return {int(std::ceil(width)), int(rowHeight)};
}

// Works inwards from the right padding, trailing view first. In a row 400 wide a 20-point trailing
// view spans 364 to 384 and the badge then ends at 348; without a trailing view the badge ends at
// 384. The sizes come from the children's hints, so this must run again whenever those may have
// changed.
void RQRow::place()
{
    double right = width() - Space::s16;
    if (m_trailing) {
        const QSize size = m_trailing->sizeHint();
        m_trailing->setGeometry(int(std::lround(right - size.width())), int(std::lround((rowHeight - size.height()) / 2)),
                                size.width(), size.height());
        right -= size.width() + Space::s16;
    }
    if (m_badge) {
        const QSize size = m_badge->sizeHint();
        m_badge->setGeometry(int(std::lround(right - size.width())), int(std::lround((rowHeight - size.height()) / 2)),
                             size.width(), size.height());
    }
}

void RQRow::resizeEvent(QResizeEvent* event)
{
    place();
    QAbstractButton::resizeEvent(event);
}

void RQRow::setHovering(bool on)
{
    // A repeated event for the same state must not restart the animation.
    if (m_hovering == on)
        return;
    m_hovering = on;
    m_hoverMotion.stop();
    // Starts from the amount now shown, so a pointer that leaves at 0.4 fades back from 0.4
    // without a jump.
    m_hoverMotion.setStartValue(m_hover);
    m_hoverMotion.setEndValue(on ? 1.0 : 0.0);
    m_hoverMotion.start();
}

bool RQRow::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter)
        setHovering(true);
    else if (event->type() == QEvent::HoverLeave)
        setHovering(false);
    else if (event->type() == RQEnvironment::changeEvent()) {
        updateGeometry();
        // The row may keep its size, in which case no resize event would come to move the
        // children.
        place();
    }
    return QAbstractButton::event(event);
}

void RQRow::paintEvent(QPaintEvent*)
{
    const RQColors colors(RQEnvironment::scheme(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RQPaint::capsule(QRectF(rect())), background());

    const QRectF tile = tileRect();
    painter.fillPath(RQPaint::roundedRect(tile, Radius::r12), colors.color(RQColorName::accentWash));
    // Our symbols have no light weight; regular is the nearest.
    const QImage symbol = SymbolImage::make(m_icon, Sizing::d20, Tokens::FontWeight::regular,
                                            colors.color(RQColorName::accentInk), painter.device()->devicePixelRatioF());
    // A null image leaves the bare tile. Otherwise half the symbol's side is taken from the tile's
    // centre to find its top left corner.
    if (!symbol.isNull())
        painter.drawImage(tile.center() - QPointF(Sizing::d20 / 2, Sizing::d20 / 2), symbol);

    painter.setFont(titleFont());
    painter.setPen(colors.color(RQColorName::inkPrimary));
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}
