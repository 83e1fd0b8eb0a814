/*
 * Draws and sizes a caption button from three pieces of state: prominence, the menu chevron and
 * the strength of the hover plate. Changes that affect the width call updateGeometry, so that the
 * layout asks sizeHint again. sizeHint and paintEvent each work out the font and the chevron's
 * room from the same constants, so a change to one must be matched in the other or the caption
 * loses its space. Hover arrives through hoverDidChange, which eases the fill, and setFillAmount
 * repaints with each new value.
 */
#include "BrevixUI/SelectionBars/SelectionBarButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SelectionBars/SelectionBarPlan.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>

#include <cmath>

namespace {

UIFont captionFont(bool prominent, const DefaultsStore& store)
{
    return TextScale::appFont(13, prominent ? Tokens::FontWeight::semibold : Tokens::FontWeight::medium, false, store);
}

}

SelectionBarButton::SelectionBarButton(const QString& caption, bool prominent, std::function<void()> action,
                                       DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_prominent(prominent)
{
    setText(caption);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

void SelectionBarButton::setProminent(bool prominent)
{
    if (prominent == m_prominent)
        return;
    m_prominent = prominent;
    // Semibold and medium captions differ in width, so the size has to be asked for again as well
    // as the ink repainted.
    updateGeometry();
    update();
}

void SelectionBarButton::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    updateGeometry();
}

void SelectionBarButton::setMenuIndicator(bool shown)
{
    m_menuIndicator = shown;
    updateGeometry();
    update();
}

double SelectionBarButton::menuIndicatorSide() const
{
    // Zero stands for "no chevron": paintEvent tests this side, not the flag.
    return m_menuIndicator ? TextScale::glyphSide(9, store()) : 0;
}

void SelectionBarButton::setFillAmount(double amount)
{
    m_fill = amount;
    update();
}

void SelectionBarButton::hoverDidChange()
{
    // The string is the Q_PROPERTY name from the header, so the two must be renamed together.
    easeTowardsHover("fillAmount", SelectionBars::hoverMs);
}

void SelectionBarButton::textScaleDidChange()
{
    updateGeometry();
    update();
}

QSize SelectionBarButton::sizeHint() const
{
    const UIFont font = captionFont(m_prominent, store());
    // The chevron's side is rounded up here and again in paintEvent. A caption advancing 40.3
    // beside a chevron of side 9 needs 41 + 4 + 9 + 12 = 66 across, or 53 without the chevron.
    const double indicator = m_menuIndicator ? SelectionBars::menuIndicatorGap + std::ceil(menuIndicatorSide()) : 0;
    return {int(std::ceil(std::ceil(font.advance(text())) + indicator + 2 * SelectionBars::buttonPaddingX)),
            int(std::ceil(std::ceil(font.height()) + 2 * SelectionBars::buttonPaddingY))};
}

void SelectionBarButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const UIFont font = captionFont(m_prominent, store());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it dims the plate, caption and chevron alike.
    if (!isEnabled())
        painter.setOpacity(SelectionBars::disabledOpacity);
    const QRectF box = rect();
    if (m_fill > 0) {
        QColor fill = colors(QStringLiteral("controlRest"));
        // Scales the colour's own alpha instead of replacing it, so a translucent plate colour
        // never ends up stronger than the theme gives it while the amount stays within 0 to 1.
        fill.setAlphaF(float(fill.alphaF() * m_fill));
        ControlPaint::fillRounded(painter, box, SelectionBars::hoverRadius, fill);
    }
    const QColor ink = m_prominent ? colors.accent() : colors(QStringLiteral("text1"));
    const double indicator = menuIndicatorSide();
    // Undoes the sum in sizeHint: in a box 66 wide with a chevron of side 9, the words run from 6
    // to 47, which is the 41 the caption was measured at.
    const QRectF words = box.adjusted(SelectionBars::buttonPaddingX, 0,
                                      -SelectionBars::buttonPaddingX - (indicator > 0 ? SelectionBars::menuIndicatorGap + std::ceil(indicator) : 0), 0);
    ControlPaint::textLine(painter, font, words, text(), ink, true);
    if (indicator > 0)
        SymbolImage::paintCentred(painter, QStringLiteral("chevron.down"),
                                  QPointF(words.right() + SelectionBars::menuIndicatorGap + indicator / 2, box.center().y() + 0.5),
                                  indicator, Tokens::FontWeight::semibold, ink);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, SelectionBars::hoverRadius, colors.accent());
}
