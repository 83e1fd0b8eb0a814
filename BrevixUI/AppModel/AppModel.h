#pragma once
// The app model: the one object through which the interface works on the batch. It lives on the
// main thread for the life of the process, holds the batch as the compression engine last
// published it, owns what the interface edits (settings, presets, watermarks, crop session,
// preview, selection, search and sort, save flow, the one-line notice) and is the only path from
// the interface to the engine.
//
// One object, split by area. Each area is an object the model owns and hands out by reference, a
// QObject with its own operations, stored properties and change signals, declared in its own
// header and implemented in its own sources:
//   model.pictures()          AppModelPictures.h          pictures in (files, folders, clipboard) and out
//   model.selecting()         AppModelSelection.h         ticking pictures, ranges, Select All; the keyboard cursor
//   model.queue()             AppModelQueue.h             the queue's search, filter and sort
//   model.settingsEditing()   AppModelSettings.h          the rail's setters, drags, remedies, size recipes
//   model.outputRows()        AppModelOutputRows.h        the rail's output row, several outputs, settings in effect
//   model.ownSettings()       AppModelOwnSettings.h       a picture's own settings (the rail's picture scope)
//   model.presets()           AppModelPresets.h           presets and preset files
//   model.undoing()           AppModelUndo.h              undo steps, Undo and Redo, the undo flyout
//   model.framing()           AppModelFraming.h           the crop session, framing edits, gestures, shapes
//   model.preview()           AppModelPreview.h           the split preview: stepping, compare, zoom
//   model.measuring()         AppModelMeasuring.h         view preferences, live sizes, the batch's totals
//   model.saving()            AppModelSaving.h            the main button and the save flow
//   model.renaming()          AppModelRename.h            the pictures' own output names
//   model.watermarks()        AppModelWatermarks.h        the watermark library and the batch's mark
//   model.watermarkEditing()  AppModelWatermarkEditing.h  the watermark editor's openers, edits and save
//   model.launchPreferences() AppModelLaunchPrefs.h       compress on drop, pictures at once, recipe defaults
//   model.quickLook()         AppModelQuickLook.h         which pictures Quick Look shows, and its toggle
// This header only names them (no include), so that a change to an area's declarations
// recompiles that area's users and no other view. Objects rather than base classes or
// interfaces the model implements: the model's one declaration would then have to include every
// area's header, and every view would still recompile for any area. A call reads as it says:
// model.saving().saveAll(), connect(&model.queue(), &AppModelQueue::searchTextChanged, ...).
// An area reaches the rest of the model through AppModelArea::model(), as the model's own code
// would; it is the model's friend, and the model its.
//
// What is left here is the core, what every area and most views share: construction and the
// preferences store (AppModel.cpp), the engine bridge, the snapshot flow, notices and retry
// (AppModelSnapshot.cpp), the batch settings with their one road of change, the open pictures
// (previewItemID, croppingItemID) and the watermark editor's session (editingWatermark), the
// ticked pictures and the select mode, whether the search field has the keys, the rail's scope
// and the trouble banner's trouble, with the writers of these (AppModelProperties.cpp). These are
// read by views of many areas, so an area of their own would only move the recompiles. A new
// area goes into its own AppModel<Area>.h.
//
// Observation: every observed property has a change signal, emitted only when the stored value
// really changes (see ObservedValue.h); the two closures emit on every assignment; an in-place
// change of part of a property emits once. Every entry point checks that it runs on the main
// thread and stops the process otherwise.
//
// Engine calls: main-thread work first, then one engine call whose answer is applied back on the
// main thread (afterEngine); nothing waits for the engine or for the next snapshot.

