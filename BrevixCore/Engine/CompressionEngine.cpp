#include "BrevixCore/Engine/CompressionEngine.h"

#include "BrevixCore/Engine/EngineFiles.h"
#include "BrevixCore/Engine/MachineResources.h"
#include "BrevixCore/Engine/QueuedPromise.h"
#include "Platform/Process/PictureMemory.h"
#include "Platform/Process/WorkerPriority.h"

#include <QDir>
#include <QTimer>

namespace {

// How long the engine stays idle before it gives freed picture memory back.
constexpr int memoryGiveBackDelayMs = 2000;
constexpr const char* memoryTurnProperty = "memoryGiveBackTurn";

// Enough threads for the largest pool the engine can be set to; threads are made on demand.
constexpr int maximumPoolThreads = 32;

} // namespace

// What the readers of one drop share: the files, what they are read with, and the next to take.
struct CompressionEngine::Adding
{
    struct Readers
    {
        QStringList files;
        CompressionSettings settings;
        EngineCore::Services services;
        std::atomic<qsizetype> next = 0;
        quint64 stopsBefore = 0; // the engine's stops run before the drop began
    };
    std::shared_ptr<Readers> readers;
    std::vector<std::optional<EngineCore::FileFacts>> read; // read, and not yet handed to the engine
    qsizetype next = 0;                                    // the next file the engine takes
    std::shared_ptr<QPromise<QStringList>> promise;
};

CompressionEngine::CompressionEngine(const CompressionSettings& settings, Options options, QObject* parent)
    : QObject(parent)
    , m_encoder(options.encoder ? std::move(options.encoder) : defaultPictureEncoder())
{
    qRegisterMetaType<BatchSnapshotPtr>();
    PictureMemory::keepFreedBuffers();
    const std::optional<QString> stagingParent = options.stagingParent ? options.stagingParent : defaultStagingParent();
    if (stagingParent) {
        if (auto held = WorkFolders::createHeldFolder(*stagingParent, stagingPrefix)) {
            m_staging = std::move(held.value());
            m_stagingDir = m_staging.path();
        }
    }
    m_core = std::make_unique<EngineCore>(settings, options.poolSize, options.memoryBudget, std::move(options.services),
                                          m_stagingDir);
    m_pool.setMaxThreadCount(std::max(maximumPoolThreads, m_core->poolSize()));
    // Picture jobs and file readers run below the window's thread, so that a batch on every core
    // never keeps the window from answering; the headroom checks run lower still.
    m_pool.setThreadPriority(QThread::LowPriority);
    m_core->setJobLauncher([this](PictureJob job) { launch(std::move(job)); });
    m_readers.setMaxThreadCount(MachineResources::automaticPoolSize(MachineResources::activeProcessors()));
    m_readers.setThreadPriority(QThread::LowPriority);
    m_headroomPool.setMaxThreadCount(1);
    m_headroomPool.setThreadPriority(QThread::IdlePriority);
    m_core->setHeadroomLauncher([this](EngineCore::HeadroomCheck check) { launchHeadroom(std::move(check)); });
    m_core->setPublisher([this](const BatchSnapshotPtr& snapshot) {
        for (SnapshotSender* sender : std::as_const(m_senders))
            emit sender->send(snapshot);
    });

    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("CompressionEngine"));
    m_thread.start();
    // This thread makes the snapshots the window shows, and with thousands of pictures it works
    // about as much as the window's own: it runs just behind the window's thread, as the
    // thumbnails do, so that on a busy machine the window finds a core before it. The batch's
    // workers stay far below both.
    QMetaObject::invokeMethod(
        m_context, [] { WorkerPriority::lowerCurrentThread(WorkerPriority::Step::viewWork); }, Qt::QueuedConnection);
}

CompressionEngine::~CompressionEngine()
{
    // Let running jobs end before their staging folder goes; their completions are then dropped
    // with the engine's pending events.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_readers.waitForDone();
            m_pool.waitForDone();
            m_headroomPool.waitForDone();
            qDeleteAll(m_senders);
            m_senders.clear();
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    // Completions already queued when the wait above returned ran before the thread ended and may
    // have launched further jobs; those post to the context when they end, so it must outlive
    // them. Their completions are dropped with the context.
    m_pool.waitForDone();
    m_headroomPool.waitForDone();
    delete m_context; // its thread has ended: nothing can be running on it
    m_core.reset();
    if (!m_stagingDir.isEmpty())
        QDir(m_stagingDir).removeRecursively();
}

std::optional<QString> CompressionEngine::defaultStagingParent()
{
    auto parent = WorkFolders::userTemporaryFolder();
    if (!parent)
        return std::nullopt;
    return parent.value();
}

int CompressionEngine::clearStaging(const QString& folder, qint64 olderThanSeconds)
{
    return WorkFolders::sweepStaleFolders(folder, stagingPrefix, olderThanSeconds);
}

