#include "BrevixUI/Look/ViewTransition.h"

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

QAbstractAnimation* play(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env, bool entering)
{
    if (!view || !view->parentWidget() || wanted.timing.durationMs <= 0 || view->size().isEmpty())
        return nullptr;
    const ViewMotion motion = effective(wanted, env.reduceMotion);
    auto* layer = new ViewTransitionLayer(view, motion, entering ? 0 : 1);
    auto* animation = new QPropertyAnimation(layer, "progress", layer);
    animation->setStartValue(entering ? 0.0 : 1.0);
    animation->setEndValue(entering ? 1.0 : 0.0);
    animation->setDuration(motion.timing.durationMs);
    animation->setEasingCurve(motion.timing.easing);
    if (entering) {
        // The view waits hidden under its picture; gone meanwhile, the picture goes with it.
        view->hide();
        QObject::connect(view, &QObject::destroyed, layer, &QObject::deleteLater);
        QObject::connect(animation, &QAbstractAnimation::finished, layer, [layer, view = QPointer<QWidget>(view)] {
            if (view)
                view->show();
            layer->deleteLater();
        });
    } else {
        QObject::connect(animation, &QAbstractAnimation::finished, layer, &QObject::deleteLater);
    }
    layer->show();
    animation->start();
    return animation;
}

}

QAbstractAnimation* enter(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env)
{
    return play(view, wanted, env, true);
}

QAbstractAnimation* leave(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env)
{
    return play(view, wanted, env, false);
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
