#pragma once
// The one owner of watch-folder work while Tessary runs. It loads the stored watch folders, hands
// the enabled ones to the watch runner unless automatic work is paused, and turns the runner's
// reports into what the activity panel shows: tallies since launch (never stored, never reset
// while the process runs), the newest results, the folders the store refused and those the runner
// could not reach, and the files being compressed now.
//
// Each folder's results are gathered in a digest; once a folder has been quiet for four seconds
// it becomes one desktop notification and its compressed pictures one entry of the session
// history. The runner's ledger keeps on disk what no entry holds yet; a start writes to the
// history what a killed process left there. A drain runs 4.5 s after the first report of a burst and then every 4.5 s while
// anything waits. At quit, flushPending() stops the runner first (the file in progress may
// finish; the rest wait for the next start) and then turns out everything at once, so every
// output written is in the history.
//
// Main thread only: every operation stops the process when called elsewhere. The runner's reports
// and the store's announcements made on other threads are posted here, behind a guarded pointer,
// so nothing reaches a centre that is gone.

#include "BrevixUI/App/AppParts.h"
#include "BrevixUI/WatchCenter/PacedCount.h"
#include "BrevixUI/WatchCenter/WatchDefaults.h"

#include "BrevixCore/Notifications/NotificationContent.h"
#include "BrevixCore/WatchFolders/WatchDigest.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixCore/WatchFolders/WatchRunner.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DefaultsStore;
class WatchWatermarks;

// What the centre reaches outside itself; tests replace what they watch.
struct WatchCenterServices
{
    // The shell's notification route (posts, or sends nowhere); none: nowhere.
    std::function<void(const NotificationContent&)> route;
    // A window of ours is active: the user is looking at the application.
    std::function<bool()> applicationActive;
    // The time of reports and drains.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    // How long after its first report a burst's drain runs.
    std::chrono::milliseconds drainDelay{4500};
    // How long the quit waits for the file in progress before it leaves it for the next start.
    std::chrono::milliseconds quitBound{5000};
    // The shortest time between two changes of the files in hand (PacedCount).
    std::chrono::milliseconds busyPace{250};
    WatchRunnerOptions runnerOptions;
};

class WatchCenter : public QObject, public AppWatch
{
    Q_OBJECT

public:
    // One compressed picture as the activity panel lists it.
    struct Recent
    {
        QUuid id;
        QString name;   // the source file's name
        QString source; // the watched folder's name (the file's parent's when the folder is unknown)
        QString output; // the file written
        double savedFraction = 0;
        QDateTime at;

        bool operator==(const Recent&) const = default;

        // "now" below a minute (and for a time in the future), then "4m", "2h", "3d".
        static QString ago(const QDateTime& at, const QDateTime& now);
        // Milliseconds from `now` until ago() gives another text: to the next whole minute,
        // hour or day of the age.
        static qint64 untilAgoChanges(const QDateTime& at, const QDateTime& now);
    };
    struct Refused
    {
        QString name;
        WatchFolder::Problem problem;
        bool operator==(const Refused&) const = default;
    };
    struct Unreachable
    {
        QString name;
        bool isDestination = false;
        bool operator==(const Unreachable&) const = default;
    };
    struct Place
    {
        QString folder;
        QString destination;
        bool operator==(const Place&) const = default;
    };
    // A folder's compressed pictures not yet written to the history, with the name of the place
    // they went to, known at the run even if the folder is paused or removed before the drain.
    struct Pending
    {
        int files = 0;
        qint64 original = 0;
        qint64 result = 0;
        std::optional<QString> destination;
        bool operator==(const Pending&) const = default;
    };

    static inline const QString unknownDestination = QStringLiteral("Watched folder");
    static constexpr int recentLimit = 12;

    using Services = WatchCenterServices;

    // Starts nothing until the first reload(). Both stores must outlive the centre.
    WatchCenter(WatchFolderStoring& store, DefaultsStore& defaults, Services services = {}, QObject* parent = nullptr);
    ~WatchCenter() override;
    // The application's centre: over the watch-folder list stored in `defaults`, which must
    // outlive it.
    static std::unique_ptr<WatchCenter> overDefaults(DefaultsStore& defaults, Services services = {});

