/*
 * Shows the empty stage's invitation and, separately, the highlight frame. A change of drag state
 * or motion goes through moveToLook, which tells the motion scene and animates three properties;
 * their setters write m_look and refresh what depends on it. Positions come from plan(), computed
 * afresh from the size, icon and text scale. relayout applies them to the icon and button children
 * while paintEvent draws the texts, so both work from the same plan and look.
 */
#include "BrevixUI/MainWindow/DropTarget.h"

#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Eases out, as every move of the invitation does.
MotionSpec invitationEaseOut(int durationMs)
{
    return MotionSpec{durationMs, QEasingCurve::OutQuad};
}

QRect outward(const QRectF& rect)
{
    return rect.toAlignedRect();
}

// The icon: drawn stretched into its 64 x 64 frame at the opacity the invitation gives it.
class DropTargetIcon : public QWidget
{
public:
    explicit DropTargetIcon(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("empty.mark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The opacity is passed in because the parent's painter opacity does not reach a child widget.
    void setPicture(const QPixmap& picture, double opacity)
    {
        m_picture = picture;
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull() || m_opacity <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1;
};

}

DropTargetButton::DropTargetButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(DropTargetPlan::chooseFiles);
    // Focus comes by Tab and not by click, so clicking does not bring up the ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

// Hides QWidget::setFont: the button measures and paints with a UIFont, and a new one changes the
// size hint.
void DropTargetButton::setFont(const UIFont& font)
{
    m_font = font;
    updateGeometry();
    update();
}

void DropTargetButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

// Rounds up so the text is not clipped: a text of 90.2 by 18.4 gives 91 + 8 = 99 by 19 + 8 = 27.
QSize DropTargetButton::sizeHint() const
{
    return {int(std::ceil(m_font.advance(text()))) + 2 * ringRoom, int(std::ceil(m_font.height())) + 2 * ringRoom};
}

void DropTargetButton::paintEvent(QPaintEvent*)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setPen(env.colors().accent());
    m_font.draw(painter, QPointF(ringRoom, ringRoom + m_font.ascent()), text());
    // The ring is drawn inside the button: a child cannot paint beyond its own rectangle.
    if (hasFocus()) {
        // The ring keeps full strength even while the text is faded out.
        painter.setOpacity(1);
        ControlPaint::focusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 4, env.colors().accent());
    }
}

// The slot goes in first and relayout comes last, when the children it places exist. The text size
// can change through an override or through the stored setting, hence the two connections besides
// the environment's.
DropTarget::DropTarget(std::function<void()> onPick, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_iconView(new DropTargetIcon(this)), m_button(new DropTargetButton(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMotionScene(new DropMotionSlot(this));
    m_iconView->hide();
    // Without a callback the button stays visible but disabled.
    if (onPick)
        connect(m_button, &QAbstractButton::clicked, this, [onPick = std::move(onPick)] { onPick(); });
    else
        m_button->setEnabled(false);
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { relayout(); });
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] { relayout(); });
    connect(&store, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == TextScale::key)
            relayout();
    });
    relayout();
}

void DropTarget::setTargeted(bool targeted)
{
    // Repeated reports of the same state must not restart the scene or the animations.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    moveToLook();
}

void DropTarget::setMotion(DropMotion motion)
{
    if (motion == m_motion)
        return;
    m_motion = motion;
    moveToLook();
}

void DropTarget::moveToLook()
{
    // The QPointer turns null if the scene is destroyed elsewhere; the invitation then carries on
    // without one.
    if (m_motionScene)
        m_motionScene->setState(m_motion, m_targeted);
    const DropTargetLook to = dropTargetLook(m_targeted, m_motion);
    const EnvironmentValues env = DesignEnvironment::values(this);
    // Off screen (a proof) the invitation is drawn in its end state at once.
    const auto timing = [this](int durationMs) -> std::optional<MotionSpec> {
        if (!isVisible())
            return std::nullopt;
        return invitationEaseOut(durationMs);
    };
    // These names match the Q_PROPERTY declarations in the header; keep the two in step.
    Motion::animate(this, "iconTitleOpacity", to.iconTitleOpacity, timing(DropTargetPlan::iconTitleMs), env);
    Motion::animate(this, "iconTitleOffset", to.iconTitleOffset, timing(DropTargetPlan::iconTitleMs), env);
    Motion::animate(this, "restOpacity", to.restOpacity, timing(DropTargetPlan::restMs), env);
}

void DropTarget::setIcon(const QPixmap& icon)
{
    m_icon = icon;
    m_iconView->setVisible(!icon.isNull());
    relayout();
}

