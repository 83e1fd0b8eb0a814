/*
 * Draws a short list of words on a rounded track as a one-of-several choice and reports where each
 * word lies. One calculation, plan(), feeds the painting, the choice rectangles, the tip's
 * position and the size hints, so they share one geometry. The layout is not stored: each call
 * works it out again from the words, font, selection, hover and width. The option values stay out
 * of this code, which sees them only through selectedIndex() and choiceTip().
 */
#include "BrevixUI/SettingsRail/RailSegmented.h"

#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Pointer/TipBubble.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The small shadow under a plate: the token's colour spread over its blur radius, offset by
// the token's offset, as a few widening layers whose opacities add up to the token's.
void smallShadow(QPainter& painter, const QRectF& plate, double radius, const Tokens::ShadowSpec& shadow)
{
    const QColor colour = Shadow::color(shadow);
    const double blur = Shadow::blurRadius(shadow);
    const QRectF moved = plate.translated(Shadow::offset(shadow));
    constexpr int layers = 3;
    for (int i = layers; i >= 1; --i) {
        // With a blur of 6 the layers reach 6, 4 and 2 beyond the plate, the widest first. Each
        // carries a third of the opacity, so the shadow is densest where all three overlap and
        // fades outwards.
        const double grow = blur * double(i) / layers;
        QColor layer = colour;
        layer.setAlphaF(colour.alphaF() / layers);
        ControlPaint::fillRounded(painter, moved.adjusted(-grow, -grow, grow, grow), radius + grow, layer);
    }
}

}

RailSegmentedView::RailSegmentedView(const QString& label, const QStringList& words, bool isEnabled,
                                     const QString& track, bool hugsContent, DefaultsStore& store, QWidget* parent)
    : RailChoiceControl(label, words, store, parent), m_track(track), m_hugsContent(hugsContent)
{
    setEnabled(isEnabled);
    setSizePolicy(hugsContent ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    ChoiceGroupAccessible::add("RailSegmentedView");
}

RailSegmentedPlan RailSegmentedView::plan() const
{
    return planRailSegmented(words(), wordFont(RailSegmentedPlan::wordSize), selectedIndex(), hovered(), m_hugsContent,
                             width());
}

QList<QRectF> RailSegmentedView::choiceRects() const
{
    QList<QRectF> rects;
    for (const RailSegmentFace& face : plan().segments)
        rects.append(face.rect);
    return rects;
}

bool RailSegmentedView::event(QEvent* event)
{
    // The base class goes first and its answer is what is returned; the switch only keeps the
    // bubble in step with where the control now stands.
    const bool handled = RailChoiceControl::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        showForcedTip();
        break;
    default:
        break;
    }
    return handled;
}

void RailSegmentedView::showForcedTip()
{
    // Cheap when nothing is forced, which is always so outside the proofs.
    const std::optional<QString> forced = Tip::forcedTip(this);
    const QList<QRectF> rects = choiceRects();
    int named = -1;
    // An empty forced tip must not be searched for: an option without a tip also gives an empty
    // sentence and would match. The first matching option wins.
    if (forced && !forced->isEmpty()) {
        for (int i = 0; i < rects.size() && named < 0; ++i)
            if (choiceTip(i) == *forced)
                named = i;
    }
    if (named < 0) {
        // Without a bubble this deletes null, which does nothing; after a deletion the QPointer
        // reads null by itself.
        delete m_forcedBubble.data();
        return;
    }
    Tip::showForced(m_forcedBubble, this, rects[named].toAlignedRect(), TipContent(*forced), store());
}

QSize RailSegmentedView::sizeHint() const
{
    const QSizeF ideal = plan().idealSize;
    return {int(std::ceil(ideal.width())), int(std::ceil(ideal.height()))};
}

QSize RailSegmentedView::minimumSizeHint() const
{
    if (m_hugsContent)
        return sizeHint();
    // Stretched, it may narrow to 4, the padding of both sides, which is also the narrowest track
    // the plan lays out.
    return {int(2 * RailSegmentedPlan::padding), sizeHint().height()};
}

void RailSegmentedView::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const RailSegmentedPlan layout = plan();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(Tokens::opacityDisabled);
    ControlPaint::fillRounded(painter, layout.track, RailSegmentedPlan::trackRadius, colors(m_track));
    for (qsizetype i = 0; i < layout.segments.size(); ++i) {
        const RailSegmentFace& face = layout.segments[i];
        if (face.plate) {
            // The shadow spreads under the plate as well, so the plate has to be painted after it.
            smallShadow(painter, face.rect, RailSegmentedPlan::plateRadius, colors.shadow(Tokens::e1Shadow));
            ControlPaint::fillRounded(painter, face.rect, RailSegmentedPlan::plateRadius, colors(QStringLiteral("panel")));
        }
        ControlPaint::textLine(painter, face.font, face.rect, face.text, colors(face.textToken), true);
        if (showsFocusOn(int(i)))
            ControlPaint::focusRing(painter, face.rect, RailSegmentedPlan::plateRadius, colors.accent());
    }
}
