/*
 * Paints a button as a filled box whose title ink is worked out from the fill at each call. The
 * fill comes from the owner's function or the accent, is made opaque and is mixed away from the
 * ink as the hover grows; the ink is then chosen again for the mixed fill, so the title always
 * matches the colour under it. No colour is stored between calls.
 */
#include "BrevixUI/RailControls/FilledButton.h"

#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Color.h"

#include <QPainter>

namespace {

// How far the hovered fill moves towards the ink.
constexpr double hoverMix = 0.12;

// QColor::name() gives #RRGGBB without alpha, so a translucent fill would be judged for contrast
// as a colour other than the one on screen.
QColor opaque(QColor colour)
{
    colour.setAlpha(255);
    return colour;
}

}

FilledButton::FilledButton(const QString& title, std::function<void()> action, DefaultsStore& store, Fill fill,
                           QWidget* parent)
    : RailGhostButton(title, std::move(action), store, parent), m_fill(std::move(fill))
{
}

QColor FilledButton::fillNow() const
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const QColor rest = opaque(m_fill ? m_fill(env) : env.colors().accent());
    // With fillAmountNow() at 0.5 the mix is 0.12 × 0.5 = 0.06; at 0 the resting colour is
    // returned as it is.
    const double mix = hoverMix * fillAmountNow();
    if (mix <= 0)
        return rest;
    // Away from the ink, so the contrast grows rather than shrinks under the pointer: a white
    // title darkens the fill, a dark one lightens it.
    const QColor away = WCAG::bestOn(rest.name()) == QLatin1String("#FFFFFF") ? QColor(Qt::black) : QColor(Qt::white);
    return opaque(Color::mix(rest, away, mix));
}

QColor FilledButton::inkNow() const
{
    return Color::hex(WCAG::bestOn(fillNow().name())).value_or(QColor(Qt::white));
}

void FilledButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const UIFont font = titleFont();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : Tokens::opacityDisabled);
    const QRectF box = rect();
    ControlPaint::fillRounded(painter, box, radius, fillNow());
    ControlPaint::textLine(painter, font, box.adjusted(sidePadding, 0, -sidePadding, 0),
                           font.elided(text(), Qt::ElideRight, box.width() - 2 * sidePadding), inkNow(), true);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent(), {{fillNow()}, {}});
}
