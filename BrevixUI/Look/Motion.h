// Motion that honours the desktop's reduced-motion wish. Callers say which animation or
// transition they want; with reduced motion an animation becomes none (the change applies at
// once) and a transition becomes a plain fade. Read from the design environment each time, so a
// changed setting applies at the next update.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"

#include <QByteArray>
#include <QEasingCurve>
#include <QVariant>

#include <optional>

class QAbstractAnimation;
class QObject;
class QWidget;

struct MotionSpec
{
    int durationMs = 200;
    QEasingCurve easing = QEasingCurve::InOutQuad;

    bool operator==(const MotionSpec&) const = default;
};

// How a view comes in (or goes): a fade, a slide from an edge, or both.
struct MotionTransition
{
    bool fades = true;
    std::optional<Qt::Edge> slidesFrom;
    MotionSpec timing;

    bool operator==(const MotionTransition&) const = default;

    static MotionTransition fade(MotionSpec timing = {}) { return {true, std::nullopt, timing}; }
};

namespace Motion {

// The animation to use: the caller's, or none with reduced motion.
std::optional<MotionSpec> animation(const std::optional<MotionSpec>& wanted, const EnvironmentValues& env);
// The transition to use: the caller's, or a plain fade with the caller's timing.
MotionTransition transition(const MotionTransition& wanted, const EnvironmentValues& env);

// Moves `target`'s property to `to`: animated by the caller's timing, or at once when there is
// none or motion is reduced (then gives nullptr).
QAbstractAnimation* animate(QObject* target, const QByteArray& property, const QVariant& to,
                            const std::optional<MotionSpec>& wanted, const EnvironmentValues& env);

// Shows `view` (already placed by its layout) with the transition in effect.
QAbstractAnimation* showWith(QWidget* view, const MotionTransition& wanted, const EnvironmentValues& env);

}
