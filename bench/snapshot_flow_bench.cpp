// What the window's thread does with one snapshot of a running batch, at 50 and at 5,000
// pictures: the engine (driven directly, on this thread, its time not counted) makes a snapshot
// after one picture changed; timed is what the main thread does with it: the app model takes
// it, the rail counts the pictures with their own settings, the summary block's figures and
// counts, the launcher's progress, the summary block's mode, the window's plan (with its fail
// block's question), the rail's main button, the menus' counts, the grid takes its new plan and
// the filmstrip its pictures.
// `missed` snapshots, each after one more picture changed, are made between two taken ones, as
// a view following at its own pace misses them. CPU time per snapshot is what to compare; the goal is the same at 5,000 as at 50.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/MainWindow/MainWindowPlan.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Stage/StagePlan.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "BrevixCore/Engine/EngineCore.h"
#include "Platform/Defaults/DefaultsStore.h"

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void TakeOneSnapshot(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int missed = int(state.range(1));
    QTemporaryDir folder;
    EngineCore::Services services;
    services.pixelProbe = [](const QString&) { return std::optional<qint64>(); };
    services.isPicture = [](const QString&) { return true; };
    services.sourceFormat = [](const QString&) { return std::optional<QString>(QStringLiteral("JPEG")); };
    services.diagnose = [](const QString&, const CompressionSettings&, qint64) { return std::optional<Diagnosis>(); };
    EngineCore core(CompressionSettings(), 1, qint64(8) << 30, services, folder.filePath(QStringLiteral("staging")));
    core.setCompressesOnDrop(false);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        QFile file(folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write("bytes");
        files.append(file.fileName());
    }
    core.add(files);

    const auto store = std::make_shared<MemoryDefaultsStore>();
    AppModelServices modelServices;
    modelServices.defaults = store;
    AppModel model(QList<BatchItem>(), CompressionSettings(), QList<CustomPreset>(), nullptr, QList<SavedWatermark>(),
                   false, modelServices);
    model.setSnapshot(core.snapshot());
    ThumbnailCache cache;
    ContactSheetView sheet{cache, {}};
    sheet.resize(1200, 760);
    FilmstripView strip(cache, *store, {});
    strip.resize(1200, 108);
    sheet.setPlan(Stage::queueSheet(model));
    strip.setItems(model.queue().visibleItems(), std::nullopt, model.queue().visibleChanges());

    int step = 0;
    qint64 sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int m = 0; m <= missed; ++m) {
            const int id = 1 + (step++ * 7919) % count;
            core.rename(id, QStringLiteral("renamed-%1").arg(step));
            if (m < missed)
                core.snapshot(); // made, never taken
        }
        const BatchSnapshot next = core.snapshot();
        state.ResumeTiming();
        model.setSnapshot(next);
        const std::optional<QString> own = model.ownSettings().ownSettingsSummary(
                QStringLiteral("quality"), {PictureSettings::Field::quality}, false);
        const BatchSnapshot& held = model.snapshot();
        sink += held.figures().savedBytes + held.activeCount() + held.originalBytesInPlay() + own.has_value();
        sink += model.measuring().askedWorkProgress().done;
        sink += Stage::queueHero(model, Stage::WindowState()).mode.index();
        sink += planMainWindow(mainWindowInputs(model, MainWindowLayout::grid, false, 0)).failBlockPicture.has_value();
        sink += model.saving().primaryAction().count + held.savedCount() + held.hasSeveralOutputs();
        sheet.setPlan(Stage::queueSheet(model));
        strip.setItems(model.queue().visibleItems(), std::nullopt, model.queue().visibleChanges());
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(TakeOneSnapshot)
    ->ArgsProduct({{50, 1000, 5000}, {0, 20}})
    ->ArgNames({"pictures", "missed"})
    ->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
