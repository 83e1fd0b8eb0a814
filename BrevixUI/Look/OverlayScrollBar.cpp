#include "BrevixUI/Look/OverlayScrollBar.h"

#include "BrevixUI/Look/Motion.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

OverlayScrollBar::OverlayScrollBar(QWidget* parent, Qt::Orientation along)
    : QWidget(parent), m_along(along), m_fade(this, "shown")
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
    const double before[] = {m_content, m_visible, m_origin};
    m_content = content;
    m_visible = visible;
    m_origin = std::clamp(origin, 0.0, largest());
    setVisible(scrolls());
    if ((moved || m_held) && scrolls())
        reveal();
    // Views hand their extent over on every change of their own; the bar, laid over their
    // content, paints it again only when it moved.
    if (before[0] != m_content || before[1] != m_visible || before[2] != m_origin)
        update();
}

void OverlayScrollBar::place(const QRectF& area)
{
    if (m_along == Qt::Horizontal)
        setGeometry(QRectF(area.left(), area.bottom() - thickness, area.width(), thickness).toAlignedRect());
    else
        setGeometry(QRectF(area.right() - thickness, area.top(), thickness, area.height()).toAlignedRect());
}

void OverlayScrollBar::setSurface(const QString& token)
{
    m_surface = token;
    update();
}

QRectF OverlayScrollBar::thumbRect() const
{
    const double track = length() - 2 * edgeInset;
    if (!scrolls() || track <= 0)
        return {};
    const double span = std::min(track, std::max(thumbShortest, track * m_visible / m_content));
    const double share = largest() > 0 ? m_origin / largest() : 0;
    const double side = m_hovered || m_dragFrom ? thumbWide : thumbThin;
    const double start = edgeInset + share * (track - span);
    if (m_along == Qt::Horizontal)
        return QRectF(start, height() - edgeInset - side, span, side);
    return QRectF(width() - edgeInset - side, start, side, span);
}

void OverlayScrollBar::reveal()
{
    if (!scrolls())
        return;
    fadeTo(1);
    m_linger.start();
}

void OverlayScrollBar::setHeld(bool held)
{
    m_held = held;
    if (held)
        reveal();
    else
        m_linger.start();
}

void OverlayScrollBar::fadeOutUnlessHeld()
{
    if (m_held)
        return;
    if (m_hovered || m_dragFrom)
        m_linger.start();
    else
        fadeTo(0);
}

void OverlayScrollBar::fadeTo(double target)
{
    const bool running = m_fade.state() == QAbstractAnimation::Running;
    if (running ? m_fade.endValue().toDouble() == target : m_shown == target)
        return;
    m_fade.stop();
    const std::optional<MotionSpec> motion =
        Motion::animation(MotionSpec{fadeMs, QEasingCurve::OutQuad}, DesignEnvironment::values(this));
    // Off screen (drawn for a proof, or not shown yet) there is nothing to fade.
    const QWindow* shownIn = window()->windowHandle();
    if (!motion || !isVisible() || !shownIn || !shownIn->isExposed()) {
        setShown(target);
        return;
    }
    m_fade.setDuration(motion->durationMs);
    m_fade.setEasingCurve(motion->easing);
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
    const double radius = std::min(thumb.width(), thumb.height()) / 2;
    p.drawRoundedRect(thumb, radius, radius);
}

void OverlayScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Only the thumb is the bar's; a press beside it belongs to the content under the band.
    const QRectF thumb = thumbRect();
    const double at = along(event->position());
    const bool onThumb = m_along == Qt::Horizontal ? at >= thumb.left() && at <= thumb.right()
                                                   : at >= thumb.top() && at <= thumb.bottom();
    if (event->button() != Qt::LeftButton || !onThumb) {
        event->ignore();
        return;
    }
    m_dragFrom = at;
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
    const QRectF thumb = thumbRect();
    const double travel = length() - 2 * edgeInset - (m_along == Qt::Horizontal ? thumb.width() : thumb.height());
    if (travel <= 0 || !onScroll)
        return;
    const double moved = along(event->position()) - *m_dragFrom;
    onScroll(std::clamp(m_dragOrigin + moved * largest() / travel, 0.0, largest()));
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

namespace {

// The area's own vertical bar, never shown, the model of its range: it tells every change of its
// range, its value and its steps (the area sets the page, the visible length, after the range and
// without a signal of its own).
class RangeModel : public QScrollBar {
public:
    RangeModel() : QScrollBar(Qt::Vertical) {}
    std::function<void()> changed;

protected:
    void sliderChange(SliderChange change) override
    {
        QScrollBar::sliderChange(change);
        if (changed)
            changed();
    }
};

// Keeps an overlay bar over a scroll area's viewport: placed on every resize, the viewport's as
// well (the area lays the viewport out as it takes its own size: an area drawn without being
// shown, for a proof, sees only that one), shown when the pointer moves over the content or the
// wheel turns.
class AreaFollower : public QObject {
public:
    AreaFollower(QAbstractScrollArea* area, OverlayScrollBar* bar) : QObject(bar), m_area(area), m_bar(bar)
    {
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
    }

    void place()
    {
        m_bar->place(QRectF(m_area->viewport()->geometry()));
        m_bar->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == m_area->viewport())
                place();
            [[fallthrough]];
        case QEvent::LayoutRequest:
        case QEvent::Show:
            if (watched == m_area)
                place();
            break;
        case QEvent::MouseMove:
        case QEvent::Wheel:
            if (watched == m_area->viewport())
                m_bar->reveal();
            break;
        default: break;
        }
        return false;
    }

private:
    QAbstractScrollArea* m_area;
    OverlayScrollBar* m_bar;
};

}

OverlayScrollBar* OverlayScrollBar::overScrollArea(QAbstractScrollArea* area, const QString& surface)
{
    // The stock bar stays the area's model of the range (wheel, keys and ensureVisible drive it),
    // but is never shown, so it takes no width from the viewport.
    auto* model = new RangeModel;
    area->setVerticalScrollBar(model);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar = new OverlayScrollBar(area, Qt::Vertical);
    bar->setObjectName(area->objectName().isEmpty() ? QStringLiteral("overlayScrollBar")
                                                    : area->objectName() + QStringLiteral(".scrollBar"));
    bar->setSurface(surface);
    const auto sync = [bar, model] {
        bar->setExtent(model->maximum() - model->minimum() + model->pageStep(), model->pageStep(),
                       model->value() - model->minimum());
    };
    auto* follower = new AreaFollower(area, bar);
    // The bar goes with the area, and the model with it: the model tells nobody after.
    QPointer<OverlayScrollBar> told(bar);
    model->changed = [told, sync] {
        if (told)
            sync();
    };
    bar->onScroll = [model](double origin) { model->setValue(model->minimum() + int(std::lround(origin))); };
    follower->place();
    sync();
    return bar;
}
