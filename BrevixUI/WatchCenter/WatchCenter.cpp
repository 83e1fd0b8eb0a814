#include "BrevixUI/WatchCenter/WatchCenter.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Signals/Notifier.h"

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/WatchFolders/FolderWatcher.h"
#include "BrevixCore/WatchFolders/WatchRunLedger.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Threads/ThenOn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// The last component of a path, a trailing separator ignored.
QString lastComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).fileName();
}

// What decides how a folder is worked: everything but its bookmarks, which the runner renews
// itself and which the centre stores back after every start.
WatchFolder withoutBookmarks(WatchFolder folder)
{
    folder.folderBookmark.reset();
    folder.destinationBookmark.reset();
    return folder;
}

QHash<QUuid, WatchFolder> byID(const QList<WatchFolder>& folders)
{
    QHash<QUuid, WatchFolder> found;
    for (const WatchFolder& folder : folders)
        found.insert(folder.id, withoutBookmarks(folder));
    return found;
}

QList<WatchFolder> enabledOf(const QList<WatchFolder>& folders)
{
    QList<WatchFolder> enabled;
    for (const WatchFolder& folder : folders) {
        if (folder.isEnabled)
            enabled.append(folder);
    }
    return enabled;
}

// Runs `work` on the main thread with the centre, unless the centre is gone by then. `receiver`
// is the centre itself where it surely lives while the post is made (the runner's reports: the
// centre ends the runner's thread before it goes), so that the quit can take in what the runner
// reported before it stopped; the application object from anywhere else.
template <typename Work>
void onMain(QObject* receiver, const QPointer<WatchCenter>& centre, Work work)
{
    QMetaObject::invokeMethod(
        receiver,
        [centre, work = std::move(work)] {
            if (centre)
                work(*centre);
        },
        Qt::QueuedConnection);
}

}

QString WatchCenter::Recent::ago(const QDateTime& at, const QDateTime& now)
{
    if (!at.isValid() || !now.isValid())
        return QStringLiteral("now");
    const double elapsed = double(at.msecsTo(now)) / 1000.0;
    if (std::isnan(elapsed) || elapsed < 60)
        return QStringLiteral("now");
    const auto whole = [elapsed](double unit) { return QString::number(qint64(std::trunc(elapsed / unit))); };
    if (elapsed < 3600)
        return whole(60) + QLatin1Char('m');
    if (elapsed < 86400)
        return whole(3600) + QLatin1Char('h');
    return whole(86400) + QLatin1Char('d');
}

qint64 WatchCenter::Recent::untilAgoChanges(const QDateTime& at, const QDateTime& now)
{
    if (!at.isValid() || !now.isValid())
        return 60000;
    const qint64 elapsed = at.msecsTo(now);
    const qint64 unit = elapsed < 3600000 ? 60000 : elapsed < 86400000 ? 3600000 : 86400000;
    // A time in the future reads "now" until a minute after it.
    if (elapsed < 60000)
        return 60000 - elapsed;
    return unit - elapsed % unit;
}

WatchCenter::WatchCenter(WatchFolderStoring& store, DefaultsStore& defaults, Services services, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_services(std::move(services))
    , m_busy(this, m_services.busyPace, [this](int count) { setInFlight(count); })
    , m_marks(std::make_unique<WatchWatermarks>(defaults))
    , m_runner(std::make_unique<WatchRunner>(m_marks.get(), m_services.runnerOptions))
{
    MainThread::require("WatchCenter");
    if (!m_services.clock)
        m_services.clock = [] { return QDateTime::currentDateTimeUtc(); };
    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(m_services.drainDelay);
    connect(&m_drainTimer, &QTimer::timeout, this, &WatchCenter::runScheduledDrain);
    recordLeftovers();

    // The list may be stored from any thread: the check runs at once on the main thread and is
    // posted there from anywhere else.
    const QPointer<WatchCenter> self(this);
    connect(&WatchFolderStore::announcer(), &WatchFolderStore::Announcer::watchFoldersDidChange, this,
            [self] {
                if (MainThread::isCurrent()) {
                    if (self)
                        self->reloadIfFoldersChanged();
                } else {
                    onMain(QCoreApplication::instance(), self,
                           [](WatchCenter& centre) { centre.reloadIfFoldersChanged(); });
                }
            },
            Qt::DirectConnection);
}

std::unique_ptr<WatchCenter> WatchCenter::overDefaults(DefaultsStore& defaults, Services services)
{
    auto store = std::make_unique<DefaultsWatchFolderStore>(defaults);
    auto centre = std::make_unique<WatchCenter>(*store, defaults, std::move(services));
    centre->m_ownedStore = std::move(store);
    return centre;
}

WatchCenter::~WatchCenter()
{
    m_drainTimer.stop();
    // The runner stops its watch on its own thread; files in hand wait for the next start.
    m_runner.reset();
}

template <typename T, typename Signal>
void WatchCenter::assign(T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*changed)();
}

