#include "BrevixUI/DropMotionScene/DropMotionTimeline.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

double DropMotionTimeline::Eased::at(qint64 now) const
{
    if (arrived(now))
        return to;
    if (now <= start)
        return from;
    static const QEasingCurve easeOut(QEasingCurve::OutQuad);
    const double t = std::clamp(double(now - start) / ms, 0.0, 1.0);
    return from + (to - from) * easeOut.valueForProgress(t);
}

void DropMotionTimeline::setMotion(DropMotion motion)
{
    if (motion == m_motion)
        return;
    m_motion = motion;
    const double on = m_active ? 1 : 0;
    for (Eased& mark : m_marks)
        mark = {on, on, 0, 0};
    m_glow = {on * glowRest, on * glowRest, 0, 0};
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
        Eased& mark = m_marks[i];
        const double from = shown(i, now);
        if (!animated || from == target || i >= marks) {
            mark = {target, target, now, 0};
            continue;
        }
        // The delay is part of the way: the mark stays where it is until its turn comes.
        mark = {from, target, now + i * staggerMs, ms};
    }
    const double glowFrom = glowOpacity(now);
    m_glow = {glowFrom, active ? glowRest : 0, now, animated ? glowMs : 0};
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
        up = std::min(cycles, 1.0);
    } else {
        // Up over one period, back down over the next.
        const double phase = std::fmod(cycles, 2.0);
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
    for (const Eased& mark : m_marks)
        if (!mark.arrived(now))
            return true;
    if (!m_glow.arrived(now))
        return true;
    return m_breathing && !m_breathHeld && (m_breathRepeats || now - m_breathStart < breathMs);
}
