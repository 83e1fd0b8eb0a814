#pragma once
// Runs the crash child (tests/helpers/CrashChild.cpp) to its end: it loads `modules`, installs
// the catcher over `folder` and dies as `how` says. Children run without the sanitizers' own
// handlers, so that the catcher is the one that sees the signal.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

struct ChildEnd {
    bool bySignal = false;
    int signal = 0; // or the exit status
};

QProcessEnvironment environmentForCrashing()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Options later in the list win over the same options earlier.
    const QString sanitizerHandlersOff =
        QStringLiteral("handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0");
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan.isEmpty() ? sanitizerHandlersOff : asan + QLatin1Char(':') + sanitizerHandlersOff);
    return environment;
}

[[maybe_unused]] QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

[[maybe_unused]] ChildEnd endOf(QProcess& child)
{
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    return {child.exitStatus() == QProcess::CrashExit, child.exitCode()};
}

[[maybe_unused]] ChildEnd runChild(const QString& folder, const QString& how, const QStringList& modules = {})
{
    QProcess child;
    child.setProcessEnvironment(environmentForCrashing());
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(TESSARY_CRASH_CHILD), QStringList{folder, how} + modules);
    return endOf(child);
}

}