bool WatchCenter::isPaused() const
{
    return WatchDefaults(m_defaults).isPaused();
}

WatchRunner::Callbacks WatchCenter::callbacks()
{
    const QPointer<WatchCenter> self(this);
    QObject* receiver = this;
    WatchRunner::Callbacks callbacks;
    callbacks.onRun = [receiver, self](const WatchRunner::Run& run) {
        onMain(receiver, self, [run](WatchCenter& centre) { centre.handleRun(run); });
    };
    callbacks.onFailure = [receiver, self](const WatchRunner::Failure& failure) {
        onMain(receiver, self, [failure](WatchCenter& centre) { centre.handleFailure(failure); });
    };
    callbacks.onKept = [receiver, self](const WatchRunner::Kept& kept) {
        onMain(receiver, self, [kept](WatchCenter& centre) { centre.handleKept(kept); });
    };
    // Told from the watcher's queue as each file ends; the pace keeps a group of hundreds of
    // small files from flooding the main thread.
    callbacks.onBusy = [busy = &m_busy](int count) { busy->report(count); };
    return callbacks;
}

void WatchCenter::reload()
{
    MainThread::require("WatchCenter::reload");
    const int generation = ++m_generation;
    const WatchFolderStore::Loaded loaded = m_store.load();
    const QList<WatchFolder> enabled = enabledOf(loaded.folders);

    if (isPaused()) {
        assign(m_refused, {}, &WatchCenter::refusedChanged);
        assign(m_places, {}, &WatchCenter::placesChanged);
        assign(m_watchedCount, int(enabled.size()), &WatchCenter::watchedCountChanged);
        m_handed.clear();
        ThenOn::then(m_runner->stop(), this, [this, generation] {
            if (generation == m_generation)
                m_settledGeneration = generation;
        });
        return;
    }

    QList<QUuid> disabled;
    for (const WatchFolder& folder : loaded.folders) {
        if (!folder.isEnabled)
            disabled.append(folder.id);
    }
    if (!disabled.isEmpty())
        FolderWatcher::markAllSeen(disabled, *m_marks);

    QList<Refused> refused;
    for (const WatchFolderStore::Refusal& refusal : loaded.refused)
        refused.append({lastComponent(refusal.folder.folder), refusal.problem});
    assign(m_refused, refused, &WatchCenter::refusedChanged);

    QHash<QUuid, Place> places;
    for (const WatchFolder& folder : enabled)
        places.insert(folder.id, {folder.folder, folder.destination});
    assign(m_watchedCount, int(enabled.size()), &WatchCenter::watchedCountChanged);
    assign(m_places, places, &WatchCenter::placesChanged);
    m_handed = enabled;

    ThenOn::then(m_runner->configure(enabled, callbacks()), this, [this, generation] {
        // A newer start answers for itself.
        if (generation != m_generation)
            return;
        ThenOn::then(m_runner->unreachable(), this, [this, generation](const QList<WatchRunner::Unreachable>& unreachable) {
            ThenOn::then(m_runner->rebookmarked(), this, [this, generation, unreachable](const QList<WatchFolder>& renewed) {
                if (generation != m_generation)
                    return;
                applyAnswers(generation, unreachable);
                // Storing announces the change; the same folders with new bookmarks start nothing.
                if (!renewed.isEmpty())
                    m_store.updateBookmarks(renewed);
            });
        });
    });
}

void WatchCenter::applyAnswers(int generation, const QList<WatchRunner::Unreachable>& unreachable)
{
    QList<Unreachable> named;
    for (const WatchRunner::Unreachable& record : unreachable)
        named.append({lastComponent(record.folder), record.isDestination});
    assign(m_unreachable, named, &WatchCenter::unreachableChanged);
    const int watched = std::max(0, int(m_places.size()) - int(unreachable.size()));
    assign(m_watchedCount, watched, &WatchCenter::watchedCountChanged);
    m_settledGeneration = generation;
}

void WatchCenter::setPaused(bool paused)
{
    MainThread::require("WatchCenter::setPaused");
    WatchDefaults(m_defaults).setPaused(paused);
    if (paused) {
        // What the folders hold now counts as seen, so the restart at Resume does none of it
        // again. A picture that arrives while paused is newer than that mark: the start-up replay
        // of the Resume finds it, and it is compressed then, once.
        QList<QUuid> every;
        for (const WatchFolder& folder : m_store.load().folders)
            every.append(folder.id);
        if (!every.isEmpty())
            FolderWatcher::markAllSeen(every, *m_marks);
    }
    reload();
}

