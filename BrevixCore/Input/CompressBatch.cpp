#include "BrevixCore/Input/CompressBatch.h"

#include "BrevixCore/Engine/MachineResources.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Process/PictureMemory.h"
#include "Platform/Threads/SpareCores.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace CompressBatch {

namespace {

// Files done ahead of the first one still running are held in memory until it is done; this many
// pools' worth at most, so one slow file cannot make the rest pile up.
constexpr int aheadPerThread = 8;

// What the pool's threads and the calling thread share; every field but one under `lock`.
struct Shared
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::optional<ShortcutRun::Run>> done;
    int running = 0;
    qint64 runningPixels = 0;
    bool allStarted = false;             // no file is left to start
    std::atomic<bool> givingBack{false}; // a worker gives freed memory back (not under `lock`)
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

// Asks the probe about files [first, end), answering each file's work and admission pixels. On
// the calling thread alone: read on the idle pool's threads, the first window's headers took
// about twice as long as here (15-19 ms against 8 for 28 wallpapers and photographs).
void probe(const QStringList& files, qsizetype first, qsizetype end,
           const std::function<std::optional<QSize>(const QString&)>& sizeProbe, const CompressionSettings& settings,
           std::vector<qint64>& work, std::vector<qint64>& pixels)
{
    for (qsizetype i = first; i < end; ++i) {
        std::optional<QSize> size;
        try {
            size = sizeProbe(files.at(i));
        } catch (...) {
            // A file whose header cannot be read counts as unknown; its own run says what is wrong.
        }
        const qint64 stored = size && !size->isEmpty() ? qint64(size->width()) * size->height() : 0;
        work[size_t(i)] = expectedWork(size, settings);
        pixels[size_t(i)] = MachineResources::admissionPixels(stored, settings.format);
    }
}

} // namespace

qint64 expectedWork(const std::optional<QSize>& size, const CompressionSettings& settings)
{
    // Measured on one core with the web preset: a megapixel that comes out (resized, sharpened,
    // encoded twice and checked) cost about five times one that goes in (decoded).
    constexpr qint64 outputWeight = 5;
    if (!size || size->isEmpty())
        return 0;
    const qint64 input = qint64(size->width()) * size->height();
    qint64 output = input;
    if (!settings.keepAspectRatio && settings.resizeWidth >= 1 && settings.resizeHeight >= 1) {
        output = qint64(settings.resizeWidth) * settings.resizeHeight;
    } else if (const int longEdge = std::max(size->width(), size->height());
               settings.maxLongEdge >= 1 && settings.maxLongEdge < longEdge) {
        const double factor = double(settings.maxLongEdge) / longEdge;
        output = qint64(std::max(1.0, std::round(size->width() * factor)))
            * qint64(std::max(1.0, std::round(size->height() * factor)));
    }
    return input + outputWeight * output;
}

