// The popover that names a new preset: "New preset", the name field ("Portfolio JPEG" as its
// example), the problem line in the danger ink while there is one, then Cancel and Save. Return
// in the field saves; Save is never disabled. The form keeps no text of its own: the name and the
// problem are the owner's, read through its binding and handed in with setProblem(). Its words,
// Cancel's and Save's among them, follow the text size.
#pragma once

#include "BrevixUI/Rail/RailPopover.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <functional>
#include <optional>

class DefaultsStore;
class DKButton;
class RailField;
class RailTextLine;

class PresetNamingForm : public RailPopover {
    Q_OBJECT

public:
    // At 100 %; wider with larger text (RailPopover::followTextSize).
    static constexpr int formWidth = 236;
    static constexpr int padding = 16;
    static constexpr int spacing = 12;
    static constexpr int rowSpacing = 6;
    static constexpr double problemSize = 11;

    PresetNamingForm(RailBinding<QString> name, std::function<void()> onSave, DefaultsStore& store,
                     QWidget* parent = nullptr);

    void setProblem(const std::optional<QString>& problem);
    // The name was set from outside (emptied when the form opens).
    void nameDidChange();

    RailField* field() const { return m_field; }
    QWidget* problemLine() const { return m_problem; }
    DKButton* cancelButton() const { return m_cancel; }
    DKButton* saveButton() const { return m_save; }

private:
    RailField* m_field;
    QWidget* m_problem;
    DKButton* m_cancel;
    DKButton* m_save;
};
