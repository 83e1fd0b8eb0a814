/*
 * Paints a short text in a capsule whose colours follow from the badge's kind, its solid flag and
 * the current colour scheme. sizeHint() and paintEvent() both use textFont() and shownText(),
 * which keeps the capsule fitted to the text. Colours and font are looked up when needed and not
 * stored, so a change of environment needs only a new layout and a repaint.
 */
#include "RQPlayground/Controls/RQBadge.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Paint/RQPaint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Extra space after each letter, in pixels: a text of five letters grows by 2.
constexpr double tracking = 0.4;
// Added above and below the text, so 6 in all.
constexpr double verticalPadding = 3;
}

RQBadge::RQBadge(const QString& text, Kind kind, bool solid, QWidget* parent)
    : QWidget(parent), m_text(text), m_kind(kind), m_solid(solid)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text as given; only the painted form is in upper case.
    setAccessibleName(text);
    ControlEnvironment::follow(this);
}

RQColorName RQBadge::inkRole(Kind kind)
{
    // Without a default case, compilers can warn when a new kind is missing here; the return below
    // covers values outside the enum.
    switch (kind) {
    case Kind::accent:
        return RQColorName::accentInk;
    case Kind::positive:
        return RQColorName::statusPositiveInk;
    case Kind::warning:
        return RQColorName::statusWarningInk;
    case Kind::critical:
        return RQColorName::statusCriticalInk;
    }
    return RQColorName::accentInk;
}

RQColorName RQBadge::washRole(Kind kind)
{
    switch (kind) {
    case Kind::accent:
        return RQColorName::accentWash;
    case Kind::positive:
        return RQColorName::statusPositiveWash;
    case Kind::warning:
        return RQColorName::statusWarningWash;
    case Kind::critical:
        return RQColorName::statusCriticalWash;
    }
    return RQColorName::accentWash;
}

// Static, so the colours can be had without a widget. The scheme has no effect when solid is set.
RQBadge::Look RQBadge::look(Kind kind, bool solid, ColorScheme scheme)
{
    // A solid badge keeps its light-scheme ink in the dark scheme, where the dark ink is a
    // pale tint that white text would not stand out on.
    if (solid)
        return {RQColors(ColorScheme::light).color(inkRole(kind)), Qt::white};
    const RQColors colors(scheme);
    return {colors.color(washRole(kind)), colors.color(inkRole(kind))};
}

QFont RQBadge::textFont() const
{
    QFont font = RQEnvironment::textRole(this, RQTextRole::caption, RQFontWeight::semibold).font();
    // Set on the font itself, so that measuring and drawing both include it.
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QSize RQBadge::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    const double width = metrics.horizontalAdvance(shownText()) + 2 * RQGenerated::Space::s8;
    const double height = metrics.height() + 2 * verticalPadding;
    // Rounded up so that the text is not cut: a width of 41.2 gives 42.
    return {int(std::ceil(width)), int(std::ceil(height))};
}

bool RQBadge::event(QEvent* event)
{
    // The caption font may have changed, so the layout has to ask for sizeHint() again.
    if (event->type() == RQEnvironment::changeEvent())
        updateGeometry();
    return QWidget::event(event);
}

void RQBadge::paintEvent(QPaintEvent*)
{
    const Look colors = look(m_kind, m_solid, RQEnvironment::scheme(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RQPaint::capsule(rect()), colors.fill);
    painter.setFont(textFont());
    painter.setPen(colors.text);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, shownText());
}
