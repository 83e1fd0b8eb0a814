/*
 * Draws a scroll thumb over the foot of a scrolling view, fades it in when the position changes
 * and turns thumb drags into scroll requests. The owner feeds positions in through setExtent(); a
 * drag goes out through onScroll and does not move the thumb itself, so the owner has to answer
 * with a new setExtent(). Showing, lingering and fading all pass through reveal(), the single-shot
 * timer and fadeTo(), which animates the "shown" property that painting uses as opacity.
 */
#include "BrevixUI/ContactSheet/OverlayScrollBar.h"

#include "BrevixUI/Look/Motion.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

OverlayScrollBar::OverlayScrollBar(QWidget* parent) : QWidget(parent), m_fade(this, "shown")
{
    setObjectName(QStringLiteral("overlayScrollBar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    hide();
    m_linger.setSingleShot(true);
    m_linger.setInterval(lingerMs);
    connect(&m_linger, &QTimer::timeout, this, &OverlayScrollBar::fadeOutUnlessHeld);
}

bool OverlayScrollBar::scrolls() const
{
    return m_visible > 0 && m_content > m_visible;
}

void OverlayScrollBar::setExtent(double content, double visible, double origin)
{
    const bool moved = origin != m_origin;
    m_content = content;
    m_visible = visible;
    m_origin = std::clamp(origin, 0.0, largest());
    // Visibility is settled before reveal(), because fadeTo() jumps to its target instead of
    // easing while the widget is hidden.
    setVisible(scrolls());
    if (moved && scrolls())
        reveal();
    update();
}

void OverlayScrollBar::place(const QRectF& area)
{
    setGeometry(QRectF(area.left(), area.bottom() - thickness, area.width(), thickness).toAlignedRect());
}

void OverlayScrollBar::setSurface(const QString& token)
{
    m_surface = token;
    update();
}

// The thumb's length is the visible share of the track, never under thumbShortest unless the track
// itself is shorter. With a track of 400, 500 visible of 2000 gives a length of 100, and an origin
// halfway along puts it 150 past the inset.
QRectF OverlayScrollBar::thumbRect() const
{
    const double track = width() - 2 * edgeInset;
    if (!scrolls() || track <= 0)
        return {};
    const double length = std::min(track, std::max(thumbShortest, track * m_visible / m_content));
    const double share = largest() > 0 ? m_origin / largest() : 0;
    const double side = m_hovered || m_dragFrom ? thumbWide : thumbThin;
    return QRectF(edgeInset + share * (track - length), height() - edgeInset - side, length, side);
}

void OverlayScrollBar::reveal()
{
    if (!scrolls())
        return;
    fadeTo(1);
    m_linger.start();
}

void OverlayScrollBar::fadeOutUnlessHeld()
{
    // leaveEvent() starts no timer, so a held bar must keep re-arming this one; otherwise it would
    // stay shown after the pointer left.
    if (m_hovered || m_dragFrom)
        m_linger.start();
    else
        fadeTo(0);
}

void OverlayScrollBar::fadeTo(double target)
{
    const bool running = m_fade.state() == QAbstractAnimation::Running;
    // A running fade is judged by where it is heading, a resting one by where it stands, so
    // repeated calls for the same target don't restart the easing.
    if (running ? m_fade.endValue().toDouble() == target : m_shown == target)
        return;
    m_fade.stop();
    const std::optional<MotionSpec> motion =
        Motion::animation(MotionSpec{fadeMs, QEasingCurve::OutQuad}, DesignEnvironment::values(this));
    if (!motion || !isVisible()) {
        setShown(target);
        return;
    }
    m_fade.setDuration(motion->durationMs);
    m_fade.setEasingCurve(motion->easing);
    // Starting from the current opacity lets a fade reversed midway turn back without a jump.
    m_fade.setStartValue(m_shown);
    m_fade.setEndValue(target);
    m_fade.start();
}

void OverlayScrollBar::setShown(double shown)
{
    m_shown = shown;
    // A faded bar takes no presses: they belong to the content under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, shown <= 0);
    update();
}

void OverlayScrollBar::paintEvent(QPaintEvent*)
{
    const QRectF thumb = thumbRect();
    if (m_shown <= 0 || thumb.isEmpty())
        return;
    const EnvironmentValues env = DesignEnvironment::values(this);
    const bool darkSurface = env.colors()(m_surface).lightnessF() < 0.5;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_shown);
    p.setPen(Qt::NoPen);
    p.setBrush(darkSurface ? Opacity::white(0.55) : Opacity::black(0.45));
    p.drawRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);
}

void OverlayScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Only the thumb is the bar's; a press beside it belongs to the content under the band.
    const QRectF thumb = thumbRect();
    const double x = event->position().x();
    if (event->button() != Qt::LeftButton || x < thumb.left() || x > thumb.right()) {
        event->ignore();
        return;
    }
    m_dragFrom = x;
    // The origin at the press is kept so that each move is measured from there and rounding never
    // adds up.
    m_dragOrigin = m_origin;
    reveal();
    update();
}

void OverlayScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragFrom) {
        event->ignore();
        return;
    }
    const double travel = width() - 2 * edgeInset - thumbRect().width();
    if (travel <= 0 || !onScroll)
        return;
    const double dx = event->position().x() - *m_dragFrom;
    // Pointer travel is scaled to content travel: with 300 of free track and a largest origin of
    // 1500, dragging 30 scrolls by 150.
    onScroll(std::clamp(m_dragOrigin + dx * largest() / travel, 0.0, largest()));
    event->accept();
}

void OverlayScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragFrom) {
        event->ignore();
        return;
    }
    m_dragFrom.reset();
    reveal();
    update();
}

void OverlayScrollBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    reveal();
    update();
}

void OverlayScrollBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}
