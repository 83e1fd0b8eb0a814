// A secondary text button: the title (13 pt semibold, the accent's ink) between 12 of padding on
// each side, 30 high (taller only when larger text makes the title's line need more), in a
// 1-pt "fieldBorder" outline of radius 8; disabled, all of it is drawn at 0.4. Under the pointer a
// "controlRest" fill fades in over 0.12 s and out again on leaving (at once with reduced motion),
// and the pointer is the pointing hand. No hover words of its own: an owner adds a tip or an
// exemption around it. Spoken by its title.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

class RailGhostButton : public RailButtonBase {
    Q_OBJECT
    Q_PROPERTY(double fillAmount READ fillAmount WRITE setFillAmount)

public:
    static constexpr double buttonHeight = 30;
    static constexpr double sidePadding = 12;
    static constexpr double radius = 8;
    static constexpr double titleSize = 13;
    static constexpr int fadeMs = 120;

    RailGhostButton(const QString& title, std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);

    // The fill's opacity now: 0 at rest, 1 under the pointer.
    double fillAmount() const { return m_fill; }
    void setFillAmount(double amount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    UIFont titleFont() const;
    double fillAmountNow() const { return m_fill; }
    void hoverDidChange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fill = 0;
};
