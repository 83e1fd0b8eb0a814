/*
 * Runs one update from timer to Downloads folder: a check fetches the feed, the newest release is
 * offered, and an accepted offer is downloaded into staging, verified and moved. The phase is the
 * shared gate: checks and downloads start only from idle, and each outcome sets it back to idle
 * before the user is told. The timer fires once per arming, so each path out of a check or a timer
 * event has to arm it again through schedule(). Whatever ends a download also discards its staging
 * folder.
 */
#include "OrrinUpdates/UpdateController.h"

#include "OrrinUpdates/TransferFailures.h"
#include "OrrinUpdates/UpdateSignature.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// The name a download has while it is unverified: never the name it will be offered under.
const QString stagedName = QStringLiteral("download.part");
const QString stagingPrefix = QStringLiteral("update-");
// The refusals a person reads: a sentence of ours, then the file system's own ("Couldn’t create
// “update-…”. Permission denied.").
const QString noPrivateFolder = QStringLiteral("No private folder for the download could be made. ");
// Staging folders left by a run that ended mid-download are removed after this long.
constexpr qint64 staleStagingSecs = 24 * 60 * 60;

}

// Members are initialised in the order they are declared, so m_storeHold must stay declared ahead
// of m_store, which refers to the object it holds. The store must not be null.
UpdateController::UpdateController(UpdateSettings settings, std::unique_ptr<UpdateTransport> transport,
                                   std::shared_ptr<DefaultsStore> store, std::unique_ptr<UpdatePrompts> prompts,
                                   QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_transport(std::move(transport))
    , m_storeHold(std::move(store))
    , m_store(*m_storeHold)
    , m_prompts(std::move(prompts))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UpdateController::scheduledCheck);
}

UpdateController::~UpdateController()
{
    // The transport has a raw pointer to the staged file and callbacks that capture this, so it is
    // stopped before either goes away.
    m_transport->cancel();
    discardStaging();
}

void UpdateController::start()
{
    // Until this is set, changing the switch only stores it and schedule() does nothing. The first
    // firing need not check: scheduledCheck() still asks whether the interval has passed, so
    // frequent restarts cause no extra checks.
    m_started = true;
    m_timer.start(m_settings.firstCheckDelayMs);
}

bool UpdateController::automaticallyChecksForUpdates() const
{
    // On unless the user switched it off.
    return !m_store.hasStoredValue(automaticKey) || m_store.boolValue(automaticKey);
}

void UpdateController::setAutomaticallyChecksForUpdates(bool on)
{
    // Compares with the effective value, so switching on what is on by default stores nothing.
    if (on == automaticallyChecksForUpdates())
        return;
    m_store.setBool(automaticKey, on);
    if (!m_started)
        return;
    if (on)
        m_timer.start(m_settings.firstCheckDelayMs);
    else
        m_timer.stop();
}

void UpdateController::checkForUpdates()
{
    check(true);
}

void UpdateController::checkInBackground()
{
    check(false);
}

qint64 UpdateController::now() const
{
    return m_settings.now ? m_settings.now() : QDateTime::currentSecsSinceEpoch();
}

void UpdateController::schedule()
{
    if (!m_started || !automaticallyChecksForUpdates())
        return;
    const qint64 last = m_store.integerValue(lastCheckKey);
    // With a daily interval, a check made an hour ago gives 82800 s; an overdue one gives the 60 s
    // minimum, and a last check in the future gives one full interval. The interval must be at
    // least 60, since std::clamp needs its bounds in order.
    const qint64 wait = std::clamp<qint64>(last + m_settings.checkIntervalSecs - now(), 60, m_settings.checkIntervalSecs);
    // The timer takes an int of milliseconds, about 24.8 days at most. A longer wait fires early,
    // is found not due and is armed again.
    m_timer.start(int(std::min<qint64>(wait * 1000, std::numeric_limits<int>::max())));
}