void WatchCenter::reloadIfFoldersChanged()
{
    MainThread::require("WatchCenter::reloadIfFoldersChanged");
    if (isPaused())
        return;
    const QList<WatchFolder> enabled = enabledOf(m_store.load().folders);
    // The folders at work keep their old preset and places until this restart, so any change but
    // renewed bookmarks restarts them; a restart loses no file in hand.
    if (byID(enabled) != byID(m_handed))
        reload();
}

void WatchCenter::handleRun(const WatchRunner::Run& run)
{
    MainThread::require("WatchCenter::handleRun");
    const QDateTime at = now();
    assign(m_imagesToday, m_imagesToday + 1, &WatchCenter::imagesTodayChanged);
    const qint64 saved = std::max<qint64>(0, run.originalBytes - run.outputBytes);
    assign(m_savedToday, m_savedToday + saved, &WatchCenter::savedTodayChanged);
    const QString name = lastComponent(run.source);
    assign(m_lastFile, std::optional<QString>(name), &WatchCenter::lastFileChanged);
    assign(m_originalToday, m_originalToday + run.originalBytes, &WatchCenter::originalTodayChanged);
    const double fraction = run.originalBytes < 1 ? 0.0 : double(saved) / double(run.originalBytes);
    assign(m_bestSavingToday, std::max(m_bestSavingToday, fraction), &WatchCenter::bestSavingTodayChanged);

    const auto place = m_places.constFind(run.folderID);
    const bool known = place != m_places.constEnd();
    Recent entry{QUuid::createUuid(), name,
                 known ? lastComponent(place->folder) : lastComponent(QFileInfo(run.source).path()), run.output,
                 fraction, at};
    m_recent.prepend(entry);
    if (m_recent.size() > recentLimit)
        m_recent.resize(recentLimit);
    emit recentChanged();

    Pending& pending = m_pendingHistory[run.folderID];
    pending.files += 1;
    pending.original += run.originalBytes;
    pending.result += run.outputBytes;
    if (known && !place->destination.isEmpty())
        pending.destination = lastComponent(place->destination);

    if (!known)
        return;
    m_digest.recordCompressed(run.folderID, place->folder,
                              place->destination.isEmpty() ? std::nullopt : std::optional(place->destination), saved, at);
    scheduleDrain();
}

void WatchCenter::handleFailure(const WatchRunner::Failure& failure)
{
    MainThread::require("WatchCenter::handleFailure");
    // A file fails once it has been given up: its first failure earns a retry, and a file whose
    // several outputs all fail is one file that could not be compressed.
    if (!failure.givenUp)
        return;
    const auto place = m_places.constFind(failure.folderID);
    if (place == m_places.constEnd())
        return;
    QSet<QString>& counted = m_failedFiles[failure.folderID];
    if (counted.contains(failure.source))
        return;
    counted.insert(failure.source);
    m_digest.recordFailure(failure.folderID, place->folder,
                           place->destination.isEmpty() ? std::nullopt : std::optional(place->destination), now());
    scheduleDrain();
}

void WatchCenter::handleKept(const WatchRunner::Kept& kept)
{
    MainThread::require("WatchCenter::handleKept");
    assign(m_imagesToday, m_imagesToday + 1, &WatchCenter::imagesTodayChanged);
    assign(m_lastFile, std::optional<QString>(lastComponent(kept.source)), &WatchCenter::lastFileChanged);
    const auto place = m_places.constFind(kept.folderID);
    if (place == m_places.constEnd())
        return;
    m_digest.recordKept(kept.folderID, place->folder,
                        place->destination.isEmpty() ? std::nullopt : std::optional(place->destination),
                        kept.reason == WatchRunner::Kept::Reason::animation, now());
    scheduleDrain();
}

void WatchCenter::setInFlight(int count)
{
    MainThread::require("WatchCenter::setInFlight");
    assign(m_inFlight, std::max(0, count), &WatchCenter::inFlightChanged);
}

void WatchCenter::scheduleDrain()
{
    MainThread::require("WatchCenter::scheduleDrain");
    if (m_drainScheduled)
        return;
    assign(m_drainScheduled, true, &WatchCenter::drainScheduledChanged);
    m_drainTimer.start();
}

