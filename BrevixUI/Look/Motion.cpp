/*
 * Turns a wanted animation or transition into running Qt property animations. Both functions that
 * start one first pass the wish through the reduced-motion choice, then build their animations
 * with one shared helper. What they start deletes itself when it stops, so a returned pointer is
 * good only until then.
 */
#include "BrevixUI/Look/Motion.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

QPropertyAnimation* propertyAnimation(QObject* target, const QByteArray& property, const QVariant& from,
                                      const QVariant& to, const MotionSpec& timing, QObject* parent)
{
    auto* a = new QPropertyAnimation(target, property, parent);
    a->setStartValue(from);
    a->setEndValue(to);
    a->setDuration(timing.durationMs);
    a->setEasingCurve(timing.easing);
    return a;
}

// One view size away from its present place, whatever the parent's size: a view 80 high at (10,
// 40) starts at (10, -40) for the top edge. The place is read now, so the view must be laid out
// first.
QPoint offscreenStart(const QWidget* view, Qt::Edge edge)
{
    const QPoint at = view->pos();
    switch (edge) {
    case Qt::TopEdge:
        return at - QPoint(0, view->height());
    case Qt::BottomEdge:
        return at + QPoint(0, view->height());
    case Qt::LeftEdge:
        return at - QPoint(view->width(), 0);
    case Qt::RightEdge:
        return at + QPoint(view->width(), 0);
    }
    return at;
}

}

namespace Motion {

std::optional<MotionSpec> animation(const std::optional<MotionSpec>& wanted, const EnvironmentValues& env)
{
    return env.reduceMotion ? std::nullopt : wanted;
}

MotionTransition transition(const MotionTransition& wanted, const EnvironmentValues& env)
{
    return env.reduceMotion ? MotionTransition::fade(wanted.timing) : wanted;
}

QAbstractAnimation* animate(QObject* target, const QByteArray& property, const QVariant& to,
                            const std::optional<MotionSpec>& wanted, const EnvironmentValues& env)
{
    const auto chosen = animation(wanted, env);
    if (!chosen || chosen->durationMs <= 0) {
        target->setProperty(property.constData(), to);
        return nullptr;
    }
    // Starts from the value the property has at this moment. The target owns the animation, so it
    // cannot outlive what it changes.
    auto* a = propertyAnimation(target, property, target->property(property.constData()), to, *chosen, target);
    a->start(QAbstractAnimation::DeleteWhenStopped);
    return a;
}

QAbstractAnimation* showWith(QWidget* view, const MotionTransition& wanted, const EnvironmentValues& env)
{
    const MotionTransition t = transition(wanted, env);
    auto* group = new QParallelAnimationGroup(view);
    if (t.fades) {
        // The view owns the effect, and setting it replaces any graphics effect the view had
        // before.
        auto* opacity = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(opacity);
        group->addAnimation(propertyAnimation(opacity, "opacity", 0.0, 1.0, t.timing, group));
        // The effect costs every paint: gone once the view is fully shown.
        QObject::connect(group, &QAbstractAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
    }
    if (t.slidesFrom)
        group->addAnimation(propertyAnimation(view, "pos", offscreenStart(view, *t.slidesFrom), view->pos(), t.timing, group));
    view->show();
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}

}
