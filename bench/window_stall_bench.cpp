// How well the real window keeps answering while a large batch is added and compressed, measured
// from outside through the window system.
//
// It starts a private X server (Xvfb) with a window manager (openbox) and a session bus, starts
// the real `tessary` there with empty settings folders, and sends its window a _NET_WM_PING every
// 5 ms (the next one 5 ms after the previous reply). Qt answers the ping in the main thread while
// it dispatches X events, so each reply's delay is how long the main thread was busy elsewhere
// (plus one X round trip). First 10 s of the idle window, then every picture of the batch handed
// over at once with `tessary --open`; the batch counts as done once the process has used less
// than a quarter of a core for 5 s in a row. Printed for idle and batch: pings, median, p99, max
// and the count over 16 ms (one frame at 60 Hz); and the batch's wall time from the hand-over to
// its last busy second, with the process's peak memory, and what the whole machine did meanwhile:
// its busy cores, and the cores the hypervisor took from it (steal), overall and in the seconds
// that held a reply over 16 ms (a virtual machine's processor can be taken away while a thread of
// ours runs on it, which no scheduling of ours can answer). The machine is read once a second and
// summed over its cores: a burst of a few ms on the window's one core barely shows in it, so
// each reply over 16 ms is also listed with the time taken from the core the window's thread
// answered on while it waited (each core's count, read before and after each ping of the batch;
// the kernel counts it in steps of 10 ms).
//
// Settings, all optional, by environment:
//   TESSARY_STALL_PICTURES  how many photographs (1 to 4 megapixels), default 1000
//   TESSARY_STALL_PHOTOS    a folder of pictures to hand over instead (its files, sorted)
//   TESSARY_STALL_UNREADABLE hand over this many unreadable files instead (a batch where every
//                           picture fails at once)
//   TESSARY_STALL_CANCEL_MS press the rail's Cancel this many ms after the hand-over, once the
//                           foot shows the batch at work and has kept that look for 200 ms (a
//                           click through the window system; an earlier click would land on the
//                           idle foot's button or miss the one coming in), and print how
//                           long the window took to show it was cancelled (its foot's pixels
//                           change) and for the work to stop: for 3 s after the click the
//                           process's CPU time is read every 20 ms, and the work counts as
//                           stopped at the end of the last 50 ms in which it used more than
//                           1.5 cores (more than the window's own thread and a helper can)
//   TESSARY_STALL_REMOVE_MS hand over copies of the pictures and delete every second copy this
//                           many ms after the hand-over (pictures gone from disk while the
//                           batch runs); prints how many went
//   TESSARY_STALL_SCROLL    after the batch, scroll the grid this many wheel steps down, each
//                           step followed by a ping, and print the steps' times
//   TESSARY_STALL_DISPLAY   the X display number to use, e.g. 40; default: one the server finds free
//   TESSARY_STALL_IDLE_S    seconds of idle pings, default 10
//   TESSARY_STALL_EXECUTABLE another build's tessary to measure, for a before-and-after
//   TESSARY_STALL_TIMELINE  a file to write every batch ping to, one line each: seconds since
//                           the hand-over and the reply's delay in ms (to find when the long
//                           stalls happen, or to line them up with a perf recording of the pid
//                           printed at the start, made with -k CLOCK_MONOTONIC: the first line
//                           gives the hand-over's time on that clock)
// The generated photographs are kept in the temporary folder (tessary-stall-photos) for the next
// run. It needs Xvfb, openbox and dbus-daemon; without them it says so and measures nothing.
// Not part of the tests: the machine's other load shows in the figures, so compare runs made
// under similar load (the load average is printed).

#include "BenchPhotos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The process's CPU time in seconds (user and system, all threads), or none once it is gone.
std::optional<double> processSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The main thread's time on a core and waiting for one, in seconds, from the scheduler's own
// counts; none once it is gone.
std::optional<std::pair<double, double>> mainThreadSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return std::nullopt;
    return std::make_pair(fields.at(0).toDouble() / 1e9, fields.at(1).toDouble() / 1e9);
}

