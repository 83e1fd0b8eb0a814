// The Settings window's pane list: one row per pane, painted from the frame's plan. A click on a
// row selects its pane; the pointer over a row shows the pointing hand and the hover fill, a late
// exit never clearing a newer row's enter. One Tab stop with the focus ring on the selected row;
// Up and Down select the pane above or below. Assistive technology reads a group of buttons named
// by the pane titles, the current one selected. A row shows its own word beside its own glyph, so
// none carries hover words.
#pragma once

#include "BrevixUI/SettingsRail/RailChoiceControl.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"

#include <functional>

class SettingsPaneList : public RailChoiceControl {
    Q_OBJECT

public:
    static constexpr const char* rowExemption = "each row is its own word, beside its own glyph";

    SettingsPaneList(std::function<void(SettingsPane)> select, DefaultsStore& store, QWidget* parent = nullptr);

    SettingsFramePlan plan() const;
    std::optional<SettingsPane> hoveredPane() const;
    std::optional<int> selectedIndex() const override;
    int focusedChoice() const override;

    QSize sizeHint() const override;

protected:
    QList<QRectF> choiceRects() const override;
    QString exemption() const override { return QString::fromLatin1(rowExemption); }
    void writeChoice(int index) override;
    void hoverDidChange() override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(SettingsPane)> m_select;
};
