/*
 * Paints the three drop motions, working out each value from elapsed time when it is needed
 * instead of storing it per frame. A change of state freezes every element's present progress as
 * its new starting point, sets the target and starts one clock, while a second clock runs the
 * breathing. The frame timer merely asks for repaints and stops once neither clock has anything
 * left to show. An invalid clock stands for "no transition", so values then sit at their target.
 */
#include "BrevixUI/MainWindow/DropMotionScene.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int tileCount = 6;
constexpr int cardCount = 3;
constexpr double glowLow = 0.55;

struct CardPlace
{
    double dx;
    double dy;
    double angle;
};
// Offsets from the scene's centre at s = 1 and tilts in degrees, negative being left, up and
// anticlockwise. At s = 1 the first card ends 150 left of and 74 above the centre, tilted 14
// degrees anticlockwise.
constexpr std::array<CardPlace, cardCount> cardPlaces{{{-150, -74, -14}, {0, -110, -2}, {150, -70, 13}}};

// Starts fast and settles: half the time gives 1 - 0.5 * 0.5 = 0.75 of the way. Expects f within 0
// … 1, which the callers ensure by clamping.
double easeOut(double f)
{
    return 1 - (1 - f) * (1 - f);
}

// Two parabolas that meet at 0.5, so the swing has no jump: 0.25 gives 0.125 and 0.75 gives 0.875.
double easeInOut(double f)
{
    return f < 0.5 ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
}

// Replaces the colour's own alpha rather than multiplying it.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

}

DropMotionScene::DropMotionScene(bool repeats, bool animates, QWidget* parent)
    : DropMotionSlot(parent), m_repeats(repeats), m_animates(animates)
{
    setObjectName(QStringLiteral("dropMotionScene"));
    // Decoration only: nothing to read out.
    setAccessibleName(QString());
    // About 60 repaints a second. A late tick drops frames but does not slow the motion, since
    // progress is read from the clocks.
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, &DropMotionScene::tick);
}

// The floor takes over below a width of 297 (0.33 * 900); there is no upper limit, so 1350 gives
// 1.5.
double DropMotionScene::scaleFor(double width)
{
    return std::max(0.33, width / 900);
}

bool DropMotionScene::animating() const
{
    return m_animates && isVisible() && !DesignEnvironment::values(this).reduceMotion;
}

int DropMotionScene::delayMs(int index) const
{
    return (motion() == DropMotion::fan ? cardStaggerMs : tileStaggerMs) * index;
}

int DropMotionScene::durationMs() const
{
    switch (motion()) {
    case DropMotion::fan:
        return cardMs;
    case DropMotion::breath:
        return glowMs;
    case DropMotion::tiles:
        break;
    }
    return tileMs;
}

// Until its delay has passed, an element's time is negative and clamps to 0, which holds it at its
// starting value. Going from 0 to 1, tile 2 waits 80 ms; at 210 ms it is at 130 / 260 = 0.5 of its
// time and is shown at 0.75.
double DropMotionScene::shownFraction(int index) const
{
    const double from = m_from.at(std::clamp(index, 0, tileCount - 1));
    if (!m_since.isValid())
        return m_target;
    const double f = std::clamp(double(m_since.elapsed() - delayMs(index)) / durationMs(), 0.0, 1.0);
    return from + (m_target - from) * easeOut(f);
}

// Finds the level the breathing has reached, then fades towards it from m_glowFrom over glowMs.
// The target may itself be moving during the fade; once the fade is over the level shows through
// unchanged.
double DropMotionScene::glowOpacity() const
{
    double level = glowLow;
    if (m_breathing) {
        if (!m_breathSince.isValid()) {
            level = 1;
        } else {
            const double cycles = double(m_breathSince.elapsed()) / breathMs;
            // Without repeats the glow rises once and then stays at full.
            if (!m_repeats && cycles >= 1) {
                level = 1;
            } else {
                // Up over one period, back over the next.
                const double phase = std::fmod(cycles, 2.0);
                // With repeats, 1200 ms is 1.5 cycles, folded back to 0.5, which gives 0.55 + 0.45
                // * 0.5 = 0.775.
                level = glowLow + (1 - glowLow) * easeInOut(phase <= 1 ? phase : 2 - phase);
            }
        }
    }
    const double target = isActive() ? level : 0;
    if (!m_since.isValid())
        return target;
    const double f = std::clamp(double(m_since.elapsed()) / glowMs, 0.0, 1.0);
    return m_glowFrom + (target - m_glowFrom) * easeOut(f);
}

