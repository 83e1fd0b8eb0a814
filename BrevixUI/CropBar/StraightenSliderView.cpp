/*
 * Maps pointer and arrow-key input to a straighten angle and paints the result. The widget keeps
 * no angle of its own: value is read afresh for each step, paint and spoken label, and setValue
 * passes new angles out, so both hooks must be set, and value must answer from the constructor on.
 * Drags and key runs are bracketed by onEditingChanged, true at the start and false at the end; a
 * drag ends on release, a key run when its timer runs out.
 */
#include "BrevixUI/CropBar/StraightenSliderView.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixUI/CropBar/TurnPlan.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/SliderKnob.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace S = StraightenSlider;

StraightenSliderView::StraightenSliderView(Hooks hooks, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)), m_store(store)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Straighten"));
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(S::exemption)), store);
    // Each key step restarts this timer, so it runs out only after a pause, and that ends the run.
    m_keyRun.setSingleShot(true);
    m_keyRun.setInterval(S::keyRunMs);
    connect(&m_keyRun, &QTimer::timeout, this, [this] {
        if (m_hooks.onEditingChanged)
            m_hooks.onEditingChanged(false);
    });
    refreshSpoken();
    // The knob and its track grow with the words beside them, live.
    const auto measure = [this] {
        m_measures = S::measuresAt(TextScale::percent(m_store));
        updateGeometry();
        update();
    };
    measure();
    TextScale::follow(this, store, measure);
}

QSize StraightenSliderView::sizeHint() const
{
    return {160, int(m_measures.height)};
}

QSize StraightenSliderView::minimumSizeHint() const
{
    return {int(m_measures.knobSide), int(m_measures.height)};
}

void StraightenSliderView::refreshSpoken()
{
    setAccessibleDescription(Straighten::spokenLabel(m_hooks.value()));
}

void StraightenSliderView::keyStep(int direction)
{
    // An idle timer means a new run. With the interval at 900 ms, presses at 0, 500 and 1000 ms
    // give one start at 0 and one end at 1900.
    if (!m_keyRun.isActive() && m_hooks.onEditingChanged)
        m_hooks.onEditingChanged(true);
    m_hooks.setValue(S::stepped(m_hooks.value(), direction));
    m_keyRun.start();
    refreshSpoken();
    update();
}

void StraightenSliderView::adjust(int direction)
{
    m_hooks.setValue(S::stepped(m_hooks.value(), direction));
    refreshSpoken();
    update();
}

void StraightenSliderView::dragTo(double x)
{
    // The first call opens the edit, so a plain click reports a start and an end too.
    if (!m_dragging) {
        m_dragging = true;
        if (m_hooks.onEditingChanged)
            m_hooks.onEditingChanged(true);
    }
    // Taking off the grab keeps the knob where the pointer caught it: pressed 4 to the right of
    // its centre, a pointer at 114 asks for a centre at 110.
    const double angle = S::angleAt(x - m_grab, width(), m_measures.knobSide);
    // Arriving at level plays the tick; moving on within the level band does not.
    if (angle == 0 && Straighten::clamped(m_hooks.value()) != 0)
        Haptics::snapped(m_store);
    // Set only after the comparison above, which needs the old angle.
    m_hooks.setValue(angle);
    refreshSpoken();
    update();
}

void StraightenSliderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A click on the knob (to give it the keys, or to start a drag) leaves its angle as it was.
    m_grab = S::grabOffset(event->position().x(), width(), m_hooks.value(), m_measures.knobSide);
    // The grab must be set by now, as dragTo subtracts it.
    dragTo(event->position().x());
}

void StraightenSliderView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position().x());
}

void StraightenSliderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    // Cleared before the report, so a hook that asks isDragging gets false.
    m_dragging = false;
    if (m_hooks.onEditingChanged)
        m_hooks.onEditingChanged(false);
}

void StraightenSliderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press moves the knob like any press; the reset then puts it back to level.
    mousePressEvent(event);
    // If the press already brought the angle to level, its tick has played and none follows here.
    // The edit that press opened stays open through the reset and ends at the release.
    if (Straighten::clamped(m_hooks.value()) != 0)
        Haptics::snapped(m_store);
    if (m_hooks.onReset)
        m_hooks.onReset();
    refreshSpoken();
    update();
}

void StraightenSliderView::keyPressEvent(QKeyEvent* event)
{
    // A held arrow repeats this event, so the whole hold counts as one run while the repeats come
    // within the timer's interval.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        keyStep(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    // Other keys go to the base class, so that Qt can offer them to the parent.
    QWidget::keyPressEvent(event);
}

void StraightenSliderView::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double mid = height() * 0.5;
    const S::Measures& m = m_measures;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors(QStringLiteral("fieldBorder")));
    // The track and the tick on whole pixels down, so a grown slider's track stays crisp.
    const double corner = m.trackHeight / 2;
    painter.drawRoundedRect(QRectF(0, std::round(mid - m.trackHeight / 2), w, m.trackHeight), corner, corner);
    painter.setBrush(colors(QStringLiteral("text3")));
    // The tick marks level at the middle of the track; drawn before the knob, it lies beneath it
    // where they meet.
    painter.drawRect(QRectF(w / 2 - m.tickWidth / 2, std::round(mid - m.tickHeight / 2), m.tickWidth, m.tickHeight));
    SliderKnob::paint(painter, QPointF(S::knobCentre(w, m_hooks.value(), m.knobSide), mid),
                      painter.device()->devicePixelRatioF(), isEnabled(), hasFocus(), colors.accent(), m.knobSide);
}
