/*
 * Paints a captioned push button and eases its white fill as the pointer comes and goes. Enter and
 * leave events go through setHovering, which animates the hoverAmount property; the setter asks
 * for a repaint, and paintEvent takes the blended colour from fillColor. The size hints and the
 * painting read the same style record, so a change to its padding or line height moves both
 * together.
 */
#include "BrevixUI/Notices/NoticeButton.h"

#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Notices/NoticeText.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QAbstractAnimation>
#include <QPainter>

#include <cmath>

NoticeButtonStyle NoticeButtonStyle::banner()
{
    return {UIFont(Tokens::Content::footnote.size, Tokens::FontWeight::semibold), Tokens::Content::footnote.lineHeight,
            12, 6, 8, 0, 0.16, 1};
}

NoticeButtonStyle NoticeButtonStyle::failBlock()
{
    return {UIFont(Tokens::Content::callout.size, Tokens::FontWeight::medium), Tokens::Content::callout.lineHeight,
            16, 8, 8, 0.1, 0.22, 0.24};
}

NoticeButton::NoticeButton(const QString& caption, NoticeButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(std::move(style))
{
    setText(caption);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize NoticeButton::sizeHint() const
{
    // Measured with line breaks turned to spaces, as paintEvent draws it, and rounded up so the
    // room inside the padding is never less than the caption's advance. With the banner's padding
    // of 12, an advance of 50.3 gives 51 + 24 = 75.
    const double width = std::ceil(m_style.font.advance(NoticeText::oneLine(text()))) + 2 * m_style.paddingX;
    return QSize(int(width), int(std::ceil(m_style.lineHeight + 2 * m_style.paddingY)));
}

QSize NoticeButton::minimumSizeHint() const
{
    return QSize(int(2 * m_style.paddingX), sizeHint().height());
}

void NoticeButton::setHoverAmount(double amount)
{
    if (amount == m_hoverAmount)
        return;
    m_hoverAmount = amount;
    update();
}

QColor NoticeButton::fillColor() const
{
    // Linear between the two opacities: the fail block's style half way is 0.1 + 0.12 * 0.5 =
    // 0.16.
    return NoticeText::white(m_style.restFill + (m_style.hoverFill - m_style.restFill) * m_hoverAmount);
}

void NoticeButton::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // A running ease is stopped first, or two animations would write hoverAmount at once. The
    // pointer is a QPointer, so an animation already deleted reads as null here.
    if (m_animation)
        m_animation->stop();
    m_animation = Motion::animate(this, "hoverAmount", hovering ? 1.0 : 0.0,
                                  MotionSpec{hoverMs, QEasingCurve::OutQuad}, DesignEnvironment::values(this));
}

void NoticeButton::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void NoticeButton::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void NoticeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    ControlPaint::fillRounded(painter, box, m_style.radius, fillColor());
    ControlPaint::strokeInside(painter, box, m_style.radius, 1, NoticeText::white(m_style.border));

    const UIFont& font = m_style.font;
    const double room = width() - 2 * m_style.paddingX;
    const QString caption = NoticeText::elidedLine(font, text(), room);
    // Centres the font's height in the line box, then goes down by the ascent: a 16 tall font in
    // an 18 line starts 1 below the padding.
    const double baseline = m_style.paddingY + (m_style.lineHeight - font.height()) / 2 + font.ascent();
    painter.setPen(Qt::white);
    font.draw(painter, QPointF(m_style.paddingX, baseline), caption);

    if (hasFocus()) {
        // The surround is asked at paint time, so the ring follows a change of theme.
        FocusRing::Ground ground{{}, m_surround ? m_surround() : FocusRing::Side{}};
        // The white fill, where it shows, over what lies around.
        if (fillColor().alpha() > 0)
            for (const QColor& under : ground.around)
                ground.control.append(FocusRing::over(fillColor(), under));
        ControlPaint::focusRing(painter, box, m_style.radius, DesignEnvironment::values(this).colors().accent(), ground);
    }
}
