#include "BrevixUI/SettingsWindow/Panes/GeneralPane.h"

#include "BrevixUI/DropMotionScene/DropMotionPicker.h"
#include "BrevixUI/Look/AppearancePref.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/Rail/PresetMenus.h"
#include "BrevixUI/SettingsParts/AccentSwatches.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPanePlan.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/SystemState/SystemState.h"
#include "BrevixUI/SystemState/SystemStateRow.h"
#include "DesignKit/MainThread.h"
#include "OrrinUpdates/AppUpdater.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QEvent>

#include <algorithm>
#include <QMenu>
#include <QTimer>

using namespace GeneralPanePlan;

namespace {

PrefsGroup* group(PrefsPane& pane, const QString& title, bool divided, DefaultsStore& store)
{
    auto* made = new PrefsGroup(title, divided, store);
    made->setObjectName(QStringLiteral("settings.general.") + title);
    pane.addContent(made);
    return made;
}

PrefsRow* row(const QString& label, QWidget* control, DefaultsStore& store,
              std::optional<ControlHelp> help = std::nullopt)
{
    return new PrefsRow(label, std::move(help), control, store);
}

// A segmented choice over one key, following it when it changes elsewhere.
template <typename T>
RailSegmented<T>* segmented(const QString& label, const QList<RailOption<T>>& options, std::function<T()> read,
                            std::function<void(const T&)> write, bool hugs, const QString& key, DefaultsStore& store)
{
    auto* control = new RailSegmented<T>(label, options, {std::move(read), std::move(write)}, true,
                                         QStringLiteral("controlRest"), hugs, store);
    store.observe(key, control, [control] { control->selectionDidChange(); });
    return control;
}

// A pop-up over a fixed list of choices: the button shows the chosen words (none when the
// stored value is in no item), the menu ticks it, a pick writes it.
std::pair<RailPopUpButton*, std::function<void()>> popUp(const QString& name, std::function<QList<PresetMenuEntry>()> entries,
                       std::function<QString()> read, std::function<void(const QString&)> write,
                       const QString& key, DefaultsStore& store)
{
    // As wide as its words ask, never narrower than the control column (widening with the text):
    // the row lets a longer choice reach into the label's column, or puts it under the label.
    auto* button = new RailPopUpButton(name, store);
    auto sync = [button, entries, read, write] {
        const QList<PresetMenuEntry> items = entries();
        const QString current = read();
        QString shown;
        for (const PresetMenuEntry& entry : items)
            if (entry.kind == PresetMenuEntry::Kind::item && entry.id == current) {
                shown = entry.text;
                break;
            }
        button->setTitle(shown);
        button->setMenu(PresetMenus::make(items, current, [write](const std::optional<QString>& id) {
            if (id)
                write(*id);
        }));
    };
    sync();
    // A pick writes the key from inside the menu's own trigger: the menu is replaced on the next
    // turn of the event loop, never while it is still delivering that trigger.
    store.observe(key, button, [button, sync] { QTimer::singleShot(0, button, sync); });
    return std::pair{button, std::function<void()>(sync)};
}

void addAppearance(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();
    PrefsGroup* appearance = group(pane, QStringLiteral("Appearance"), false, store);

    auto* theme = segmented<QString>(
        QStringLiteral("Theme"), themeOptions(), [&store] { return AppearancePref::storedName(store); },
        [&store](const QString& name) { store.setString(DefaultsKeys::appearance, name); }, false,
        DefaultsKeys::appearance, store);
    theme->setObjectName(QStringLiteral("settings.general.theme"));
    appearance->addContent(row(QStringLiteral("Theme"), theme, store));

    appearance->addContent(row(QStringLiteral("Use the system accent"),
                               window.boolSwitch(QStringLiteral("Use the system accent"), DefaultsKeys::useSystemAccent,
                                                 true),
                               store));

    auto* textSize = segmented<double>(
        QStringLiteral("Text size"), textSizeOptions(), [&store] { return TextScale::storedPercent(store); },
        [&store](const double& percent) { store.setDouble(DefaultsKeys::textScalePercent, percent); }, true,
        DefaultsKeys::textScalePercent, store);
    textSize->setObjectName(QStringLiteral("settings.general.textSize"));
    // Five percentages do not fit 186: the row lets them reach left, or puts them under the label.
    appearance->addContent(row(QStringLiteral("Text size"), textSize, store));

    appearance->addContent(row(QStringLiteral("Show tooltips"),
                               window.boolSwitch(QStringLiteral("Show tooltips"), DefaultsKeys::showsHoverLabels, true),
                               store));

    AccentSwatches* swatches = window.accentSwatches();
    swatches->setObjectName(QStringLiteral("settings.general.accent"));
    // Dimmed and inert while the desktop's accent is used; the chosen swatch stays stored.
    auto follow = [swatches, &store] { swatches->setEnabled(!AppearancePref::usesSystemAccent(store)); };
    follow();
    store.observe(DefaultsKeys::useSystemAccent, swatches, follow);
    appearance->addContent(row(QStringLiteral("Accent"), swatches, store));
}

void addKeyboard(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();
    PrefsGroup* keyboard = group(pane, QStringLiteral("Keyboard"), true, store);
    auto* state = new SystemStateRow(QString::fromLatin1(keyboardTitle), QString::fromLatin1(keyboardExplanation),
                                     SystemState::keyboardNavigationIsOn(), SystemState::openKeyboardSettingsAction(),
                                     store);
    state->setObjectName(QStringLiteral("settings.general.keyboardRow"));
    state->setFixedWidth(int(PrefsMetrics::rowWidth));
    // Read now (a pane may be drawn before the window first appears), then as the window refreshes it.
    QObject::connect(&window, &SettingsWindow::keyboardNavigationChanged, state, &SystemStateRow::setOn);
    keyboard->addContent(state);
}

void addTrackpad(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();
    PrefsGroup* trackpad = group(pane, QStringLiteral("Trackpad"), true, store);
    const QString name = QStringLiteral("Feel a click when things snap");
    trackpad->addContent(row(
        name, window.boolSwitch(name, DefaultsKeys::trackpadFeedback, true), store,
        ControlHelp(QStringLiteral("A small click under your fingers when a drag lands on something"),
                    QStringLiteral("On a trackpad that can click under your fingers, a small click when a drag lands "
                                   "on something: the whole picture when you pinch out, an anchor when you drag the "
                                   "watermark, level when you straighten, home when you double-click a slider."))));
}

void addOnDrop(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();
    PrefsGroup* onDrop = group(pane, QStringLiteral("On drop"), true, store);
    SettingsWindow* owner = &window;
    auto [preset, resync] = popUp(
        QStringLiteral("Preset"), [owner] { return onDropMenu(onDropSections(owner->customPresets())); },
        [&store] { return store.stringValue(DefaultsKeys::startingPreset).value_or(QStringLiteral("web")); },
        [&store](const QString& id) { store.setString(DefaultsKeys::startingPreset, id); },
        DefaultsKeys::startingPreset, store);
    preset->setObjectName(QStringLiteral("settings.general.preset"));
    // Saved, renamed or deleted presets show up in the menu at once.
    QObject::connect(&window, &SettingsWindow::customPresetsChanged, preset, resync);
    onDrop->addContent(row(QStringLiteral("Preset"), preset, store));
    onDrop->addContent(row(QStringLiteral("Drop animation"), nullptr, store));
    auto* picker = new DropMotionPicker(store);
    picker->setObjectName(QStringLiteral("settings.general.dropMotion"));
    onDrop->addContent(picker);
}

void addPerformance(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();
    PrefsGroup* performance = group(pane, QStringLiteral("Performance"), true, store);
    auto entries = [] {
        QList<PresetMenuEntry> items;
        for (const RailOption<qint64>& option : imagesAtOnceOptions())
            items.append(PresetMenuEntry::item(option.label, QString::number(option.value)));
        return items;
    };
    // Read as the app model reads it when it hands the number to the engine.
    RailPopUpButton* count = popUp(
        QStringLiteral("Images at once"), entries,
        [&store] { return QString::number(store.integerValue(DefaultsKeys::imagesAtOnce)); },
        [&store](const QString& value) { store.setInteger(DefaultsKeys::imagesAtOnce, value.toLongLong()); },
        DefaultsKeys::imagesAtOnce, store)
                                 .first;
    count->setObjectName(QStringLiteral("settings.general.imagesAtOnce"));
    performance->addContent(row(QStringLiteral("Images at once"), count, store));
}

void addUpdates(SettingsWindow& window, PrefsPane& pane)
{
    AppUpdater* updater = window.updater();
    DefaultsStore& store = window.store();
    PrefsGroup* updates = group(pane, QStringLiteral("Updates"), true, store);
    const QString name = QStringLiteral("Check for updates automatically");
    // No preference of ours: the switch is the updater's own, which keeps it.
    auto* control = new SettingsSwitch(name, updater->automaticallyChecksForUpdates(),
                                       [updater](bool on) { updater->setAutomaticallyChecksForUpdates(on); });
    control->setObjectName(QStringLiteral("settings.general.automaticUpdates"));
    QObject::connect(updater, &AppUpdater::automaticallyChecksForUpdatesChanged, control, &SettingsSwitch::setOn);
    updates->addContent(row(name, control, store));
}

}

namespace GeneralPane {

void fill(SettingsWindow& window, PrefsPane& pane)
{
    DesignKit::requireMainThread("GeneralPane::fill");
    addAppearance(window, pane);
    addKeyboard(window, pane);
    // No Linux desktop plays clicks under the fingers: without a performer the group is left
    // out and "trackpadFeedback" keeps whatever it holds.
    if (Haptics::hasPerformer())
        addTrackpad(window, pane);
    addOnDrop(window, pane);
    addPerformance(window, pane);
    if (window.updater())
        addUpdates(window, pane);
}

}
