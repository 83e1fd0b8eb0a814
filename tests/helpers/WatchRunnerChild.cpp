// A watch runner in a process of its own, as the application runs it, for tests that kill it.
// Arguments: the preferences file, the watch folder as JSON, the settling delay in milliseconds
// and, optionally, a number N: the process then kills itself right after its Nth move of an
// original into "Done", before that file is counted. It prints one line per report of the runner
// ("busy N", "run PATH", "kept PATH", "failure PATH") and "watching" once it watches, and runs
// until it is killed.
#include "BrevixCore/WatchFolders/WatchRunner.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/ThenOn.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<int> movesBeforeTheKill{0};

void killAfterTheLastMove(const char* site)
{
    if (std::strcmp(site, "watch.movedToDone") == 0 && movesBeforeTheKill.fetch_sub(1) == 1)
        std::raise(SIGKILL);
}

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
    if (args.size() != 4 && args.size() != 5) {
        std::fputs("usage: tessary_watch_child PREFERENCES FOLDER_JSON SETTLE_MS [KILL_AFTER_MOVES]\n", stderr);
        return 2;
    }
    if (args.size() == 5) {
        movesBeforeTheKill = args.at(4).toInt();
        FaultPoints::setHandler(&killAfterTheLastMove);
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
