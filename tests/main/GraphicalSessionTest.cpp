// Whether `tessary` can open its window: the decision over the environment as a table, and the
// built program started with no display at all.

#include "main/GraphicalSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks GraphicalSession::available against made-up environments, then runs the built program
// with no display to see the refusal from outside. The first test passes fake probes, so it needs
// no X or Wayland server; the second starts a real process and compares its output with
// GraphicalSession::missing. This helper turns a table row into an environment that holds those
// variables and nothing inherited.
QProcessEnvironment environmentOf(const QMap<QString, QString>& values)
{
    QProcessEnvironment environment;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

}

TEST(GraphicalSession, ADisplayMustAnswerForTheKindOfPlatformChosen)
{
    // X answers only on ":1"; the one Wayland socket is /run/user/1/wayland-0.
    GraphicalSession::Probes probes;
    probes.xAnswers = [](const QByteArray& display) { return display == ":1"; };
    // Compares the full path, so "wayland-0" answers only once it is joined to the runtime folder,
    // while an absolute socket must be used as it is.
    probes.waylandAnswers = [](const QString& socket) { return socket == "/run/user/1/wayland-0"; };
    const QString runtime = QStringLiteral("/run/user/1");
    // With no QT_QPA_PLATFORM one answering server is enough: a dead ":7" beside a live Wayland
    // socket is available. A named platform narrows this: xcb does not accept the live socket,
    // "wayland;xcb" is not rescued by X on ":1", and offscreen or vnc needs no server.
    const struct
    {
        QMap<QString, QString> environment;
        bool available;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"DISPLAY", ":1"}}, true},
        {{{"DISPLAY", ":7"}}, false}, // set, but no server behind it
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", runtime}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false}, // a relative socket needs the runtime folder
        {{{"WAYLAND_DISPLAY", "/run/user/1/wayland-0"}}, true},
        {{{"DISPLAY", ":7"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", runtime}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", runtime}}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", runtime}}, true},
    };
    for (const auto& c : cases) {
        const QProcessEnvironment environment = environmentOf(c.environment);
        EXPECT_EQ(GraphicalSession::available(environment, probes), c.available)
            << environment.toStringList().join(' ').toStdString();
    }
}

TEST(GraphicalSession, WithoutADisplayTheProgramSaysSoInOneLineAndEndsWithStatusOne)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A display or platform name left over from the desktop running the tests could let the window
    // open, and the program would then not end by itself.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(name);
    environment.insert("HOME", dir.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(TESSARY_BINARY, QStringList());
    // This is also false when the program could not be started, and the checks below would then
    // mean nothing.
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit); // no abort, no core
    EXPECT_EQ(process.exitCode(), 1);
    // Compares the whole of standard error, so one additional warning fails the test too.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), GraphicalSession::missing + '\n');
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}
