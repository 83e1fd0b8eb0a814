// Scrolling a long contact-sheet strip: each step moves the strip by one window and paints it
// offscreen, and a hit test asks which tile lies under a point. The sheet paints only the tiles in
// view and finds a tile by arithmetic, so both stay flat from 50 to 5,000 pictures; the counter
// tiles/paint shows how many tiles each paint drew. The thumbnail cache keeps only so many
// pictures, so before each step (untimed) the tiles about to show get theirs, as a cache that
// keeps up would have them: every timed paint draws a picture in every tile. Steps jump a whole
// window (every tile new) or move 40 points (a fast scroll), painted at one and at two device
// pixels a point. Compare the rows side by side in one run (the machine
// is shared): CPU time, not wall time. A frame has 8 ms.
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"

#include <QImage>

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

namespace {

struct LongSheet
{
    ThumbnailCache cache;
    ContactSheetView sheet{cache, {}};

    explicit LongSheet(int count)
    {
        Stage::ContactSheetPlan plan;
        plan.items.reserve(count);
        for (int i = 1; i <= count; ++i) {
            BatchItem item;
            item.id = i;
            item.fileName = QStringLiteral("picture-%1.jpg").arg(i);
            item.originalBytes = 1'000'000 + i;
            plan.items.append(item);
        }
        sheet.setPlan(plan);
        sheet.setDensity(ContactSheet::Density::four);
        sheet.resize(1200, 760);
    }

    // A thumbnail as large as the grid's tier makes, for each tile in view at `x`.
    void storeThumbnailsInView(double x)
    {
        static const QImage thumb = [] {
            QImage image(512, 384, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(90, 120, 160));
            return image;
        }();
        const auto [first, last] = sheet.geometry().visibleRange(x);
        // Tiles wider than 256 points ask for the preview tier, so both tiers hold the picture.
        for (int i = first; i < last; ++i)
            for (const auto tier : {ThumbnailCache::Tier::thumb, ThumbnailCache::Tier::preview})
                cache.store(thumb, sheet.plan().items.at(i).id, tier);
    }
};

// range(0): pictures; range(1): device pixels a point; range(2): points a step (1200: a whole
// window, every tile new; 40: a fast scroll, mostly the same tiles moved).
void ScrollALongSheet(benchmark::State& state)
{
    LongSheet s(int(state.range(0)));
    const int ratio = int(state.range(1));
    QImage canvas(s.sheet.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    const double max = s.sheet.geometry().maxScroll();
    double x = 0;
    qint64 painted = 0;
    const double step = double(state.range(2));
    for (auto _ : state) {
        x = x + step > max ? 0 : x + step;
        state.PauseTiming();
        s.storeThumbnailsInView(x);
        state.ResumeTiming();
        s.sheet.setScrollOffset(x);
        s.sheet.render(&canvas);
        painted += s.sheet.paintedTiles();
    }
    state.counters["tiles/paint"] = double(painted) / double(state.iterations());
}
BENCHMARK(ScrollALongSheet)
    ->ArgsProduct({{50, 500, 5000}, {1, 2}, {1200, 40}})
    ->ArgNames({"pictures", "ratio", "step"})
    ->Unit(benchmark::kMicrosecond);

void HitTestALongSheet(benchmark::State& state)
{
    LongSheet s(int(state.range(0)));
    s.sheet.setScrollOffset(s.sheet.geometry().maxScroll() / 2);
    int y = 0;
    for (auto _ : state) {
        y = (y + 37) % 760;
        benchmark::DoNotOptimize(s.sheet.indexAt(QPointF(600, y)));
    }
}
BENCHMARK(HitTestALongSheet)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kNanosecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
