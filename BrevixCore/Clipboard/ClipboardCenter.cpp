#include "BrevixCore/Clipboard/ClipboardCenter.h"

#include "BrevixCore/History/SessionHistory.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The centre's state is the interface's; touching it from elsewhere is a programming error.
void requireMainThread()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        qFatal("ClipboardCenter used off the main thread");
}

// Off the main thread: the alpha test and the run over one copy; none when it is no picture.
std::optional<ClipboardRun::Outcome> decide(const QByteArray& data, const QString& presetID, qint64 floorBytes)
{
    const std::optional<ClipboardRun::Copied> copy = ClipboardRun::copied(data);
    if (!copy)
        return std::nullopt;
    return ClipboardRun::run(copy->data, copy->hasAlpha, presetID, floorBytes);
}

}

ClipboardCenter::ClipboardCenter(Pasteboard& pasteboard, DefaultsStore& defaults, AccessProbe accessProbe,
    QObject* parent)
    : QObject(parent)
    , m_accessProbe(std::move(accessProbe))
    , m_pasteboard(pasteboard)
    , m_defaults(defaults)
{
    if (!m_accessProbe)
        m_accessProbe = [&pasteboard] { return access(pasteboard); };
    connect(&m_timer, &QTimer::timeout, this, &ClipboardCenter::poll);
}

// A compression still running finishes on its own; its watcher goes with the centre.
ClipboardCenter::~ClipboardCenter() = default;

QString ClipboardCenter::accessDeniedMessage()
{
    return QStringLiteral("Wayland only lets the app read the clipboard while its window is in front. "
                          "To compress copies made anywhere, log in to an X11 session.");
}

void ClipboardCenter::refreshWatching()
{
    requireMainThread();
    const bool paused = m_defaults.boolValue(DefaultsKeys::automaticPaused);
    if (!paused && ClipboardDefaults { &m_defaults }.isWatching())
        startWatching();
    else
        stopWatching();
}

void ClipboardCenter::followPreferences()
{
    requireMainThread();
    if (m_followsPreferences)
        return;
    m_followsPreferences = true;
    for (const QString key : { QString(DefaultsKeys::clipboardWatching), QString(DefaultsKeys::automaticPaused) })
        m_defaults.observe(key, this, [this] { refreshWatching(); });
}

void ClipboardCenter::startWatching()
{
    requireMainThread();
    if (m_isRunning)
        return;
    setRunning(true);
    m_lastSeenChangeCount = m_pasteboard.changeCount();
    // A session that never lets us read in the background says so at once, not at a copy that
    // it would not even announce.
    setAccessDenied(m_accessProbe() == Access::denied);
    m_timer.start(m_pollInterval);
}

void ClipboardCenter::stopWatching()
{
    requireMainThread();
    m_timer.stop();
    dropJob();
    setRunning(false);
}

Pasteboard::Access ClipboardCenter::access(const Pasteboard& pasteboard)
{
    return pasteboard.access();
}

void ClipboardCenter::poll()
{
    requireMainThread();
    // The change that started the running job is handled when it ends; newer ones wait till then.
    if (m_job)
        return;
    const qint64 count = m_pasteboard.changeCount();
    if (count == m_lastSeenChangeCount)
        return;
    m_lastSeenChangeCount = count;
    if (m_pasteboard.holdsOwnWrite())
        return;
    const Access access = m_accessProbe();
    setAccessDenied(access == Access::denied);
    if (access == Access::denied)
        return;
    process();
}

void ClipboardCenter::process()
{
    requireMainThread();
    if (m_job)
        return;
    if (m_pasteboard.types().value_or(QStringList {}).contains(PasteboardType::fileURL))
        return;
    const std::optional<Read> read = readImage();
    if (!read)
        return;
    const ClipboardDefaults settings { &m_defaults };
    m_jobChangeCount = m_pasteboard.changeCount();
    m_jobRead = *read;
    m_job = new QFutureWatcher<std::optional<ClipboardRun::Outcome>>(this);
    connect(m_job, &QFutureWatcherBase::finished, this, &ClipboardCenter::finishJob);
    m_job->setFuture(QtConcurrent::run(decide, read->data, settings.presetID(), settings.floorBytes()));
    emit isCompressingChanged();
}

void ClipboardCenter::finishJob()
{
    const std::optional<ClipboardRun::Outcome> outcome = m_job->result();
    const qint64 changeCount = m_jobChangeCount;
    const Read original = std::move(m_jobRead);
    dropJob();
    // No picture after all: ignored, like a copy of text.
    if (!outcome)
        return;
    // Something newer was copied while we worked: it is the user's latest wish, and the next tick
    // looks at it.
    if (!stillHolds(changeCount, original))
        return;
    apply(*outcome, original);
}