#include "BrevixUI/AppModel/AppModelServices.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/AppModel/ObservedValue.h"
#include "BrevixUI/AppModel/RailScope.h"
#include "BrevixUI/AppModel/WatermarkEditing.h"

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Presets/CustomPresetStoring.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Troubles/Trouble.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixCore/Watermark/SavedWatermark.h"
#include "BrevixCore/Watermark/WatermarkStoring.h"
#include "Platform/SecurityScope/ScopedAccess.h"
#include "Platform/Threads/WhenFinished.h"

#include <QCoreApplication>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QTimer;
class AppModelFraming;
class AppModelQuickLook;
class AppModelLaunchPrefs;
class AppModelMeasuring;
class AppModelPictures;
class AppModelSettings;
class AppModelOutputRows;
class AppModelUndo;
class AppModelSelection;
class AppModelWatermarkEditing;
class AppModelOwnSettings;
class AppModelWatermarks;
class AppModelQueue;
class AppModelPreview;
class AppModelRename;
class AppModelSaving;
class AppModelPresets;
class DefaultsStore;
class SnapshotStream;

class AppModel final : public QObject
{
    Q_OBJECT
public:
    using SearchFilter = AppModelTypes::SearchFilter;
    using WatermarkProblem = AppModelTypes::WatermarkProblem;
    using PrimaryAction = AppModelTypes::PrimaryAction;
    using Services = AppModelServices;

    // The live model, built once per process by the application: presets and saved watermarks
    // come from their stores, the starting settings are applied, marks in use are brought into the
    // library once, the engine's snapshots are followed, and every process argument after the
    // first "--open" is added as a file.
    AppModel(std::shared_ptr<CompressionEngine> engine, std::shared_ptr<CustomPresetStoring> presetStore,
             std::shared_ptr<WatchFolderStoring> watchStore, std::shared_ptr<WatermarkStoring> watermarkStore,
             SessionHistory::Store history, const CompressionSettings& settings, Services services = {},
             const QStringList& arguments = QCoreApplication::arguments(), QObject* parent = nullptr);
    // A model around given pictures (proofs, screen snapshots): its own engine, presets and marks
    // kept in memory, the user's preferences never touched. With `followsEngine` it behaves like
    // the live model from its engine's first snapshot on; without, it keeps the given pictures.
    AppModel(const QList<BatchItem>& items, const CompressionSettings& settings, const QList<CustomPreset>& customPresets,
             std::shared_ptr<WatchFolderStoring> watchStore, const QList<SavedWatermark>& savedWatermarks,
             bool followsEngine, Services services = {}, QObject* parent = nullptr);
    ~AppModel() override;

    // The paths the arguments name after the first "--open", each made absolute against the
    // current folder, in order and whatever they look like; an empty argument names nothing.
    static QList<QUrl> openArguments(const QStringList& arguments);

    // The preferences the model and its areas read and write.
    DefaultsStore& defaults() const;

    // ---- The areas, each declared in its own header (AppModel<Area>.h) ----
    // Each is an object the model owns for its whole life: its operations, stored properties and
    // change signals. A source includes the headers of the areas it uses.

