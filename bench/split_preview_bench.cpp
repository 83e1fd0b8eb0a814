// One step of the split preview over two 48-megapixel pictures on a 2x screen: a divider step on
// the before/after canvas and a pan of the stage, at fit and at 16x, each one full repaint of the
// widget the way the window paints it. The pictures are already loaded (that happens off the main
// thread); the fit copies are made once before the steps. Goal: within 8 ms a step.

#include "BenchPhotos.h"

#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
const QSize viewport(1440, 900);

const QImage& picture(int seed)
{
    static const QImage a = BenchPhotos::photograph(kWidth, kHeight, 5).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    static const QImage b = BenchPhotos::photograph(kWidth, kHeight, 6).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return seed == 0 ? a : b;
}

PreviewZoom zoomAt(int scale)
{
    PreviewZoom zoom;
    if (scale > 0)
        zoom.mode = PreviewZoom::Mode::scale(scale);
    return zoom;
}

void repaint(QWidget& widget, QImage& device)
{
    QPainter painter(&device);
    widget.render(&painter);
}

void DividerStep(benchmark::State& state)
{
    MemoryDefaultsStore store;
    SplitPreviewCanvasView canvas(store, 0.52);
    canvas.resize(viewport);
    canvas.setInputs({picture(0), picture(1), zoomAt(int(state.range(0))), false, true, 2});
    QImage device(viewport * 2, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(2);
    repaint(canvas, device); // the fit copies
    int step = 0;
    for (auto _ : state) {
        canvas.adjust(++step % 2 == 0);
        repaint(canvas, device);
    }
    state.SetLabel(state.range(0) > 0 ? "at 16x, 2x screen" : "fit, 2x screen");
}
BENCHMARK(DividerStep)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

void PanStepAt16x(benchmark::State& state)
{
    MemoryDefaultsStore store;
    const StagePictureLoader::Resolve loaded = [](const StagePictures::Request&) {
        StagePictures::Pictures pictures;
        pictures.original = picture(0);
        pictures.result = picture(1);
        pictures.before = picture(0);
        return pictures;
    };
    SplitPreviewStageView stage(store, new StagePictureLoader(loaded));
    stage.setDisplayScale(2);
    stage.resize(viewport);
    Stage::SplitPreviewPlan plan;
    plan.item.sourceURL = QStringLiteral("/bench/original.jpg");
    plan.comparing = true;
    plan.zoom = zoomAt(16);
    stage.setPlan(plan);
    while (!stage.hasPictures())
        QCoreApplication::processEvents();
    QImage device(viewport * 2, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(2);
    repaint(stage, device);
    int step = 0;
    for (auto _ : state) {
        const int dx = ++step % 2 == 0 ? 40 : -40;
        QWheelEvent wheel(QPointF(700, 400), QPointF(700, 400), QPoint(dx, 0), QPoint(), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&stage, &wheel);
        repaint(stage, device);
    }
    state.SetLabel("split at 16x, 2x screen");
}
BENCHMARK(PanStepAt16x)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