void WatchCenter::runScheduledDrain()
{
    MainThread::require("WatchCenter::runScheduledDrain");
    m_drainTimer.stop();
    assign(m_drainScheduled, false, &WatchCenter::drainScheduledChanged);
    drain(now());
    if (!m_digest.isEmpty())
        scheduleDrain();
}

void WatchCenter::drain(const QDateTime& at)
{
    MainThread::require("WatchCenter::drain");
    deliver(m_digest.drainSettled(at));
    forgetFailuresOfDrainedFolders();
    QList<QUuid> settled;
    for (auto it = m_pendingHistory.cbegin(); it != m_pendingHistory.cend(); ++it) {
        if (!m_digest.hasEntry(it.key()))
            settled.append(it.key());
    }
    recordHistory(settled);
}

void WatchCenter::deliver(const QList<NotificationContent>& contents)
{
    MainThread::require("WatchCenter::deliver");
    if (contents.isEmpty())
        return;
    // Both switches are read at each delivery: a change in Settings counts at once.
    if (!WatchDefaults(m_defaults).notifiesOnRun())
        return;
    if (Notifier::boolValue(DefaultsKeys::notifyOnlyWhenAway, true, m_defaults) && m_services.applicationActive
        && m_services.applicationActive())
        return;
    for (const NotificationContent& content : contents) {
        m_delivered.append(content);
        emit deliveredChanged();
        if (m_services.route)
            m_services.route(content);
    }
}

void WatchCenter::recordHistory(const QList<QUuid>& folderIDs)
{
    MainThread::require("WatchCenter::recordHistory");
    for (const QUuid& id : folderIDs) {
        const std::optional<Pending> pending =
            m_pendingHistory.contains(id) ? std::optional(m_pendingHistory.take(id)) : std::nullopt;
        if (!pending)
            continue;
        QString destination = pending->destination.value_or(unknownDestination);
        if (!pending->destination) {
            if (const auto place = m_places.constFind(id); place != m_places.constEnd() && !place->destination.isEmpty())
                destination = lastComponent(place->destination);
        }
        // Taken off the runner's ledger together: a kill can neither lose these files from the
        // history nor have the next start record them a second time.
        WatchRunLedger(m_defaults).settle(id, {pending->files, pending->original, pending->result, {}, {}}, [&] {
            SessionHistory::Store::record(pending->files, pending->original, pending->result, destination, now(),
                                          m_defaults);
        });
    }
}

void WatchCenter::recordLeftovers()
{
    WatchRunLedger ledger(m_defaults);
    QList<std::pair<QUuid, WatchRunLedger::Totals>> left;
    const QHash<QUuid, WatchRunLedger::Totals> uncounted = ledger.uncounted();
    for (auto it = uncounted.cbegin(); it != uncounted.cend(); ++it)
        left.append({it.key(), it.value()});
    // Oldest first, so that the history lists the newest on top.
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.second.lastAt < b.second.lastAt; });
    for (const auto& [id, totals] : left) {
        ledger.settle(id, totals, [&, &totals = totals] {
            SessionHistory::Store::record(totals.files, totals.originalBytes, totals.resultBytes,
                                          totals.destination.isEmpty() ? unknownDestination : totals.destination,
                                          totals.lastAt.isValid() ? totals.lastAt : now(), m_defaults);
        });
    }
}

void WatchCenter::flushDigest()
{
    MainThread::require("WatchCenter::flushDigest");
    m_drainTimer.stop();
    assign(m_drainScheduled, false, &WatchCenter::drainScheduledChanged);
    deliver(m_digest.drain());
    forgetFailuresOfDrainedFolders();
    recordHistory(m_pendingHistory.keys());
}

void WatchCenter::forgetFailuresOfDrainedFolders()
{
    for (auto it = m_failedFiles.begin(); it != m_failedFiles.end();) {
        if (m_digest.hasEntry(it.key()))
            ++it;
        else
            it = m_failedFiles.erase(it);
    }
}

void WatchCenter::flushPending()
{
    MainThread::require("WatchCenter::flushPending");
    // The runner first: the file in progress may finish, no other is begun (they wait for the
    // next start), and past the bound the one in progress writes nothing more. Its reports are
    // then taken in, so every output written is in the history and the last notification.
    m_runner->interrupt();
    // Waited for here, on the main thread, by looking: the runner finishes the stop on its own
    // thread, and a continuation attached while it does so is not safe (see WhenFinished.h).
    const QFuture<void> stopped = m_runner->stop();
    const QDeadlineTimer bound(m_services.quitBound);
    while (!stopped.isFinished() && !bound.hasExpired())
        QThread::msleep(1);
    if (!stopped.isFinished())
        m_runner->abandon();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    flushDigest();
}
