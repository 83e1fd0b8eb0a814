#include "BrevixUI/SettingsWindow/Panes/AutomaticPane.h"

#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsParts/PrefsText.h"
#include "BrevixUI/SettingsRail/PresetTitles.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/WatchCenter/WatchDefaults.h"
#include "BrevixUI/WatchFoldersList/WatchFoldersListView.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/Clipboard/ClipboardDefaults.h"
#include "BrevixCore/Clipboard/ClipboardRun.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/SystemPasteboard.h"
#include "Platform/Text/ByteCountFormatter.h"

#include <QGuiApplication>

namespace AutomaticPane {

namespace {

QString afterwardsName(WatchFolder::Afterwards afterwards)
{
    return afterwards == WatchFolder::Afterwards::moveToDone ? QStringLiteral("moveToDone")
                                                             : QStringLiteral("leaveInPlace");
}

}

QList<SettingsMenuChoice> presetChoices()
{
    QList<SettingsMenuChoice> choices;
    for (const Preset& preset : ClipboardRun::presets())
        choices.append({PresetTitles::of(preset), preset.id});
    return choices;
}

QList<SettingsMenuChoice> floorChoices()
{
    QList<SettingsMenuChoice> choices;
    for (const qint64 bytes : ClipboardDefaults::floorChoices())
        choices.append({bytes > 0 ? ByteCountFormatter::fileString(bytes) : QStringLiteral("Any size"),
                        QVariant::fromValue<qlonglong>(bytes)});
    return choices;
}

QList<SettingsMenuChoice> afterwardsChoices()
{
    QList<SettingsMenuChoice> choices;
    for (const WatchFolder::Afterwards afterwards : WatchFolder::allAfterwards())
        choices.append({WatchFolder::title(afterwards), afterwardsName(afterwards)});
    return choices;
}

QVariant shownPresetID(const DefaultsStore& store)
{
    return ClipboardDefaults{&store}.presetID();
}

QVariant shownFloorBytes(const DefaultsStore& store)
{
    return QVariant::fromValue<qlonglong>(ClipboardDefaults{&store}.floorBytes());
}

QVariant shownAfterwards(DefaultsStore& store)
{
    return afterwardsName(WatchDefaults(store).movesToDone() ? WatchFolder::Afterwards::moveToDone
                                                             : WatchFolder::Afterwards::leaveInPlace);
}

ClipboardGroupPlan planClipboardGroup(const DefaultsStore& store, bool focusOnlySession)
{
    const bool on = ClipboardDefaults{&store}.isWatching();
    return {on, on && focusOnlySession};
}

bool isFocusOnlySession()
{
    return SystemPasteboard::isFocusOnlySession(QGuiApplication::platformName(), qgetenv("WAYLAND_DISPLAY"));
}

void fill(SettingsWindow& window, PrefsPane& pane, bool focusOnlySession)
{
    DefaultsStore& store = window.store();
    const QString guide = QString::fromLatin1(guideAnchor);

    // The clipboard: the switch, and while it is on what a copied picture goes through.
    auto* clipboard = new PrefsGroup(QStringLiteral("The clipboard"), false, store);
    clipboard->setObjectName(QStringLiteral("settings.watch.clipboard"));
    const QString watchTitle = QStringLiteral("Compress images I copy");
    clipboard->addContent(new PrefsRow(
        watchTitle,
        ControlHelp(QStringLiteral("Copy an image anywhere and it comes back smaller"),
                    QStringLiteral("Copy a screenshot or an image anywhere on the computer and it is replaced with a "
                                   "smaller one, ready to paste."),
                    guide),
        window.boolSwitch(watchTitle, DefaultsKeys::clipboardWatching, false), store));

    const QString presetTitle = QStringLiteral("Preset");
    auto* preset = new PrefsRow(
        presetTitle, std::nullopt,
        new SettingsMenu(presetTitle, presetChoices(), DefaultsKeys::clipboardPresetID, store,
                         [&store] { return shownPresetID(store); },
                         [&store](const QVariant& id) { store.setString(DefaultsKeys::clipboardPresetID, id.toString()); }),
        store);
    const QString floorTitle = QStringLiteral("Only when it’s over");
    auto* floor = new PrefsRow(
        floorTitle, std::nullopt,
        new SettingsMenu(floorTitle, floorChoices(), DefaultsKeys::clipboardFloorBytes, store,
                         [&store] { return shownFloorBytes(store); },
                         [&store](const QVariant& bytes) {
                             store.setInteger(DefaultsKeys::clipboardFloorBytes, bytes.toLongLong());
                         }),
        store);
    auto* diskNoteView = new PrefsNote(QString::fromUtf8(diskNote), store);
    auto* focusNote = new PrefsNote(ClipboardCenter::accessDeniedMessage(), store);
    focusNote->setObjectName(QStringLiteral("settings.watch.focusOnlyNote"));
    for (QWidget* part : {static_cast<QWidget*>(preset), static_cast<QWidget*>(floor),
                          static_cast<QWidget*>(diskNoteView), static_cast<QWidget*>(focusNote)})
        clipboard->addContent(part);
    const auto showPlan = [&store, preset, floor, diskNoteView, focusNote, focusOnlySession] {
        const ClipboardGroupPlan plan = planClipboardGroup(store, focusOnlySession);
        preset->setVisible(plan.showsOptions);
        floor->setVisible(plan.showsOptions);
        diskNoteView->setVisible(plan.showsOptions);
        focusNote->setVisible(plan.showsFocusNote);
    };
    showPlan();
    store.observe(DefaultsKeys::clipboardWatching, clipboard, showPlan);
    pane.addContent(clipboard);

    // The watch-folder list: every change it makes is stored at once.
    auto* folders = new PrefsGroup(QStringLiteral("Watch folders"), true, store);
    folders->setObjectName(QStringLiteral("settings.watch.folders"));
    folders->addContent(new WatchFoldersListView(store));
    pane.addContent(folders);

    // What a watch folder added from now on starts with; existing folders keep their own.
    auto* appears = new PrefsGroup(QStringLiteral("When a file appears"), true, store);
    appears->setObjectName(QStringLiteral("settings.watch.whenAFileAppears"));
    const QString waitTitle = QStringLiteral("Wait until it stops changing");
    appears->addContent(new PrefsRow(waitTitle, std::nullopt,
                                     window.boolSwitch(waitTitle, DefaultsKeys::watchWaitUntilStable, true), store));
    const QString afterwardsTitle = QStringLiteral("Afterwards");
    appears->addContent(new PrefsRow(
        afterwardsTitle, std::nullopt,
        new SettingsMenu(afterwardsTitle, afterwardsChoices(), DefaultsKeys::watchAfterwards, store,
                         [&store] { return shownAfterwards(store); },
                         [&store](const QVariant& name) { store.setString(DefaultsKeys::watchAfterwards, name.toString()); }),
        store));
    const QString notifyTitle = QStringLiteral("Tell me when it runs");
    const QString notifyHelp = QStringLiteral("A notification each time a watched folder compresses something");
    appears->addContent(new PrefsRow(notifyTitle, ControlHelp(notifyHelp, notifyHelp, guide),
                                     window.boolSwitch(notifyTitle, DefaultsKeys::notifyOnWatchRun, true), store));
    pane.addContent(appears);
}

}
