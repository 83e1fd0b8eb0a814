/*
 * Keeps the drop motion's state as start points and targets and works out each position from the
 * time passed in, so it runs no timer itself. Setting the motion or the active flag writes the
 * eased marks and the glow; the reading methods only evaluate them at `now`. Breathing is a
 * separate lift added on top of the glow, and it starts only if the motion is already active.
 * Callers must take their times from one clock.
 */
#include "BrevixUI/DropMotionScene/DropMotionTimeline.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

void DropMotionTimeline::setMotion(DropMotion motion)
{
    if (motion == m_motion)
        return;
    m_motion = motion;
    const double on = m_active ? 1 : 0;
    for (EasedValue& mark : m_marks)
        mark.stand(on);
    m_glow.stand(on * glowRest);
    m_breathing = false;
}

void DropMotionTimeline::setActive(bool active, qint64 now, bool animated)
{
    const int ms = m_motion == DropMotion::fan ? cardMs : tileMs;
    // Breath has no marks; Fan only three.
    const int marks = m_motion == DropMotion::tiles ? DropMotionLayout::tileCount
        : m_motion == DropMotion::fan              ? DropMotionLayout::cardCount
                                                    : 0;
    const double target = active ? 1 : 0;
    for (int i = 0; i < int(m_marks.size()); ++i) {
        // The last of the six tiles waits 200 ms and then takes 260, so the entrance ends at 460
        // ms. Marks past the motion's count are set at once.
        if (animated && i < marks)
            // The mark stays where it is until its turn in the stagger comes.
            m_marks[i].head(target, now, ms, i * staggerMs);
        else
            m_marks[i].stand(target);
    }
    // Read before the breathing flag changes, because it includes the lift: a glow at 0.55 + 0.3
    // fades out from 0.85 instead of first dropping to 0.55.
    const double glowFrom = glowOpacity(now);
    m_glow.head(active ? glowRest : 0, now, animated ? glowMs : 0);
    m_glow.from = glowFrom;
    m_active = active;
    if (!active) {
        m_breathing = false;
    } else if (m_breathing) {
        // The swing carries on above the new resting level.
        m_glow.from = std::max(0.0, glowFrom - breathLift(now));
    }
}

void DropMotionTimeline::breathe(qint64 now, bool repeats, bool reduceMotion)
{
    if (!m_active)
        return;
    m_breathing = true;
    m_breathRepeats = repeats;
    m_breathHeld = reduceMotion;
    m_breathStart = now;
}

double DropMotionTimeline::shown(int index, qint64 now) const
{
    return m_marks.at(std::clamp(index, 0, int(m_marks.size()) - 1)).at(now);
}

double DropMotionTimeline::breathLift(qint64 now) const
{
    if (!m_breathing)
        return 0;
    if (m_breathHeld)
        return 1 - glowRest;
    static const QEasingCurve easeInOut(QEasingCurve::InOutQuad);
    const double cycles = std::max(0.0, double(now - m_breathStart) / breathMs);
    double up;
    if (!m_breathRepeats) {
        // A single breath ends at its top, so a settled glow stays at 0.55 + 0.45 = 1 after 800
        // ms.
        up = std::min(cycles, 1.0);
    } else {
        // Up over one period, back down over the next.
        const double phase = std::fmod(cycles, 2.0);
        // At 1000 ms `cycles` is 1.25 and `up` 0.75, which eases to 0.875 and lifts the glow by
        // about 0.39.
        up = phase <= 1 ? phase : 2 - phase;
    }
    return (1 - glowRest) * easeInOut.valueForProgress(up);
}

double DropMotionTimeline::glowOpacity(qint64 now) const
{
    return std::clamp(m_glow.at(now) + breathLift(now), 0.0, 1.0);
}

bool DropMotionTimeline::moving(qint64 now) const
{
    for (const EasedValue& mark : m_marks)
        if (!mark.arrived(now))
            return true;
    if (!m_glow.arrived(now))
        return true;
    return m_breathing && !m_breathHeld && (m_breathRepeats || now - m_breathStart < breathMs);
}
