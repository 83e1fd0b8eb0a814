#include "BrevixCore/Input/CompressBatch.h"

#include "BrevixCore/Engine/EngineFiles.h"
#include "BrevixCore/Engine/MachineResources.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Process/PictureMemory.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace CompressBatch {

namespace {

// Files done ahead of the first one still running are held in memory until it is done; this many
// pools' worth at most, so one slow file cannot make the rest pile up.
constexpr int aheadPerThread = 8;

// What the pool's threads and the calling thread share; every field under `lock`.
struct Shared
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::optional<ShortcutRun::Run>> done;
    int running = 0;
    qint64 runningPixels = 0;
};

ShortcutRun::Run compressOne(const QString& file, const QString& presetID, const ShortcutRun::Encoder& encoder)
{
    try {
        const ShortcutRun::Result result = ShortcutRun::run({file}, presetID, encoder);
        if (const auto* run = std::get_if<ShortcutRun::Run>(&result))
            return *run;
    } catch (...) {
        // A library that throws on this file fails this file alone.
    }
    ShortcutRun::Run failed;
    failed.unreadable.append(FilePaths::lastComponent(file));
    return failed;
}

} // namespace

std::optional<ShortcutRun::UnknownPreset> run(const QStringList& files, const QString& presetID,
                                              const Deliver& deliver, const Options& options)
{
    if (!ShortcutRun::presetSettings(presetID))
        return ShortcutRun::UnknownPreset{presetID};
    PictureMemory::keepFreedBuffers();
    const int poolSize = std::max(1, options.poolSize.value_or(
        MachineResources::automaticPoolSize(MachineResources::activeProcessors())));
    const qint64 budget = options.memoryBudget.value_or(MachineResources::automaticMemoryBudget());
    const auto probe = options.pixelProbe ? options.pixelProbe : &EngineFiles::pixelCount;
    const OutputFormat format = ShortcutRun::presetSettings(presetID)->format;
    const ShortcutRun::Encoder encoder = options.encoder ? options.encoder : ShortcutRun::pipelineEncoder();
    const qsizetype count = files.size();

    Shared shared;
    shared.done.resize(size_t(count));
    QThreadPool pool;
    pool.setMaxThreadCount(poolSize);
    // Files are started largest first among those that may run ahead (the window below): a large
    // picture started last would keep the batch waiting on it while the other cores idle.
    std::vector<qint64> pixels(static_cast<size_t>(count)); // the probe's answers as admission counts them (0: unknown), once asked
    std::vector<bool> started(static_cast<size_t>(count), false);
    qsizetype probed = 0;    // files [0, probed) have been asked about
    qsizetype delivered = 0; // files handed back so far
    std::unique_lock<std::mutex> locked(shared.lock);
    while (delivered < count) {
        const qsizetype windowEnd = std::min(count, delivered + qsizetype(aheadPerThread) * poolSize);
        if (probed < windowEnd) {
            locked.unlock();
            for (; probed < windowEnd; ++probed)
                pixels[size_t(probed)] = MachineResources::admissionPixels(probe(files.at(probed)).value_or(0), format);
            locked.lock();
        }
        while (shared.running < poolSize) {
            qsizetype next = -1;
            for (qsizetype i = delivered; i < windowEnd; ++i)
                if (!started[size_t(i)] && (next < 0 || pixels[size_t(i)] > pixels[size_t(next)]))
                    next = i;
            // The largest file refused holds back the smaller ones until a running one ends.
            if (next < 0 || !MachineResources::admits(shared.running, shared.runningPixels, pixels[size_t(next)], budget))
                break;
            const qint64 size = pixels[size_t(next)];
            started[size_t(next)] = true;
            ++shared.running;
            shared.runningPixels += size;
            pool.start([&shared, &presetID, &encoder, file = files.at(next), index = next, size] {
                ShortcutRun::Run run = compressOne(file, presetID, encoder);
                const std::lock_guard<std::mutex> guard(shared.lock);
                shared.done[size_t(index)] = std::move(run);
                --shared.running;
                shared.runningPixels -= size;
                shared.changed.notify_one();
            });
        }
        if (!shared.done[size_t(delivered)]) {
            shared.changed.wait(locked);
            continue;
        }
        const ShortcutRun::Run run = std::move(*shared.done[size_t(delivered)]);
        shared.done[size_t(delivered)].reset();
        locked.unlock();
        deliver(files.at(delivered), run);
        locked.lock();
        ++delivered;
    }
    locked.unlock();
    pool.waitForDone();
    return std::nullopt;
}

}