// The machine's processor time so far, in seconds summed over its cores: busy (everything but
// idle, waiting for the disk and stolen) and stolen by the hypervisor.
struct MachineTime
{
    double busy = 0;
    double stolen = 0;
};

// What /proc/stat counts so far: the machine's time (its first line) and each core's time stolen
// by the hypervisor, in ms (its cpuN lines). Empty where it cannot be read.
struct ProcessorTimes
{
    std::optional<MachineTime> machine;
    std::vector<double> stolenMsPerCore;
};

ProcessorTimes processorTimes()
{
    ProcessorTimes times;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return times;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("cpu"))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 9)
            continue;
        const double stolen = fields.at(8).toDouble() / tick;
        if (fields.at(0) == "cpu") {
            double busy = 0;
            for (int i = 1; i <= 7; ++i)
                if (i != 4 && i != 5) // idle, iowait
                    busy += fields.at(i).toDouble();
            times.machine = MachineTime {busy / tick, stolen};
            continue;
        }
        bool isCore = false;
        const size_t core = size_t(fields.at(0).mid(3).toUInt(&isCore));
        if (!isCore)
            continue;
        if (core >= times.stolenMsPerCore.size())
            times.stolenMsPerCore.resize(core + 1);
        times.stolenMsPerCore[core] = stolen * 1000;
    }
    return times;
}

// The core the thread last ran on (its stat's 39th field), or -1.
int lastCoreOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 36 ? fields.at(36).toInt() : -1;
}

// A reply over 16 ms and what the hypervisor took meanwhile: from the core the window's thread
// answered on, and from the core that lost the most.
struct LongReply
{
    double delay = 0;
    double fromWindowsCore = 0;
    double mostFromOneCore = 0;
};

QString statusLine(qint64 pid, const char* key)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(int(qstrlen(key)))).simplified();
    return {};
}

// Photographs of 1 to 4 megapixels, made once into the temporary folder and kept for later runs.
QStringList photographs(int count)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("tessary-stall-photos"));
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
    std::atomic<int> next = 0;
    std::atomic<int> made = 0;
    const auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            if (QFileInfo(files.at(i)).size() > 0)
                continue;
            const int megapixels = 1 + i % 4;
            const int width = int(std::sqrt(megapixels * 1e6 * 4 / 3));
            const QString partial = files.at(i) + QStringLiteral(".part");
            if (BenchPhotos::photograph(width, width * 3 / 4, quint32(i + 1)).save(partial, "JPEG", 88))
                QFile::rename(partial, files.at(i));
            ++made;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, QThread::idealThreadCount()); ++t)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    if (made > 0)
        std::printf("made %d photographs in %s\n", made.load(), qPrintable(folder));
    return files;
}

// Files named as JPEGs that hold no picture, made once into the temporary folder.
QStringList unreadableFiles(int count)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("tessary-stall-unreadable"));
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("broken-%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        if (QFileInfo(path).size() == 0) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(4096 + i % 7 * 512, char('a' + i % 26)));
        }
        files.append(path);
    }
    return files;
}

// The window's client area in root coordinates.
QRect clientArea(Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

// The pixels of `area` (root coordinates) as the X server has them now.
QByteArray pixelsOf(Display* display, const QRect& area)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    const QByteArray bytes(image->data, image->bytes_per_line * image->height);
    XDestroyImage(image);
    return bytes;
}

struct Pinger
{
    Display* display = nullptr;
    Window window = 0;
    Window root = 0;
    Atom protocols = 0;
    Atom ping = 0;
    long serial = 0;

