// The app model's construction and its small core operations: the watermark migration, the
// open-panel requests, the Settings opener, the ready count of the selection, and the batch's
// picture of an id and the open picture.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelQuickLook.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"

#include "BrevixUI/AppModel/MemoryPresetStore.h"

#include "BrevixCore/Engine/SnapshotStream.h"
#include "BrevixCore/Watermark/MemoryWatermarkStore.h"
#include "BrevixCore/Watermark/WatermarkLibrary.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>

#include <algorithm>

AppModel::AppModel(std::shared_ptr<CompressionEngine> engine, std::shared_ptr<CustomPresetStoring> presetStore,
                   std::shared_ptr<WatchFolderStoring> watchStore, std::shared_ptr<WatermarkStoring> watermarkStore,
                   SessionHistory::Store history, const CompressionSettings& settings, Services services,
                   const QStringList& arguments, QObject* parent)
    : QObject(parent)
{
    MainThread::require("AppModel::AppModel");
    setUp(std::move(services));
    m_engine = engine ? std::move(engine) : std::make_shared<CompressionEngine>(CompressionSettings());
    m_presets->m_presetStore = presetStore ? std::move(presetStore) : std::make_shared<MemoryPresetStore>();
    m_watchStore = watchStore ? std::move(watchStore) : std::make_shared<DefaultsWatchFolderStore>(defaults());
    m_watermarks->m_watermarkStore =
            watermarkStore ? std::move(watermarkStore) : std::make_shared<MemoryWatermarkStore>();
    m_history = std::move(history);

    m_presets->setCustomPresets(m_presets->m_presetStore->load());
    m_watermarks->setSavedWatermarks(m_watermarks->m_watermarkStore->load());
    applySettings(settings);
    settingsEditing().setQualityBaselineSettings(settings);
    migrateWatermarkLibrary();
    followSnapshots();
    const QList<QUrl> urls = openArguments(arguments);
    if (!urls.isEmpty())
        pictures().add(urls);
}

AppModel::AppModel(const QList<BatchItem>& items, const CompressionSettings& settings,
                   const QList<CustomPreset>& customPresets, std::shared_ptr<WatchFolderStoring> watchStore,
                   const QList<SavedWatermark>& savedWatermarks, bool followsEngine, Services services,
                   QObject* parent)
    : QObject(parent)
{
    MainThread::require("AppModel::AppModel");
    setUp(std::move(services));
    // The given settings reach the engine through applySettings below.
    m_engine = std::make_shared<CompressionEngine>(CompressionSettings(), m_services.engineOptions);
    m_watchStore = watchStore ? std::move(watchStore) : std::make_shared<DefaultsWatchFolderStore>(defaults());
    m_presets->m_presetStore = std::make_shared<MemoryPresetStore>(customPresets);
    m_watermarks->m_watermarkStore = std::make_shared<MemoryWatermarkStore>(savedWatermarks, true);
    m_history = SessionHistory::Store::inMemory();

    m_presets->setCustomPresets(customPresets);
    m_watermarks->setSavedWatermarks(savedWatermarks);
    BatchSnapshot given;
    given.items = items;
    given.isProcessing = std::any_of(items.cbegin(), items.cend(), [](const BatchItem& item) {
        return item.status.is(ItemStatus::Kind::processing);
    });
    given.outputsInTheSet = int(settings.outputs.size());
    setSnapshot(given);
    applySettings(settings);
    settingsEditing().setQualityBaselineSettings(settings);
    if (followsEngine)
        followSnapshots();
}

AppModel::~AppModel()
{
    // The subscription ends first, so that no snapshot arrives while the model comes apart.
    delete m_stream;
}

void AppModel::setUp(Services services)
{
    m_framing = std::make_unique<AppModelFraming>(*this);
    m_quickLook = std::make_unique<AppModelQuickLook>(*this);
    m_launchPreferences = std::make_unique<AppModelLaunchPrefs>(*this);
    m_measuring = std::make_unique<AppModelMeasuring>(*this);
    m_pictures = std::make_unique<AppModelPictures>(*this);
    m_settingsEditing = std::make_unique<AppModelSettings>(*this);
    m_outputRows = std::make_unique<AppModelOutputRows>(*this);
    m_undoing = std::make_unique<AppModelUndo>(*this);
    m_selecting = std::make_unique<AppModelSelection>(*this);
    m_watermarkEditing = std::make_unique<AppModelWatermarkEditing>(*this);
    m_ownSettings = std::make_unique<AppModelOwnSettings>(*this);
    m_watermarks = std::make_unique<AppModelWatermarks>(*this);
    m_queue = std::make_unique<AppModelQueue>(*this);
    m_preview = std::make_unique<AppModelPreview>(*this);
    m_renaming = std::make_unique<AppModelRename>(*this);
    m_saving = std::make_unique<AppModelSaving>(*this);
    m_presets = std::make_unique<AppModelPresets>(*this);
    m_services = std::move(services);
    if (!m_services.defaults)
        m_services.defaults = std::make_shared<MemoryDefaultsStore>();
    m_openSettings = [this] { openSettingsWindow(); };
}

