/*
 * Multiplies the factors of a burst of zoom events into one magnification, keeping the first
 * event's position until end() clears both.
 */
#include "BrevixUI/SplitPreview/WheelPinch.h"

#include <algorithm>
#include <cmath>

double WheelPinch::apply(double factor, QPointF at)
{
    if (!m_start) {
        m_start = at;
        m_magnification = 1;
    }
    if (std::isfinite(factor))
        m_magnification *= std::clamp(factor, 0.5, 2.0);
    return m_magnification;
}

double WheelPinch::wheel(double notches, QPointF at)
{
    // Two notches give 1.1 × 1.1 = 1.21; eight give about 2.14, which apply() cuts to 2.
    return apply(std::isfinite(notches) ? std::pow(notchFactor, std::clamp(notches, -8.0, 8.0)) : 1, at);
}

double WheelPinch::gesture(double delta, QPointF at)
{
    return apply(std::isfinite(delta) ? 1 + delta : 1, at);
}

bool WheelPinch::end()
{
    const bool was = m_start.has_value();
    m_start.reset();
    m_magnification = 1;
    return was;
}
