/*
 * Paints one of three motions from a timeline that tells, for a given instant, how far each mark
 * is shown. setState() and showEvent() feed changes into the timeline, and runClock() then starts
 * or stops a frame timer that does nothing but ask for repaints while something moves.
 * paintEvent() reads the time once and hands it to the painter of the current motion. The painting
 * therefore keeps no progress of its own, and a late or dropped frame does not slow the motion.
 */
#include "BrevixUI/DropMotionScene/DropMotionScene.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

DropMotionScene::DropMotionScene(bool repeats, bool animates, QWidget* parent)
    : DropMotionSlot(parent), m_repeats(repeats), m_animates(animates)
{
    setObjectName(QStringLiteral("dropMotionScene"));
    // Decoration only: nothing to read out, nothing to click.
    ControlAccessibility::add("DropMotionScene", ControlAccessibility::hidden);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clock.start();
    // 16 ms is roughly 60 frames a second.
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        // The repaint is requested before the check, so the tick that finds the motion finished
        // still draws its final state.
        update();
        if (!m_timeline.moving(now()))
            m_frame.stop();
    });
}

void DropMotionScene::setFramed(bool framed)
{
    m_framed = framed;
    update();
}

bool DropMotionScene::reducesMotion() const
{
    return DesignEnvironment::values(this).reduceMotion;
}

double DropMotionScene::shownFraction(int index) const
{
    return m_timeline.shown(index, now());
}

double DropMotionScene::glowOpacity() const
{
    return m_timeline.glowOpacity(now());
}

// Both comparisons must be made before the timeline is updated, or no change would be seen. A
// repeated call with the same values restarts nothing. A hidden scene, reduced motion or
// m_animates off turns the change of activity into a jump; a hidden scene's breathing is left to
// showEvent().
void DropMotionScene::setState(DropMotion motion, bool active)
{
    const bool motionChanged = motion != m_timeline.motion();
    const bool activeChanged = active != m_timeline.isActive();
    DropMotionSlot::setState(motion, active);
    m_timeline.setMotion(motion);
    if (activeChanged)
        m_timeline.setActive(active, now(), m_animates && isVisible() && !reducesMotion());
    // Breathing starts again at every change, and when Breath takes over an active scene.
    if (active && motion == DropMotion::breath && (activeChanged || motionChanged) && isVisible())
        startBreathing();
    runClock();
    update();
}

// Qt already counts the widget as visible when this event arrives, so runClock() can start the
// timer.
void DropMotionScene::showEvent(QShowEvent* event)
{
    DropMotionSlot::showEvent(event);
    // Breath starts breathing on appearance.
    if (isActive() && motion() == DropMotion::breath)
        startBreathing();
    runClock();
}

// Stops the repaints but leaves the timeline alone; showEvent() starts the timer again if
// something is still moving by then.
void DropMotionScene::hideEvent(QHideEvent* event)
{
    DropMotionSlot::hideEvent(event);
    m_frame.stop();
}

void DropMotionScene::startBreathing()
{
    m_timeline.breathe(now(), m_repeats, reducesMotion());
}

void DropMotionScene::runClock()
{
    if (isVisible() && m_timeline.moving(now())) {
        // Starting a running QTimer restarts its interval, so frequent calls could keep putting
        // off the next frame.
        if (!m_frame.isActive())
            m_frame.start();
    } else {
        m_frame.stop();
    }
}

void DropMotionScene::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_framed) {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect()), frameRadius, frameRadius);
        painter.fillPath(frame, DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
        // The clip stays set for the marks painted below, so they are cut at the frame's rounded
        // corners.
        painter.setClipPath(frame);
    }
    const double s = scaleFor(width());
    // One instant serves the whole frame, so the marks are not drawn at slightly different times.
    const qint64 at = now();
    switch (motion()) {
    case DropMotion::tiles:
        paintTiles(painter, s, at);
        break;
    case DropMotion::breath:
        paintGlow(painter, s, at);
        break;
    case DropMotion::fan:
        paintCards(painter, s, at);
        break;
    }
}

// Each tile fades in while growing about its centre: half shown, its scale is 0.94 + 0.06 × 0.5 =
// 0.97. Tiles left empty by a very small scene are skipped.
void DropMotionScene::paintTiles(QPainter& painter, double s, qint64 at) const
{
    const QColor brand = DesignEnvironment::values(this).colors().brand();
    const double radius = DropMotionLayout::tileRadius(s);
    const auto tiles = DropMotionLayout::tiles(size());
    painter.setPen(QPen(Opacity::of(brand, 0.22), 1));
    painter.setBrush(Opacity::of(brand, 0.09));
    for (int i = 0; i < DropMotionLayout::tileCount; ++i) {
        const double shown = m_timeline.shown(i, at);
        const QRectF& tile = tiles.at(i);
        if (shown <= 0 || tile.isEmpty())
            continue;
        painter.save();
        painter.setOpacity(shown);
        const double scale = DropMotionLayout::tileHiddenScale + (1 - DropMotionLayout::tileHiddenScale) * shown;
        painter.translate(tile.center());
        painter.scale(scale, scale);
        painter.translate(-tile.center());
        // The border lies inside the tile's edge.
        painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.restore();
    }
}

