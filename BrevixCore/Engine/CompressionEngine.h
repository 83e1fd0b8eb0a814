#pragma once
// The compression engine: the single owner of the live batch. It lives on a thread of its own;
// every operation is posted there and answered through a QFuture, so callers never block on it
// and never see a half-done change. Picture jobs run on the engine's own thread pool and report
// back to it; snapshots reach each subscriber's SnapshotStream in order. The files of a drop are
// read (probed and diagnosed) on reader threads and taken by the engine in input order, so that
// jobs start and finish while the rest of the drop is still being read.
//
// Staging: each engine makes one private folder "brevix-staging-<UUID>" inside this user's 0700
// work folder and holds a lock on it for its lifetime, so that a sweep by another instance never
// removes it. The folder goes with the engine, or with the process when the end of the run does
// not wait for the engine's jobs (WorkFolders::removeHeldFolders).

#include "BrevixCore/Engine/EngineCore.h"
#include "BrevixCore/Engine/PictureEncoder.h"
#include "BrevixCore/Engine/SnapshotStream.h"
#include "Platform/Files/WorkFolders.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class CompressionEngine : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<int> poolSize;        // none: automatic
        std::optional<qint64> memoryBudget; // none: automatic
        EngineCore::Services services;      // unset members take the standard ones
        PictureEncoder encoder;             // unset: the real pipeline
        std::optional<QString> stagingParent; // none: this user's private work folder
    };

    static inline const QString stagingPrefix = QStringLiteral("brevix-staging-");

    explicit CompressionEngine(const CompressionSettings& settings, Options options = {}, QObject* parent = nullptr);
    ~CompressionEngine() override;

    // Removes staging folders in `folder` older than `olderThanSeconds`: only this user's, never
    // through a symbolic link, never one a running engine holds. Returns how many went.
    static int clearStaging(const QString& folder, qint64 olderThanSeconds);
    // The folder staging folders are made in by default, or none when it cannot be had.
    static std::optional<QString> defaultStagingParent();

    // The staging folder; empty when it could not be made (every job then fails its write).
    const QString& stagingDir() const { return m_stagingDir; }

    QFuture<QStringList> add(const QStringList& files, const QHash<QString, QString>& subpaths = {});
    QFuture<int> queue(const std::optional<QSet<int>>& ids = std::nullopt);
    QFuture<void> unqueue(const QSet<int>& ids);
    QFuture<bool> hasQueued();
    QFuture<void> setPoolSize(int size);
    QFuture<int> poolSize();
    QFuture<int> peakRunning();
    QFuture<qint64> memoryBudget();
    QFuture<bool> admits(int id);
    QFuture<CompressionSettings> currentSettings();
    QFuture<void> setCompressesOnDrop(bool on);
    QFuture<bool> compressesOnDrop();
    QFuture<BatchSnapshot> snapshot();
    QFuture<void> publish();
    QFuture<void> setMeasuresHeadroom(bool on);

    // Editing (see EngineCore for what each does).
    QFuture<bool> setCrop(const CropChoice& crop, const std::optional<QString>& outputKey, int id);
    QFuture<bool> setShape(const std::optional<SizeShape>& shape, int id);
    QFuture<bool> setShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                           std::optional<bool> owns, int id);
    QFuture<bool> setCustomSize(int width, int height, int id);
    QFuture<bool> setOrientation(const Orientation& orientation, int id);
    QFuture<bool> setStraighten(double angle, int id);
    QFuture<bool> setOwnSettings(const PictureSettings& settings, int id);
    QFuture<EngineCore::CropCounts> setCrop(CropChoice::Fit fit, double anchorX, double anchorY, double scale);
    QFuture<int> applyFramingToAll(const CropChoice& crop, const std::optional<SizeShape>& shape,
                                   const std::optional<PixelBox>& box);
    QFuture<void> apply(const CompressionSettings& settings);
    QFuture<bool> resetForRerun(int id);
    QFuture<bool> resume(int id);
    QFuture<void> retry(int id);
    QFuture<void> stop();
    QFuture<std::optional<BatchItem>> remove(int id);
    QFuture<QList<BatchItem>> removeItems(const QSet<int>& ids);
    QFuture<void> readd(const BatchItem& item);
    QFuture<void> readdItems(const QList<BatchItem>& items);
    QFuture<QList<BatchItem>> clearAll();
    QFuture<void> rename(int id, const std::optional<QString>& name);
    QFuture<int> renameOutputs(const NamingRule& rule, const QSet<int>& ids);

    // Saving, and the two reads it shares with the snapshots.
    QFuture<SaveOutcome> save(const std::optional<QSet<int>>& ids, const std::optional<QString>& destination,
                              bool keepFolderStructure);
    QFuture<SaveOutcome> save(const std::optional<QString>& destination, bool keepFolderStructure)
    {
        return save(std::nullopt, destination, keepFolderStructure);
    }
    // Renames the saved files whose names have changed where they are, and writes nothing else.
    QFuture<SaveOutcome> renameSaved(const std::optional<QSet<int>>& ids);
    QFuture<QMap<QString, Delivery>> deliveriesByID();
    QFuture<QSet<int>> renamePending();
    // Finishes once no job runs and none can start.
    QFuture<void> waitUntilIdle();

    // A new stream on the calling thread, owned by `parent` (or by the caller).
    SnapshotStream* snapshots(QObject* parent = nullptr);

    // Runs `work` on the engine's thread with its state, for operations that live beside this
    // class; the result comes back through the future.
    template<typename Work>
    auto onEngine(Work work) -> QFuture<std::invoke_result_t<Work, EngineCore&>>;

