// "Set up a watermark…": the full-width button that stands in for the watermark pop-up while
// there is no saved watermark and no mark in effect. A "plus.circle" in "text2" and the words at
// 13 pt medium in "text1", centred in a 32-high rounded rectangle (radius 8) that is "rowLift"
// under the pointer and "controlRest" otherwise, easing over 0.12 s (at once with reduced motion).
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

class WatermarkSetupButton : public RailButtonBase {
    Q_OBJECT
    Q_PROPERTY(double hoverAmount READ hoverAmount WRITE setHoverAmount)

public:
    static constexpr double buttonHeight = 32;
    static constexpr double radius = 8;
    static constexpr double glyphSize = 16;
    static constexpr double textSize = 13;
    static constexpr double spacing = 6;
    static constexpr int fadeMs = 120;
    static constexpr const char* title = "Set up a watermark\u2026";
    // The tip of a button whose editor cannot open in this build.
    static constexpr const char* unavailableTip = "The watermark editor is not part of this version yet";

    WatermarkSetupButton(std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);

    // Whether pressing it can open the editor: while it cannot, the button is dimmed and does
    // nothing, and its tip says why.
    void setEditorAvailable(bool available);

    double hoverAmount() const { return m_hover; }
    void setHoverAmount(double amount);
    QColor fillColor() const;
    UIFont font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void hoverDidChange() override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_hover = 0;
};