// Takes ownership: the previous scene is deleted and the new one becomes a child. A null scene
// leaves the invitation without any.
void DropTarget::setMotionScene(DropMotionSlot* scene)
{
    // Also protects the current scene, which would otherwise be deleted and then used again.
    if (m_motionScene == scene)
        return;
    delete m_motionScene;
    m_motionScene = scene;
    if (scene) {
        scene->setParent(this);
        scene->setGeometry(rect());
        // Below its siblings, so the icon and button stay on top of the motion.
        scene->lower();
        // Changing a widget's parent hides it, so it has to be shown again.
        scene->show();
        scene->setState(m_motion, m_targeted);
    }
}

DropTargetPlan DropTarget::plan() const
{
    return planDropTarget(QSizeF(size()), !m_icon.isNull(),
                          TextScale::percent(m_store));
}

// Needs relayout rather than a plain repaint, because the icon child receives its opacity there.
void DropTarget::setIconTitleOpacity(double value)
{
    m_look.iconTitleOpacity = value;
    relayout();
}

void DropTarget::setIconTitleOffset(double value)
{
    m_look.iconTitleOffset = value;
    relayout();
}

// Nothing moves with this value, so the button and a repaint are enough.
void DropTarget::setRestOpacity(double value)
{
    m_look.restOpacity = value;
    m_button->setOpacity(value);
    update();
}

// An area a million wide keeps the texts from breaking; the height passed has no influence on
// fittingSize.
QSize DropTarget::sizeHint() const
{
    // What the column would like: each text on one line.
    return planDropTarget(QSizeF(1e6, height()), !m_icon.isNull(), TextScale::percent(m_store)).fittingSize.toSize();
}

void DropTarget::relayout()
{
    const DropTargetPlan layout = plan();
    if (layout.icon) {
        m_iconView->setGeometry(outward(layout.icon->translated(0, m_look.iconTitleOffset)));
        static_cast<DropTargetIcon*>(m_iconView)->setPicture(m_icon, m_look.iconTitleOpacity);
    }
    m_button->setFont(layout.buttonFont);
    const double room = DropTargetButton::ringRoom;
    // Grown by the room the button leaves around its text, which puts the text back on the planned
    // spot: a rectangle at 100, 200 gives a button at 96, 196 that draws its text 4 further in.
    m_button->setGeometry(outward(layout.buttonRect.adjusted(-room, -room, room, room)));
    m_button->setOpacity(m_look.restOpacity);
    update();
}

void DropTarget::resizeEvent(QResizeEvent*)
{
    if (m_motionScene)
        m_motionScene->setGeometry(rect());
    relayout();
}

void DropTarget::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const DropTargetPlan layout = plan();
    QPainter painter(this);
    // Filled before any opacity is set, so the background stays solid while the texts fade.
    painter.fillRect(rect(), colors(QStringLiteral("canvas")));
    const auto drawText = [&painter](const UIFont& font, const QRectF& rect, const QString& text) {
        font.draw(painter, QPointF(rect.left(), rect.top() + font.ascent()), text);
    };
    // The title uses the same opacity and offset as the icon in relayout, so the two move as one.
    painter.setOpacity(m_look.iconTitleOpacity);
    layout.titleLines.paint(painter, layout.titleRect.translated(0, m_look.iconTitleOffset).topLeft(),
                            colors(QStringLiteral("text1")));
    painter.setOpacity(m_look.restOpacity);
    layout.formatsLines.paint(painter, layout.formatsRect.topLeft(), colors(QStringLiteral("text3")));
    painter.setPen(colors(QStringLiteral("text3")));
    drawText(layout.hintFont, layout.hintRect, DropTargetPlan::pasteHint);
}

DropHighlight::DropHighlight(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("dropHighlight"));
}

void DropHighlight::paintEvent(QPaintEvent*)
{
    const QColor brand = DesignEnvironment::values(this).colors().brand();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // A side of 24 or less leaves nothing inside the two insets; 40 by 20 would give a height of
    // -4.
    if (frame.isEmpty())
        return;
    // Stroked inside its own edge: the path runs half a line in from the frame.
    const double half = lineWidth / 2;
    const QRectF stroke = frame.adjusted(half, half, -half, -half);
    QColor fill = brand;
    // Multiplied by the brand's own alpha, so a translucent brand gives a fainter fill.
    fill.setAlphaF(float(fillOpacity * brand.alphaF()));
    QPainterPath outline;
    outline.addRoundedRect(frame, radius, radius);
    painter.fillPath(outline, fill);
    QPen pen(brand, lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Qt measures dashes in line widths: 6 on and 4 off at a width of 2.
    pen.setDashPattern({6 / lineWidth, 4 / lineWidth});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The path runs 1 inside the frame, so its radius is 12 - 1 = 11 and the stroke's outer edge
    // follows the fill's corner of 12.
    painter.drawRoundedRect(stroke, radius - half, radius - half);
}