    // ---- Observed state ----
    int imagesToday() const { return m_imagesToday; }
    qint64 savedToday() const { return m_savedToday; }
    int watchedCount() const { return m_watchedCount; }
    int inFlight() const override { return m_inFlight; }
    int leftByQuit() const override { return m_runner->unbegun(); }
    std::optional<QString> lastFile() const { return m_lastFile; }
    qint64 originalToday() const { return m_originalToday; }
    double bestSavingToday() const { return m_bestSavingToday; }
    const QList<Recent>& recent() const { return m_recent; }
    const QList<Refused>& refused() const { return m_refused; }
    const QHash<QUuid, Place>& places() const { return m_places; }
    const QList<NotificationContent>& delivered() const { return m_delivered; }
    const QList<Unreachable>& unreachable() const { return m_unreachable; }
    bool drainScheduled() const { return m_drainScheduled; }
    const QHash<QUuid, Pending>& pendingHistory() const { return m_pendingHistory; }
    const WatchDigest& digest() const { return m_digest; }

    bool isPaused() const;
    DefaultsStore& defaults() const { return m_defaults; }

    // ---- Operations ----

    // (Re)starts watch-folder work from the stored list, or stops it while paused.
    void reload();
    void refresh() override { reload(); }
    // Stores the choice, marks what is there as seen when pausing, and reloads.
    void setPaused(bool paused);
    // The store announced a change: reloads when the enabled folders differ from those at work.
    void reloadIfFoldersChanged();

    void handleRun(const WatchRunner::Run& run);
    void handleFailure(const WatchRunner::Failure& failure);
    void handleKept(const WatchRunner::Kept& kept);
    void setInFlight(int count);

    // ---- Notifications and history ----
    void scheduleDrain();
    void runScheduledDrain();
    void drain(const QDateTime& now);
    void deliver(const QList<NotificationContent>& contents);
    void recordHistory(const QList<QUuid>& folderIDs);
    // Everything pending, now.
    void flushDigest();
    // At quit: stops the runner, takes in its last reports, then flushes the digest.
    void flushPending() override;

    // The runner's answers of the last start are in (tests wait for it).
    bool hasSettled() const { return m_settledGeneration == m_generation; }
    // The runner, for tests that watch what it did.
    WatchRunner& runner() const { return *m_runner; }

signals:
    void imagesTodayChanged();
    void savedTodayChanged();
    void watchedCountChanged();
    void inFlightChanged();
    void lastFileChanged();
    void originalTodayChanged();
    void bestSavingTodayChanged();
    void recentChanged();
    void refusedChanged();
    void placesChanged();
    void drainScheduledChanged();
    void deliveredChanged();
    void unreachableChanged();

private:
    template <typename T, typename Signal> void assign(T& field, T value, Signal changed);
    QDateTime now() const { return m_services.clock(); }
    WatchRunner::Callbacks callbacks();
    void applyAnswers(int generation, const QList<WatchRunner::Unreachable>& unreachable);
    // Writes to the history what an earlier process wrote to disk and did not live to record.
    void recordLeftovers();
    void forgetFailuresOfDrainedFolders();

    std::unique_ptr<WatchFolderStoring> m_ownedStore; // the store, when the centre made it
    WatchFolderStoring& m_store;
    DefaultsStore& m_defaults;
    Services m_services;

    int m_imagesToday = 0;
    qint64 m_savedToday = 0;
    int m_watchedCount = 0;
    int m_inFlight = 0;
    std::optional<QString> m_lastFile;
    qint64 m_originalToday = 0;
    double m_bestSavingToday = 0;
    QList<Recent> m_recent;
    QList<Refused> m_refused;
    WatchDigest m_digest;
    QHash<QUuid, Place> m_places;
    bool m_drainScheduled = false;
    QHash<QUuid, Pending> m_pendingHistory;
    // The files already counted as failed in each folder's digest entry.
    QHash<QUuid, QSet<QString>> m_failedFiles;
    QList<NotificationContent> m_delivered;
    QList<Unreachable> m_unreachable;

    // The enabled folders last handed to the runner, without their bookmarks: a stored change to
    // any of them (preset, destination, waiting, afterwards) restarts the work with the new rules.
    QList<WatchFolder> m_handed;
    int m_generation = 0;
    int m_settledGeneration = 0;
    QTimer m_drainTimer;
    PacedCount m_busy;
    std::unique_ptr<WatchWatermarks> m_marks;
    // Last: it goes first, so that no report reaches a centre in pieces.
    std::unique_ptr<WatchRunner> m_runner;
};