DefaultsStore& AppModel::defaults() const
{
    return *m_services.defaults;
}

QList<QUrl> AppModel::openArguments(const QStringList& arguments)
{
    // The first argument is the program itself.
    const qsizetype open = arguments.indexOf(QStringLiteral("--open"), 1);
    QList<QUrl> urls;
    if (open < 0)
        return urls;
    const QDir here = QDir::current();
    for (qsizetype i = open + 1; i < arguments.size(); ++i) {
        // An empty argument would name the current folder itself, which nobody meant to open.
        if (arguments[i].isEmpty())
            continue;
        urls.append(QUrl::fromLocalFile(here.absoluteFilePath(arguments[i])));
    }
    return urls;
}

void AppModel::migrateWatermarkLibrary()
{
    MainThread::require("AppModel::migrateWatermarkLibrary");
    if (m_watermarks->watermarkStore()->migrated())
        return;
    QList<std::optional<Watermark>> inUse{m_settings.watermark};
    for (const CustomPreset& preset : std::as_const(m_presets->customPresets()))
        inUse.append(preset.settings.watermark);
    // Refused folders are still stored and may be mended; their marks are in use all the same.
    const WatchFolderStore::Loaded watched = m_watchStore->load();
    for (const WatchFolder& folder : watched.folders)
        inUse.append(folder.settings.watermark);
    for (const WatchFolderStore::Refusal& refusal : watched.refused)
        inUse.append(refusal.folder.settings.watermark);

    const QList<SavedWatermark> library = WatermarkLibrary::absorb(inUse, m_watermarks->savedWatermarks());
    if (library != m_watermarks->savedWatermarks()) {
        m_watermarks->setSavedWatermarks(library);
        m_watermarks->watermarkStore()->save(library);
    }
    if (m_settings.watermark) {
        if (const std::optional<SavedWatermark> row =
                    WatermarkLibrary::row(*m_settings.watermark, m_watermarks->savedWatermarks()))
            editSettings([&row](CompressionSettings& settings) { settings.watermark->libraryID = row->id; });
    }
    m_watermarks->watermarkStore()->markMigrated();
}

void AppModel::openSettingsWindow()
{
    MainThread::require("AppModel::openSettingsWindow");
    // Nothing to send it to: there is no responder chain here. The main window sets
    // `openSettings` to its own opener.
}

void AppModel::requestOpenPanel()
{
    MainThread::require("AppModel::requestOpenPanel");
    setOpenPanelRequests(m_openPanelRequests + 1);
}

bool AppModel::answerOpenPanelRequest()
{
    MainThread::require("AppModel::answerOpenPanelRequest");
    if (m_openPanelRequestsAnswered == m_openPanelRequests)
        return false;
    setOpenPanelRequestsAnswered(m_openPanelRequests);
    return true;
}

int AppModel::selectedReadyCount() const
{
    MainThread::require("AppModel::selectedReadyCount");
    const QList<BatchItem> selected = selecting().selectedItems();
    return int(std::count_if(selected.cbegin(), selected.cend(),
                             [](const BatchItem& item) { return item.status.is(ItemStatus::Kind::ready); }));
}

std::optional<BatchItem> AppModel::item(int id) const
{
    MainThread::require("AppModel::item");
    const QList<BatchItem>& items = m_snapshot.items;
    // A batch's ids are its pictures' own, each once: the place where one was last found holds it
    // still unless pictures moved or left, and only then are they searched.
    if (const auto hint = m_placeHints.constFind(id);
        hint != m_placeHints.cend() && *hint < items.size() && items.at(*hint).id == id)
        return items.at(*hint);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id != id)
            continue;
        constexpr qsizetype keptHints = 64; // the open picture and its neighbours, a few selected
        if (m_placeHints.size() >= keptHints)
            m_placeHints.clear();
        m_placeHints.insert(id, i);
        return items.at(i);
    }
    return std::nullopt;
}

std::optional<int> AppModel::focusedPictureID() const
{
    MainThread::require("AppModel::focusedPictureID");
    for (const std::optional<int>& id : {m_croppingItemID, m_previewItemID}) {
        if (id && item(*id))
            return id;
    }
    return std::nullopt;
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModel.cpp"
