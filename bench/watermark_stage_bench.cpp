// One frame of the watermark editor's live stage: a 3000 x 2000 picture (the stage's largest
// decode) with a text mark drawn by the export's renderer, its soft shadow on, then brought to
// sRGB for the screen, with the nine placements beside it. This is the work each slider step asks
// of the stage's worker: the main thread never does it in the live editor. The same for a repeat
// pattern across the picture, the heaviest mark.
// Timing on a shared machine is noisy: compare runs side by side, and prefer the CPU time column.
#include "BrevixUI/WatermarkEditor/StageRender.h"

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>

namespace {

std::shared_ptr<const Picture> stagePicture()
{
    QImage image(3000, 2000, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[4 * x] = uchar(x * 255 / image.width());
            row[4 * x + 1] = uchar(y * 255 / image.height());
            row[4 * x + 2] = uchar((x + y) & 0xff);
            row[4 * x + 3] = 255;
        }
    }
    return std::make_shared<const Picture>(Picture::fromQImage(image));
}

void renderFrame(benchmark::State& state, bool across)
{
    StageRender::Job job;
    job.mark.text = QStringLiteral("© {Year} Studio");
    job.mark.shadow = true;
    job.mark.isAcross = across;
    job.tokens.insert(Watermark::Token::year, QStringLiteral("2026"));
    job.picture = stagePicture();
    job.path = QStringLiteral("/bench/stage.png");
    for (auto _ : state) {
        const StageFrame frame = StageRender::render(job);
        if (frame.image.isNull()) {
            state.SkipWithError("no frame");
            return;
        }
        benchmark::DoNotOptimize(frame.image.constBits());
    }
}

void WatermarkStageFrameOfSingleTextMark(benchmark::State& state)
{
    renderFrame(state, false);
}
BENCHMARK(WatermarkStageFrameOfSingleTextMark)->Unit(benchmark::kMillisecond)->Iterations(10);

void WatermarkStageFrameOfRepeatPattern(benchmark::State& state)
{
    renderFrame(state, true);
}
BENCHMARK(WatermarkStageFrameOfRepeatPattern)->Unit(benchmark::kMillisecond)->Iterations(5);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