// The order matters: shownFraction and glowOpacity read the motion, the active flag, the target
// and the clock, so all starting values must be taken before any of these change. A tile reversed
// at 0.75 then shrinks from 0.75 instead of jumping to 1 first.
void DropMotionScene::setState(DropMotion motion, bool active)
{
    // Each element carries on from where it is now.
    for (int i = 0; i < tileCount; ++i)
        m_from[i] = shownFraction(i);
    m_glowFrom = glowOpacity();
    DropMotionSlot::setState(motion, active);
    m_target = active ? 1 : 0;
    if (animating()) {
        m_since.start();
        m_frame.start();
    } else {
        // Without a valid clock the next paint shows the target straight away.
        m_since.invalidate();
    }
    if (active && motion == DropMotion::breath && isVisible())
        startBreathing();
    else if (!active)
        m_breathing = false;
    update();
}

// A scene activated while hidden has not begun to breathe, because setState starts breathing on
// visible scenes alone; this makes up for it.
void DropMotionScene::showEvent(QShowEvent* event)
{
    DropMotionSlot::showEvent(event);
    // Breath starts breathing on appearance.
    if (isActive() && motion() == DropMotion::breath)
        startBreathing();
}

void DropMotionScene::startBreathing()
{
    m_breathing = true;
    if (DesignEnvironment::values(this).reduceMotion) {
        m_breathSince.invalidate(); // holds at full glow
        return;
    }
    // The frame timer is started here too, as breathing can begin without a fade having started
    // it, for instance from showEvent.
    m_breathSince.start();
    m_frame.start();
}

// Asks for the repaint before deciding to stop, so the end state is still painted after the last
// tick. Tiles need 5 * 40 + 260 = 460 ms and the fan 2 * 40 + 460 = 540 ms.
void DropMotionScene::tick()
{
    update();
    const qint64 last = delayMs(motion() == DropMotion::fan ? cardCount - 1 : tileCount - 1) + durationMs();
    const bool changing = m_since.isValid() && m_since.elapsed() < last;
    const bool breathing = m_breathing && m_breathSince.isValid() && isActive()
        && (m_repeats || m_breathSince.elapsed() < breathMs);
    if (!changing && !breathing)
        m_frame.stop();
}

void DropMotionScene::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scaleFor(width());
    switch (motion()) {
    case DropMotion::tiles:
        paintTiles(painter, s);
        break;
    case DropMotion::breath:
        paintGlow(painter, s);
        break;
    case DropMotion::fan:
        paintCards(painter, s);
        break;
    }
}

// Lays three columns by two rows inside the inset. At 900 by 600, s is 1 and each tile is (900 -
// 48 - 16) / 3, about 278.7, by (600 - 48 - 8) / 2 = 272; tile 4 falls in the second column of the
// second row.
void DropMotionScene::paintTiles(QPainter& painter, double s) const
{
    const QColor brand = DesignEnvironment::values(this).colors().brand();
    const double gap = std::max(4.0, 8 * s);
    const double inset = std::max(8.0, 24 * s);
    const double radius = std::max(3.0, 8 * s);
    const double tileWidth = (width() - 2 * inset - 2 * gap) / 3;
    const double tileHeight = (height() - 2 * inset - gap) / 2;
    // The minimum gap and inset can use up a very small window, leaving no tile to draw.
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    for (int i = 0; i < tileCount; ++i) {
        const double shown = shownFraction(i);
        if (shown <= 0)
            continue;
        const QRectF tile(inset + (i % 3) * (tileWidth + gap), inset + (i / 3) * (tileHeight + gap), tileWidth,
                          tileHeight);
        painter.save();
        painter.setOpacity(shown);
        const double scale = 0.94 + 0.06 * shown;
        // Moving the origin to the tile's centre and back makes the tile grow from 0.94 to full
        // size in place.
        painter.translate(tile.center());
        painter.scale(scale, scale);
        painter.translate(-tile.center());
        painter.setPen(QPen(withAlpha(brand, 0.22), 1));
        painter.setBrush(withAlpha(brand, 0.09));
        painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.restore();
    }
}

