// One step of the split preview over two 48-megapixel pictures on a 2x screen, the way the window
// paints it: the step runs, then the event loop paints what the step marked for repainting into
// the window's backing store. Steps: a divider step on the before/after canvas, a pan of the
// stage and a pinch step, at fit and at 16x. The pictures are already loaded (that happens off
// the main thread); the fit copies, and the smaller copies a picture drawn below half size is
// read from, are made once before the steps. Goal: within 8 ms of processor time a step.

#include "BenchPhotos.h"

#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include "OffscreenMain.h"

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

// Counts the paint events the widget and its children take, and ends a wait at the first.
class PaintCounter : public QObject
{
public:
    int count = 0;
    QEventLoop* waiting = nullptr;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            // After the whole repaint: the rest of it runs before the loop looks at the quit.
            if (waiting)
                QTimer::singleShot(0, waiting, &QEventLoop::quit);
        }
        return false;
    }
};

// Lets the window paint what is marked, sleeping (not spinning) until it has, so the processor
// time counted is the step's and the paint's alone. A step that paints nothing would count as
// almost free: the loops report those, and there should be none.
bool painted(PaintCounter& counter)
{
    const int before = counter.count;
    QEventLoop loop;
    counter.waiting = &loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    counter.waiting = nullptr;
    return counter.count > before;
}

void watch(QWidget& widget, PaintCounter& counter)
{
    widget.installEventFilter(&counter);
    for (QWidget* child : widget.findChildren<QWidget*>())
        child->installEventFilter(&counter);
}

void DividerStep(benchmark::State& state)
{
    MemoryDefaultsStore store;
    SplitPreviewCanvasView canvas(store, 0.52);
    canvas.resize(viewport);
    canvas.setInputs({picture(0), picture(1), zoomAt(int(state.range(0))), false, true, canvas.devicePixelRatioF()});
    PaintCounter counter;
    watch(canvas, counter);
    canvas.show();
    painted(counter); // the first paint makes the fit copies
    int step = 0;
    for (auto _ : state) {
        canvas.adjust(++step % 2 == 0);
        if (!painted(counter))
            state.counters["unpainted"] += 1;
    }
    state.SetLabel(state.range(0) > 0 ? "at 16x" : "fit");
}
BENCHMARK(DividerStep)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

// A comparing stage with its canvas, shown at the zoom given.
struct ComparingStage
{
    MemoryDefaultsStore store;
    SplitPreviewStageView stage;
    PaintCounter counter;

    explicit ComparingStage(int scale)
        : stage(store, new StagePictureLoader([](const StagePictures::Request&) {
            StagePictures::Pictures pictures;
            pictures.original = picture(0);
            pictures.result = picture(1);
            pictures.before = picture(0);
            return pictures;
        }))
    {
        stage.resize(viewport);
        Stage::SplitPreviewPlan plan;
        plan.item.sourceURL = QStringLiteral("/bench/original.jpg");
        plan.comparing = true;
        plan.zoom = zoomAt(scale);
        stage.setPlan(plan);
        while (!stage.hasPictures())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stage.show();
        watch(stage, counter);
        painted(counter);
    }
};

void PanStep(benchmark::State& state)
{
    ComparingStage shown(16);
    int step = 0;
    for (auto _ : state) {
        const int dx = ++step % 2 == 0 ? 40 : -40;
        QWheelEvent wheel(QPointF(700, 400), QPointF(700, 400), QPoint(dx, 0), QPoint(), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&shown.stage, &wheel);
        if (!painted(shown.counter))
            state.counters["unpainted"] += 1;
    }
    state.SetLabel("split at 16x");
}
BENCHMARK(PanStep)->Unit(benchmark::kMillisecond);

void PinchStep(benchmark::State& state)
{
    ComparingStage shown(int(state.range(0)));
    const QPointF at(700, 400);
    // A touchpad pinch: a little in, a little out, so the zoom stays near where it started.
    auto send = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent gesture(type, QPointingDevice::primaryPointingDevice(), 2, at, at, at, value, QPointF());
        QCoreApplication::sendEvent(&shown.stage, &gesture);
    };
    send(Qt::BeginNativeGesture, 0);
    // From fit the pinch opens a little (at fit a step back would stay in fit and paint
    // nothing), then goes on a little further and back, a scale change every step; from 16x,
    // the top of the range, it goes a little out and back. Each step back undoes the last
    // exactly, so the zoom never drifts.
    const bool fromFit = state.range(0) == 0;
    const double factor = fromFit ? 1.02 : 0.98;
    if (fromFit) {
        send(Qt::ZoomNativeGesture, factor - 1);
        painted(shown.counter);
    }
    // Below half size the painters make smaller copies of each picture once, on worker threads:
    // like the fit copies, a preparation of the pictures, not part of a step.
    QThreadPool::globalInstance()->waitForDone();
    int step = 0;
    for (auto _ : state) {
        send(Qt::ZoomNativeGesture, ++step % 2 == 0 ? 1 / factor - 1 : factor - 1);
        if (!painted(shown.counter))
            state.counters["unpainted"] += 1;
    }
    send(Qt::EndNativeGesture, 0);
    state.SetLabel(state.range(0) > 0 ? "split at 16x" : "split near fit");
}
BENCHMARK(PinchStep)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv, "2");
}