    // Sends one ping and waits for its reply; the delay in ms, or none after `timeout` seconds.
    std::optional<double> roundTrip(double timeout)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = long(window);
        event.xclient.data.l[3] = ++serial;
        const double sent = monotonicSeconds();
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        while (monotonicSeconds() - sent < timeout) {
            while (XPending(display)) {
                XEvent reply;
                XNextEvent(display, &reply);
                // Qt answers to the root window with the ping's own data.
                if (reply.type == ClientMessage && reply.xclient.message_type == protocols
                    && Atom(reply.xclient.data.l[0]) == ping && reply.xclient.window == root
                    && Window(reply.xclient.data.l[2]) == window && reply.xclient.data.l[3] == serial)
                    return (monotonicSeconds() - sent) * 1000;
            }
            pollfd p {ConnectionNumber(display), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return std::nullopt;
    }
};

// The top-level window the window manager lists under `title`.
Window findWindow(Display* display, const char* title)
{
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success || !data)
        return 0;
    Window found = 0;
    const auto* windows = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
        unsigned char* name = nullptr;
        unsigned long length;
        if (XGetWindowProperty(display, windows[i], netName, 0, 256, False, utf8, &type, &format, &length, &after,
                               &name) == Success && name) {
            if (QByteArray(reinterpret_cast<char*>(name), int(length)) == title)
                found = windows[i];
            XFree(name);
        }
    }
    XFree(data);
    return found;
}

void report(const char* label, std::vector<double> delays)
{
    if (delays.empty()) {
        std::printf("%-6s no replies\n", label);
        return;
    }
    std::sort(delays.begin(), delays.end());
    const auto at = [&](double q) { return delays[std::min(delays.size() - 1, size_t(q * double(delays.size() - 1) + 0.5))]; };
    const auto over = std::count_if(delays.begin(), delays.end(), [](double d) { return d > 16; });
    std::printf("%-6s pings %zu  median %.2f ms  p99 %.1f ms  max %.1f ms  over 16 ms %ld\n", label, delays.size(),
                at(0.5), at(0.99), delays.back(), long(over));
}

// The machine's busy and stolen cores over the batch, and the stolen cores in the seconds that
// held a reply over 16 ms against the others.
void reportMachine(const std::vector<std::pair<double, MachineTime>>& samples, const std::vector<double>& sentAt,
                   const std::vector<double>& delays)
{
    if (samples.size() < 2)
        return;
    const auto& [first, start] = samples.front();
    const auto& [last, end] = samples.back();
    double longStolen = 0, longSpan = 0, otherStolen = 0, otherSpan = 0;
    size_t ping = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double from = samples[i - 1].first, to = samples[i].first;
        bool holdsLong = false;
        for (; ping < sentAt.size() && ping < delays.size() && sentAt[ping] < to; ++ping)
            holdsLong = holdsLong || (sentAt[ping] >= from && delays[ping] > 16);
        const double stolen = samples[i].second.stolen - samples[i - 1].second.stolen;
        (holdsLong ? longStolen : otherStolen) += stolen;
        (holdsLong ? longSpan : otherSpan) += to - from;
    }
    const double span = std::max(1e-9, last - first);
    std::printf("machine during the batch: %.1f cores busy, %.2f taken by the hypervisor (steal)", (end.busy - start.busy) / span,
                (end.stolen - start.stolen) / span);
    if (longSpan > 0)
        std::printf("; %.2f in the %.0f s that held a reply over 16 ms, %.2f in the others", longStolen / longSpan,
                    longSpan, otherStolen / std::max(1e-9, otherSpan));
    std::printf("\n");
}

