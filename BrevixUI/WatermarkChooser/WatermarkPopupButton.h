// The rail's watermark pop-up (WatermarkPopup::rows makes its rows): the title of the mark in
// effect on the button, and a menu of the rows, built anew when an update changes its items; every
// update (also one that changes nothing) puts its ticks back, so the selection follows the model,
// never the last click. Choosing "None" or a saved watermark calls onPick (again too when
// it is already selected), "New watermark…" calls onNew; the heading, the separators and a
// "Custom" title item call nothing. Accessibility identifier "rail.watermark.picker", spoken
// "Watermark".
#pragma once

#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/WatermarkChooser/WatermarkPopupMenu.h"

#include <functional>

class WatermarkPopupButton : public RailPopUpButton {
    Q_OBJECT

public:
    using Pick = std::function<void(const std::optional<QUuid>&)>;

    WatermarkPopupButton(const QList<WatermarkMenuRow>& rows, const QString& title, Pick onPick, std::function<void()> onNew,
                   DefaultsStore& store, QWidget* parent = nullptr);

    void setRows(const QList<WatermarkMenuRow>& rows, const QString& title, Pick onPick, std::function<void()> onNew);
    const WatermarkPopupMenu& plan() const { return m_plan; }

private:
    void rebuild();
    void showSelection(QMenu& menu) const;

    QList<WatermarkMenuRow> m_rows;
    Pick m_onPick;
    std::function<void()> m_onNew;
    WatermarkPopupMenu m_plan;
};
