#include "BrevixCore/Engine/CompressionEngine.h"

#include "Platform/Process/PictureMemory.h"

#include <QDir>

namespace {

// Enough threads for the largest pool the engine can be set to; threads are made on demand.
constexpr int maximumPoolThreads = 32;

} // namespace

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
    m_core->setJobLauncher([this](PictureJob job) { launch(std::move(job)); });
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
}

CompressionEngine::~CompressionEngine()
{
    // Let running jobs end before their staging folder goes; their completions are then dropped
    // with the engine's pending events.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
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
    m_pool.start([this, job = std::move(job), encoder = m_encoder] {
        JobCompletion completion = JobCompletion::of(job, runJob(job, encoder));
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
        const std::optional<Diagnosis> answer = check.measure(check.source, check.settings);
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
    // and given back once nothing runs.
    if (m_memoryToGiveBack && m_core->isIdle() && !m_core->isMeasuringHeadroom()) {
        m_memoryToGiveBack = false;
        PictureMemory::giveBackFreedBuffers();
    }
    if (m_idleWaiters.empty() || !m_core->isIdle())
        return;
    for (const auto& waiter : m_idleWaiters)
        waiter->finish();
    m_idleWaiters.clear();
}

QFuture<void> CompressionEngine::waitUntilIdle()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_context,
        [this, promise] {
            m_idleWaiters.push_back(promise);
            afterOperation();
        },
        Qt::QueuedConnection);
    return future;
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
    return onEngine([files, subpaths](EngineCore& core) { return core.add(files, subpaths); });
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