// Fades one strip inward from each edge. Strips overlap in the corners, so the glow is stronger
// there.
void DropMotionScene::paintGlow(QPainter& painter, double s) const
{
    const double opacity = glowOpacity();
    if (opacity <= 0)
        return;
    const QColor glow = withAlpha(DesignEnvironment::values(this).colors().brand(), 0.7);
    // The same colour at alpha 0, so that along the strip nothing but the opacity changes.
    const QColor clear = withAlpha(glow, 0);
    const double g = std::max(26.0, 90 * s);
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
    // Right to left at width 900 (g = 90), the leading strip covers 810 to 900 and fades from 900
    // down to 810.
    const double inward = rightToLeft ? -g : g;
    strip(QRectF(rightToLeft ? w - g : 0, 0, g, h), {leading, 0}, {leading + inward, 0});
    strip(QRectF(rightToLeft ? 0 : w - g, 0, g, h), {trailing, 0}, {trailing - inward, 0});
}

// Offset, tilt and size all follow the shown fraction, so the cards leave the centre upright and
// small. Half shown at s = 1, the first card is 75 left and 37 up, tilted 7 degrees and at 0.9 of
// its size. Later cards are painted over earlier ones.
void DropMotionScene::paintCards(QPainter& painter, double s) const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const QColor brand = colors.brand();
    const QSizeF size(92 * s, 68 * s);
    const double radius = std::max(3.0, 8 * s);
    const double innerRadius = std::max(2.0, 4 * s);
    const QPointF centre = QRectF(rect()).center();
    for (int i = 0; i < cardCount; ++i) {
        const double shown = shownFraction(i);
        if (shown <= 0)
            continue;
        const CardPlace& place = cardPlaces.at(i);
        painter.save();
        painter.setOpacity(shown);
        painter.translate(centre + QPointF(place.dx * s, place.dy * s) * shown);
        painter.rotate(place.angle * shown);
        const double scale = 0.8 + 0.2 * shown;
        painter.scale(scale, scale);
        // Centred on the origin, so that the rotation and scaling above turn about the card's own
        // middle.
        const QRectF card(QPointF(-size.width() / 2, -size.height() / 2), size);
        // A soft shadow below: rings of black growing fainter out to the blur radius.
        const double blur = 12 * s;
        painter.setPen(Qt::NoPen);
        constexpr int rings = 6;
        // The rings lie on top of one another, each at 0.45 / 6 = 0.075. Where all six overlap
        // they build up to about 0.37; the outermost reaches 6 * s beyond the card on each side
        // and stays faintest.
        for (int ring = rings; ring >= 1; --ring) {
            const double spread = blur * ring / rings;
            painter.setBrush(withAlpha(Qt::black, 0.45 / rings));
            painter.drawRoundedRect(card.translated(0, 8 * s).adjusted(-spread / 2, -spread / 2, spread / 2,
                                                                       spread / 2),
                                    radius + spread / 2, radius + spread / 2);
        }
        painter.setPen(QPen(colors(QStringLiteral("borderStrong")), 1));
        painter.setBrush(colors(QStringLiteral("rowLift")));
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        const QRectF inner = card.adjusted(radius, radius, -radius, -radius);
        QLinearGradient fill(inner.topLeft(), inner.bottomRight());
        fill.setColorAt(0, withAlpha(brand, 0.55));
        fill.setColorAt(1, withAlpha(brand, 0.15));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(inner, innerRadius, innerRadius);
        painter.restore();
    }
}
