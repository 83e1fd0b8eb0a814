/*
 * Paints a checkable bar whose checked state is the single record of being on. The header's empty
 * nextCheckState keeps a press from changing it, so a click is only reported and the owner answers
 * by calling setOn. The change of state then makes Qt repaint the button, and paintEvent picks its
 * colours from it.
 */
#include "BrevixUI/WatermarkEditor/AcrossButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

AcrossButton::AcrossButton(bool isOn, DefaultsStore& store, QWidget* parent) : QAbstractButton(parent), m_store(store)
{
    setText(QStringLiteral("Across"));
    setAccessibleName(text());
    setObjectName(QStringLiteral("editor.watermark.across"));
    // Checkable so assistive technology reads the on state as selected.
    setCheckable(true);
    setChecked(isOn);
    // Tab only: a mouse click does not move the focus here, so it does not bring up the focus
    // ring.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    TextScale::follow(this, m_store, [this] { update(); });
}

void AcrossButton::setOn(bool on)
{
    if (on != isChecked())
        setChecked(on);
}

QSize AcrossButton::sizeHint() const
{
    const UIFont font = TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
    // One corner radius is kept free on either side: words 42.3 wide give 43 + 16 = 59.
    return {int(std::ceil(font.advance(text()))) + 2 * int(radius), barHeight};
}

void AcrossButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const bool on = isOn();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(rect());
    QPainterPath shape;
    shape.addRoundedRect(whole, radius, radius);
    painter.fillPath(shape, on ? colors.brand() : colors(QStringLiteral("well")));
    // The 1 pt outline lies inside the edge.
    painter.setPen(QPen(on ? colors.brand() : colors(QStringLiteral("border")), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so insetting by half its width puts the 1 pt line between 0
    // and 1 from the edge. The radius shrinks by the same half to keep the curves parallel.
    painter.drawRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    if (hasFocus()) {
        painter.setPen(QPen(colors.accent(), 2));
        // The same reasoning for a 2 pt pen: inset by 1, the ring covers 0 to 2 and so paints over
        // the outline.
        painter.drawRoundedRect(whole.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    const UIFont font = TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
    painter.setPen(on ? colors.onBrand() : colors(QStringLiteral("text2")));
    const double x = (width() - font.advance(text())) / 2;
    // The point is on the text's baseline, hence the added ascent: height 16 and ascent 12 in a 32
    // bar give 8 + 12 = 20.
    font.draw(painter, QPointF(x, (height() - font.height()) / 2 + font.ascent()), text());
}
