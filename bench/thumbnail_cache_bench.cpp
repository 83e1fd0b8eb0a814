// A big drop asked of the thumbnail cache at once: every item asks for its thumb in one go, as a
// grid would when thousands of pictures arrive, and the decode pool works through them. Reports
// pictures a second and what memory stayed bounded: the most decoded-source bytes the pool
// admitted at once, and the thumbs held at the end. Timing on a shared machine is noisy: compare
// runs side by side. CPU time is the main thread's alone: the decodes run on the pool's threads.
#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "BrevixUI/Thumbnails/ThumbnailDecodePool.h"

#include "BenchPhotos.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kFiles = 4; // copies of the 14.7-megapixel photo; items share them

QStringList photoFiles(const QTemporaryDir& dir)
{
    QStringList paths;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchPhotos::largeJpeg()) < 0)
            return {};
        paths.append(path);
    }
    return paths;
}

void ThumbnailsOfABigDrop(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList paths = photoFiles(dir);
    if (paths.isEmpty()) {
        state.SkipWithError("cannot write the photos");
        return;
    }
    const int count = int(state.range(0));
    qint64 peakAdmitted = 0, heldThumbs = 0;
    for (auto _ : state) {
        auto pool = std::make_shared<ThumbnailDecodePool>(4);
        ThumbnailCache cache(std::make_shared<PictureThumbnailDecoder>(), pool);
        QList<BatchItem> items;
        for (int id = 0; id < count; ++id) {
            BatchItem item;
            item.id = id;
            item.sourceURL = paths[id % kFiles];
            items.append(item);
        }
        for (const BatchItem& item : items)
            cache.image(item, ThumbnailTier::thumb);
        // Sleeps until results arrive, so the waiting takes no core from the decodes.
        QList<int> waiting;
        for (const BatchItem& item : items)
            waiting.append(item.id);
        while (!waiting.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            waiting.removeIf([&](int id) { return !cache.isPending(id, ThumbnailTier::thumb); });
        }
        peakAdmitted = pool->budget().peakAdmittedBytes();
        heldThumbs = cache.heldBytes(ThumbnailTier::thumb);
    }
    state.counters["pictures/s"] = benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peakAdmittedMiB"] = double(peakAdmitted) / (1 << 20);
    state.counters["heldThumbMiB"] = double(heldThumbs) / (1 << 20);
}
BENCHMARK(ThumbnailsOfABigDrop)->Arg(200)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // decoded pictures come back through its event loop
    return BenchMain::run(argc, argv);
}
