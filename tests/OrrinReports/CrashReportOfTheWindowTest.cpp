// The real program with its window module loaded, killed by SIGSEGV as a crash in the window ends
// it: the report names the program and the window module with the build IDs readelf reads from
// their files, and the offsets of the frames in them lead addr2line to functions of ours. The
// window runs on the offscreen platform, with a home and state folders of the test's own.

#include "BinaryTools.h"
#include "CrashChildRun.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/syscall.h>
#include <gtest/gtest.h>

namespace {

// Whether the process has a handler of its own in place for `signal`, as the kernel lists them.
bool catches(qint64 pid, int signal)
{
    for (const QByteArray& line : readFile(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// Whether the process's first thread, the window's, rests in its event loop: asleep in poll. A
// signal then finds it there, and every frame of ours in the report is a return address on the
// way to main. Sent while the window still starts up, it could find that thread anywhere, in a
// call stub of the linker's among others, which has no function to name.
bool restsInItsEventLoop(qint64 pid)
{
    const QByteArray call = readFile(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid)).split(' ').value(0);
    return call == QByteArray::number(SYS_poll) || call == QByteArray::number(SYS_ppoll);
}

QProcessEnvironment windowEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = environmentForCrashing();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},
                                                           {"XDG_DATA_HOME", "data"},     {"XDG_CACHE_HOME", "cache"},
                                                           {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}};
    for (const auto& [variable, folder] : folders) {
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
        environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(folder)));
    }
    return environment;
}

struct Image {
    quint64 address = 0;
    QString buildId;
};

// One frame as the backtrace writer gives it: "file(+0xoffset)[0xaddress]" in a module without a
// symbol there, "file(symbol+0xoffset)[...]" at an exported one, "file[0xaddress]" in a program
// loaded where it was linked.
struct Frame {
    QString module;
    std::optional<quint64> offset; // from the module's load bias
    quint64 address = 0;
};

std::optional<Frame> frameOf(const QString& line)
{
    static const QRegularExpression form(QStringLiteral("^(.*?)(?:\\((.*)\\))?\\[0x([0-9a-f]+)\\]$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    Frame frame{QFileInfo(match.captured(1)).fileName(), std::nullopt, match.captured(3).toULongLong(nullptr, 16)};
    const QString inside = match.captured(2);
    if (inside.isNull())
        frame.offset = frame.address; // loaded where it was linked: no bias
    else if (inside.startsWith(QLatin1String("+0x")))
        frame.offset = inside.mid(3).toULongLong(nullptr, 16);
    return frame;
}

TEST(CrashReportOfTheWindow, NamesOurModulesWithTheirBuildIdsAndItsFramesLeadToOurFunctions)
{
    QTemporaryDir home;
    QProcess window;
    window.setProcessEnvironment(windowEnvironment(home));
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(QStringLiteral(TESSARY_BINARY));
    ASSERT_TRUE(window.waitForStarted(10000));
    const bool installed = waitFor([&] { return catches(window.processId(), SIGSEGV); }, 120000);
    const bool resting = installed && waitFor([&] { return restsInItsEventLoop(window.processId()); }, 120000);
    if (!resting)
        window.kill();
    ASSERT_TRUE(installed) << "the window never installed its crash catcher";
    ASSERT_TRUE(resting) << "the window never came to rest in its event loop";
    // Sent to the window's thread, as a fault there is. One sent to the process goes to any of
    // its threads that takes it: while the window thread starts another (all its signals held
    // meanwhile), the new thread took it as it began, and the report's frames were only that
    // thread's start.
    const pid_t pid = pid_t(window.processId());
    ASSERT_EQ(::tgkill(pid, pid, SIGSEGV), 0);
    const ChildEnd end = endOf(window);
    EXPECT_TRUE(end.bySignal);
    EXPECT_EQ(end.signal, SIGSEGV);

    const QStringList lines =
        QString::fromUtf8(readFile(home.filePath(QStringLiteral("state/tessary/Crash reports/crash.txt")))).split(QLatin1Char('\n'));
    QMap<QString, Image> images;
    static const QRegularExpression imageLine(QStringLiteral("^Image (\\S+) at 0x([0-9a-f]+) Build ID ([0-9a-f]+|missing)$"));
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch match = imageLine.match(line); match.hasMatch())
            images.insert(match.captured(1), {match.captured(2).toULongLong(nullptr, 16), match.captured(3)});
    }
    const QString program = QStringLiteral(TESSARY_BINARY);
    const QString module = QFileInfo(program).dir().filePath(QStringLiteral("tessary-window.so"));
    ASSERT_TRUE(images.contains(QStringLiteral("tessary"))) << lines.join('\n').toStdString();
    ASSERT_TRUE(images.contains(QStringLiteral("tessary-window.so"))) << lines.join('\n').toStdString();
    EXPECT_EQ(images.value(QStringLiteral("tessary")).buildId, buildIdOf(program));
    EXPECT_EQ(images.value(QStringLiteral("tessary-window.so")).buildId, buildIdOf(module));

    // Every frame in our files resolves; those of the window module lie where its line says it
    // was loaded, and lead through the window's run to the program's main.
    const qsizetype backtrace = lines.indexOf(QStringLiteral("Backtrace:"));
    ASSERT_GT(backtrace, 0);
    const QMap<QString, QString> files{{QStringLiteral("tessary"), program}, {QStringLiteral("tessary-window.so"), module}};
    QMap<QString, QStringList> functions;
    for (const QString& line : lines.mid(backtrace + 1)) {
        const std::optional<Frame> frame = frameOf(line);
        if (!frame || !frame->offset || !files.contains(frame->module))
            continue;
        if (frame->module == QLatin1String("tessary-window.so")) {
            EXPECT_EQ(frame->address - *frame->offset, images.value(frame->module).address) << line.toStdString();
        }
        // A return address: the call before it is what ran.
        const QStringList found = functionsAt(files.value(frame->module), *frame->offset - 1);
        EXPECT_FALSE(found.isEmpty() || found.contains(QStringLiteral("??"))) << line.toStdString();
        functions[frame->module] += found;
    }
    EXPECT_TRUE(functions.value(QStringLiteral("tessary-window.so")).contains(QStringLiteral("runApplication(int, char**)")))
        << functions.value(QStringLiteral("tessary-window.so")).join('\n').toStdString();
    EXPECT_TRUE(functions.value(QStringLiteral("tessary")).contains(QStringLiteral("main")))
        << functions.value(QStringLiteral("tessary")).join('\n').toStdString();
}

}
