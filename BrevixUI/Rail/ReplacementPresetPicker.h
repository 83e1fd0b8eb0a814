// The popover that moves watch folders off a preset before it is deleted: how many folders (read
// again on every redraw), a menu of the other presets of the user and the built-in ones (labels
// alone), Cancel (Escape) and "Switch and delete", which needs a choice. Only Switch and delete
// changes anything; every other way out deletes nothing.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixUI/Rail/RailPopover.h"

#include <functional>

class AppModel;
class DefaultsStore;
class DKButton;
class RailPopUpButton;
class RailTextLine;

class ReplacementPresetPicker : public RailPopover {
    Q_OBJECT

public:
    // At 100 %; wider with larger text (RailPopover::followTextSize).
    static constexpr int pickerWidth = 300;
    static constexpr int padding = 16;
    static constexpr int spacing = 12;
    static constexpr int rowSpacing = 6;

    ReplacementPresetPicker(AppModel& model, CustomPreset deleting, std::function<void()> dismiss,
                            DefaultsStore& store, QWidget* parent = nullptr);

    const CustomPreset& deleting() const { return m_deleting; }
    const QString& choice() const { return m_choice; }
    void setChoice(const QString& id);
    QString heading() const;
    void switchAndDelete();

    RailTextLine* headingLine() const { return m_heading; }
    RailPopUpButton* menuButton() const { return m_menu; }
    DKButton* cancelButton() const { return m_cancel; }
    DKButton* switchButton() const { return m_switch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    AppModel& m_model;
    CustomPreset m_deleting;
    std::function<void()> m_dismiss;
    QString m_choice;
    RailTextLine* m_heading;
    RailPopUpButton* m_menu;
    DKButton* m_cancel;
    DKButton* m_switch;
};
