/*
 * Draws a picture tile's caption in three rows: the name, the format chips, and the size pill with
 * its saving badge. The widget's paintEvent and the views that paint their own tiles share the
 * static paint, which gets its choices from TileSizePlatePlan::make and then places and colours
 * them. The plan measures text through measure(), which uses the same font() as the drawing, so
 * planned widths and drawn text agree. The setters skip equal values, store the new one and ask
 * for a repaint; a new line also asks for a new layout, because the size hint depends on it.
 */
#include "BrevixUI/PictureMarks/TileSizePlate.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/UIFont.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using Plan = TileSizePlatePlan;
using Role = Plan::TextRole;

using Opacity::black;
using Opacity::white;

const QColor badgeGreen = QColor::fromRgbF(0.204f, 0.78f, 0.349f);
const QColor badgeInk = QColor::fromRgbF(0.102f, 0.102f, 0.102f);

// The name's and the arrow's shadow: black at 0.7, one point down.
void drawShadowed(QPainter& painter, const UIFont& font, QPointF baseline, const QString& text, const QColor& colour)
{
    // The shadow goes first, so the text covers it where the two overlap.
    painter.setPen(black(0.7));
    font.draw(painter, baseline + QPointF(0, 1), text);
    painter.setPen(colour);
    font.draw(painter, baseline, text);
}

void roundedFill(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 const std::optional<QColor>& border = std::nullopt)
{
    // Without this the pen left by an earlier text would stroke the edge of the fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    if (border) {
        painter.setPen(QPen(*border, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one unit wide straddles its path, so the path moves in by half to keep the stroke
        // inside the rect. The radius shrinks by the same amount to follow the fill's corner: 4
        // becomes 3.5 on a chip.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}

}

TileSizePlate::TileSizePlate(DefaultsStore& defaults, QWidget* parent) : QWidget(parent), m_defaults(defaults)
{
    // The picture underneath stays visible between the chips and around the pill.
    setAttribute(Qt::WA_TranslucentBackground);
    // Every font here follows the text size, so both the size hint and the pixels are out of date
    // after a change.
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] {
        updateGeometry();
        update();
    });
}

double TileSizePlate::scale() const
{
    return TextScale::percent(m_defaults);
}

// The percent scales the point size: at 150 the name is 13 * 1.5 = 19.5 points.
UIFont TileSizePlate::font(Role role, double percent)
{
    const double k = percent / 100;
    switch (role) {
    case Role::name:
        return UIFont(13 * k, Tokens::FontWeight::semibold);
    case Role::chip: // the bold of the design is Noto's semibold here
        return UIFont(11 * k, Tokens::FontWeight::semibold, false, Plan::chipTracking);
    case Role::arrow:
        return UIFont(11 * k, Tokens::FontWeight::medium);
    case Role::size:
        return UIFont(13 * k, Tokens::FontWeight::semibold, true);
    case Role::badge:
        return UIFont(11 * k, Tokens::FontWeight::semibold, true);
    }
    // Each role returns above, so only a value outside the enum gets here.
    return UIFont(13 * k);
}

// The percent is captured by value, so the returned function stays usable after this call.
TileSizePlatePlan::Measure TileSizePlate::measure(double percent)
{
    return [percent](const QString& text, Role role) { return font(role, percent).advance(text); };
}

void TileSizePlate::setLine(const TileSizeLine& line)
{
    if (line == m_line)
        return;
    m_line = line;
    updateGeometry();
    update();
}

void TileSizePlate::setName(const QString& name)
{
    if (name == m_name)
        return;
    // A repaint is enough: the size hint counts the height of the name's font, not the name's own
    // width.
    m_name = name;
    update();
}

void TileSizePlate::setShowsName(bool shows)
{
    if (shows == m_showsName)
        return;
    // The flag changes at once and the opacity follows, so plan() already reports the target state
    // during the fade. The string below must match the Q_PROPERTY, whose setter repaints.
    m_showsName = shows;
    const MotionSpec fade {Plan::fadeMilliseconds, QEasingCurve::OutQuad};
    Motion::animate(this, "nameOpacity", shows ? 1.0 : 0.0, fade, DesignEnvironment::values(this));
}

void TileSizePlate::setNameOpacity(double opacity)
{
    m_nameOpacity = opacity;
    update();
}

TileSizePlatePlan TileSizePlate::plan() const
{
    return Plan::make(m_line, m_showsName, width(), measure(scale()));
}

// Adds up the three rows and the two gaps just as paint steps through them, so the two must change
// together. The fixed parts come to 4 + 2 + 4 + 4 = 14 on top of the three font heights. The
// line's content plays no part, so plates at one text size are equally high.
double TileSizePlate::plateHeight(double p)
{
    return font(Role::name, p).height() + Plan::rowSpacing + font(Role::chip, p).height() + 2 * Plan::chipPaddingY
        + Plan::rowSpacing + font(Role::size, p).height() + 2 * Plan::pillPaddingY;
}

