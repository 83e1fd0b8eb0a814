/*
 * Evaluates a damped spring in closed form and wraps it as an easing curve that lasts as long as
 * the spring takes to settle, so a share of the duration converts straight back to spring seconds.
 */
#include "BrevixUI/Look/SpringCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SpringCurve {

double value(const SpringSpec& spring, double seconds)
{
    if (seconds <= 0)
        return 0;
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-3);
    const double zeta = std::clamp(spring.dampingFraction, 0.0, 1.0);
    const double decay = std::exp(-zeta * omega * seconds);
    // At damping 1 the swing frequency below becomes zero and would be divided by, so this case
    // has its own formula.
    if (zeta >= 1)
        return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

int settleMs(const SpringSpec& spring)
{
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-3);
    // The floor keeps the time finite: with no damping the envelope never shrinks.
    const double zeta = std::clamp(spring.dampingFraction, 0.05, 1.0);
    // The envelope e^(-zeta omega t) falls under a thousandth.
    return int(std::ceil(std::log(1000.0) / (zeta * omega) * 1000));
}

namespace {

// QEasingCurve takes a plain function: one per spring, the spring fixed at compile time.
template <double Response, double Damping>
qreal progress(qreal share)
{
    // The spring is still up to about a thousandth off when its time ends; this lands the value
    // exactly on target.
    if (share >= 1)
        return 1;
    const SpringSpec spring{Response, Damping, 0};
    return value(spring, share * settleMs(spring) / 1000.0);
}

template <double Response, double Damping>
MotionSpec timing()
{
    QEasingCurve curve;
    curve.setCustomType(&progress<Response, Damping>);
    return MotionSpec{settleMs(SpringSpec{Response, Damping, 0}), curve};
}

}

MotionSpec chrome()
{
    // Settles in 430 ms: ln 1000 / (0.82 * 2 pi / 0.32) is 0.42904 s, rounded up.
    return timing<0.32, 0.82>();
}

MotionSpec dockedBar()
{
    return timing<0.2, 0.85>();
}

}
