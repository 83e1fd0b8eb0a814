#pragma once
// The engine's state and every operation on it, run one at a time by a single owner: the
// CompressionEngine actor drives it on its own thread, tests drive it directly. Picture jobs are
// handed to a launcher and come back through `finish`; snapshots go to a publisher. Nothing here
// blocks or waits, and nothing here is safe to call from two threads at once.

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Engine/MachineResources.h"
#include "BrevixCore/Engine/PictureJob.h"
#include "BrevixCore/Engine/SaveOutcome.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/Delivery.h"
#include "Platform/Files/FileManager.h"
#include "Platform/Threads/SpareCores.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class EngineCore
{
public:
    using SnapshotPtr = std::shared_ptr<const BatchSnapshot>;
    using Publisher = std::function<void(const SnapshotPtr&)>;
    using JobLauncher = std::function<void(PictureJob)>;

    // What one quality-headroom check is given; it runs outside the engine and answers through
    // `finishHeadroom`.
    struct HeadroomCheck
    {
        int id = 0;
        int settingsVersion = 0;
        QString source;
        CompressionSettings settings;
        std::function<std::optional<Diagnosis>(const QString&, const CompressionSettings&)> measure;
    };
    using HeadroomLauncher = std::function<void(HeadroomCheck)>;

    // The two counts of a crop given to every picture: pictures sent back to the queue, and how
    // many of those had been saved.
    struct CropCounts
    {
        int changed = 0;
        int changedSaved = 0;
        bool operator==(const CropCounts&) const = default;
    };

    // What the engine asks about files while pictures are added.
    struct Services
    {
        std::function<std::optional<qint64>(const QString&)> pixelProbe;
        // Advice on one picture: path, settings, file size.
        std::function<std::optional<Diagnosis>(const QString&, const CompressionSettings&, qint64)> diagnose;
        std::function<bool(const QString&)> isPicture;
        std::function<std::optional<QString>(const QString&)> sourceFormat;
        // The quality-headroom advice on one picture: path, settings. Unset: the real measure.
        std::function<std::optional<Diagnosis>(const QString&, const CompressionSettings&)> headroom;
        // Every file operation of a save. Unset: the standard, never-replacing one.
        const FileManager* files = nullptr;

        // The real file probes and the diagnostician's advice.
        static Services standard();
    };

    static constexpr qint64 bytesPerPixel = MachineResources::bytesPerPixel;
    static constexpr int addProgressEvery = 24;

    // A missing pool size or budget is automatic; a given pool size is kept as it is.
    EngineCore(const CompressionSettings& settings, std::optional<int> poolSize, std::optional<qint64> memoryBudget,
               Services services, QString stagingDir);

    void setPublisher(Publisher publisher) { m_publisher = std::move(publisher); }
    void setJobLauncher(JobLauncher launcher) { m_launcher = std::move(launcher); }
    void setHeadroomLauncher(HeadroomLauncher launcher) { m_headroomLauncher = std::move(launcher); }

    // Set-up, readers and admission.
    int poolSize() const { return m_poolSize; }
    int peakRunning() const { return m_peakRunning; }
    int running() const { return m_running; }
    // Whether every worker of the pool holds a picture, for the jobs' own threads to read.
    const SpareCores::PicturePool& picturePool() const { return m_picturePool; }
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

    // What adding reads of one file: everything that needs no engine state, so that readers on
    // other threads can gather it for many files at once while the engine takes them in order.
    struct FileFacts
    {
        QString path;
        bool isPicture = false;
        QString signature;       // pictures only
        qint64 bytes = 0;
        std::optional<qint64> pixels;
        std::optional<Diagnosis> diagnosis;
        std::optional<QString> sourceFormat;
    };
    // Safe on any thread; `settings` are those the drop is diagnosed under (addSettings()). Without
    // `diagnose` the file is not decoded (its facts have no diagnosis): for the rest of a drop
    // whose batch was stopped, which comes in cancelled.
    static FileFacts readFile(const QString& path, const CompressionSettings& settings, const Services& services,
                              bool diagnose = true);
    const Services& services() const { return m_services; }

    // `add` in steps, for a caller that reads the files elsewhere: begin, the facts of every file
    // in input order, end (which publishes, runs the pump and returns the refused names). Between
    // the steps the engine may finish jobs; pictures that wear a watermark wait for the end, and
    // the engine is not idle.
    // A stop between the steps cancels the rest of the drop: its files come in cancelled.
    void beginAdd(const QHash<QString, QString>& subpaths);
    void addFile(const FileFacts& facts);
    QStringList endAdd();
    bool isAdding() const { return m_adding.has_value(); }
    // The batch settings the files of a drop are diagnosed under.
    const CompressionSettings& addSettings() const { return m_settings; }

    // The pump and queued batches.
    void pump();
    // Called after each picture of a drop is queued, so that a long drop starts its first pictures
    // while later files are still being read. A picture that wears a watermark waits for the end
    // of the drop: its counter token ("3 of 40") needs the whole batch.
    void pumpWhileAdding();
    int queue(const std::optional<QSet<int>>& ids);
    void unqueue(const QSet<int>& ids);
    bool hasQueued() const { return !m_queue.isEmpty(); }
    // No job runs and none can start.
    bool isIdle() const;
    bool isRunningQueuedBatch() const { return m_runningQueuedBatch; }
    bool isMeasuringHeadroom() const { return m_headroomBusy; }

    // Snapshots.
    BatchSnapshot snapshot() const;
    void publish();
    void publish(BatchSnapshot made);
    // Publishes unless the batch shows as it did in the last snapshot still held by a subscriber:
    // for what changes nothing shown (an encode of a stopped or removed picture ending), which
    // would otherwise cost each window a comparison of every picture to learn that.
    void publishIfChanged();

    // The outputs of the batch settings by id, and the saved items whose names would now change.
    QMap<QString, Delivery> deliveriesByID() const;
    QSet<int> renamePending() const;

    // A job's completion: keeps a fresh result, re-queues a stale one, drops the rest.
    void finish(const JobCompletion& completion);

    // Editing one picture. Each returns whether the edit sent a saved picture back to be
    // compressed again; an unknown id or an unchanged value does nothing and returns false.
    bool setCrop(const CropChoice& crop, const std::optional<QString>& outputKey, int id);
    bool setShape(const std::optional<SizeShape>& shape, int id);
    bool setShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                  std::optional<bool> owns, int id);
    bool setCustomSize(int width, int height, int id);
    bool setOrientation(const Orientation& orientation, int id);
    bool setStraighten(double angle, int id);
    bool setOwnSettings(const PictureSettings& settings, int id);

    // Editing every picture at once.
    CropCounts setCrop(CropChoice::Fit fit, double anchorX, double anchorY, double scale);
    // One picture's framing for all; returns the number of changes (crop and shape count apart).
    int applyFramingToAll(const CropChoice& crop, const std::optional<SizeShape>& shape,
                          const std::optional<PixelBox>& box);
    // New batch settings; only a change of more than names compresses anything again.
    void apply(const CompressionSettings& settings);

    // Running again.
    bool resetForRerun(int id);
    bool resume(int id);
    void retry(int id);
    void stop();

    // Taking pictures out and putting them back.
    std::optional<BatchItem> remove(int id);
    QList<BatchItem> removeItems(const QSet<int>& ids);
    void readd(BatchItem item);
    void readdItems(const QList<BatchItem>& items);
    QList<BatchItem> clearAll();

    // Names: never compress anything again; the next save renames saved files.
    void rename(int id, const std::optional<QString>& name);
    int renameOutputs(const NamingRule& rule, const QSet<int>& ids);

    // Moves the staged outputs of the ready pictures (all, or those of `ids`) to their final
    // names beside their originals or in `destination`, and renames files of earlier saves whose
    // names have changed. Never replaces a file and never touches an original.
    SaveOutcome save(const std::optional<QSet<int>>& ids, const std::optional<QString>& destination,
                     bool keepFolderStructure);
    // Only the renames of that save: files of earlier saves whose names have changed move to their
    // new names where they are; no staged output is written anywhere.
    SaveOutcome renameSaved(const std::optional<QSet<int>>& ids);

    // Quality-headroom checks: one at a time, only while the engine is quiet.
    void setMeasuresHeadroom(bool on);
    bool measuresHeadroom() const { return m_measuresHeadroom; }
    void runHeadroomChecks();
    void finishHeadroom(int id, int settingsVersion, const std::optional<Diagnosis>& answer);
    int settingsVersion() const { return m_settingsVersion; }

    std::optional<BatchItem> item(int id) const;