void CompressionEngine::launch(PictureJob job)
{
    // The core lives until every job has ended (see the destructor).
    const SpareCores::PicturePool* pool = &m_core->picturePool();
    m_pool.start([this, job = std::move(job), encoder = m_encoder, stopsBefore = m_stopsTaken, pool] {
        WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork);
        const SpareCores::InPool inPool(*pool);
        // A stop asked since the launch voids the job: its result would be dropped, and a stopped
        // batch should free the cores at once. The completion still goes back (after the stop,
        // which was posted before it was counted), or the picture would count as running for ever.
        const auto voided = [this, stopsBefore] { return m_stopsAsked.load() > stopsBefore; };
        // runJob keeps its own failures; what is left (copying the result) must still reach the
        // engine, or the picture would count as running for ever.
        JobCompletion completion;
        try {
            completion = JobCompletion::of(job, runJob(job, encoder, voided));
        } catch (...) {
            completion = JobCompletion::of(job, JobFailure::of(CodecError::fromCurrentException()));
        }
        QMetaObject::invokeMethod(
            m_context,
            [this, completion = std::move(completion)] {
                m_core->finish(completion);
                m_memoryToGiveBack = true;
                afterOperation();
            },
            Qt::QueuedConnection);
    });
}

void CompressionEngine::launchHeadroom(EngineCore::HeadroomCheck check)
{
    m_headroomPool.start([this, check = std::move(check)] {
        // A check that throws (a picture too large for the memory left) simply has no answer.
        std::optional<Diagnosis> answer;
        try {
            answer = check.measure(check.source, check.settings);
        } catch (...) {
            answer.reset();
        }
        QMetaObject::invokeMethod(
            m_context,
            [this, id = check.id, version = check.settingsVersion, answer] {
                m_core->finishHeadroom(id, version, answer);
                m_memoryToGiveBack = true;
                afterOperation();
            },
            Qt::QueuedConnection);
    });
}

void CompressionEngine::afterOperation()
{
    // Freed picture memory is kept for the next picture while work goes on (see PictureMemory),
    // and given back once nothing has run for a while. Giving it back holds the heap's one lock
    // for as long as it takes to hand gigabytes to the kernel (a fifth of a second for three),
    // and every thread's allocation waits meanwhile, the window's included: doing it in each
    // short pause of a batch (while a large drop is handed over, say) stalled the window.
    if (m_memoryToGiveBack && m_core->isIdle() && !m_core->isMeasuringHeadroom()) {
        // The turn is kept on the engine's own object, so that a later pause starts the wait
        // afresh and an earlier timer finds itself out of date.
        const int turn = m_context->property(memoryTurnProperty).toInt() + 1;
        m_context->setProperty(memoryTurnProperty, turn);
        QTimer::singleShot(memoryGiveBackDelayMs, m_context, [this, turn] {
            if (turn != m_context->property(memoryTurnProperty).toInt() || !m_memoryToGiveBack || !m_core->isIdle()
                || m_core->isMeasuringHeadroom())
                return;
            m_memoryToGiveBack = false;
            PictureMemory::giveBackFreedBuffers();
        });
    }
    if (m_idleWaiters.empty() || !m_core->isIdle())
        return;
    for (const auto& waiter : m_idleWaiters)
        waiter->finish();
    m_idleWaiters.clear();
}

QFuture<void> CompressionEngine::waitUntilIdle()
{
    return QueuedPromise::run(m_context, [this](const std::shared_ptr<QPromise<void>>& promise) {
        m_idleWaiters.push_back(promise);
        afterOperation();
    });
}

SnapshotStream* CompressionEngine::snapshots(QObject* parent)
{
    auto* stream = new SnapshotStream(parent);
    // Wired here, on the stream's own thread, so that a stream deleted at once is never touched
    // by the engine: its removal is queued behind its registration.
    auto* sender = new SnapshotSender;
    connect(sender, &SnapshotSender::send, stream, &SnapshotStream::deliver, Qt::QueuedConnection);
    const quint64 key = m_nextSubscriber.fetch_add(1);
    connect(stream, &QObject::destroyed, m_context, [this, key] { delete m_senders.take(key); }, Qt::QueuedConnection);
    sender->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_context,
        [this, key, sender] {
            m_senders.insert(key, sender);
            emit sender->send(std::make_shared<const BatchSnapshot>(m_core->snapshot()));
        },
        Qt::QueuedConnection);
    return stream;
}

QFuture<QStringList> CompressionEngine::add(const QStringList& files, const QHash<QString, QString>& subpaths)
{
    auto promise = std::make_shared<QPromise<QStringList>>();
    QFuture<QStringList> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_context,
        [this, files, subpaths, promise] {
            runOperation([this, files, subpaths, promise] { startAdding(files, subpaths, promise); });
        },
        Qt::QueuedConnection);
    return future;
}

void CompressionEngine::runOperation(std::function<void()> operation)
{
    if (m_adding)
        m_waitingOperations.push_back(std::move(operation));
    else
        operation();
}

