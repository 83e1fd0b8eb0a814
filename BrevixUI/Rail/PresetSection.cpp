/*
 * Shows the preset menu, the custom preset pills, the Update button and the save icon, and turns
 * clicks on them into calls on the model's presets. A click changes the model, the model's signals
 * request a redraw, and sync() reads the model again, so the handlers do not edit the menu or
 * pills themselves. Naming and replacement run in popovers held by the section, which also keeps
 * the typed name. Deletion is confirmed through the services passed in. The two functions at the
 * end build the body for a rail group id and find its accessory.
 */
#include "BrevixUI/Rail/PresetSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Rail/PresetMenus.h"
#include "BrevixUI/Rail/PresetNamingForm.h"
#include "BrevixUI/Rail/ReplacementPresetPicker.h"
#include "BrevixUI/Rail/WatermarkSection.h"
#include "BrevixUI/RailControls/CustomPresetPills.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailHeaderIcon.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/Rail/RailSource.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

PresetUpdateButton::PresetUpdateButton(std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setObjectName(QStringLiteral("rail.preset.update"));
    setText(QStringLiteral("Update"));
    Tip::attach(this, TipContent::exempt(QStringLiteral("the control shows its word")), store);
}

UIFont PresetUpdateButton::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::medium, false, store());
}

QSize PresetUpdateButton::sizeHint() const
{
    return {int(std::ceil(font().advance(text()))) + 2, int(std::ceil(font().height())) + 2};
}

void PresetUpdateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.7 : 1);
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    ControlPaint::textLine(painter, font(), QRectF(rect()), text(), colors.brand(), true);
    if (hasFocus())
        ControlPaint::focusRing(painter, QRectF(rect()), 4, colors.accent());
}

