#include "BrevixUI/Look/ViewTransition.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace ViewTransition {

ViewMotion effective(const ViewMotion& wanted, bool reduceMotion)
{
    if (!reduceMotion)
        return wanted;
    return ViewMotion{true, 1, false, wanted.timing};
}

ViewFrame frameAt(const ViewMotion& motion, const QRectF& rest, double parentHeight, double progress)
{
    ViewFrame frame;
    frame.opacity = motion.fades ? std::clamp(progress, 0.0, 1.0) : 1;
    const double scale = motion.scaleFrom + (1 - motion.scaleFrom) * progress;
    QRectF rect(QPointF(), rest.size() * scale);
    rect.moveCenter(rest.center());
    if (motion.risesFromBottom)
        rect.translate(0, (1 - progress) * std::max(0.0, parentHeight - rest.top()));
    frame.rect = rect;
    return frame;
}

namespace {

// The effect a view coming in is drawn through, and its fade.
constexpr const char* enteringName = "viewTransition.entering";

bool plainFade(const ViewMotion& motion)
{
    return motion.scaleFrom == 1 && !motion.risesFromBottom;
}

QPropertyAnimation* timed(QObject* target, const QByteArray& property, double from, double to, const ViewMotion& motion)
{
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(motion.timing.durationMs);
    animation->setEasingCurve(motion.timing.easing);
    return animation;
}

// Draws `view` at `opacity` until the move ends; the effect costs every paint, so it goes then.
QGraphicsOpacityEffect* dim(QWidget* view, double opacity)
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setObjectName(QString::fromLatin1(enteringName));
    effect->setOpacity(opacity);
    view->setGraphicsEffect(effect);
    return effect;
}

void undim(QWidget* view, const QGraphicsOpacityEffect* effect)
{
    if (view && view->graphicsEffect() == effect)
        view->setGraphicsEffect(nullptr);
}

// Coming in, the view stays where it rests and takes the pointer and the keyboard from the first
// frame: a click made as soon as it appears reaches its control. A plain fade draws the view
// itself fading in (its hover and press states with it); a move (growing, rising) is played by a
// picture over it while the view under the picture is drawn fully transparent.
QAbstractAnimation* playIn(QWidget* view, const ViewMotion& motion)
{
    if (plainFade(motion)) {
        // Asked again while it fades in: the fade goes on.
        if (const QGraphicsEffect* effect = view->graphicsEffect();
            effect && effect->objectName() == QLatin1String(enteringName))
            if (auto* running = effect->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
                running && running->state() == QAbstractAnimation::Running)
                return running;
        QGraphicsOpacityEffect* effect = dim(view, motion.fades ? 0 : 1);
        QPropertyAnimation* animation = timed(effect, "opacity", motion.fades ? 0.0 : 1.0, 1.0, motion);
        // Not from inside the animation's own signal: the effect owns it.
        QObject::connect(animation, &QAbstractAnimation::finished, view,
                         [view = QPointer<QWidget>(view), effect] { undim(view, effect); }, Qt::QueuedConnection);
        animation->start();
        return animation;
    }
    auto* layer = new ViewTransitionLayer(view, motion, 0);
    QGraphicsOpacityEffect* effect = dim(view, 0);
    QPropertyAnimation* animation = timed(layer, "progress", 0.0, 1.0, motion);
    // Gone meanwhile, the view takes its picture with it.
    QObject::connect(view, &QObject::destroyed, layer, &QObject::deleteLater);
    QObject::connect(animation, &QAbstractAnimation::finished, layer, [layer, view = QPointer<QWidget>(view), effect] {
        undim(view, effect);
        layer->deleteLater();
    });
    layer->show();
    animation->start();
    return animation;
}

QAbstractAnimation* playOut(QWidget* view, const ViewMotion& motion)
{
    auto* layer = new ViewTransitionLayer(view, motion, 1);
    QPropertyAnimation* animation = timed(layer, "progress", 1.0, 0.0, motion);
    QObject::connect(animation, &QAbstractAnimation::finished, layer, &QObject::deleteLater);
    layer->show();
    animation->start();
    return animation;
}

bool playable(const QWidget* view, const ViewMotion& wanted)
{
    return view && view->parentWidget() && wanted.timing.durationMs > 0 && !view->size().isEmpty();
}

}

bool entering(const QWidget* view)
{
    const QGraphicsEffect* effect = view ? view->graphicsEffect() : nullptr;
    return effect && effect->objectName() == QLatin1String(enteringName);
}

QAbstractAnimation* enter(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env)
{
    return playable(view, wanted) ? playIn(view, effective(wanted, env.reduceMotion)) : nullptr;
}

QAbstractAnimation* leave(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env)
{
    return playable(view, wanted) ? playOut(view, effective(wanted, env.reduceMotion)) : nullptr;
}

}

ViewTransitionLayer::ViewTransitionLayer(QWidget* view, const ViewMotion& motion, double progress)
    : QWidget(view->parentWidget()), m_motion(motion), m_picture(view->grab()), m_rest(view->geometry()),
      m_progress(progress)
{
    setObjectName(QString::fromLatin1(objectNameText));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parentWidget()->rect());
    // Over the parent's other children for the short time it plays.
    raise();
}

void ViewTransitionLayer::setProgress(double progress)
{
    m_progress = progress;
    update();
}

ViewFrame ViewTransitionLayer::frame() const
{
    return ViewTransition::frameAt(m_motion, m_rest, height(), m_progress);
}

void ViewTransitionLayer::paintEvent(QPaintEvent*)
{
    const ViewFrame at = frame();
    if (at.opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(at.opacity);
    painter.drawPixmap(at.rect, m_picture, QRectF(m_picture.rect()));
}
