#include "LiveDesktop.h"

#include "support/WaitFor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Reads one line from a starting process: the event that says it is ready.
QString firstLine(QProcess& process, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine() && process.state() != QProcess::NotRunning && !deadline.hasExpired())
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    return QString::fromUtf8(process.readLine()).trimmed();
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}

bool LauncherDock::listen(QDBusConnection bus)
{
    return bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                       this, SLOT(update(QString, QVariantMap)));
}

void LauncherDock::update(const QString&, const QVariantMap& properties)
{
    const bool showing = properties.value(QStringLiteral("progress-visible")).toBool()
                      || properties.value(QStringLiteral("count-visible")).toBool();
    if (m_showing && !showing)
        ++m_ended;
    m_showing = showing;
}

LiveDesktop::~LiveDesktop()
{
    stop(m_windowManager);
    stop(m_server);
}

QString LiveDesktop::start(QSize screen)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    for (const char* name : {"home", "config", "data", "cache", "runtime", "tmp", "pictures"})
        QDir().mkpath(path(QString::fromLatin1(name)));
    QFile::setPermissions(path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString windowManager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (server.isEmpty() || windowManager.isEmpty())
        return QStringLiteral("Xvfb or openbox is missing: scripts/install-deps installs them (xvfb, openbox)");

    // The server picks a free display number and writes it once it takes connections.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QString number = firstLine(m_server, 20000);
    if (number.isEmpty())
        return QStringLiteral("Xvfb did not start: ") + QString::fromUtf8(m_server.readAllStandardError());
    m_display = QLatin1Char(':') + number;

    if (const QString failure = m_bus.start(); !failure.isEmpty())
        return failure;
    if (!m_dock.listen(m_bus.connect(QStringLiteral("live-dock") + m_display)))
        return QStringLiteral("the dock could not listen on the session bus");

    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.start(windowManager, {QStringLiteral("--sm-disable")});
    const Answer managed = helper({QStringLiteral("wm")});
    if (managed.status != 0)
        return QStringLiteral("openbox did not come up: ") + managed.err;
    return {};
}

QProcessEnvironment LiveDesktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "SESSION_MANAGER", "TESSARY_DEBUG", "QT_LOGGING_RULES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    return environment;
}

QString LiveDesktop::workFolders() const
{
    return path(QStringLiteral("tmp/tessary-")) + QString::number(::geteuid());
}

int LiveDesktop::staged() const
{
    int count = 0;
    QDirIterator it(workFolders(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.filePath().contains(QStringLiteral("/brevix-staging-")))
            ++count;
    }
    return count;
}

void LiveDesktop::setPreferences(const QByteArray& json)
{
    QDir().mkpath(path(QStringLiteral("config/tessary")));
    QFile file(path(QStringLiteral("config/tessary/preferences.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
}

void LiveDesktop::launch(QProcess& process, const QStringList& arguments, const QProcessEnvironment& overrides,
                         const QString& program)
{
    QProcessEnvironment environment = this->environment();
    for (const QString& name : overrides.keys())
        environment.insert(name, overrides.value(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(pictures());
    process.start(program.isEmpty() ? QStringLiteral(TESSARY_BINARY) : program, arguments);
    // QProcess learns that the program runs from a notification the event loop brings; a test
    // that never turns it (its first wait already holds) would still see it starting.
    process.waitForStarted(10000);
}

LiveDesktop::Answer LiveDesktop::helper(const QStringList& arguments)
{
    return run(QStringLiteral(TESSARY_LIVE_HELPER), arguments);
}

QImage LiveDesktop::steadyGrab(const QRect& area, const QString& file)
{
    const auto read = [&] {
        const Answer grabbed = helper({QStringLiteral("grab"), QString::number(area.x()), QString::number(area.y()),
                                       QString::number(area.width()), QString::number(area.height()), file});
        return grabbed.status == 0 ? QImage(file) : QImage();
    };
    QImage previous = read();
    QImage now;
    const bool steady = waitFor(
        [&] {
            now = read();
            const bool same = !now.isNull() && now == previous;
            previous = now;
            return same;
        },
        10000);
    return steady ? now : QImage();
}

LiveDesktop::Answer LiveDesktop::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // The helper's own waits end within 20 s each; this bound is only for a program that hangs.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, program + QStringLiteral(" hung")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

void LiveDesktop::startHelper(QProcess& process, const QStringList& arguments)
{
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(TESSARY_LIVE_HELPER), arguments);
}

namespace {

std::optional<LiveDesktop::Frame> frameOf(const LiveDesktop::Answer& answer)
{
    const QStringList fields = answer.out.split(QLatin1Char(' '));
    if (fields.size() != 9)
        return std::nullopt;
    const auto number = [&fields](int i) { return fields[i].toInt(); };
    return LiveDesktop::Frame{fields[0], QRect(number(1), number(2), number(3), number(4)),
                              QRect(number(5), number(6), number(7), number(8))};
}

}

std::optional<LiveDesktop::Frame> LiveDesktop::window(const QString& title, bool inside)
{
    QStringList arguments{QStringLiteral("window"), title};
    if (inside)
        arguments << QStringLiteral("inside");
    return frameOf(helper(arguments));
}

std::optional<LiveDesktop::Frame> LiveDesktop::framed(const QString& window)
{
    const Answer answer = helper({QStringLiteral("frame"), window});
    return answer.status == 0 ? frameOf(answer) : std::nullopt;
}

QString LiveDesktop::startPanel(QProcess& process, int width)
{
    startHelper(process, {QStringLiteral("panel"), QString::number(width)});
    return firstLine(process, 20000);
}

std::optional<LiveDesktop::Frame> LiveDesktop::moveWindow(const QString& window, const QRect& to)
{
    const Answer answer = helper({QStringLiteral("move"), window, QString::number(to.x()), QString::number(to.y()),
                                  QString::number(to.width()), QString::number(to.height())});
    return answer.status == 0 ? frameOf(answer) : std::nullopt;
}