void UpdateController::scheduledCheck()
{
    if (!automaticallyChecksForUpdates())
        return;
    const qint64 last = m_store.integerValue(lastCheckKey);
    // A clock set back far counts as due, rather than never.
    const bool due = now() - last >= m_settings.checkIntervalSecs || last > now();
    // A due check that meets a running download goes to schedule() instead, which tries again
    // after its 60 s minimum.
    if (due && m_phase == Phase::idle)
        checkInBackground();
    else
        schedule();
}

void UpdateController::setPhase(Phase phase)
{
    // Only a change between idle and busy is reported, and after m_phase is set, so a slot that
    // asks canCheckForUpdates() gets the new answer.
    const bool could = canCheckForUpdates();
    m_phase = phase;
    if (could != canCheckForUpdates())
        emit canCheckForUpdatesReport(QVariant(canCheckForUpdates()));
}

void UpdateController::check(bool userInitiated)
{
    if (m_phase != Phase::idle)
        return;
    setPhase(Phase::checking);
    m_timer.stop();
    // Recorded before the outcome is known, so a failed check also counts and the next automatic
    // one waits a full interval.
    m_store.setInteger(lastCheckKey, now());
    // Without a sink the feed comes back as the callback's body; a download passes its file
    // instead.
    m_transport->fetch(m_settings.feed, UpdateFeed::maxFeedBytes, nullptr, {},
                       [this, userInitiated](const QString& error, const QByteArray& body) {
                           feedArrived(userInitiated, error, body);
                       });
}

void UpdateController::feedArrived(bool userInitiated, const QString& error, const QByteArray& body)
{
    // Idle comes first because download() refuses to start in another phase, and the prompt below
    // may be answered at once.
    setPhase(Phase::idle);
    schedule();
    // Each failure is logged, but a background check stays silent towards the user.
    auto failed = [&](const QString& reason) {
        qWarning("update check failed: %s", qPrintable(reason));
        if (userInitiated)
            m_prompts->checkFailed(reason);
    };
    if (!error.isEmpty())
        return failed(error);
    const UpdateFeed::Reading reading = UpdateFeed::read(body, m_settings.publicKey);
    if (!reading.error.isEmpty())
        return failed(reading.error);
    for (const QString& why : reading.ignored)
        qWarning("update feed: %s", qPrintable(why));
    // A feed with items but none usable is a failure, not "up to date". A feed with no items at
    // all passes on and counts as nothing newer.
    if (reading.releases.isEmpty() && !reading.ignored.isEmpty())
        return failed(QStringLiteral("The update feed lists no release that can be read. ") + reading.ignored.first());
    const QString skipped = m_store.stringValue(skippedBuildKey).value_or(QString());
    const auto release = UpdateFeed::newest(reading.releases, m_settings.ourBuild, skipped, userInitiated);
    if (!release) {
        if (userInitiated)
            m_prompts->upToDate(m_settings.ourVersion);
        return;
    }
    // The callback keeps its own copy of the release, since the local one is gone when the answer
    // comes later.
    m_prompts->offer(*release, m_settings.ourVersion, [this, release = *release](OfferAnswer choice) { answer(release, choice); });
}

void UpdateController::answer(const UpdateFeed::Release& release, OfferAnswer answer)
{
    // Skipping silences this build for background checks only. "Later" stores nothing, so the next
    // check offers it again.
    switch (answer) {
    case OfferAnswer::skipThisVersion:
        m_store.setString(skippedBuildKey, release.build);
        break;
    case OfferAnswer::remindMeLater:
        break;
    case OfferAnswer::download:
        download(release);
        break;
    }
}