private:
    struct Adding;
    // Runs an operation on the engine's thread now or, while a drop is still being read, once it
    // has been added: no operation comes between two files of a drop. Job completions do.
    void runOperation(std::function<void()> operation);
    void startAdding(const QStringList& files, const QHash<QString, QString>& subpaths,
                     std::shared_ptr<QPromise<QStringList>> promise);
    void fileRead(qsizetype index, EngineCore::FileFacts facts);
    void finishAdding();
    void launch(PictureJob job);
    void launchHeadroom(EngineCore::HeadroomCheck check);
    void afterOperation();

    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread; every operation runs through it
    QThreadPool m_pool;
    // One quality-headroom check at a time, at the lowest priority, below every picture job.
    QThreadPool m_headroomPool;
    // Reads the files of a drop (probe, diagnosis, format) ahead of the engine, which takes them
    // in input order.
    QThreadPool m_readers;
    std::unique_ptr<Adding> m_adding;
    // Stops asked by callers (raised on the caller's thread right after the stop is posted) and
    // stops the engine has run. Work started when `m_stopsTaken` was n is void once more than n
    // were asked: readers then stop diagnosing the rest of a drop and jobs stop before their next
    // encode, without waiting for the engine's thread to reach the stop.
    std::atomic<quint64> m_stopsAsked = 0;
    quint64 m_stopsTaken = 0;
    std::deque<std::function<void()>> m_waitingOperations;
    PictureEncoder m_encoder;
    WorkFolders::HeldFolder m_staging;
    QString m_stagingDir;
    std::unique_ptr<EngineCore> m_core;
    std::vector<std::shared_ptr<QPromise<void>>> m_idleWaiters;
    // A job or a check finished since the memory it freed was last given back.
    bool m_memoryToGiveBack = false;
    QHash<quint64, SnapshotSender*> m_senders;
    std::atomic<quint64> m_nextSubscriber = 0;
};

template<typename Work>
auto CompressionEngine::onEngine(Work work) -> QFuture<std::invoke_result_t<Work, EngineCore&>>
{
    using Result = std::invoke_result_t<Work, EngineCore&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_context,
        [this, promise, work = std::move(work)]() mutable {
            runOperation([this, promise, work = std::move(work)]() mutable {
                if constexpr (std::is_void_v<Result>) {
                    work(*m_core);
                } else {
                    promise->addResult(work(*m_core));
                }
                promise->finish();
                afterOperation();
            });
        },
        Qt::QueuedConnection);
    return future;
}