void CompressionEngine::startAdding(const QStringList& files, const QHash<QString, QString>& subpaths,
                                    std::shared_ptr<QPromise<QStringList>> promise)
{
    m_adding = std::make_unique<Adding>();
    m_adding->promise = std::move(promise);
    m_adding->read.resize(size_t(files.size()));
    auto readers = std::make_shared<Adding::Readers>();
    readers->files = files;
    readers->settings = m_core->addSettings();
    readers->services = m_core->services();
    readers->stopsBefore = m_stopsTaken;
    m_adding->readers = readers;
    m_core->beginAdd(subpaths);
    if (files.isEmpty()) {
        finishAdding();
        return;
    }
    // Each reader takes the next file in input order, so the first pictures are ready first.
    const int count = int(std::min<qsizetype>(files.size(), m_readers.maxThreadCount()));
    for (int i = 0; i < count; ++i) {
        m_readers.start([this, readers] {
            WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork);
            for (qsizetype index = readers->next++; index < readers->files.size(); index = readers->next++) {
                // Once the batch is stopped the rest of the drop comes in cancelled: its files are
                // still taken in, but no longer decoded to be diagnosed. A file read as the stop
                // came is posted behind the stop, so the engine takes it in cancelled too.
                const bool stopped = m_stopsAsked.load() > readers->stopsBefore;
                EngineCore::FileFacts facts;
                try {
                    facts = EngineCore::readFile(readers->files.at(index), readers->settings, readers->services, !stopped);
                } catch (...) {
                    // A library that throws on this file: it goes in as a picture that cannot be
                    // read, and its job reports why.
                    facts = EngineCore::FileFacts{};
                    facts.path = readers->files.at(index);
                    facts.isPicture = true;
                    facts.signature = EngineFiles::fileSignature(facts.path);
                    facts.bytes = EngineFiles::fileSize(facts.path);
                    facts.diagnosis = Diagnosis::unreadable();
                }
                QMetaObject::invokeMethod(
                    m_context, [this, index, facts = std::move(facts)]() mutable { fileRead(index, std::move(facts)); },
                    Qt::QueuedConnection);
            }
        });
    }
}

void CompressionEngine::fileRead(qsizetype index, EngineCore::FileFacts facts)
{
    Adding& adding = *m_adding;
    adding.read[size_t(index)] = std::move(facts);
    while (adding.next < qsizetype(adding.read.size()) && adding.read[size_t(adding.next)]) {
        m_core->addFile(*adding.read[size_t(adding.next)]);
        adding.read[size_t(adding.next)].reset();
        ++adding.next;
    }
    if (adding.next == qsizetype(adding.read.size()))
        finishAdding();
}

void CompressionEngine::finishAdding()
{
    const std::shared_ptr<QPromise<QStringList>> promise = m_adding->promise;
    m_adding.reset();
    promise->addResult(m_core->endAdd());
    promise->finish();
    afterOperation();
    // The operations that came during the drop, in the order they came, until one of them starts
    // another drop.
    while (!m_adding && !m_waitingOperations.empty()) {
        std::function<void()> operation = std::move(m_waitingOperations.front());
        m_waitingOperations.pop_front();
        operation();
    }
}

QFuture<int> CompressionEngine::queue(const std::optional<QSet<int>>& ids)
{
    return onEngine([ids](EngineCore& core) { return core.queue(ids); });
}

QFuture<void> CompressionEngine::unqueue(const QSet<int>& ids)
{
    return onEngine([ids](EngineCore& core) { core.unqueue(ids); });
}

QFuture<bool> CompressionEngine::hasQueued()
{
    return onEngine([](EngineCore& core) { return core.hasQueued(); });
}

QFuture<void> CompressionEngine::setPoolSize(int size)
{
    return onEngine([size](EngineCore& core) { core.setPoolSize(size); });
}

QFuture<int> CompressionEngine::poolSize()
{
    return onEngine([](EngineCore& core) { return core.poolSize(); });
}

QFuture<int> CompressionEngine::peakRunning()
{
    return onEngine([](EngineCore& core) { return core.peakRunning(); });
}

QFuture<qint64> CompressionEngine::memoryBudget()
{
    return onEngine([](EngineCore& core) { return core.memoryBudget(); });
}

QFuture<bool> CompressionEngine::admits(int id)
{
    return onEngine([id](EngineCore& core) { return core.admits(id); });
}

QFuture<CompressionSettings> CompressionEngine::currentSettings()
{
    return onEngine([](EngineCore& core) { return core.currentSettings(); });
}

QFuture<void> CompressionEngine::setCompressesOnDrop(bool on)
{
    return onEngine([on](EngineCore& core) { core.setCompressesOnDrop(on); });
}

QFuture<bool> CompressionEngine::compressesOnDrop()
{
    return onEngine([](EngineCore& core) { return core.compressesOnDrop(); });
}

QFuture<BatchSnapshot> CompressionEngine::snapshot()
{
    return onEngine([](EngineCore& core) { return core.snapshot(); });
}

QFuture<void> CompressionEngine::publish()
{
    return onEngine([](EngineCore& core) { core.publish(); });
}
