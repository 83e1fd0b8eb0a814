// Runs the built `tessary` the way a user or a script does: without a display or session bus,
// with a home and configuration folder of the test's own, and whatever else the test adds.
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace BuiltProgram {

struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

inline Outcome run(const QStringList& arguments, const QString& home, const QString& config,
                   const QString& workingFolder, const QString& program = TESSARY_BINARY,
                   const QMap<QString, QString>& extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(name);
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", config);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        environment.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // A hang (say, on a FIFO) fails the test with its arguments named instead of stopping the
    // suite. The bound is generous: a full proof run under the sanitizers on a busy machine has
    // taken over two minutes; it stays just under the sanitizer suite's own limit per test.
    if (!process.waitForFinished(570000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "tessary " << arguments.join(' ').toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}
