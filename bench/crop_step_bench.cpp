// One step of a crop gesture on a 900 x 620 crop stage over a 48-megapixel photo on a 2x screen,
// the way the window runs it: the event goes through the stage's handler (and on to the app
// model, whose echo the stage follows), then the event loop paints what the step marked into the
// window's backing store. Steps: a pan (a mouse move of a drag), a pinch (a touchpad zoom step
// and a Ctrl+wheel notch) and a turn (a mouse move of a drag begun outside a corner), over a
// crop that takes the picture's whole height and over a tight one. The stage holds the display
// copy its own loader makes of the JPEG, as it does in the app. Goal: within 8 ms of processor
// time a step. Each step is timed on its own in the process's processor time: the mean, the 95th
// percentile and the mean share of the handler before the repaint are in the counters
// (milliseconds). The machine may be shared: compare runs side by side.

#include "BenchPhotos.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/Look/BrevixTokens.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QWheelEvent>

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>
#include <vector>

namespace {

const QSize stageSize(900, 620);

// The whole process's processor time: the raster engine spreads a large fill over its own pool
// threads, so the main thread's time alone would miss part of the repaint.
double processMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Ends a wait at the stage's first paint, once the whole repaint has run.
class PaintWatch : public QObject
{
public:
    QEventLoop* waiting = nullptr;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (waiting)
                QTimer::singleShot(0, waiting, &QEventLoop::quit);
        }
        return false;
    }
};

// The stage of one picture of a batch, cropped to 4:5 at the scale given, shown and painted.
struct ShownStage
{
    std::shared_ptr<MemoryDefaultsStore> defaults = std::make_shared<MemoryDefaultsStore>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CropStageView> view;
    PaintWatch watch;
    std::vector<double> steps;
    double handlers = 0; // the part of the steps spent before the repaint

    explicit ShownStage(double scale)
    {
        BatchItem item;
        item.id = 1;
        item.fileName = QStringLiteral("photo48.jpg");
        item.sourceURL = BenchPhotos::photo48File();
        item.originalBytes = 20'000'000;
        item.status = ItemStatus::queued();
        AppModelServices services;
        services.defaults = defaults;
        CompressionSettings settings;
        settings.apply(SizeShape::fourFive);
        model = std::make_unique<AppModel>(QList<BatchItem>{item}, settings, QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>(), false, services);
        model->setCroppingItemID(1);
        view = std::make_unique<CropStageView>(*model, *defaults);
        DesignEnvironment::setDesignKitTheme(view.get(),
                                             BrevixTokens::theme(Tokens::blueAccent(), *defaults, std::nullopt));
        DesignEnvironment::setColorScheme(view.get(), ColorScheme::dark);
        view->resize(stageSize);
        view->installEventFilter(&watch);
        view->show();
        QEventLoop loop;
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        QObject::connect(view.get(), &CropStageView::pictureChanged, &loop, [&] {
            if (view->hasPicture())
                loop.quit();
        });
        if (!view->hasPicture())
            loop.exec();
        CropChoice crop = view->crop();
        crop.scale = scale;
        view->author(crop);
        painted();
        watch.paints = 0;
    }

    bool ready() const { return view->hasPicture() && view->crop().fit == CropChoice::Fit::fill; }
    QRectF frame() const { return view->currentLayout().frame; }

    // Lets the window paint what is marked, sleeping (not spinning) until it has.
    void painted()
    {
        QEventLoop loop;
        watch.waiting = &loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        watch.waiting = nullptr;
    }

    void mouse(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }

    // One step: the event's handler and the repaint it asks for, timed on this thread.
    template<typename Step>
    void timed(Step&& step)
    {
        const double start = processMilliseconds();
        step();
        handlers += processMilliseconds() - start;
        painted();
        steps.push_back(processMilliseconds() - start);
    }

