/*
 * Turns a damped spring into a Qt easing curve and runs opacity fades along it. The settling time
 * serves twice, as the animation's duration and as the factor that maps its progress back to
 * seconds, so both must come from the same constants. A running fade is an animation parented to
 * the widget under a fixed name; that is how it is found, replaced or reported, with no state kept
 * elsewhere.
 */
#include "BrevixUI/CropBar/StageBarMotion.h"

#include "DesignKit/MainThread.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StageBarMotion {

double springPosition(double seconds, double response, double damping)
{
    if (!(seconds > 0))
        return 0;
    if (!(response > 0))
        return 1;
    const double w0 = 2 * std::numbers::pi / response;
    const double zeta = std::max(damping, 0.0);
    const double decay = std::exp(-zeta * w0 * seconds);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        // The sine term makes the starting speed zero, as for a spring let go at rest.
        return 1 - decay * (std::cos(wd * seconds) + zeta * w0 / wd * std::sin(wd * seconds));
    }
    // Critically damped or slower: no swing at all.
    return 1 - decay * (1 + w0 * seconds);
}

double springSettleSeconds(double response, double damping)
{
    if (!(response > 0) || !(damping > 0))
        return 0;
    const double w0 = 2 * std::numbers::pi / response;
    // Held below 1 because the root in the next line would otherwise reach zero and be divided by.
    const double zeta = std::min(damping, 0.999);
    // Solves exp(-zeta * w0 * t) / sqrt(1 - zeta * zeta) = 1/1000 for t, the bound on the swing.
    // Response 0.32 and damping 0.82 give ln(1747) / 16.1, about 0.464 s.
    return std::log(1000 / std::sqrt(1 - zeta * zeta)) / (zeta * w0);
}

namespace {

qreal cropSpring(qreal progress)
{
    // At its settling time the spring is near 1 but not exactly there, so the end is pinned.
    if (progress >= 1)
        return 1;
    // The curve passes 1 on its way: at progress 0.5, or 0.232 s, it stands at about 1.003. The
    // opacity effect bounds what it is given to 0...1.
    return springPosition(progress * springSettleSeconds(springResponse, springDamping), springResponse,
                          springDamping);
}

constexpr const char* fadeName = "stageBarFade";

}

QEasingCurve spring()
{
    QEasingCurve curve;
    curve.setCustomType(&cropSpring);
    return curve;
}

int springMs()
{
    return int(std::lround(springSettleSeconds(springResponse, springDamping) * 1000));
}

bool isFading(const QWidget* widget)
{
    return widget && widget->findChild<QPropertyAnimation*>(QLatin1String(fadeName), Qt::FindDirectChildrenOnly);
}

double opacity(const QWidget* widget)
{
    const auto* effect = widget ? qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

void fade(QWidget* widget, bool shown, bool reduceMotion, std::function<void()> finished)
{
    DesignKit::requireMainThread("StageBarMotion::fade");
    if (!widget)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    // Deleting the animation leaves its effect in place, so the new fade starts from the opacity
    // reached.
    if (auto* running = widget->findChild<QPropertyAnimation*>(QLatin1String(fadeName), Qt::FindDirectChildrenOnly))
        delete running;
    const double target = shown ? 1.0 : 0.0;
    const bool visibleNow = !widget->isHidden();
    // A widget still visible at opacity 0.4 and asked to show again is not at its end state: it
    // eases on from 0.4.
    if (reduceMotion || (visibleNow == shown && (!effect || effect->opacity() == target))) {
        // Nothing to ease: the end state at once (and no effect left to pass every paint through).
        if (effect)
            widget->setGraphicsEffect(nullptr);
        widget->setVisible(shown);
        if (finished)
            finished();
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        // A hidden widget gets opacity 0 before it is shown, or it could appear at full strength
        // first.
        effect->setOpacity(visibleNow ? 1.0 : 0.0);
        widget->setGraphicsEffect(effect);
    } else if (!visibleNow) {
        effect->setOpacity(0);
    }
    widget->setVisible(true);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setObjectName(QLatin1String(fadeName));
    animation->setStartValue(effect->opacity());
    animation->setEndValue(target);
    animation->setDuration(springMs());
    animation->setEasingCurve(spring());
    QPointer<QWidget> guard(widget);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [guard, shown, finished = std::move(finished)] {
        if (!guard)
            return;
        guard->setGraphicsEffect(nullptr);
        guard->setVisible(shown);
        if (finished)
            finished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}
