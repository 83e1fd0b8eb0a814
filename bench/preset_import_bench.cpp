// A hostile preset file: 20 million nested brackets in 40 MB, under the 64 MB cap. Reading it must
// be refused in well under a second with little memory, and importing it through the app model
// must leave the window's event loop free: `longestStallMs` is the longest gap between the ticks
// of a 5 ms main-thread timer while the import runs (goal: under 100 ms), `peakGrowthMB` how far
// the process's peak memory rose over the read (goal: under 50 MB).
#include "BrevixCore/Presets/PresetFile.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "Platform/Defaults/DefaultsStore.h"

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <string>

namespace {

QString hostileFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("brackets.brevixpreset"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QByteArray open(1 << 20, '['), close(1 << 20, ']');
    for (int i = 0; i < 20; ++i)
        file.write(open);
    for (int i = 0; i < 20; ++i)
        file.write(close);
    return path;
}

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS").
long statusKB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

// Resets the peak so that it measures only what follows.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void HostilePresetRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = hostileFile(dir);
    double growthMB = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKB("VmRSS");
        const auto read = PresetFile::read(path);
        growthMB = std::max(growthMB, (statusKB("VmHWM") - before) / 1024.0);
        if (!std::holds_alternative<PresetFile::Problem>(read))
            state.SkipWithError("the file was taken for a preset");
    }
    state.counters["peakGrowthMB"] = growthMB;
}
BENCHMARK(HostilePresetRead)->Unit(benchmark::kMillisecond);

void HostilePresetImport(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = hostileFile(dir);
    AppModelServices services;
    services.defaults = std::make_shared<MemoryDefaultsStore>();
    AppModel model({}, CompressionSettings(), QList<CustomPreset>(), nullptr, QList<SavedWatermark>(), false, services);
    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        QEventLoop loop;
        sinceTick.start();
        ticker.start();
        QFuture<std::optional<QString>> import = model.presets().importPreset(path);
        longest = std::max(longest, sinceTick.elapsed()); // the call itself
        import.then(&loop, [&loop](const std::optional<QString>&) { loop.quit(); });
        loop.exec();
        if (!import.result())
            state.SkipWithError("the file was taken for a preset");
    }
    state.counters["longestStallMs"] = double(longest);
}
BENCHMARK(HostilePresetImport)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