// Four strips fade inward from the edges. They overlap in the corners, where the glow is therefore
// stronger.
void DropMotionScene::paintGlow(QPainter& painter, double s, qint64 at) const
{
    const double opacity = m_timeline.glowOpacity(at);
    if (opacity <= 0)
        return;
    const QColor glow = Opacity::of(DesignEnvironment::values(this).colors().brand(), 0.7);
    // The same colour at zero opacity, so the gradient fades out without shifting towards another
    // hue.
    const QColor clear = Opacity::of(glow, 0);
    const double g = DropMotionLayout::glowDepth(s);
    const double w = width();
    const double h = height();
    const auto strip = [&](const QRectF& area, QPointF from, QPointF to) {
        QLinearGradient gradient(from, to);
        gradient.setColorAt(0, glow);
        gradient.setColorAt(1, clear);
        painter.fillRect(area, gradient);
    };
    painter.setOpacity(opacity);
    strip(QRectF(0, 0, w, g), {0, 0}, {0, g});
    strip(QRectF(0, h - g, w, g), {0, h}, {0, h - g});
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double leading = rightToLeft ? w : 0;
    const double trailing = rightToLeft ? 0 : w;
    // The sign turns the gradients round with the layout direction. At w = 900 and g = 90, the
    // leading strip runs from 0 to 90 left to right, and from 900 to 810 right to left.
    const double inward = rightToLeft ? -g : g;
    strip(QRectF(rightToLeft ? w - g : 0, 0, g, h), {leading, 0}, {leading + inward, 0});
    strip(QRectF(rightToLeft ? 0 : w - g, 0, g, h), {trailing, 0}, {trailing - inward, 0});
}

// Cards are painted in index order, so a later one covers an earlier one. Each moves out from the
// centre, turns and grows together: at s = 1 and half shown, card 0 sits at (-75, -37), turned by
// -7 degrees, at scale 0.8 + 0.2 × 0.5 = 0.9.
void DropMotionScene::paintCards(QPainter& painter, double s, qint64 at) const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const QColor brand = colors.brand();
    const QColor border = colors(QStringLiteral("borderStrong"));
    const QColor lift = colors(QStringLiteral("rowLift"));
    const QSizeF size = DropMotionLayout::cardSize(s);
    const double radius = DropMotionLayout::cardRadius(s);
    const double innerRadius = DropMotionLayout::cardInnerRadius(s);
    const QPointF centre = QRectF(rect()).center();
    const QRectF card(QPointF(-size.width() / 2, -size.height() / 2), size);
    // The inner picture is inset by the corner radius: at s = 1 a card of 92 × 68 with radius 8
    // leaves 76 × 52.
    const QRectF inner = card.adjusted(radius, radius, -radius, -radius);
    QLinearGradient fill(inner.topLeft(), inner.bottomRight());
    fill.setColorAt(0, Opacity::of(brand, 0.55));
    fill.setColorAt(1, Opacity::of(brand, 0.15));
    for (int i = 0; i < DropMotionLayout::cardCount; ++i) {
        const double shown = m_timeline.shown(i, at);
        if (shown <= 0)
            continue;
        const DropMotionLayout::CardPlace place = DropMotionLayout::cardPlace(i, s);
        painter.save();
        painter.setOpacity(shown);
        // The order matters: moving first keeps the offset in the scene's own axes, and turning
        // and scaling then act about the card's centre, since card is laid out around (0, 0).
        painter.translate(centre + place.offset * shown);
        painter.rotate(place.angle * shown);
        const double scale = DropMotionLayout::cardHiddenScale + (1 - DropMotionLayout::cardHiddenScale) * shown;
        painter.scale(scale, scale);
        // A soft shadow below: rings of black growing fainter out to the blur radius (cheap enough
        // to draw every frame, unlike a blur).
        const double blur = 12 * s;
        painter.setPen(Qt::NoPen);
        constexpr int rings = 6;
        painter.setBrush(Opacity::of(Qt::black, 0.45 / rings));
        // At s = 1 the rings reach from 6 down to 1 beyond the card's edge, lowered by 8. Each
        // adds black at 0.45 / 6 = 0.075, so the outermost band is faintest and the part under all
        // six comes to about 0.37. The corner radius grows with the spread to keep the corners
        // parallel.
        for (int ring = rings; ring >= 1; --ring) {
            const double spread = blur * ring / rings;
            painter.drawRoundedRect(card.translated(0, 8 * s).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
                                    radius + spread / 2, radius + spread / 2);
        }
        painter.setPen(QPen(border, 1));
        painter.setBrush(lift);
        // The half-pixel inset keeps the 1-wide border, which is centred on its path, inside the
        // card's edge.
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(inner, innerRadius, innerRadius);
        painter.restore();
    }
}
