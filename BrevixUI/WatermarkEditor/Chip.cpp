/*
 * Measures, draws and hit-tests a capsule-shaped text button. The style part holds just the large
 * flag and takes title, box, colours and store as arguments, so measuring and painting share one
 * font and one padding. The widget part passes in its own title, hover, focus and theme whenever
 * Qt asks for a size, a paint or a hit, and keeps no measured value that could go stale.
 */
#include "BrevixUI/WatermarkEditor/Chip.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

UIFont ChipButtonStyle::font(const DefaultsStore& store) const
{
    return TextScale::appFont(m_large ? largeSize : Tokens::Content::footnote.size, Tokens::FontWeight::medium, false, store);
}

int ChipButtonStyle::heightAt(const DefaultsStore& store)
{
    // Rounded to whole pixels: at a factor of 1.25, 22 becomes 27.5 and then 28.
    return int(std::round(height * TextScale::factor(store)));
}

QSize ChipButtonStyle::sizeFor(const QString& title, const DefaultsStore& store) const
{
    // Rounding up keeps paint() from eliding a title that should fit: an advance of 20.3 asks for
    // 36.3, becomes 37, and leaves 21 for the label.
    return {int(std::ceil(font(store).advance(title) + 2 * padding)), heightAt(store)};
}

void ChipButtonStyle::paint(QPainter& painter, const QRectF& box, const QString& title, bool hovering, bool focused,
                            const ThemedColor& colors, const DefaultsStore& store) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = box.height() / 2;
    ControlPaint::fillRounded(painter, box, radius, colors(fillToken(hovering)));
    const UIFont type = font(store);
    painter.setPen(colors(labelToken(hovering)));
    // A box narrower than both paddings would give a negative width, so it stops at 0.
    const QString shown = type.elided(title, Qt::ElideRight, std::max(0.0, box.width() - 2 * padding));
    const double x = box.center().x() - type.advance(shown) / 2;
    // Half the type's height above the centre is the top of the text; the ascent leads from there
    // down to the baseline.
    const double baseline = box.center().y() - type.height() / 2 + type.ascent();
    type.draw(painter, QPointF(x, baseline), shown);
    if (focused)
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}

bool ChipButtonStyle::capsuleContains(const QRectF& box, const QPointF& point)
{
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    return capsule.contains(point);
}

Chip::Chip(const QString& title, bool large, std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_style(large)
{
    setText(title);
    // The title is what the chip says, with no hint: it inserts exactly that.
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

QColor Chip::fillColor() const
{
    return DesignEnvironment::values(this).colors()(ChipButtonStyle::fillToken(isHovering()));
}

QColor Chip::labelColor() const
{
    return DesignEnvironment::values(this).colors()(ChipButtonStyle::labelToken(isHovering()));
}

QSize Chip::sizeHint() const
{
    return m_style.sizeFor(text(), store());
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // No pressed look: holding the chip down draws exactly what the pointer over it draws.
    m_style.paint(painter, QRectF(rect()), text(), isHovering(), hasFocus(), DesignEnvironment::values(this).colors(),
                  store());
}

bool Chip::hitButton(const QPoint& pos) const
{
    // The half pixel tests the middle of the pixel, not its corner. In a chip 22 high, the pixel
    // at (0, 0) is tested at (0.5, 0.5), about 14.8 from the end's centre at (11, 11) and so
    // outside the radius of 11.
    return ChipButtonStyle::capsuleContains(QRectF(rect()), QPointF(pos) + QPointF(0.5, 0.5));
}