void UpdateController::download(const UpdateFeed::Release& release)
{
    // An offer can stay open while another check starts; accepting it then does nothing.
    if (m_phase != Phase::idle)
        return;
    const QString parent = m_settings.stagingParent;
    if (auto error = WorkFolders::ensurePrivateFolder(parent)) {
        m_prompts->downloadFailed(noPrivateFolder + error->text, false);
        return;
    }
    WorkFolders::sweepStaleFolders(parent, stagingPrefix, staleStagingSecs);
    FileResult<WorkFolders::HeldFolder> staging = WorkFolders::createHeldFolder(parent, stagingPrefix);
    if (!staging) {
        m_prompts->downloadFailed(noPrivateFolder + staging.error().text, false);
        return;
    }
    m_staging = std::move(staging.value());
    m_stagedFile = std::make_unique<QFile>(QDir(m_staging.path()).filePath(stagedName));
    // NewOnly fails if the name exists, so the download never lands in a file that was already
    // there.
    if (!m_stagedFile->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        discardStaging();
        m_prompts->downloadFailed(QStringLiteral("The download could not be written to disk."), false);
        return;
    }
    // Set before the progress window appears, because cancelDownload() ignores calls in other
    // phases.
    setPhase(Phase::downloading);
    m_prompts->showProgress(release, [this] { cancelDownload(); });
    // The signed length is also the transfer's limit. The file must stay alive until the transfer
    // finishes or is cancelled.
    m_transport->fetch(
        release.url, release.length, m_stagedFile.get(),
        [this](qint64 received, qint64 total) { m_prompts->progress(received, total); },
        [this, release](const QString& error, const QByteArray&) { downloadFinished(release, error); });
}

void UpdateController::downloadFinished(const UpdateFeed::Release& release, const QString& error)
{
    m_prompts->closeProgress();
    const QString staged = m_stagedFile ? m_stagedFile->fileName() : QString();
    // Buffered bytes may meet a full disk only here, so the result is kept and judged below. The
    // file is then closed before it is measured, verified and moved.
    const bool flushed = m_stagedFile && m_stagedFile->flush();
    if (m_stagedFile)
        m_stagedFile->close();
    m_stagedFile.reset();
    // Cleans up before prompting, so a new attempt can start from the prompt. It needs no file
    // handle: that is already closed.
    auto refuse = [&](const QString& reason, bool unverifiable) {
        qWarning("update download refused: %s", qPrintable(reason));
        discardStaging();
        setPhase(Phase::idle);
        m_prompts->downloadFailed(reason, unverifiable);
    };
    if (!error.isEmpty())
        return refuse(error, false);
    if (!flushed)
        return refuse(QStringLiteral("The download could not be written to disk."), false);
    // A server may end a body of no stated length wherever it likes: short is not damaged.
    if (const qint64 arrived = QFileInfo(staged).size(); arrived < release.length)
        return refuse(TransferFailures::endedEarly(true, arrived, release.length), false);
    // The only refusal passed on as unverifiable; transfer, disk and short-file failures have been
    // sorted out above.
    if (auto why = UpdateSignature::verifyFile(staged, release.length, release.sha256))
        return refuse(*why, true);

    // Verified: only now does it get a name anyone else sees, the one its signed manifest gives,
    // never taking one that is in use.
    if (auto error = SafeFileOps::createFolder(m_settings.downloadsFolder))
        return refuse(QStringLiteral("The Downloads folder could not be made. ") + error->text, false);
    // The free name may differ from the manifest's, so the user is told the path returned here. If
    // the move fails, refuse() deletes the verified file along with its folder.
    const FileResult<QString> placed =
        SafeFileOps::moveToFreeName(staged, QDir(m_settings.downloadsFolder).filePath(release.fileName));
    if (!placed)
        return refuse(QStringLiteral("The download could not be moved to the Downloads folder. ") + placed.error().text, false);
    discardStaging();
    setPhase(Phase::idle);
    m_prompts->downloaded(release, placed.value());
}

void UpdateController::cancelDownload()
{
    // A cancel that comes after the download has ended must not disturb a later phase.
    if (m_phase != Phase::downloading)
        return;
    m_transport->cancel();
    m_stagedFile.reset();
    discardStaging();
    m_prompts->closeProgress();
    setPhase(Phase::idle);
}

void UpdateController::discardStaging()
{
    m_stagedFile.reset();
    // An empty path means nothing is staged, which makes repeated calls harmless, as from the
    // destructor after a finished download.
    if (!m_staging.path().isEmpty())
        WorkFolders::removeTree(m_staging.path());
    m_staging = {};
}