// Builds the widgets first, then connects the signals and calls sync() directly: sync() uses the
// menu, the Update button and the pills holder, and the section must be filled without waiting for
// a signal.
PresetSection::PresetSection(AppModel& model, DefaultsStore& store, PresetSectionServices services, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_services(std::move(services))
{
    MainThread::require(railSource);
    setObjectName(QStringLiteral("rail.preset.section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_menu = new RailPopUpButton(QStringLiteral("Preset"), store, this);
    m_menu->setObjectName(QStringLiteral("rail.preset.menu"));
    Tip::attach(m_menu, TipContent::exempt(QStringLiteral("the menu shows the preset's name under the PRESET heading")),
                store);
    column->addWidget(m_menu);
    m_pillsHolder = new QWidget(this);
    auto* pillsLayout = new QVBoxLayout(m_pillsHolder);
    pillsLayout->setContentsMargins(0, pillsPaddingAbove, 0, 0);
    column->addWidget(m_pillsHolder);

    // Made without a parent because it belongs outside this column; until a group adopts it, the
    // destructor has to delete it.
    m_accessory = new QWidget;
    auto* row = new QHBoxLayout(m_accessory);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(accessorySpacing);
    m_update = new PresetUpdateButton(
        [this] {
            MainThread::require(railSource);
            m_model.presets().updatePreset();
        },
        store, m_accessory);
    m_saveIcon = new RailHeaderIcon(QStringLiteral("plus.circle"), QStringLiteral("Save current settings as a preset"),
                                    false, [this] { openNaming(); }, store, m_accessory);
    m_saveIcon->setObjectName(QStringLiteral("rail.preset.save"));
    row->addWidget(m_update, 0, Qt::AlignVCenter);
    row->addWidget(m_saveIcon, 0, Qt::AlignVCenter);
    // The section goes with its group; so does the accessory, which the group owns.
    connect(m_accessory, &QObject::destroyed, this, [this] { m_accessory = nullptr; });

    m_refresh = new PlanRefresh(this, [this] { sync(); });
    // Signals request a redraw rather than run sync() themselves, so one action that fires several
    // of them need not redraw for every one.
    const auto later = [this] { m_refresh->request(); };
    connect(&model, &AppModel::settingsChanged, this, later);
    connect(&model.presets(), &AppModelPresets::customPresetsChanged, this, later);
    connect(&model.presets(), &AppModelPresets::selectedPresetIDChanged, this, later);
    connect(&model.presets(), &AppModelPresets::lastAppliedPresetIDChanged, this, later);
    sync();
}

PresetSection::~PresetSection()
{
    // An accessory never handed to a group has no other owner.
    if (m_accessory && !m_accessory->parent())
        delete m_accessory.data();
    // The popovers are children, but the QWidget base would delete them only after this class's
    // members are gone, and their callbacks use those members.
    delete m_naming.data();
    delete m_replacement.data();
}

void PresetSection::syncNow()
{
    m_refresh->request();
    m_refresh->flush();
}

void PresetSection::sync()
{
    MainThread::require(railSource);
    const QList<CustomPreset>& custom = m_model.presets().customPresets();
    const std::optional<QString>& selected = m_model.presets().selectedPresetID();
    m_menu->setTitle(PresetSectionPlan::shownTitle(custom, selected));
    // The menu is built anew on each redraw, as its entries and its tick both depend on the
    // presets and the selection.
    m_menu->setMenu(PresetMenus::make(PresetSectionPlan::menu(custom, selected), selected,
                                      [this](const std::optional<QString>& id) { choose(id); }));
    m_update->setVisible(m_model.presets().modifiedCustomPreset().has_value());

    // No presets removes the pills, existing pills are updated in place, and otherwise they are
    // made. The pointer must be nulled after deletion, since later redraws and openReplacement()
    // test it.
    if (custom.isEmpty()) {
        delete m_pills;
        m_pills = nullptr;
    } else if (m_pills)
        m_pills->setPresets(custom, selected);
    else {
        m_pills = new CustomPresetPills(
            custom, selected,
            [this](const CustomPreset& preset) {
                MainThread::require(railSource);
                // The pill's copy may be older than the model's: the model's own is applied.
                const PresetSectionPlan::Choice chosen =
                        PresetSectionPlan::choice(preset.id, m_model.presets().customPresets());
                if (const auto* user = std::get_if<CustomPreset>(&chosen))
                    m_model.presets().applyCustomPreset(*user);
            },
            [this](const CustomPreset& preset) { askToDelete(preset); },
            [this](const CustomPreset& preset) {
                MainThread::require(railSource);
                // The service is optional, and calling an empty std::function throws.
                if (m_services.openPresetEditor)
                    m_services.openPresetEditor(preset.id);
            },
            m_store, m_pillsHolder);
        m_pills->setObjectName(QStringLiteral("rail.preset.pills"));
        m_pillsHolder->layout()->addWidget(m_pills);
    }
    // Hiding the holder also removes its top padding, so no gap is left under the menu.
    m_pillsHolder->setVisible(!custom.isEmpty());
}

// The id is looked up in the model's current presets, so a menu built earlier cannot apply an old
// copy. If the choice is neither a custom nor a built-in preset, nothing is applied.
void PresetSection::choose(const std::optional<QString>& id)
{
    MainThread::require(railSource);
    const PresetSectionPlan::Choice chosen = PresetSectionPlan::choice(id, m_model.presets().customPresets());
    if (const auto* user = std::get_if<CustomPreset>(&chosen))
        m_model.presets().applyCustomPreset(*user);
    else if (const auto* builtIn = std::get_if<Preset>(&chosen))
        m_model.presets().applyPreset(*builtIn);
}

void PresetSection::openNaming()
{
    MainThread::require(railSource);
    // The form is made once and reused, so the name and problem are reset on each opening. The
    // name must be cleared before nameDidChange(), as the form reads it through the binding.
    m_newPresetName.clear();
    m_presetProblem.reset();
    if (!m_naming) {
        m_naming = new PresetNamingForm(
            {[this] { return m_newPresetName; }, [this](const QString& text) { m_newPresetName = text; }},
            [this] { savePreset(); }, m_store, this);
        // Cancel closes the form without calling the section, so this signal is what resets the
        // icon's open state.
        connect(m_naming, &RailPopover::closed, this, [this] { setNaming(false); });
    }
    m_naming->nameDidChange();
    m_naming->setProblem(std::nullopt);
    setNaming(true);
    m_naming->showUnder(m_saveIcon);
    m_naming->field()->setFocus();
}

// Reached from savePreset(), to shut the form, and from the form's own closed signal; the
// visibility test avoids closing a form that is already hidden.
void PresetSection::setNaming(bool open)
{
    m_namingPreset = open;
    m_saveIcon->setOpen(open);
    if (!open && m_naming && m_naming->isVisible())
        m_naming->close();
}

void PresetSection::savePreset()
{
    MainThread::require(railSource);
    // The model trims the name and checks it; the typed text stays as typed on a refusal.
    const std::optional<CustomPresets::Problem> problem = m_model.presets().newPresetFromSettings(m_newPresetName);
    // No problem means the preset was made, so the form closes; a refusal leaves it open with the
    // reason shown.
    if (!problem) {
        setNaming(false);
        return;
    }
    m_presetProblem = PresetSectionPlan::problemText(*problem);
    if (m_naming)
        m_naming->setProblem(m_presetProblem);
}

void PresetSection::askToDelete(const CustomPreset& preset)
{
    MainThread::require(railSource);
    m_pendingDeletion = preset;
    const int folders = int(m_model.presets().watchFolders(preset).size());
    const PresetDeleteConfirmation confirmation = PresetSectionPlan::deleteConfirmation(preset, folders);
    // Without a confirmation service there is no answer, so nothing is deleted unasked.
    const std::optional<PresetDeletion> answer =
        m_services.confirmDeletion ? m_services.confirmDeletion(confirmation, window()) : std::nullopt;
    // Any answer, or none, ends the confirmation; the preset captured when it was asked for is the
    // one acted on, and the model matches it by id, so one deleted meanwhile is simply not found.
    m_pendingDeletion.reset();
    if (!answer)
        return;
    switch (*answer) {
    // Both choices delete with no replacement preset given; they differ in the button offered, not
    // in the call.
    case PresetDeletion::deleteOnly:
    case PresetDeletion::deleteKeepingFolders:
        m_model.presets().deletePreset(preset.id, std::nullopt);
        break;
    case PresetDeletion::switchFolders:
        openReplacement(preset);
        break;
    case PresetDeletion::cancel:
        break;
    }
}

void PresetSection::openReplacement(const CustomPreset& preset)
{
    // An earlier picker is deleted now, even if it is still waiting for its deleteLater(), so two
    // never exist together.
    delete m_replacement.data();
    m_replacing = preset;
    // The callback goes through m_replacement because the picker has no address yet when the
    // lambda is made.
    m_replacement = new ReplacementPresetPicker(m_model, preset, [this] {
        if (m_replacement)
            m_replacement->close();
    }, m_store, this);
    connect(m_replacement, &RailPopover::closed, this, [this] {
        m_replacing.reset();
        // Deferred because this runs inside the picker's own signal, and the picker must survive
        // until the emit returns.
        if (m_replacement)
            m_replacement->deleteLater();
    });
    // With no custom presets there are no pills, so the menu is the anchor.
    m_replacement->showUnder(m_pills ? static_cast<QWidget*>(m_pills) : m_menu);
}

// Maps a rail group id to a new body without a parent, which the caller must take over. Both
// watermark ids use one class and differ only in scope; an unknown id gives nullptr.
QWidget* makePresetOrWatermarkBody(const QString& id, AppModel& model, DefaultsStore& store,
                                   std::function<void(const QString&)> openPresetEditor)
{
    if (id == QLatin1String("preset"))
        return new PresetSection(model, store, {std::move(openPresetEditor), &PresetDeletionDialog::ask});
    if (id == QLatin1String("watermark"))
        return new WatermarkSection(model, store, WatermarkSectionScope::batch);
    if (id == QLatin1String("picture.watermark"))
        return new WatermarkSection(model, store, WatermarkSectionScope::picture);
    return nullptr;
}

// qobject_cast yields null for a watermark body and for a null one, so the caller gets nullptr
// when there is no accessory to place.
QWidget* presetAccessoryOf(QWidget* body)
{
    if (auto* preset = qobject_cast<PresetSection*>(body))
        return preset->accessory();
    return nullptr;
}