QSize TileSizePlate::sizeHint() const
{
    const double p = scale();
    // With this much room the form with the original fits, so the hint does not depend on the
    // plate's present width. Rounding up matters: a form 120.3 wide would no longer fit a plate of
    // 120.
    const Plan widest = Plan::make(m_line, m_showsName, 1e9, measure(p));
    return QSize(int(std::ceil(widest.sizesWidth)), int(std::ceil(plateHeight(p))));
}

void TileSizePlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_line, m_name, m_showsName, m_nameOpacity, scale(),
          DesignEnvironment::values(this).colors()("onMedia"));
}

void TileSizePlate::paint(QPainter& painter, const QRectF& box, const TileSizeLine& line, const QString& name,
                          bool showsName, double nameOpacity, double p, const QColor& onMedia)
{
    const Plan plan = Plan::make(line, showsName, box.width(), measure(p));
    // The painter may belong to a caller, so its state is put back at each way out. After the
    // translation all positions count from the box's corner.
    painter.save();
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The name keeps its place when hidden, so the plate does not jump on hover.
    const UIFont nameFont = font(Role::name, p);
    if (nameOpacity > 0) {
        painter.setOpacity(nameOpacity);
        drawShadowed(painter, nameFont, QPointF(0, nameFont.ascent()),
                     nameFont.elided(name, Qt::ElideRight, box.width()), Qt::white);
        // The rows below do not fade with the name.
        painter.setOpacity(1);
    }
    double y = nameFont.height() + Plan::rowSpacing;

    const UIFont chipFont = font(Role::chip, p);
    const double rowHeight = chipFont.height() + 2 * Plan::chipPaddingY;
    double x = 0;
    // Draws a chip at x, then moves x past it and its gap, so the calls must run from left to
    // right. A chip 40 wide at 0 leaves x at 44.
    const auto drawChip = [&](const Plan::Chip& chip) {
        const QRectF box(x, y, chip.width, rowHeight);
        if (chip.dimmed)
            roundedFill(painter, box, Plan::chipRadius, black(0.78), white(0.14));
        else
            roundedFill(painter, box, Plan::chipRadius, onMedia, white(0.24));
        // Set after the fill, which leaves its own border pen in the painter.
        painter.setPen(chip.dimmed ? white(0.6) : QColor(Qt::white));
        chipFont.draw(painter, QPointF(x + Plan::chipPaddingX, y + Plan::chipPaddingY + chipFont.ascent()), chip.text);
        x += chip.width + Plan::chipSpacing;
    };
    if (plan.originalChip)
        drawChip(*plan.originalChip);
    if (plan.showsArrow) {
        const UIFont arrowFont = font(Role::arrow, p);
        const QString arrow = QStringLiteral("→");
        // Half of the spare height goes above the arrow's line, which centres it on the chips.
        const double baseline = y + (rowHeight - arrowFont.height()) / 2 + arrowFont.ascent();
        drawShadowed(painter, arrowFont, QPointF(x, baseline), arrow, white(0.851));
        x += arrowFont.advance(arrow) + Plan::chipSpacing;
    }
    if (plan.outputChip)
        drawChip(*plan.outputChip);
    // The row takes its height even without a chip, as plateHeight counts it.
    y += rowHeight + Plan::rowSpacing;

    const UIFont sizeFont = font(Role::size, p);
    const UIFont badgeFont = font(Role::badge, p);
    const double pillHeight = sizeFont.height() + 2 * Plan::pillPaddingY;
    // Reads plan.badge unchecked, so it may be called only when there is one. The badge-only form
    // is chosen only with a percent, and the other call tests for it.
    const auto drawBadge = [&](double left) {
        const double badgeHeight = badgeFont.height();
        const QRectF box(left, y + (pillHeight - badgeHeight) / 2,
                         2 * Plan::badgePaddingX + badgeFont.advance(*plan.badge), badgeHeight);
        roundedFill(painter, box, Plan::badgeRadius, badgeGreen);
        painter.setPen(badgeInk);
        badgeFont.draw(painter, QPointF(box.x() + Plan::badgePaddingX, box.y() + badgeFont.ascent()), *plan.badge);
    };
    if (plan.sizes == Plan::Sizes::badgeOnly) {
        drawBadge(0);
        painter.restore();
        return;
    }
    // The planned width already includes the badge's room, so the pill is filled once and the
    // badge lands on top of it.
    roundedFill(painter, QRectF(0, y, plan.sizesWidth, pillHeight), Plan::pillRadius, onMedia);
    painter.setPen(plan.sizeTextShowsResult ? white(0.851) : white(0.651));
    sizeFont.draw(painter, QPointF(Plan::pillLeading, y + Plan::pillPaddingY + sizeFont.ascent()), plan.sizeText);
    // The same sum as in the plan's pillWidth, which leaves pillTrailingBeforeBadge to the right
    // of the badge.
    if (plan.badge)
        drawBadge(Plan::pillLeading + sizeFont.advance(plan.sizeText) + Plan::pillSpacing);
    painter.restore();
}