    void report(benchmark::State& state, const char* what)
    {
        if (steps.empty())
            return;
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double step : sorted)
            sum += step;
        // A step that painted nothing would flatter the figures.
        state.counters["paints_per_step"] = double(watch.paints) / double(steps.size());
        state.counters["mean_ms"] = sum / double(sorted.size());
        state.counters["handler_ms"] = handlers / double(sorted.size());
        state.counters["p95_ms"] = sorted[std::min(sorted.size() - 1, size_t(std::ceil(0.95 * double(sorted.size()))) - 1)];
        state.SetLabel(QStringLiteral("%1, crop scale %2").arg(QLatin1String(what)).arg(view->crop().scale, 0, 'g', 3).toStdString());
    }
};

double scaleOf(const benchmark::State& state)
{
    return double(state.range(0)) / 100;
}

void PanStep(benchmark::State& state)
{
    ShownStage shown(scaleOf(state));
    if (!shown.ready()) {
        state.SkipWithError("no picture on the stage");
        return;
    }
    const QPointF centre = shown.frame().center();
    shown.mouse(QEvent::MouseButtonPress, centre);
    int step = 0;
    for (auto _ : state) {
        // To and fro, so the crop stays clear of the picture's edges and every step moves it.
        const double dx = ++step % 2 == 0 ? 30 : -30;
        shown.timed([&] { shown.mouse(QEvent::MouseMove, centre + QPointF(dx, dx / 3)); });
    }
    shown.mouse(QEvent::MouseButtonRelease, centre);
    shown.report(state, "pan");
}
BENCHMARK(PanStep)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void PinchStep(benchmark::State& state)
{
    ShownStage shown(scaleOf(state));
    if (!shown.ready()) {
        state.SkipWithError("no picture on the stage");
        return;
    }
    const QPointF at = shown.frame().center();
    auto send = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent gesture(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                    shown.view->mapToGlobal(at), value, QPointF());
        QCoreApplication::sendEvent(shown.view.get(), &gesture);
    };
    send(Qt::BeginNativeGesture, 0);
    int step = 0;
    for (auto _ : state)
        shown.timed([&] { send(Qt::ZoomNativeGesture, ++step % 2 == 0 ? -0.04 : 0.04); });
    send(Qt::EndNativeGesture, 0);
    shown.report(state, "touchpad pinch");
}
BENCHMARK(PinchStep)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void WheelPinchStep(benchmark::State& state)
{
    ShownStage shown(scaleOf(state));
    if (!shown.ready()) {
        state.SkipWithError("no picture on the stage");
        return;
    }
    const QPointF at = shown.frame().center();
    int step = 0;
    for (auto _ : state) {
        const int delta = ++step % 2 == 0 ? -120 : 120;
        shown.timed([&] {
            QWheelEvent wheel(at, shown.view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(shown.view.get(), &wheel);
        });
    }
    shown.report(state, "Ctrl+wheel pinch");
}
BENCHMARK(WheelPinchStep)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void TurnStep(benchmark::State& state)
{
    ShownStage shown(scaleOf(state));
    if (!shown.ready()) {
        state.SkipWithError("no picture on the stage");
        return;
    }
    const QRectF frame = shown.frame();
    const QPointF centre = frame.center();
    // Pressed 20 pt out from the top-right corner, in its rotation zone; then to and fro along the
    // circle through that point, 3 and 6 degrees on.
    const QPointF start = frame.topRight() + QPointF(20, -20);
    const double radius = std::hypot(start.x() - centre.x(), start.y() - centre.y());
    const double bearing = std::atan2(start.y() - centre.y(), start.x() - centre.x());
    const auto along = [&](double degrees) {
        const double a = bearing + degrees * std::numbers::pi / 180;
        return centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    };
    shown.mouse(QEvent::MouseButtonPress, start);
    int step = 0;
    for (auto _ : state)
        shown.timed([&] { shown.mouse(QEvent::MouseMove, along(++step % 2 == 0 ? 6 : 3)); });
    if (shown.view->interaction().shownAngle() == 0)
        state.SkipWithError("the drag did not turn the picture");
    shown.mouse(QEvent::MouseButtonRelease, along(3));
    shown.report(state, "turn");
}
BENCHMARK(TurnStep)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv, "2");
}
