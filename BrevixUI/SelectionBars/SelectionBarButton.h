// One text button of the selection bar: the caption 13 pt (semibold in the accent's ink when
// prominent, medium in "text1" otherwise) between 6 and 4 of padding, on a "controlRest" plate of
// radius 4 that eases in over 0.12 s under the pointer (at once with reduced motion). The whole
// padded rectangle takes clicks and hover; the pointer is the pointing hand. Disabled, it is
// drawn at 0.4 and runs nothing. Spoken by its caption. A button that opens a menu shows the
// menu's chevron after its caption, growing with the text.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"

class SelectionBarButton : public RailButtonBase {
    Q_OBJECT
    Q_PROPERTY(double fillAmount READ fillAmount WRITE setFillAmount)

public:
    SelectionBarButton(const QString& caption, bool prominent, std::function<void()> action, DefaultsStore& store,
                       QWidget* parent = nullptr);

    bool prominent() const { return m_prominent; }
    void setProminent(bool prominent);
    // A new caption keeps the button, and with it the hover state.
    void setCaption(const QString& caption);
    void setMenuIndicator(bool shown);

    double fillAmount() const { return m_fill; }
    void setFillAmount(double amount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void hoverDidChange() override;
    void textScaleDidChange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    double menuIndicatorSide() const;

    bool m_prominent;
    bool m_menuIndicator = false;
    double m_fill = 0;
};