bool installed(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const char* program : {"Xvfb", "openbox", "dbus-daemon"})
        if (!installed(QString::fromLatin1(program))) {
            std::printf("window_stall_bench: %s is not installed; nothing measured\n", program);
            return 0;
        }

    QStringList files;
    if (const int unreadable = qEnvironmentVariableIntValue("TESSARY_STALL_UNREADABLE"); unreadable > 0) {
        files = unreadableFiles(unreadable);
    } else if (const QString folder = qEnvironmentVariable("TESSARY_STALL_PHOTOS"); !folder.isEmpty()) {
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            files.append(info.absoluteFilePath());
    } else {
        files = photographs(qEnvironmentVariableIntValue("TESSARY_STALL_PICTURES") > 0
                                ? qEnvironmentVariableIntValue("TESSARY_STALL_PICTURES")
                                : 1000);
    }
    // Copies, so that deleting some mid-batch leaves the kept photographs for the next run.
    const int removeAfterMs = qEnvironmentVariableIntValue("TESSARY_STALL_REMOVE_MS");
    QTemporaryDir copies;
    if (removeAfterMs > 0) {
        QStringList copied;
        for (const QString& file : std::as_const(files)) {
            const QString copy = copies.filePath(QFileInfo(file).fileName());
            if (QFile::copy(file, copy))
                copied.append(copy);
        }
        files = copied;
    }
    const double idleSeconds = qEnvironmentVariableIsSet("TESSARY_STALL_IDLE_S")
                                   ? qEnvironmentVariable("TESSARY_STALL_IDLE_S").toDouble()
                                   : 10;

    const QString executable = qEnvironmentVariableIsEmpty("TESSARY_STALL_EXECUTABLE")
                                   ? QStringLiteral(TESSARY_EXECUTABLE)
                                   : qEnvironmentVariable("TESSARY_STALL_EXECUTABLE");

    // Every folder the window writes to is a throw-away one, the state folder too: a crash report
    // another run left there would have the window open with its offer, a dialog over the window
    // that the Cancel click then misses. The temporary folder too, where the batch's staged files
    // go: the window is killed at the end, so its staging folder would otherwise stay behind for
    // an hour (until a later start sweeps it), a gigabyte and a half for each 5,000 pictures.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* key : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "TMPDIR"}) {
        const QString path = home.filePath(QString::fromLatin1(key));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(key), path);
    }
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));

    // The X server: on the display asked for, or one it finds free and writes to a pipe.
    QProcess server;
    QString display;
    if (const QString number = qEnvironmentVariable("TESSARY_STALL_DISPLAY"); !number.isEmpty()) {
        display = QLatin1Char(':') + QString(number).remove(QLatin1Char(':'));
        server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        server.waitForStarted(10000);
        QThread::msleep(1000);
    } else {
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (server.waitForReadyRead(10000))
            display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
    }
    if (display.size() < 2 || server.state() != QProcess::Running) {
        std::printf("window_stall_bench: the X server did not start\n");
        return 1;
    }
    environment.insert(QStringLiteral("DISPLAY"), display);

    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    if (!bus.waitForReadyRead(10000)) {
        std::printf("window_stall_bench: the session bus did not start\n");
        return 1;
    }
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(bus.readLine()).trimmed());

    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral("openbox"), {});
    manager.waitForStarted(10000);
    QThread::msleep(1000);

    QProcess tessary;
    tessary.setProcessEnvironment(environment);
    tessary.setStandardOutputFile(home.filePath(QStringLiteral("tessary.log")));
    tessary.setStandardErrorFile(home.filePath(QStringLiteral("tessary.log")));
    tessary.start(executable, {});
    tessary.waitForStarted(10000);

    const auto stop = [&] {
        // SIGKILL: the quit question would wait for an answer.
        tessary.kill();
        tessary.waitForFinished(5000);
        for (QProcess* process : {&manager, &bus, &server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    };

    Display* x = XOpenDisplay(qPrintable(display));
    Window window = 0;
    for (int i = 0; i < 600 && x && !window; ++i) {
        QThread::msleep(50);
        window = findWindow(x, "Tessary");
    }
    if (!window) {
        std::printf("window_stall_bench: no Tessary window\n");
        if (x)
            XCloseDisplay(x);
        stop();
        return 1;
    }
    QThread::msleep(2000);
    Pinger pinger {x, window, DefaultRootWindow(x), XInternAtom(x, "WM_PROTOCOLS", False),
                   XInternAtom(x, "_NET_WM_PING", False)};
    XSelectInput(x, pinger.root, StructureNotifyMask | SubstructureNotifyMask);
    XSync(x, False);
    const qint64 pid = tessary.processId();

    std::printf("window_stall_bench: %lld pictures, display %s, load %s, pid %lld\n",
                static_cast<long long>(files.size()), qPrintable(display), qPrintable(loadAverage()),
                static_cast<long long>(pid));
    std::fflush(stdout);
    std::optional<double> timelineStart;
    QFile timeline(qEnvironmentVariable("TESSARY_STALL_TIMELINE"));
    if (!timeline.fileName().isEmpty() && !timeline.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::printf("window_stall_bench: cannot write %s\n", qPrintable(timeline.fileName()));
    std::vector<double> batchSentAt; // each batch ping's send time
    std::vector<LongReply> longReplies;
    const auto pingFor = [&](std::vector<double>& delays, const std::function<bool()>& goOn) {
        while (goOn()) {
            const std::vector<double> stolenBefore = timelineStart ? processorTimes().stolenMsPerCore : std::vector<double>();
            const double sent = monotonicSeconds();
            if (const std::optional<double> delay = pinger.roundTrip(60))
                delays.push_back(*delay);
            else
                return false;
            if (timelineStart)
                batchSentAt.push_back(sent);
            if (timelineStart && delays.back() > 16) {
                const std::vector<double> stolenAfter = processorTimes().stolenMsPerCore;
                const int core = lastCoreOf(pid);
                LongReply reply {delays.back(), 0, 0};
                for (size_t c = 0; c < stolenBefore.size() && c < stolenAfter.size(); ++c) {
                    const double taken = stolenAfter[c] - stolenBefore[c];
                    reply.mostFromOneCore = std::max(reply.mostFromOneCore, taken);
                    if (int(c) == core)
                        reply.fromWindowsCore = taken;
                }
                longReplies.push_back(reply);
            }
            if (timelineStart && timeline.isOpen())
                timeline.write(QByteArray::number(sent - *timelineStart, 'f', 3) + ' '
                               + QByteArray::number(delays.back(), 'f', 2) + '\n');
            QThread::usleep(5000);
        }
        return true;
    };

    // The rail's foot (300 wide on the window's trailing side, 108 high at its bottom) holds
    // Cancel while work runs; the pointer rests on it from the start, so that hovering it is no
    // change of its own when it is pressed.
    const QRect client = clientArea(x, window);
    const QPoint cancelSpot(client.right() - 150, client.bottom() - 54);
    const QRect footArea(client.right() - 290, client.bottom() - 100, 280, 90);
    const int cancelAfterMs = qEnvironmentVariableIntValue("TESSARY_STALL_CANCEL_MS");
    if (cancelAfterMs > 0) {
        XTestFakeMotionEvent(x, -1, cancelSpot.x(), cancelSpot.y(), CurrentTime);
        XSync(x, False);
    }

    std::vector<double> idle;
    const QByteArray idleFoot = cancelAfterMs > 0 ? pixelsOf(x, footArea) : QByteArray();
    const double idleEnd = monotonicSeconds() + idleSeconds;
    pingFor(idle, [&] { return monotonicSeconds() < idleEnd; });

    // The hand-over, from a second process as from a file manager.
    const std::optional<std::pair<double, double>> mainBefore = mainThreadSeconds(pid);
    QProcess opener;
    opener.setProcessEnvironment(environment);
    const double handOver = monotonicSeconds();
    timelineStart = handOver;
    if (timeline.isOpen()) // the clock perf's -k CLOCK_MONOTONIC uses too
        timeline.write("# hand-over at " + QByteArray::number(handOver, 'f', 6) + " s (monotonic)\n");
    opener.start(executable, QStringList{QStringLiteral("--open")} + files);

    // Done once under a quarter of a core was used for 5 s in a row (at most 30 minutes).
    std::vector<double> batch;
    double lastBusy = handOver, sampledAt = handOver;
    double lastWorked = handOver; // the last second the process used a quarter of a core
    std::optional<double> sampledCPU = processSeconds(pid);
    // The machine's time at each one-second sample: the first at the hand-over.
    std::vector<std::pair<double, MachineTime>> machineSamples;
    if (const std::optional<MachineTime> time = processorTimes().machine)
        machineSamples.emplace_back(handOver, *time);
    std::optional<double> cancelledAt, cancelAnswer, workShownAt;
    std::optional<QByteArray> footSettled;
    double footSettledAt = 0;
    // The process's CPU time read every 20 ms for 3 s after the click: when the work stopped;
    // and the window's thread's over the first 300 ms: what the answer cost it.
    std::vector<std::pair<double, double>> afterClick;
    std::optional<double> mainAtClick, mainAfterClick;
    const auto readCPU = [&] {
        const double now = monotonicSeconds();
        if (!afterClick.empty() && now - afterClick.back().first < 0.02)
            return;
        if (const std::optional<double> cpu = processSeconds(pid))
            afterClick.emplace_back(now, *cpu);
        if (const auto main = mainThreadSeconds(pid); main && (!mainAtClick || now - *cancelledAt <= 0.3))
            (mainAtClick ? mainAfterClick : mainAtClick) = main->first;
    };
    const auto pressCancel = [&] {
        const QByteArray before = pixelsOf(x, footArea);
        if (!workShownAt) {
            if (before == idleFoot)
                return;
            workShownAt = monotonicSeconds();
        }
        // The foot moves from its idle look to the batch's over a few frames; a click during that
        // change (on a busy machine it takes long) misses the Cancel button, and the change itself
        // would pass for the answer. Click once the foot has kept one look for 200 ms.
        if (!footSettled || *footSettled != before) {
            footSettled = before;
            footSettledAt = monotonicSeconds();
            return;
        }
        if (monotonicSeconds() - footSettledAt < 0.2)
            return;
        cancelledAt = monotonicSeconds();
        readCPU();
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        // The answer: the foot shows something else than Cancel (at most 10 s).
        while (monotonicSeconds() - *cancelledAt < 10) {
            if (pixelsOf(x, footArea) != before) {
                cancelAnswer = (monotonicSeconds() - *cancelledAt) * 1000;
                return;
            }
            readCPU();
            QThread::usleep(2000);
        }
    };
    int removed = -1;
    const bool answered = pingFor(batch, [&] {
        const double now = monotonicSeconds();
        if (cancelAfterMs > 0 && !cancelledAt && now - handOver >= cancelAfterMs / 1000.0)
            pressCancel();
        if (cancelledAt && now - *cancelledAt < 3)
            readCPU();
        if (removeAfterMs > 0 && removed < 0 && now - handOver >= removeAfterMs / 1000.0) {
            removed = 0;
            for (qsizetype i = 1; i < files.size(); i += 2)
                removed += QFile::remove(files.at(i)) ? 1 : 0;
        }
        if (now - sampledAt >= 1) {
            const std::optional<double> cpu = processSeconds(pid);
            if (!cpu || !sampledCPU)
                return false;
            if (*cpu - *sampledCPU >= 0.25 * (now - sampledAt))
                lastBusy = lastWorked = now;
            else if (now - handOver < 5)
                lastBusy = now;
            sampledCPU = cpu;
            sampledAt = now;
            if (const std::optional<MachineTime> time = processorTimes().machine)
                machineSamples.emplace_back(now, *time);
        }
        return now - lastBusy < 5 && now - handOver < 1800;
    });
    opener.waitForFinished(5000);
    const std::optional<std::pair<double, double>> mainAfter = mainThreadSeconds(pid);

    // Scrolling the finished grid: each wheel step down over the grid, then a ping that waits for
    // the step to be handled.
    std::vector<double> scroll;
    if (const int steps = qEnvironmentVariableIntValue("TESSARY_STALL_SCROLL"); answered && steps > 0) {
        XTestFakeMotionEvent(x, -1, client.left() + (client.width() - 300) / 2, client.center().y(), CurrentTime);
        XSync(x, False);
        QThread::msleep(500);
        for (int i = 0; i < steps; ++i) {
            const double start = monotonicSeconds();
            XTestFakeButtonEvent(x, 5, True, CurrentTime);
            XTestFakeButtonEvent(x, 5, False, CurrentTime);
            if (!pinger.roundTrip(60))
                break;
            scroll.push_back((monotonicSeconds() - start) * 1000);
            QThread::msleep(8);
        }
    }

    const QString peak = statusLine(pid, "VmHWM:");
    report("idle", idle);
    report("batch", batch);
    if (!scroll.empty())
        report("scroll", scroll);
    std::printf("batch wall time %.1f s (hand-over to the last busy second); peak memory %s; load %s\n",
                lastBusy - handOver, qPrintable(peak), qPrintable(loadAverage()));
    if (mainBefore && mainAfter)
        std::printf("main thread during the batch: %.1f s on a core, %.1f s waiting for one\n",
                    mainAfter->first - mainBefore->first, mainAfter->second - mainBefore->second);
    reportMachine(machineSamples, batchSentAt, batch);
    if (!longReplies.empty()) {
        std::printf("replies over 16 ms, ms (taken by the hypervisor from the window thread's core, and from the "
                    "core that lost the most):");
        for (const LongReply& reply : longReplies)
            std::printf(" %.1f (%.0f, %.0f)", reply.delay, reply.fromWindowsCore, reply.mostFromOneCore);
        std::printf("\n");
    }
    if (cancelledAt) {
        std::printf("the foot showed the batch at work %.2f s after the hand-over\n", *workShownAt - handOver);
        // The end of the last stretch of at least 50 ms, after the click, that used over 1.5 cores.
        std::optional<double> stoppedAt;
        for (size_t i = 0, j = 0; j < afterClick.size(); ++j) {
            while (i + 1 < j && afterClick[j].first - afterClick[i + 1].first >= 0.05)
                ++i;
            const double span = afterClick[j].first - afterClick[i].first;
            if (span >= 0.05 && (afterClick[j].second - afterClick[i].second) / span > 1.5)
                stoppedAt = afterClick[j].first;
        }
        const QString stopped = stoppedAt ? QString::number((*stoppedAt - *cancelledAt) * 1000, 'f', 0) + QStringLiteral(" ms")
                                          : QStringLiteral("under 50 ms");
        if (cancelAnswer)
            std::printf("cancel pressed %.2f s after the hand-over: shown in %.0f ms; work stopped %s after it "
                        "(%zu CPU readings; the last busy second %.1f s after it); the main thread's CPU in "
                        "the 300 ms after it %.1f ms\n",
                        *cancelledAt - handOver, *cancelAnswer, qPrintable(stopped), afterClick.size(),
                        std::max(0.0, lastWorked - *cancelledAt),
                        mainAtClick && mainAfterClick ? (*mainAfterClick - *mainAtClick) * 1000 : 0.0);
        else
            std::printf("cancel pressed %.2f s after the hand-over: the window showed no change within 10 s\n",
                        *cancelledAt - handOver);
    }
    if (removed >= 0)
        std::printf("%d of the %lld pictures deleted %d ms after the hand-over\n", removed,
                    static_cast<long long>(files.size()), removeAfterMs);
    if (cancelAfterMs > 0 && !cancelledAt)
        std::printf("cancel not pressed: the foot never showed the batch at work\n");
    if (!answered)
        std::printf("window_stall_bench: the window stopped answering (or the process ended)\n");
    XCloseDisplay(x);
    stop();
    return answered ? 0 : 1;
}
