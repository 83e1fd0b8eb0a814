/*
 * Turns a plan's parts into QPainter calls, from whole areas down to single texts. numberArea
 * hands its tags and pill to formatTags and pill, and these, like explanation, end in run, where
 * every text is drawn. The painter's pen and brush are set before each shape and not restored, so
 * a caller must not count on them afterwards.
 */
#include "BrevixUI/Hero/HeroBlockPaint.h"

#include "BrevixUI/Hero/HeroBlockImages.h"
#include "DesignKit/Look/UIFont.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace HeroBlockPaint {

namespace {

QColor faded(QColor colour, double opacity)
{
    // Multiplies rather than replaces the alpha: an outline of 0.24 at opacity 0.5 comes out at
    // 0.12.
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// A capsule, or for a sliver narrower than it is high, a rounded sliver of the same height.
void capsule(QPainter& painter, const QRectF& rect, const QColor& fill)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Half the shorter side: a 220 x 4 track gets radius 2, a fill 1 wide gets 0.5.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

}

void run(QPainter& painter, const HeroBlock::Run& r, double percent, double opacity, HeroBlockImages* images)
{
    // True means the text is already painted; otherwise the font draws it below.
    if (images && images->drawRun(painter, r, percent, opacity))
        return;
    painter.setPen(faded(r.ink, r.opacity * opacity));
    r.font.uiFont(percent).draw(painter, r.baseline, r.text);
}

void formatTags(QPainter& painter, const HeroBlock::FormatTags& tags, double percent, double opacity,
                HeroBlockImages* images)
{
    for (const HeroBlock::Tag& tag : tags.tags) {
        // Needed on every pass, as the previous tag's outline and texts leave a pen that would
        // stroke this fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(tag.fill, opacity));
        painter.drawRoundedRect(tag.box, HeroBlock::Tag::radius, HeroBlock::Tag::radius);
        // The outline lies inside the shape: a 1 pt stroke on the edge moved in by half a point.
        painter.setPen(QPen(faded(tag.outline, opacity), 1));
        painter.setBrush(Qt::NoBrush);
        const double inset = HeroBlock::Tag::radius - 0.5;
        painter.drawRoundedRect(tag.box.adjusted(0.5, 0.5, -0.5, -0.5), inset, inset);
        if (tag.caption)
            run(painter, *tag.caption, percent, opacity, images);
        run(painter, tag.name, percent, opacity, images);
    }
    if (tags.arrow)
        run(painter, *tags.arrow, percent, opacity, images);
}

void pill(QPainter& painter, const HeroBlock::Pill& p, double percent, double opacity, HeroBlockImages* images)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(p.fill, p.opacity * opacity));
    painter.drawRoundedRect(p.box, HeroBlock::Pill::radius, HeroBlock::Pill::radius);
    // The pill's own opacity goes along so that text and fill fade together: 0.7 at half opacity
    // gives 0.35 for both.
    run(painter, p.text, percent, p.opacity * opacity, images);
}

void numberArea(QPainter& painter, const HeroBlock::NumberArea& area, double percent, double opacity,
                HeroBlockImages* images)
{
    if (area.tags)
        formatTags(painter, *area.tags, percent, opacity, images);
    for (const HeroBlock::Run& r : area.runs)
        run(painter, r, percent, opacity, images);
    if (area.pill)
        pill(painter, *area.pill, percent, opacity, images);
}

void explanation(QPainter& painter, const HeroBlock::Explanation& line, double percent, double opacity,
                 HeroBlockImages* images)
{
    for (const HeroBlock::Run& r : line.runs)
        run(painter, r, percent, opacity, images);
}

void bar(QPainter& painter, const HeroBlock::ProgressBar& b, double fraction)
{
    capsule(painter, b.track, b.trackFill);
    // Uses the caller's fraction, not b.fraction; 0.25 of a 220 track fills 55, and values outside
    // 0 to 1 stay within the track.
    capsule(painter, QRectF(b.track.topLeft(), QSizeF(b.track.width() * std::clamp(fraction, 0.0, 1.0), b.track.height())),
            b.fill);
}

void scrim(QPainter& painter, const QRectF& rect, const QList<HeroBlock::ScrimStop>& stops)
{
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    // Needs at least one stop: a QGradient without stops runs from black to white.
    for (const HeroBlock::ScrimStop& stop : stops) {
        QColor black(Qt::black);
        black.setAlphaF(float(stop.opacity));
        gradient.setColorAt(stop.location, black);
    }
    painter.fillRect(rect, gradient);
}

}
