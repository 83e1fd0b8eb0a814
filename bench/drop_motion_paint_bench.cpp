// One frame of the drop motion while files are held over the window: the scene painted at the
// size of a large window's stage on a 2x screen, each motion fully shown (all its marks drawn, the
// glow at its strongest). The motion repaints on a 16 ms clock, so a frame must stay well under
// that on the main thread. Compare the rows in one run (the machine is shared): CPU time.
#include "BrevixUI/DropMotionScene/DropMotionScene.h"

#include <QImage>

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

namespace {

void PaintOneFrame(benchmark::State& state)
{
    const auto motion = DropMotion(state.range(0));
    DropMotionScene scene(true, true);
    scene.resize(1281 - 300, 960 - 52);
    scene.setState(motion, true);
    QImage canvas(scene.size() * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    for (auto _ : state) {
        canvas.fill(Qt::black);
        scene.render(&canvas);
    }
    state.SetLabel(DropMotions::storedName(motion).toStdString());
}
BENCHMARK(PaintOneFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
