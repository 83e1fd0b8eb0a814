// The split preview's pictures on the main thread: a 48-megapixel JPEG read into its display
// picture (the goal is 0.5 s), a repaint of such a picture fitted and at 16× on a 2x screen (the
// goal is 4 ms each), and stepping through ten such pictures with their framed copies, reporting
// the most bytes the caches held (the goal is the 1 GiB ceiling) and the process's peak memory.
// Timing on a shared machine is noisy: compare runs side by side, and prefer the CPU time column.
#include "BrevixUI/PreviewPictures/PreviewImages.h"
#include "BrevixUI/PreviewPictures/ZoomedPicturePainter.h"

#include "Platform/ImageIO/ImageSource.h"

#include "BenchPhotos.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

constexpr int kWidth = 8000, kHeight = 6000; // 48 megapixels

// One 48-megapixel JPEG, written once per process and copied under as many names as asked.
QStringList photoFiles(const QTemporaryDir& dir, int count)
{
    static const QByteArray bytes = [] {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        BenchPhotos::photograph(kWidth, kHeight, 3).save(&buffer, "JPEG", 90);
        return out;
    }();
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile file(path);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        paths.append(path);
    }
    return paths;
}

void DisplayPictureOf48MegapixelJpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList paths = photoFiles(dir, 1);
    if (paths.isEmpty()) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    for (auto _ : state) {
        PreviewImages::Service service; // a cold cache each time
        benchmark::DoNotOptimize(service.original(paths.first()));
    }
}
BENCHMARK(DisplayPictureOf48MegapixelJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

// The decoder's share of the above, side by side: what is left is colour handling and copies.
void DecodeOf48MegapixelJpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList paths = photoFiles(dir, 1);
    if (paths.isEmpty()) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageSource::open(paths.first())->decode());
}
BENCHMARK(DecodeOf48MegapixelJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

void RepaintOf48MegapixelPicture(benchmark::State& state)
{
    const QImage picture = BenchPhotos::photograph(kWidth, kHeight, 5).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSizeF viewport(1440, 900);
    const double displayScale = 2;
    QImage device((viewport * displayScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(displayScale);
    PreviewZoom zoom;
    if (state.range(0) > 0)
        zoom.mode = PreviewZoom::Mode::scale(double(state.range(0)));
    ZoomedPicturePainter painter;
    {
        QPainter first(&device); // the fit copy is made once, before the repaints
        painter.paint(first, picture, zoom, viewport, displayScale);
    }
    for (auto _ : state) {
        QPainter p(&device);
        p.setClipRect(QRectF(QPointF(0, 0), viewport));
        painter.paint(p, picture, zoom, viewport, displayScale);
    }
    state.SetLabel(state.range(0) > 0 ? "at 16x, 2x screen" : "fit, 2x screen");
}
BENCHMARK(RepaintOf48MegapixelPicture)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

void SteppingThroughTen48MegapixelPictures(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList paths = photoFiles(dir, 10);
    if (paths.isEmpty()) {
        state.SkipWithError("cannot write the photos");
        return;
    }
    qint64 mostCached = 0;
    for (auto _ : state) {
        PreviewImages::Service service;
        for (const QString& path : paths) {
            service.original(path);
            mostCached = std::max(mostCached, service.cachedBytes());
            service.cropped(path, CropChoice::clamped(0.4, 0.5, CropChoice::Fit::fill, 0.8), QSize(1080, 1350), {}, 0);
            mostCached = std::max(mostCached, service.cachedBytes());
        }
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["most cached MiB"] = double(mostCached) / (1 << 20);
    state.counters["ceiling MiB"] = double(PreviewImages::Service::byteCeiling) / (1 << 20);
    state.counters["peak RSS MiB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(SteppingThroughTen48MegapixelPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}
