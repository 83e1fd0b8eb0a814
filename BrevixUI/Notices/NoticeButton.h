// The remedy button of a notice: its caption in white on a rounded rectangle that fills a little
// while the pointer is over it, with a thin white border. The banner and the fail block use it
// in their own sizes (NoticeButtonStyle). The fill eases over 0.12 s, at once under reduced
// motion. No pointer cursor and no hover tip: the caption says what it does. One Tab stop; a
// click does not take focus. Main thread.
#pragma once

#include "DesignKit/Controls/FocusRing.h"
#include "DesignKit/Look/UIFont.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <functional>

class QAbstractAnimation;

struct NoticeButtonStyle
{
    UIFont font;
    double lineHeight = 18;
    double paddingX = 12;
    double paddingY = 6;
    double radius = 8;
    double restFill = 0;    // white opacity at rest
    double hoverFill = 0.16; // ... while hovered
    double border = 1;      // white opacity of the 1 pt border

    static NoticeButtonStyle banner();    // 13 pt semibold, 12 x 6, clear / 0.16, border 1
    static NoticeButtonStyle failBlock(); // 15 pt medium, 16 x 8, 0.1 / 0.22, border 0.24
};

class NoticeButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(double hoverAmount READ hoverAmount WRITE setHoverAmount)

public:
    static constexpr int hoverMs = 120;

    NoticeButton(const QString& caption, NoticeButtonStyle style, QWidget* parent);

    bool isHovering() const { return m_hovering; }
    // 0 at rest, 1 fully hovered; between while the fill eases.
    double hoverAmount() const { return m_hoverAmount; }
    void setHoverAmount(double amount);
    // The white of the fill now.
    QColor fillColor() const;
    // What lies around the button (the banner's red, the fail block's shade over the picture),
    // read when its focus ring is drawn; none: one of the theme's surfaces.
    void setSurround(std::function<FocusRing::Side()> surround) { m_surround = std::move(surround); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    NoticeButtonStyle m_style;
    bool m_hovering = false;
    double m_hoverAmount = 0;
    QPointer<QAbstractAnimation> m_animation;
    std::function<FocusRing::Side()> m_surround;
};
