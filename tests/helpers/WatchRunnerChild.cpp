// A watch runner in a process of its own, as the application runs it, for tests that kill it.
// Arguments: the preferences file, the watch folder as JSON, and the settling delay in
// milliseconds. It prints one line per report of the runner ("busy N", "run PATH", "kept PATH",
// "failure PATH") and "watching" once it watches, and runs until it is killed.
#include "BrevixCore/WatchFolders/WatchRunner.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Threads/ThenOn.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

void say(const QString& word, const QString& detail = {})
{
    const QByteArray line = (detail.isEmpty() ? word : word + QLatin1Char(' ') + detail).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: tessary_watch_child PREFERENCES FOLDER_JSON SETTLE_MS\n", stderr);
        return 2;
    }
    const auto folder = WatchFolder::fromJson(nlohmann::json::parse(args.at(2).toStdString()));
    if (!folder)
        return 2;
    FileDefaultsStore defaults(args.at(1));
    WatchWatermarks marks(defaults);
    WatchRunner::Options options;
    options.timing.latencyMs = 50;
    options.timing.settleDelayMs = args.at(3).toInt();
    WatchRunner runner(&marks, options);
    WatchRunner::Callbacks callbacks;
    callbacks.onBusy = [](int count) { say(QStringLiteral("busy"), QString::number(count)); };
    callbacks.onRun = [](const WatchRunner::Run& run) { say(QStringLiteral("run"), run.source); };
    callbacks.onKept = [](const WatchRunner::Kept& kept) { say(QStringLiteral("kept"), kept.source); };
    callbacks.onFailure = [](const WatchRunner::Failure& failure) { say(QStringLiteral("failure"), failure.source); };
    ThenOn::then(runner.configure({*folder}, callbacks), &app, [] { say(QStringLiteral("watching")); });
    return app.exec();
}
