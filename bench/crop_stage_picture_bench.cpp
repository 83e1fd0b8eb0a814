// The crop stage's display copy of a 48-megapixel JPEG (8000 x 6000): the work the stage hands to
// a pool thread when a picture opens, upright and turned a quarter (the goal is 0.3 s), and the
// full-size decode beside it for scale. The main thread never waits for either.
// Timing on a shared machine is noisy: compare runs side by side, and prefer the CPU time column.
// Fresh memory is much of the cost (a page fault per page, and each page zeroed): the bench runs
// with the application's memory set-up, big buffers on huge pages (TESSARY_LARGE_PAGES=0 measures
// without them).
#include "BrevixUI/CropStage/CropPictureLoader.h"

#include "Platform/ImageIO/ImageSource.h"

#include "BenchPhotos.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>


namespace {

void displayCopy(benchmark::State& state, const Orientation& orientation)
{
    const QString path = BenchPhotos::photo48File();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    for (auto _ : state) {
        const CropPicture picture = CropPictureLoader::decodeFile(path, orientation);
        if (picture.display.isNull()) {
            state.SkipWithError("no display copy");
            return;
        }
        benchmark::DoNotOptimize(picture.display.constBits());
    }
}

void CropStageDisplayCopyOf48MegapixelJpeg(benchmark::State& state)
{
    displayCopy(state, Orientation());
}
BENCHMARK(CropStageDisplayCopyOf48MegapixelJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

void CropStageDisplayCopyTurnedOf48MegapixelJpeg(benchmark::State& state)
{
    Orientation turned;
    turned.turns = 1;
    displayCopy(state, turned);
}
BENCHMARK(CropStageDisplayCopyTurnedOf48MegapixelJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

// For scale: the same file decoded whole, as the stage did before it decoded to the copy's size.
// Its pixels are four times the copy's, and its decoder's work in the inverse DCT and the colour
// pass is too; reading the entropy-coded data costs the same at any size.
void FullDecodeOf48MegapixelJpegForScale(benchmark::State& state)
{
    const QString path = BenchPhotos::photo48File();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageSource::open(path)->decode());
}
BENCHMARK(FullDecodeOf48MegapixelJpegForScale)->Unit(benchmark::kMillisecond)->Iterations(3);

}

// The stage's pool thread runs in the application's process, whose big buffers go on huge pages.
int main(int argc, char** argv)
{
    BenchMain::useApplicationMemory(argv);
    return BenchMain::run(argc, argv);
}