void ClipboardCenter::apply(const ClipboardRun::Outcome& outcome, const Read& original)
{
    if (const auto* reason = std::get_if<ClipboardRun::Kept>(&outcome)) {
        setLastKept(*reason);
        retireCurrent();
        return;
    }
    setLastKept(std::nullopt);
    replace(std::get<ClipboardRun::Replacement>(outcome), original);
}

bool ClipboardCenter::stillHolds(qint64 changeCount, const Read& read) const
{
    if (m_pasteboard.changeCount() != changeCount)
        return false;
    // The desktop may announce a copy late; the contents themselves tell.
    const std::optional<Read> now = readImage();
    return now && now->type == read.type && now->data == read.data;
}

void ClipboardCenter::dropJob()
{
    if (!m_job)
        return;
    m_job->disconnect(this);
    m_job->deleteLater();
    m_job = nullptr;
    m_jobRead = {};
    emit isCompressingChanged();
}

std::optional<ClipboardCenter::Read> ClipboardCenter::readImage() const
{
    for (const QString& type : { PasteboardType::png, PasteboardType::jpeg, PasteboardType::tiff }) {
        if (std::optional<QByteArray> data = m_pasteboard.data(type))
            return Read { std::move(*data), type };
    }
    return std::nullopt;
}

bool ClipboardCenter::write(const QByteArray& data, const QString& type)
{
    m_pasteboard.clearContents();
    const bool written = m_pasteboard.setData(data, type);
    // Our own write is no new copy, whether it took or not.
    m_lastSeenChangeCount = m_pasteboard.changeCount();
    return written;
}

bool ClipboardCenter::replace(const ClipboardRun::Replacement& replacement, const Read& original)
{
    requireMainThread();
    if (!write(replacement.data, contentType(replacement.format))) {
        // The clipboard may be empty now: the user's copy must not be lost to our failure.
        write(original.data, original.type);
        retireCurrent();
        return false;
    }
    const Entry entry { QUuid::createUuid(), replacement.originalBytes, replacement.data.size(),
        QDateTime::currentDateTime() };
    book(entry, UndoPayload { original.data, original.type });
    return true;
}

void ClipboardCenter::book(const Entry& entry, const UndoPayload& payload)
{
    setUndoPayload(payload);
    if (m_current) {
        QList<Entry> history = m_history;
        history.prepend(*m_current);
        setHistory(std::move(history));
    }
    setCurrent(entry);
    ++m_imagesTotal;
    emit imagesTotalChanged();
    setSavedTotal(m_savedTotal + entry.savedBytes());
    SessionHistory::Store(&m_defaults).record(1, entry.originalBytes, entry.newBytes, QStringLiteral("Clipboard"),
        entry.at);
}

void ClipboardCenter::retireCurrent()
{
    requireMainThread();
    if (!m_current)
        return;
    QList<Entry> history = m_history;
    history.prepend(*m_current);
    setHistory(std::move(history));
    setCurrent(std::nullopt);
    setUndoPayload(std::nullopt);
}

bool ClipboardCenter::undo()
{
    requireMainThread();
    if (!m_undoPayload || !m_current)
        return false;
    if (!write(m_undoPayload->data, m_undoPayload->type))
        return false;
    setSavedTotal(m_savedTotal - m_current->savedBytes());
    // Marked as it moves into the history, which announces it.
    m_current->undone = true;
    retireCurrent();
    return true;
}

void ClipboardCenter::setCurrent(std::optional<Entry> entry)
{
    if (m_current == entry)
        return;
    const bool could = canUndo();
    m_current = std::move(entry);
    emit currentChanged();
    if (could != canUndo())
        emit canUndoChanged();
}

void ClipboardCenter::setHistory(QList<Entry> history)
{
    if (m_history == history)
        return;
    m_history = std::move(history);
    emit historyChanged();
}

void ClipboardCenter::setSavedTotal(qint64 total)
{
    if (m_savedTotal == total)
        return;
    m_savedTotal = total;
    emit savedTotalChanged();
}

void ClipboardCenter::setLastKept(std::optional<ClipboardRun::Kept> reason)
{
    if (m_lastKept == reason)
        return;
    m_lastKept = reason;
    emit lastKeptChanged();
}

void ClipboardCenter::setAccessDenied(bool denied)
{
    if (m_accessDenied == denied)
        return;
    m_accessDenied = denied;
    emit accessDeniedChanged();
}

void ClipboardCenter::setRunning(bool running)
{
    if (m_isRunning == running)
        return;
    m_isRunning = running;
    emit isRunningChanged();
}

void ClipboardCenter::setUndoPayload(std::optional<UndoPayload> payload)
{
    if (m_undoPayload == payload)
        return;
    const bool could = canUndo();
    m_undoPayload = std::move(payload);
    if (could != canUndo())
        emit canUndoChanged();
}
