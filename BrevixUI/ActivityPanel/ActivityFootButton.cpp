/*
 * Paints a button as a symbol over a word on a rounded plate. The enter and leave events keep a
 * hover flag that picks the plate's and symbol's inks, while pressed and focused come from the
 * base button. The size hint and the painting use the same scaled measures, so change them
 * together.
 */
#include "BrevixUI/ActivityPanel/ActivityFootButton.h"

#include "BrevixUI/ActivityPanel/ActivityStyle.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QEnterEvent>
#include <QPainter>

#include <cmath>

using namespace ActivityStyle;

FootButton::FootButton(const QString& title, const QString& symbol, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent), m_store(store), m_symbol(symbol)
{
    setText(title);
    // An explicit accessible name does not follow setText, so a caller that changes the word sets
    // both.
    setAccessibleName(title);
    // One Tab stop; a click never takes the focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    Tip::attach(this, TipContent::exempt(QStringLiteral("the button shows its own word")), store);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

void FootButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

double FootButton::scale() const
{
    return scaleOf(m_store);
}

QSize FootButton::sizeHint() const
{
    const double s = scale();
    // Padding, symbol, gap, word and padding, rounded up: at scale 1 with a word 14 high this
    // gives 49, and paintEvent then starts at (49 - 33) / 2 = 8.
    return QSize(80, int(std::ceil(8 + 15 * s + 4 + styleFont(11, s, Weight::semibold).height() + 8)));
}

void FootButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void FootButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

void FootButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the first drawing, so that plate, ring, symbol and word dim together.
    if (isDown())
        painter.setOpacity(0.7);
    const QRectF plate = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink(this, m_hovering ? QStringLiteral("rowLift") : QStringLiteral("controlRest")));
    painter.drawRoundedRect(plate, 8, 8);
    if (hasFocus()) {
        QPen ring(accentInk(this), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // A 2-wide pen straddles its path: the inset of 1 keeps the ring inside the widget.
        painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 7, 7);
    }
    const double s = scale();
    const double symbolSide = 15 * s;
    const QImage image = SymbolImage::make(m_symbol, symbolSide, Weight::medium,
                                           ink(this, m_hovering ? QStringLiteral("text1") : QStringLiteral("text2")),
                                           devicePixelRatioF());
    const UIFont label = styleFont(11, s, Weight::semibold);
    const double top = (height() - (symbolSide + 4 + label.height())) / 2;
    if (!image.isNull())
        painter.drawImage(QRectF((width() - symbolSide) / 2, top, symbolSide, symbolSide), image);
    painter.setPen(ink(this, QStringLiteral("text1")));
    const QString word = label.elided(text(), Qt::ElideRight, width() - 8);
    drawLine(painter, label, (width() - label.advance(word)) / 2, top + symbolSide + 4, label.height(), word);
}
