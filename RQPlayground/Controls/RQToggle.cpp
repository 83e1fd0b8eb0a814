/*
 * Paints a check box as a title and a sliding switch. The checked state stays in QCheckBox;
 * m_progress, from 0 to 1, is the drawn position and sets both the knob's place and the strength
 * of the colours. A click passes through nextCheckState(), which marks it so that follow()
 * animates, while a state set from code is shown at once. Layout and painting share trackRect()
 * and the same title measure.
 */
#include "RQPlayground/Controls/RQToggle.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Paint/RQPaint.h"
#include "RQPlayground/Tokens/RQColors.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace RQGenerated;

RQToggle::RQToggle(const QString& title, bool isOn, bool hugging, QWidget* parent)
    : QCheckBox(title, parent), m_hugging(hugging), m_progress(isOn ? 1 : 0)
{
    // Set before toggled is connected, so follow() does not run during construction; m_progress
    // already has the matching value.
    setChecked(isOn);
    setSizePolicy(hugging ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, &RQToggle::follow);
    ControlEnvironment::follow(this);
}

void RQToggle::nextCheckState()
{
    // The base class emits toggled inside this call, so follow() sees the flag only for changes
    // that come from a click. It must be cleared afterwards, or a later setChecked() would animate
    // too.
    m_clicked = true;
    QCheckBox::nextCheckState();
    m_clicked = false;
}

void RQToggle::follow(bool on)
{
    // Stopped first in both cases: a click animation still running would otherwise overwrite the
    // position set below.
    m_motion.stop();
    if (!m_clicked) {
        m_progress = on ? 1 : 0;
        update();
        return;
    }
    if (RQEnvironment::reduceMotion(this)) {
        m_motion.setDuration(int(std::lround(Motion::t200 * 1000)));
        m_motion.setEasingCurve(RQPaint::easeOut());
    } else {
        m_motion.setDuration(RQSpring::tokenDurationMs());
        m_motion.setEasingCurve(RQSpring::tokenCurve());
    }
    // Starts from the drawn position, so a second click in mid-travel turns the knob round where
    // it is.
    m_motion.setStartValue(m_progress);
    m_motion.setEndValue(on ? 1.0 : 0.0);
    m_motion.start();
}

QFont RQToggle::titleFont() const
{
    return RQEnvironment::textRole(this, RQTextRole::body).font();
}

double RQToggle::titleWidth() const
{
    return QFontMetricsF(titleFont()).horizontalAdvance(text());
}

QSize RQToggle::sizeHint() const
{
    // Hugging: title, 12, switch. Otherwise title, 16, the spacer's least 8, 16, switch.
    const double gaps = m_hugging ? Space::s12 : Space::s16 + Space::s8 + Space::s16;
    const double rowHeight = std::max(trackHeight, QFontMetricsF(titleFont()).height());
    // Room for the shadow is kept above, below and to the right of the switch, because painting
    // cannot go outside the widget.
    return {int(std::ceil(titleWidth() + gaps + trackWidth + shadowRoom)), int(std::ceil(rowHeight + 2 * shadowRoom))};
}

QRectF RQToggle::trackRect() const
{
    // A hugging switch follows its title; otherwise it sits at the right edge, less the shadow
    // room.
    const double x = m_hugging ? std::ceil(titleWidth()) + Space::s12 : width() - shadowRoom - trackWidth;
    return {x, (height() - trackHeight) / 2, trackWidth, trackHeight};
}

QRectF RQToggle::knobRect() const
{
    const QRectF track = trackRect();
    const double inset = (trackHeight - knob) / 2;
    // The track's round ends have a radius of half its height, so the knob's centre moves between
    // their centres, a distance of width less height.
    const double travel = trackWidth - trackHeight;
    return {track.x() + travel * m_progress + inset, track.y() + inset, knob, knob};
}

bool RQToggle::hitButton(const QPoint& pos) const
{
    // The whole widget takes clicks, including the gap between title and switch, instead of the
    // area the platform style gives a check box.
    return rect().contains(pos);
}

bool RQToggle::event(QEvent* event)
{
    // The title font may have changed, and with it the size hint.
    if (event->type() == RQEnvironment::changeEvent())
        updateGeometry();
    return QCheckBox::event(event);
}

void RQToggle::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = RQEnvironment::scheme(this);
    const RQColors colors(scheme);
    // Alpha and opacity need 0 to 1, so they use the clamped amount; knobRect() uses m_progress as
    // it is, so a curve that overshoots can still carry the knob past its end.
    const double on = std::clamp(m_progress, 0.0, 1.0);
    const double ratio = devicePixelRatioF();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(titleFont());
    painter.setPen(colors.color(RQColorName::inkPrimary));
    // One point to spare keeps rounding from clipping the last letter.
    painter.drawText(QRectF(0, 0, titleWidth() + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());

    const QRectF track = trackRect();
    const QPainterPath trackShape = RQPaint::capsule(track);
    QColor affirmative = colors.color(RQColorName::controlAffirmative);

    // The glow under the track (clear when off).
    QColor glow = affirmative;
    glow.setAlphaF(float(0.45 * on));
    RQPaint::shadow(painter, trackShape, glow, 6, QPointF(0, 3), QRectF(rect()), ratio);

    // Off fill fading out as the on gradient fades in.
    painter.fillPath(trackShape, colors.color(RQColorName::lineDefault));
    if (on > 0) {
        // Saved and restored so that the opacity applies to the gradient alone and not to the
        // shade and knob that follow.
        painter.save();
        painter.setOpacity(on);
        QLinearGradient fill(track.topLeft(), track.bottomLeft());
        QColor top = affirmative;
        top.setAlphaF(0.82f);
        fill.setColorAt(0, top);
        fill.setColorAt(1, affirmative);
        painter.fillPath(trackShape, fill);
        painter.restore();
    }
    // Ends at the track's middle, and beyond it the gradient stays transparent, so only the upper
    // half darkens: from 0.08 at the top edge when off to 0.12 when on.
    QLinearGradient shade(track.topLeft(), QPointF(track.left(), track.center().y()));
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(0.08 + 0.04 * on)));
    shade.setColorAt(1, Qt::transparent);
    painter.fillPath(trackShape, shade);

    QPainterPath knobShape;
    knobShape.addEllipse(knobRect());
    const RQShadowModifier knobShadow = RQEnvironment::tokenShadow(this, Shadow::y4);
    RQPaint::shadow(painter, knobShape, knobShadow.color(), knobShadow.radius(), knobShadow.offset(), QRectF(rect()),
                    ratio);
    painter.fillPath(knobShape, Qt::white);
}