std::optional<ShortcutRun::UnknownPreset> run(const QStringList& files, const QString& presetID,
                                              const Deliver& deliver, const Options& options)
{
    const std::optional<CompressionSettings> settings = ShortcutRun::presetSettings(presetID);
    if (!settings)
        return ShortcutRun::UnknownPreset{presetID};
    PictureMemory::keepWholeHeaps();
    // Before any picture faults in its first pages, which new threads would wait for and hold up.
    SpareCores::startHelpersHere();
    const int poolSize = std::max(1, options.poolSize.value_or(
        MachineResources::automaticPoolSize(MachineResources::activeProcessors())));
    const qint64 budget = options.memoryBudget.value_or(MachineResources::automaticMemoryBudget());
    const auto sizeProbe = options.sizeProbe ? options.sizeProbe : &ImageSource::storedSize;
    const ShortcutRun::Encoder encoder = options.encoder ? options.encoder : ShortcutRun::pipelineEncoder();
    const qsizetype count = files.size();

    Shared shared;
    shared.done.resize(size_t(count));
    QThreadPool pool;
    pool.setMaxThreadCount(poolSize);
    // Files are started by the work they are expected to take, most first, among those that may
    // run ahead (the window below): a long picture started last would keep the batch waiting on
    // it while the other cores idle.
    std::vector<qint64> work(static_cast<size_t>(count));   // expectedWork, once asked
    std::vector<qint64> pixels(static_cast<size_t>(count)); // as admission counts them (0: unknown), once asked
    std::vector<bool> started(static_cast<size_t>(count), false);
    qsizetype startedCount = 0;
    qsizetype probed = 0;    // files [0, probed) have been asked about
    qsizetype delivered = 0; // files handed back so far
    bool behind = false;     // files were handed back since caughtUp was last called
    const auto catchUp = [&] {
        if (behind && options.caughtUp)
            options.caughtUp();
        behind = false;
    };
    std::unique_lock<std::mutex> locked(shared.lock);
    while (delivered < count) {
        const qsizetype windowEnd = std::min(count, delivered + qsizetype(aheadPerThread) * poolSize);
        if (probed < windowEnd) {
            locked.unlock();
            probe(files, probed, windowEnd, sizeProbe, *settings, work, pixels);
            probed = windowEnd;
            locked.lock();
        }
        while (shared.running < poolSize) {
            qsizetype next = -1;
            for (qsizetype i = delivered; i < windowEnd; ++i)
                if (!started[size_t(i)] && (next < 0 || work[size_t(i)] > work[size_t(next)]))
                    next = i;
            // The first file refused holds back the others until a running one ends.
            if (next < 0 || !MachineResources::admits(shared.running, shared.runningPixels, pixels[size_t(next)], budget))
                break;
            const qint64 size = pixels[size_t(next)];
            started[size_t(next)] = true;
            shared.allStarted = ++startedCount == count;
            // No picture comes after these that could reuse what they free: it goes back to the
            // kernel as it is freed, on each worker, instead of all of it on one core at exit
            // (about 590 MB left for the exit after the bench's 28 pictures, 80-180 ms there).
            if (shared.allStarted)
                PictureMemory::giveBackAsFreed();
            ++shared.running;
            shared.runningPixels += size;
            pool.start([&shared, &presetID, &encoder, &options, file = files.at(next), index = next, size] {
                ShortcutRun::Run run = compressOne(file, presetID, encoder);
                if (options.prepare) {
                    try {
                        options.prepare(index, run);
                    } catch (...) {
                        // The caller's own work ahead of the order; it finds out in order.
                    }
                }
                bool othersRunOn = false;
                {
                    const std::lock_guard<std::mutex> guard(shared.lock);
                    shared.done[size_t(index)] = std::move(run);
                    --shared.running;
                    shared.runningPixels -= size;
                    othersRunOn = shared.allStarted && shared.running > 0;
                    shared.changed.notify_one();
                }
                // Nothing more will start: the memory freed so far goes back to the kernel here,
                // on a core the last pictures leave idle, one worker at a time, instead of all of
                // it at exit on one core after the last file was written (trimmed on the way,
                // the bench's exit took 75-110 ms instead of 125-195). This gives back the blocks
                // freed inside the heaps; their free tops go back as they are freed. The core
                // counts as busy meanwhile, so that the last pictures' split steps do not take it
                // as well.
                if (othersRunOn && !shared.givingBack.exchange(true)) {
                    const SpareCores::PictureWork busy;
                    PictureMemory::giveBackFreedBuffers();
                    shared.givingBack = false;
                }
            });
        }
        if (!shared.done[size_t(delivered)]) {
            if (behind) {
                locked.unlock();
                catchUp();
                locked.lock();
                continue;
            }
            shared.changed.wait(locked);
            continue;
        }
        const ShortcutRun::Run run = std::move(*shared.done[size_t(delivered)]);
        shared.done[size_t(delivered)].reset();
        locked.unlock();
        deliver(files.at(delivered), run);
        behind = true;
        locked.lock();
        ++delivered;
    }
    locked.unlock();
    catchUp();
    pool.waitForDone();
    return std::nullopt;
}

}