    AppModelFraming& framing() { return *m_framing; }
    const AppModelFraming& framing() const { return *m_framing; }
    AppModelQuickLook& quickLook() { return *m_quickLook; }
    const AppModelQuickLook& quickLook() const { return *m_quickLook; }
    AppModelLaunchPrefs& launchPreferences() { return *m_launchPreferences; }
    const AppModelLaunchPrefs& launchPreferences() const { return *m_launchPreferences; }
    AppModelMeasuring& measuring() { return *m_measuring; }
    const AppModelMeasuring& measuring() const { return *m_measuring; }
    AppModelPictures& pictures() { return *m_pictures; }
    const AppModelPictures& pictures() const { return *m_pictures; }
    AppModelSettings& settingsEditing() { return *m_settingsEditing; }
    const AppModelSettings& settingsEditing() const { return *m_settingsEditing; }
    AppModelOutputRows& outputRows() { return *m_outputRows; }
    const AppModelOutputRows& outputRows() const { return *m_outputRows; }
    AppModelUndo& undoing() { return *m_undoing; }
    const AppModelUndo& undoing() const { return *m_undoing; }
    AppModelSelection& selecting() { return *m_selecting; }
    const AppModelSelection& selecting() const { return *m_selecting; }
    AppModelWatermarkEditing& watermarkEditing() { return *m_watermarkEditing; }
    const AppModelWatermarkEditing& watermarkEditing() const { return *m_watermarkEditing; }
    AppModelOwnSettings& ownSettings() { return *m_ownSettings; }
    const AppModelOwnSettings& ownSettings() const { return *m_ownSettings; }
    AppModelWatermarks& watermarks() { return *m_watermarks; }
    const AppModelWatermarks& watermarks() const { return *m_watermarks; }
    AppModelQueue& queue() { return *m_queue; }
    const AppModelQueue& queue() const { return *m_queue; }
    AppModelPreview& preview() { return *m_preview; }
    const AppModelPreview& preview() const { return *m_preview; }
    AppModelRename& renaming() { return *m_renaming; }
    const AppModelRename& renaming() const { return *m_renaming; }
    AppModelSaving& saving() { return *m_saving; }
    const AppModelSaving& saving() const { return *m_saving; }
    AppModelPresets& presets() { return *m_presets; }
    const AppModelPresets& presets() const { return *m_presets; }

    // ---- Core: construction (AppModel.cpp) ----

    // Once per watermark store: every mark in use (the batch's, the user presets', the watch
    // folders') gets a row in the library, and the batch's mark is linked to its row.
    void migrateWatermarkLibrary();
    // The default of `openSettings`: nothing here; the main window sets its own opener.
    void openSettingsWindow();
    // Asks the main window to show its open panel.
    void requestOpenPanel();
    // Marks the pending open-panel requests answered; true when one was pending.
    bool answerOpenPanelRequest();
    // The selected pictures that are ready to save.
    int selectedReadyCount() const;
    // The picture of the batch with that id.
    std::optional<BatchItem> item(int id) const;
    // The picture being cropped, else the one previewed, while it is still in the batch.
    std::optional<int> focusedPictureID() const;

    // ---- Core: the engine bridge, snapshots and notices (AppModelSnapshot.cpp) ----

    // Replaces the notice (observers told only when the text differs); none clears it.
    void post(const std::optional<QString>& notice);
    // Subscribes to the engine's snapshots and assigns each one, in order, on the main thread.
    void followSnapshots();
    // Derives the model's state from a new snapshot; runs after every assignment, equal or not.
    void snapshotDidChange(bool wasProcessing);
    // Sends one failed or cancelled picture back to be compressed again.
    void retry(int id);

    // ---- Core: the batch settings (AppModelProperties.cpp) ----

    // The setter of `settings`: observers are told when it differs; settingsDidChange runs always.
    void applySettings(const CompressionSettings& settings);
    // The follow-up of every settings change: forgets the preset (unless one is being applied),
    // writes the output count into the snapshot and, unless a continuous edit runs, pushes.
    void settingsDidChange();
    // Changes part of `settings` in place: observers told once, then settingsDidChange.
    void editSettings(const std::function<void(CompressionSettings&)>& edit);

    // ---- Stored properties, in declaration order ----

