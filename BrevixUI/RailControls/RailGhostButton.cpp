/*
 * Sizes and paints a text button from one source, titleFont(), so the height, the width and the
 * drawn title agree at every text scale. Hover reaches the paint through a property:
 * hoverDidChange() starts the ease on "fillAmount", setFillAmount() stores the amount and asks for
 * a repaint, and paintEvent() multiplies the fill's alpha by it.
 */
#include "BrevixUI/RailControls/RailGhostButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

RailGhostButton::RailGhostButton(const QString& title, std::function<void()> action, DefaultsStore& store,
                                 QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // 30 high, or the title's line with 2 to spare above and below when larger text needs more.
    const auto fitHeight = [this] { setFixedHeight(std::max(int(buttonHeight), int(std::ceil(titleFont().height() + 4)))); };
    fitHeight();
    TextScale::follow(this, store, fitHeight);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

void RailGhostButton::setFillAmount(double amount)
{
    m_fill = amount;
    update();
}

void RailGhostButton::hoverDidChange()
{
    // The name is a string that has to match the Q_PROPERTY in the header; the compiler does not
    // notice when only one of them is renamed.
    easeTowardsHover("fillAmount", fadeMs);
}

UIFont RailGhostButton::titleFont() const
{
    return TextScale::appFont(titleSize, Tokens::FontWeight::semibold, false, store());
}

QSize RailGhostButton::sizeHint() const
{
    const UIFont font = titleFont();
    return {int(std::ceil(font.advance(text()) + 2 * sidePadding)), std::max(int(buttonHeight), int(std::ceil(font.height() + 4)))};
}

void RailGhostButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const UIFont font = titleFont();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double rest = isEnabled() ? 1 : Tokens::opacityDisabled;
    painter.setOpacity(rest);
    const QRectF box = rect();
    if (m_fill > 0) {
        QColor fill = colors(QStringLiteral("controlRest"));
        // Scales the token's own alpha instead of replacing it: a token at 0.5 is drawn at 0.25
        // halfway through the fade.
        fill.setAlphaF(float(fill.alphaF() * m_fill));
        ControlPaint::fillRounded(painter, box, radius, fill);
    }
    // The platform's plain button dims while pressed; so does this one.
    painter.setOpacity(rest * (isDown() ? 0.7 : 1));
    ControlPaint::textLine(painter, font, box.adjusted(sidePadding, 0, -sidePadding, 0),
                           font.elided(text(), Qt::ElideRight, box.width() - 2 * sidePadding), colors.accent(), true);
    // Back to the resting opacity, so that a press dims the title alone and not the outline or the
    // focus ring.
    painter.setOpacity(rest);
    ControlPaint::strokeInside(painter, box, radius, 1, colors(QStringLiteral("fieldBorder")));
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}
