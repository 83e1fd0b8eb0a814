// Scrolling a long filmstrip: each step moves the row by one window and paints it offscreen. The
// strip paints only the tiles in view, so the cost per paint stays flat from 50 to 5,000 pictures;
// the counter tiles/paint shows how many tiles each paint drew. Compare the rows side by side in
// one run (the machine is shared): CPU time, not wall time.
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QImage>

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

namespace {

void ScrollALongStrip(benchmark::State& state)
{
    const int count = int(state.range(0));
    QList<BatchItem> items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) {
        BatchItem item;
        item.id = i;
        item.fileName = QStringLiteral("picture-%1.jpg").arg(i);
        items.append(item);
    }
    MemoryDefaultsStore store;
    ThumbnailCache cache;
    FilmstripView strip(cache, store, {});
    strip.setItems(items, 1);
    strip.resize(1200, int(Filmstrip::height));
    QImage canvas(strip.size(), QImage::Format_ARGB32_Premultiplied);
    const double max = strip.geometry().maxScroll(strip.width());
    double x = 0;
    qint64 painted = 0;
    for (auto _ : state) {
        x = x + 1200 > max ? 0 : x + 1200;
        strip.setScrollOffset(x);
        strip.render(&canvas);
        painted += strip.paintedTiles();
    }
    state.counters["tiles/paint"] = double(painted) / double(state.iterations());
}
BENCHMARK(ScrollALongStrip)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