    const BatchSnapshot& snapshot() const { return use(m_snapshot); }
    // How many times the snapshot has changed: two reads with the same count saw the same one.
    quint64 snapshotChanges() const { return use(m_snapshotChanges); }
    const std::optional<QString>& notice() const { return use(m_notice); }
    const std::optional<int>& previewItemID() const { return use(m_previewItemID); }
    const std::optional<int>& croppingItemID() const { return use(m_croppingItemID); }
    RailScope railScope() const { return use(m_railScope); }
    // The ticked pictures and whether the queue is in select mode; what changes them is the
    // selection area's (AppModelSelection.h).
    const QSet<int>& selection() const { return use(m_selection); }
    bool isSelecting() const { return use(m_isSelecting); }
    // The watermark editor's session, none while the editor is closed; its operations are the
    // watermark editing area's (AppModelWatermarkEditing.h).
    const std::optional<WatermarkEditing>& editingWatermark() const { return use(m_editingWatermark); }
    // Whether the search field has the keys; views with keys of their own leave them to it.
    bool searchFocused() const { return use(m_searchFocused); }
    const CompressionSettings& settings() const { return use(m_settings); }
    const std::shared_ptr<WatchFolderStoring>& watchStore() const { return use(m_watchStore); }
    const std::shared_ptr<CompressionEngine>& engine() const { return use(m_engine); }
    ScopedAccess& access() { return use(m_access); }
    const SessionHistory::Store& history() const { return use(m_history); }
    const std::optional<Trouble>& trouble() const { return use(m_trouble); }
    const std::function<void()>& openSettings() const { return use(m_openSettings); }
    int openPanelRequests() const { return use(m_openPanelRequests); }
    int openPanelRequestsAnswered() const { return use(m_openPanelRequestsAnswered); }

    // Writers (observed ones tell observers only of a real change; see the top of the file).
    void setSnapshot(const BatchSnapshot& snapshot);
    void setNotice(std::optional<QString> value);
    void setPreviewItemID(std::optional<int> value);
    void setCroppingItemID(std::optional<int> value);
    void setRailScope(RailScope value);
    void setSelection(QSet<int> value);
    void setIsSelecting(bool value);
    // Every real change of the session also clears a shown watermark problem.
    void setEditingWatermark(std::optional<WatermarkEditing> value);
    void setSearchFocused(bool value);
    void setTrouble(std::optional<Trouble> value);
    void setOpenSettings(std::function<void()> value);
    void setOpenPanelRequests(int value);
    void setOpenPanelRequestsAnswered(int value);

    // Changes part of `snapshot` in place: observers told once, then snapshotDidChange with the
    // snapshot's own, unchanged isProcessing.
    void editSnapshot(const std::function<void(BatchSnapshot&)>& edit);

signals:
    void snapshotChanged();
    void noticeChanged();
    void previewItemIDChanged();
    void croppingItemIDChanged();
    void railScopeChanged();
    void selectionChanged();
    void isSelectingChanged();
    void editingWatermarkChanged();
    void searchFocusedChanged();
    void settingsChanged();
    void troubleChanged();
    void openSettingsChanged();
    void openPanelRequestsChanged();
    void openPanelRequestsAnsweredChanged();

private:
    // The areas work on the rest of the model as its own code does.
    friend class AppModelFraming;
    friend class AppModelQuickLook;
    friend class AppModelLaunchPrefs;
    friend class AppModelMeasuring;
    friend class AppModelPictures;
    friend class AppModelSettings;
    friend class AppModelOutputRows;
    friend class AppModelUndo;
    friend class AppModelSelection;
    friend class AppModelWatermarkEditing;
    friend class AppModelOwnSettings;
    friend class AppModelWatermarks;
    friend class AppModelQueue;
    friend class AppModelPreview;
    friend class AppModelRename;
    friend class AppModelSaving;
    friend class AppModelPresets;

    // Reads go through here so that every accessor checks its thread.
    template<typename T>
    T& use(T& field) const
    {
        MainThread::require("AppModel");
        return field;
    }
    template<typename T, typename V>
    bool assign(T& field, V&& value, void (AppModel::*changed)())
    {
        MainThread::require("AppModel");
        return assignObserved(*this, field, std::forward<V>(value), changed);
    }

    // The engine-call pattern: `apply` runs with the engine's answer on the main thread, unless
    // the model has gone meanwhile. Nothing waits for it.
    template<typename T, typename Apply>
    void afterEngine(QFuture<T> future, Apply apply);

