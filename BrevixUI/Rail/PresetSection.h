// The Preset group of the batch rail. Its content is the preset menu (the preset in force, or
// "Custom" after a hand edit) and, once the user has presets, their pills: a click applies one,
// "Edit…" opens it in the preset editor, delete asks first (and offers to move watch folders that
// use the same settings to another preset). Its heading accessory holds "Update", shown while the
// user preset applied last has been edited away from, and the icon that names a new preset in a
// popover. Nothing here is undoable and nothing is kept but the popovers' state; the section
// follows the model and redraws at most once per event-loop turn.
#pragma once

#include "BrevixUI/Rail/PresetNamingForm.h"
#include "BrevixUI/Rail/PresetSectionServices.h"
#include "BrevixUI/Rail/ReplacementPresetPicker.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class CustomPresetPills;
class PlanRefresh;
class RailHeaderIcon;
class RailPopUpButton;

// "Update": the word alone, 11 pt medium in the brand colour.
class PresetUpdateButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double textSize = 11;

    PresetUpdateButton(std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);
    UIFont font() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PresetSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int pillsPaddingAbove = 8;
    static constexpr int accessorySpacing = 8;

    PresetSection(AppModel& model, DefaultsStore& store, PresetSectionServices services, QWidget* parent = nullptr);
    ~PresetSection() override;

    // The heading's trailing part; made with the section, handed to the group that shows it.
    QWidget* accessory() const { return m_accessory; }
    RailPopUpButton* menuButton() const { return m_menu; }
    CustomPresetPills* pills() const { return m_pills; } // none without user presets
    PresetUpdateButton* updateButton() const { return m_update; }
    RailHeaderIcon* saveIcon() const { return m_saveIcon; }
    PresetNamingForm* namingForm() const { return m_naming; }
    ReplacementPresetPicker* replacementPicker() const { return m_replacement; } // while it is up

    // What the menu, the icon, Save and a pill's delete do.
    void choose(const std::optional<QString>& id);
    void openNaming();
    void savePreset();
    void askToDelete(const CustomPreset& preset);

    bool namingPreset() const { return m_namingPreset; }
    const QString& newPresetName() const { return m_newPresetName; }
    const std::optional<QString>& presetProblem() const { return m_presetProblem; }
    const std::optional<CustomPreset>& pendingDeletion() const { return m_pendingDeletion; }
    const std::optional<CustomPreset>& replacing() const { return m_replacing; }

    // Redraws now instead of on the next turn (tests, proofs).
    void syncNow();

private:
    void sync();
    void setNaming(bool open);
    void openReplacement(const CustomPreset& preset);

    AppModel& m_model;
    DefaultsStore& m_store;
    PresetSectionServices m_services;
    PlanRefresh* m_refresh;
    QPointer<QWidget> m_accessory;
    RailPopUpButton* m_menu;
    QWidget* m_pillsHolder;
    CustomPresetPills* m_pills = nullptr;
    PresetUpdateButton* m_update;
    RailHeaderIcon* m_saveIcon;
    QPointer<PresetNamingForm> m_naming;
    QPointer<ReplacementPresetPicker> m_replacement;

    bool m_namingPreset = false;
    QString m_newPresetName;
    std::optional<QString> m_presetProblem;
    std::optional<CustomPreset> m_pendingDeletion;
    std::optional<CustomPreset> m_replacing;
};

// The rail's Preset, Watermark and picture Watermark group bodies by element id; none for any
// other id. The preset section opens preset editors through `openPresetEditor` and asks before
// deleting with the warning dialog.
QWidget* makePresetOrWatermarkBody(const QString& id, AppModel& model, DefaultsStore& store,
                                   std::function<void(const QString&)> openPresetEditor);
// The heading accessory a body brings (the Preset group's Update and save icon); none for others.
QWidget* presetAccessoryOf(QWidget* body);