private:
    // Starts queued pictures while the pool and the memory budget allow; with `holdWatermarked`,
    // stops at the first one that wears a watermark.
    void startWaitingJobs(bool holdWatermarked);
    void startWhatMayStart();
    bool isEligible(int id) const;
    bool anyEligibleQueued() const;
    void startJob(int id);
    // The pixels admission counts for the item's job: its picture's, weighed by the heaviest road
    // among its deliveries (MachineResources::admissionPixels); 0 when the size is unknown.
    qint64 claimedPixels(int id) const;
    void clearResults(BatchItem& item);
    // Stores the edit's change, sends the picture back, publishes and pumps; `edit` answers
    // whether it changed anything.
    bool editItem(int id, const std::function<bool(BatchItem&)>& edit);
    void rediagnose(BatchItem& item);
    const FileManager& files() const;
    struct SaveRun;
    void saveItem(SaveRun& run, BatchItem& item);
    void saveOutput(SaveRun& run, const BatchItem& item, ItemOutput& output);
    void renameEarlierSave(SaveRun& run, BatchItem& item);
    void renameEarlierSaves(SaveRun& run, const std::optional<QSet<int>>& ids, const QSet<int>& pending,
                            const QList<int>& order);
    // A picture's save failure lasts until its next attempt; the end of an attempt records the
    // first failure on it and says whether there was one.
    static void beginSaveAttempt(SaveRun& run, BatchItem& item);
    static bool endSaveAttempt(const SaveRun& run, BatchItem& item);
    void recordFailure(SaveRun& run, const BatchItem& item, const QString& folder, const PlatformError& error,
                       qint64 bytesNeeded);
    void deleteStagedFiles(const BatchItem& item) const;
    void endQueuedBatchIfDone();
    QMap<QString, QString> expectedNames(const BatchItem& item, const NamingRule& rule) const;
    NamingRule batchNamingRule() const;

    Services m_services;
    Publisher m_publisher;
    std::weak_ptr<const BatchSnapshot> m_lastPublished;
    JobLauncher m_launcher;
    HeadroomLauncher m_headroomLauncher;

    int m_poolSize = 2;
    CompressionSettings m_settings;
    int m_settingsVersion = 0;
    QHash<int, BatchItem> m_items;
    // The items of the last snapshot made, which the next one's versions follow.
    mutable QList<BatchItem> m_lastSnapshotItems;
    // Its record of what changed, which the next one's follows.
    mutable BatchChanges::Ptr m_lastSnapshotChanges;
    QList<int> m_order;
    QSet<QString> m_signatures;
    QList<int> m_queue;
    // Keyed by picture and generation: a picture added again after a stop runs beside its
    // stopped encode, and the two must not take each other's entries.
    using JobKey = std::pair<int, quint64>;
    QHash<JobKey, int> m_jobVersions;
    int m_running = 0;
    // Told at each start and at the end of each pump, not at a job's finish: a finish followed by
    // the next picture's start must not show a worker idle in between.
    SpareCores::PicturePool m_picturePool;
    // Jobs started since the last stop: those before it still hold a core (an encode cannot be
    // interrupted) but can no longer change the batch, so they do not keep it working.
    int m_runningSinceStop = 0;
    QHash<JobKey, qint64> m_runningPixels;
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
    QSet<int> m_headroomAsked;
    bool m_headroomBusy = false;
    bool m_measuresHeadroom = false;

    // A drop being added: its subfolders, the names refused so far, the files handled since the
    // last progress snapshot, and whether the batch was stopped meanwhile.
    struct AddRun
    {
        QHash<QString, QString> subpaths;
        QStringList duplicates;
        int sinceSnapshot = 0;
        bool stopped = false; // the batch was stopped during the drop
    };
    std::optional<AddRun> m_adding;
};