    void setUp(Services services);
    // Shows the warning alert of an import that failed, when it is done.
    void warnWhenImportFails(QFuture<std::optional<QString>> import);
    // The steps of snapshotDidChange that are the core's own.
    void settleLiveStraighten();
    void narrowMeasuringNow();
    void noteAskedWork();
    void finishBatch();
    // Hands the launcher the user's progress: while a run goes on, from the latest snapshot at
    // most once per DockProgress::runIntervalMs (each time a pass over the whole batch); the
    // run's end and anything while idle at once.
    void showDockProgress();

    Services m_services;
    std::unique_ptr<AppModelFraming> m_framing;
    std::unique_ptr<AppModelQuickLook> m_quickLook;
    std::unique_ptr<AppModelLaunchPrefs> m_launchPreferences;
    std::unique_ptr<AppModelMeasuring> m_measuring;
    std::unique_ptr<AppModelPictures> m_pictures;
    std::unique_ptr<AppModelSettings> m_settingsEditing;
    std::unique_ptr<AppModelOutputRows> m_outputRows;
    std::unique_ptr<AppModelUndo> m_undoing;
    std::unique_ptr<AppModelSelection> m_selecting;
    std::unique_ptr<AppModelWatermarkEditing> m_watermarkEditing;
    std::unique_ptr<AppModelOwnSettings> m_ownSettings;
    std::unique_ptr<AppModelWatermarks> m_watermarks;
    std::unique_ptr<AppModelQueue> m_queue;
    std::unique_ptr<AppModelPreview> m_preview;
    std::unique_ptr<AppModelRename> m_renaming;
    std::unique_ptr<AppModelSaving> m_saving;
    std::unique_ptr<AppModelPresets> m_presets;
    SnapshotStream* m_stream = nullptr;

    BatchSnapshot m_snapshot;
    // Where the last snapshot was found to differ from the one before: a running batch changes
    // the pictures at work, which move on slowly, so the next comparison starts there.
    qsizetype m_lastDifference = 0;
    // Where pictures asked for by id were last found: while a batch runs they keep their places,
    // and the open picture is asked for many times with every snapshot (see `item`).
    mutable QHash<int, qsizetype> m_placeHints;
    quint64 m_snapshotChanges = 0;
    QTimer* m_dockPending = nullptr; // made on first use, a child of the model
    std::optional<std::chrono::steady_clock::time_point> m_dockShownAt;
    bool m_dockShowsWork = false; // the last progress handed over showed a run at work
    std::optional<QString> m_notice;
    std::optional<int> m_previewItemID;
    std::optional<int> m_croppingItemID;
    RailScope m_railScope{RailScope::batch};
    QSet<int> m_selection;
    bool m_isSelecting{false};
    std::optional<WatermarkEditing> m_editingWatermark;
    bool m_searchFocused{false};
    CompressionSettings m_settings;
    std::shared_ptr<WatchFolderStoring> m_watchStore;
    std::shared_ptr<CompressionEngine> m_engine;
    ScopedAccess m_access;
    SessionHistory::Store m_history;
    std::optional<Trouble> m_trouble;
    std::function<void()> m_openSettings;
    int m_openPanelRequests{0};
    int m_openPanelRequestsAnswered{0};

};

template<typename T, typename Apply>
void AppModel::afterEngine(QFuture<T> future, Apply apply)
{
    // The answer is always applied on a later turn of the main thread's event loop, never inside
    // the operation that asked, even when the engine was quick; and it is dropped when the model
    // has gone meanwhile, or when the engine dropped the operation unanswered.
    WhenFinished::call(future, this, [apply = std::move(apply)](const QFuture<T>& answered) mutable {
        if (answered.isCanceled())
            return;
        if constexpr (std::is_void_v<T>) {
            apply();
        } else if (answered.resultCount() > 0) {
            apply(answered.result());
        }
    });
}
