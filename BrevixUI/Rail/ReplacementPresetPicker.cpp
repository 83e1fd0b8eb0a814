/*
 * Asks which preset takes over from one that is about to go, then has the model delete it. The
 * constructor builds the heading, the menu and the row of buttons, picks a first choice and calls
 * sync(), which brings the widgets in line with m_choice and the model. A menu pick goes through
 * setChoice() and so through sync() again. switchAndDelete() passes both ids to the model and then
 * runs the dismiss callback.
 */
#include "BrevixUI/Rail/ReplacementPresetPicker.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Rail/PresetMenus.h"
#include "BrevixUI/Rail/PresetSectionPlan.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/Rail/RailSource.h"
#include "DesignKit/Controls/Button.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

ReplacementPresetPicker::ReplacementPresetPicker(AppModel& model, CustomPreset deleting, std::function<void()> dismiss,
                                                 DefaultsStore& store, QWidget* parent)
    : RailPopover(pickerWidth, padding, spacing, parent), m_model(model), m_deleting(std::move(deleting)),
      m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("rail.preset.replacement"));
    m_heading = new RailTextLine(QString(), {15, Tokens::FontWeight::semibold, false, 0}, RailTextLine::Ink::text1,
                                 store, this);
    content()->addWidget(m_heading);
    m_menu = new RailPopUpButton(QStringLiteral("Preset"), store, this);
    Tip::attach(m_menu,
                TipContent::exempt(QStringLiteral("the menu shows the preset's name, under a sentence that says what it is for")),
                store);
    content()->addWidget(m_menu);

    auto* row = new QHBoxLayout;
    row->setSpacing(rowSpacing);
    m_cancel = new DKButton(QStringLiteral("Cancel"), DKButton::Kind::quiet, DKButton::Size::compact,
                            [this] {
                                MainThread::require(railSource);
                                m_dismiss();
                            },
                            this);
    m_switch = new DKButton(QStringLiteral("Switch and delete"), DKButton::Kind::primary, DKButton::Size::compact,
                            [this] { switchAndDelete(); }, this);
    Tip::attach(m_cancel, TipContent::exempt(QStringLiteral("Cancel is Cancel")), store);
    Tip::attach(m_switch, TipContent::exempt(QStringLiteral("the button says both things it does")), store);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_switch);
    content()->addLayout(row);
    followTextSize(pickerWidth, {m_cancel, m_switch}, rowSpacing, store,
                   [this](int inner) { m_menu->setFixedWidth(inner); });

    // The first other preset, else the first built-in one.
    m_choice = PresetSectionPlan::preselection(
            PresetSectionPlan::others(m_model.presets().customPresets(), m_deleting.id));
    // Has to follow the choice: sync() reads m_choice for the menu button's title, the menu and
    // whether the switch button can be pressed.
    sync();
}

void ReplacementPresetPicker::setChoice(const QString& id)
{
    MainThread::require(railSource);
    m_choice = id;
    sync();
}

QString ReplacementPresetPicker::heading() const
{
    return PresetSectionPlan::replacementHeading(int(m_model.presets().watchFolders(m_deleting).size()));
}

// The switch button is off while the choice is empty, but this method is public, so it tests
// again. The callback comes last: no member is used after it, whatever it does to the popover.
void ReplacementPresetPicker::switchAndDelete()
{
    MainThread::require(railSource);
    if (m_choice.isEmpty())
        return;
    m_model.presets().deletePreset(m_deleting.id, m_choice);
    m_dismiss();
}

void ReplacementPresetPicker::sync()
{
    const QList<CustomPreset> others = PresetSectionPlan::others(m_model.presets().customPresets(), m_deleting.id);
    const QList<PresetMenuEntry> entries = PresetSectionPlan::replacementMenu(others);
    // Stays empty when no entry of kind item carries the chosen id, which leaves the menu button
    // without a name.
    QString shown;
    for (const PresetMenuEntry& entry : entries)
        if (entry.kind == PresetMenuEntry::Kind::item && entry.id == m_choice)
            shown = entry.text;
    m_menu->setTitle(shown);
    // The menu is made anew with the present choice on each sync. An entry that hands over no id
    // leaves the choice as it was.
    m_menu->setMenu(PresetMenus::make(entries, m_choice, [this](const std::optional<QString>& id) {
        if (id)
            setChoice(*id);
    }));
    m_switch->setEnabled(!m_choice.isEmpty());
    m_heading->setText(heading());
}

void ReplacementPresetPicker::paintEvent(QPaintEvent* event)
{
    // The folders are counted again each time the picker is drawn: they may change under it.
    const QString now = heading();
    // Compared first, so a paint with an unchanged count does not set the text and cannot ask for
    // a further paint that way.
    if (m_heading->text() != now)
        m_heading->setText(now);
    RailPopover::paintEvent(event);
}
