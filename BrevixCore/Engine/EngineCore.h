#pragma once
// The engine's state and every operation on it, run one at a time by a single owner: the
// CompressionEngine actor drives it on its own thread, tests drive it directly. Picture jobs are
// handed to a launcher and come back through `finish`; snapshots go to a publisher. Nothing here
// blocks or waits, and nothing here is safe to call from two threads at once.

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Engine/PictureJob.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/Delivery.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class EngineCore
{
public:
    using SnapshotPtr = std::shared_ptr<const BatchSnapshot>;
    using Publisher = std::function<void(const SnapshotPtr&)>;
    using JobLauncher = std::function<void(PictureJob)>;

    // What the engine asks about files while pictures are added.
    struct Services
    {
        std::function<std::optional<qint64>(const QString&)> pixelProbe;
        // Advice on one picture: path, settings, file size.
        std::function<std::optional<Diagnosis>(const QString&, const CompressionSettings&, qint64)> diagnose;
        std::function<bool(const QString&)> isPicture;
        std::function<std::optional<QString>(const QString&)> sourceFormat;

        // The real file probes and the diagnostician's advice.
        static Services standard();
    };

    static constexpr qint64 bytesPerPixel = 16;
    static constexpr int addProgressEvery = 24;

    // A missing pool size or budget is automatic; a given pool size is kept as it is.
    EngineCore(const CompressionSettings& settings, std::optional<int> poolSize, std::optional<qint64> memoryBudget,
               Services services, QString stagingDir);

    void setPublisher(Publisher publisher) { m_publisher = std::move(publisher); }
    void setJobLauncher(JobLauncher launcher) { m_launcher = std::move(launcher); }

    // Set-up, readers and admission.
    int poolSize() const { return m_poolSize; }
    int peakRunning() const { return m_peakRunning; }
    int running() const { return m_running; }
    qint64 memoryBudget() const { return m_memoryBudget; }
    const QString& stagingDir() const { return m_stagingDir; }
    // Clamped to 1…32; a change runs the pump.
    void setPoolSize(int size);
    bool admits(int id) const;
    CompressionSettings currentSettings() const { return m_settings; }
    void setCompressesOnDrop(bool on);
    bool compressesOnDrop() const { return m_compressesOnDrop; }

    // Adding pictures: returns the names of the files refused as already in the batch. `subpaths`
    // maps a file's standardized path to its folder below the dropped folder.
    QStringList add(const QStringList& files, const QHash<QString, QString>& subpaths = {});

    // The pump and queued batches.
    void pump();
    int queue(const std::optional<QSet<int>>& ids);
    void unqueue(const QSet<int>& ids);
    bool hasQueued() const { return !m_queue.isEmpty(); }
    // No job runs and none can start.
    bool isIdle() const;
    bool isRunningQueuedBatch() const { return m_runningQueuedBatch; }

    // Snapshots.
    BatchSnapshot snapshot() const;
    void publish();

    // The outputs of the batch settings by id, and the saved items whose names would now change.
    QMap<QString, Delivery> deliveriesByID() const;
    QSet<int> renamePending() const;

    // A job's completion: keeps a fresh result, re-queues a stale one, drops the rest.
    void finish(const JobCompletion& completion);

    // Editing that the pump and the completion rely on.
    bool resetForRerun(int id);
    bool resume(int id);
    // Returns whether a saved picture was sent back.
    bool setCrop(const CropChoice& crop, const std::optional<QString>& outputKey, int id);
    void stop();

    std::optional<BatchItem> item(int id) const;

private:
    bool isEligible(int id) const;
    bool anyEligibleQueued() const;
    void startJob(int id);
    void clearResults(BatchItem& item);
    void deleteStagedFiles(const BatchItem& item) const;
    void endQueuedBatchIfDone();
    QMap<QString, QString> expectedNames(const BatchItem& item, const NamingRule& rule) const;
    NamingRule batchNamingRule() const;

    Services m_services;
    Publisher m_publisher;
    JobLauncher m_launcher;

    int m_poolSize = 2;
    CompressionSettings m_settings;
    int m_settingsVersion = 0;
    QHash<int, BatchItem> m_items;
    QList<int> m_order;
    QSet<QString> m_signatures;
    QList<int> m_queue;
    QHash<int, int> m_jobVersions;
    int m_running = 0;
    QHash<int, qint64> m_runningPixels;
    QHash<int, qint64> m_pixels;
    int m_peakRunning = 0;
    qint64 m_memoryBudget = 0;
    bool m_compressesOnDrop = true;
    bool m_runningQueuedBatch = false;
    quint64 m_generation = 0;
    int m_nextId = 0;
    QString m_stagingDir;
    QHash<int, QMap<QString, QString>> m_savedNames;
    std::optional<QSet<int>> m_queuedBatchIDs;
};
