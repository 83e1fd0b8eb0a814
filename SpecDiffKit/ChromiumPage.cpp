/*
 * Runs a headless Chromium as a child process and talks to it over two pipes in the DevTools
 * protocol, as JSON messages each ended by a zero byte. open() starts the browser and sends a
 * chain of requests, each from the answer to the one before, until the page loads and loaded() is
 * emitted; evaluate() then runs scripts in it. Answers come in through a socket notifier and find
 * their callback by request id. A failure goes through breakWith(), which emits broken() later
 * from the event loop, and end() stops the processes and removes the profile.
 */
#include "SpecDiffKit/ChromiumPage.h"

#include "DesignKit/MainThread.h"
#include "Platform/Files/WorkFolders.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Moves a descriptor to 10 or above, close-on-exec, so that none of ours sits on a number the
// child's set-up writes over (0 to 4).
int high(int fd)
{
    // Passes a failed open() or an absent pipe through, so callers can wrap a call without
    // checking it first.
    if (fd < 0)
        return fd;
    // Takes the lowest free number from 10 up. The old descriptor is closed even when this fails
    // and gives -1.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Reset so that a second call does nothing; the number may by then belong to another file.
    fd = -1;
}

// Writes all of `bytes`, or false. A browser gone away makes this EPIPE, never a SIGPIPE that
// would end us: the signal is held for the write and a pending one taken back.
bool writeAll(int fd, const QByteArray& bytes)
{
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // May write only a part, hence the loop. This end of the pipe stays blocking, so a full
        // pipe waits instead of failing.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    if (!ok && errno == EPIPE) {
        const timespec now{0, 0};
        // A zero timeout takes the pending SIGPIPE without waiting. Left pending, it would be
        // delivered as soon as the mask below is restored.
        sigtimedwait(&pipeOnly, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

const QString ended = QStringLiteral("the browser ended unexpectedly");

// The folder the browser made in the temporary folder for its single-instance socket, named by
// the link in its profile: a browser ended by a signal leaves it behind. Only a real folder of
// ours under the browser's own name is removed.
void removeSingletonFolder(const QString& profile)
{
    const QString socket = QFile::symLinkTarget(profile + QStringLiteral("/SingletonSocket"));
    if (socket.isEmpty())
        return;
    const QString folder = QFileInfo(socket).path();
    struct stat status{};
    // lstat() looks at the name itself, so a link to a folder does not pass S_ISDIR.
    if (!QFileInfo(folder).fileName().startsWith(QLatin1String("org.chromium.Chromium."))
        || ::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid())
        return;
    WorkFolders::removeTree(folder);
}

// This process's environment, with the browser's runtime folder (XDG_RUNTIME_DIR, where dconf
// leaves a file of its own) in its profile, which goes when the browser ends.
std::vector<QByteArray> environmentInside(const QString& profile)
{
    std::vector<QByteArray> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        // The inherited entry is left out so that the variable appears once; the "=" keeps longer
        // names that merely begin the same.
        if (!QByteArrayView(*entry).startsWith("XDG_RUNTIME_DIR="))
            variables.emplace_back(*entry);
    }
    variables.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(profile));
    return variables;
}

}

namespace SpecDiff {

ChromiumPage::ChromiumPage() : ChromiumPage(Options{}) {}

ChromiumPage::ChromiumPage(Options options) : m_options(std::move(options)) {}

// Can block for as long as end() waits for the browser; broken() is not emitted.
ChromiumPage::~ChromiumPage()
{
    end();
}

QStringList ChromiumPage::arguments(const QString& profile, QSize viewport, bool asRoot)
{
    QStringList arguments{
        QStringLiteral("--headless"),
        QStringLiteral("--remote-debugging-pipe"),
        QStringLiteral("--user-data-dir=") + profile,
        QStringLiteral("--window-size=%1,%2").arg(viewport.width()).arg(viewport.height()),
        QStringLiteral("--hide-scrollbars"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-extensions"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--disable-crash-reporter"),
        QStringLiteral("--mute-audio"),
    };
    // Chromium will not start its sandbox as root; elsewhere the sandbox stays on.
    if (asRoot)
        arguments.append(QStringLiteral("--no-sandbox"));
    arguments.append(QStringLiteral("about:blank"));
    return arguments;
}

QString ChromiumPage::exceptionLine(const QJsonObject& details)
{
    // A missing key gives an empty object or string, so the chain needs no checks and an empty
    // line means "no description".
    QString line = details.value(QLatin1String("exception")).toObject().value(QLatin1String("description")).toString();
    if (line.isEmpty())
        line = details.value(QLatin1String("text")).toString();
    // The description carries the stack after its first line.
    line = line.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.isEmpty() ? QStringLiteral("the page's script failed") : line;
}

Evaluation ChromiumPage::evaluation(const QJsonObject& response)
{
    // An "error" at the top means the browser rejected the request itself; a script that threw
    // still arrives as a result, with exceptionDetails inside.
    if (response.contains(QLatin1String("error"))) {
        const QString message = response.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
        return Evaluation{std::nullopt, message.isEmpty() ? QStringLiteral("the browser refused the script") : message};
    }
    const QJsonObject result = response.value(QLatin1String("result")).toObject();
    if (result.contains(QLatin1String("exceptionDetails")))
        return Evaluation{std::nullopt, exceptionLine(result.value(QLatin1String("exceptionDetails")).toObject())};
    // The reply's result holds the script's result under the same name:
    // {"result":{"result":{"type":"string","value":"a"}}} gives "a". A value that is not a string
    // gives a default Evaluation.
    const QJsonObject value = result.value(QLatin1String("result")).toObject();
    if (value.value(QLatin1String("type")).toString() == QLatin1String("string"))
        return Evaluation{value.value(QLatin1String("value")).toString(), {}};
    return Evaluation{};
}

void ChromiumPage::open(const QString& path)
{
    DesignKit::requireMainThread("ChromiumPage::open");
    // A second call while the browser runs is ignored, and so is one after a failure, since
    // breakWith() leaves m_broken set.
    if (m_pid || m_broken)
        return;
    m_url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QString why;
    if (!launch(why)) {
        breakWith(why);
        return;
    }
    // The requests are nested because each needs an id from the answer before: the target's, then
    // the session's. With "flatten" the page's messages share this pipe, told apart by their
    // sessionId.
    send(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}}, false,
         [this](const QJsonObject& created) {
             const QString target = created.value(QLatin1String("targetId")).toString();
             send(QStringLiteral("Target.attachToTarget"),
                  {{QStringLiteral("targetId"), target}, {QStringLiteral("flatten"), true}}, false,
                  [this](const QJsonObject& attached) {
                      // From here on requests can be addressed to the page and evaluate() accepts
                      // scripts.
                      m_session = attached.value(QLatin1String("sessionId")).toString();
                      // Sent before navigating, as the browser reports no load events until the
                      // Page domain is enabled. It has no handler, so its answer is ignored.
                      send(QStringLiteral("Page.enable"), {}, true, {});
                      // The mockup is asked for only once the viewport is set: a viewport
                      // change that reaches the tab while it navigates can abort the navigation
                      // without an error, and no load ever comes.
                      send(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                           {{QStringLiteral("width"), m_options.viewport.width()},
                            {QStringLiteral("height"), m_options.viewport.height()},
                            {QStringLiteral("deviceScaleFactor"), 1},
                            {QStringLiteral("mobile"), false}},
                           true, [this](const QJsonObject&) { navigate(); });
                  });
         });
}

void ChromiumPage::navigate()
{
    // m_navigated is set by the answer, so load events before it, such as that of about:blank, do
    // not count as the mockup's.
    send(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), m_url}}, true, [this](const QJsonObject& navigated) {
        const QString error = navigated.value(QLatin1String("errorText")).toString();
        if (!error.isEmpty())
            breakWith(QStringLiteral("the mockup did not load: ") + error);
        else
            m_navigated = true;
    });
}

void ChromiumPage::evaluate(const QString& script, std::function<void(const Evaluation&)> answered)
{
    DesignKit::requireMainThread("ChromiumPage::evaluate");
    // Returns without calling `answered`. A failure while a script is running drops its callback
    // too, so callers must also listen for broken().
    if (m_broken || m_session.isEmpty())
        return;
    // The number send() is about to use: with m_nextId at 7, the callback is stored under 8 and
    // send() counts up to 8. No other send() may come between.
    const int id = m_nextId + 1;
    m_evaluations.emplace(id, std::move(answered));
    // A script that returns a promise is answered once it settles. The empty handler keeps the id
    // out of m_pending; onMessage() finds it in m_evaluations.
    send(QStringLiteral("Runtime.evaluate"),
         {{QStringLiteral("expression"), script},
          {QStringLiteral("returnByValue"), true},
          {QStringLiteral("awaitPromise"), true}},
         true, {});
}

bool ChromiumPage::launch(QString& why)
{
    const QString executable = m_options.executable.isEmpty()
        ? QStandardPaths::findExecutable(QStringLiteral("chromium"))
        : m_options.executable;
    if (executable.isEmpty()) {
        why = QStringLiteral("chromium was not found on PATH (scripts/install-deps installs it)");
        return false;
    }
    const FileResult<QString> parent = WorkFolders::userTemporaryFolder();
    // When the parent folder failed, its error is passed on, so the one check below covers both
    // steps.
    const FileResult<QString> profile =
        parent ? WorkFolders::createUniqueFolder(parent.value(), QStringLiteral("browser-profile-")) : parent;
    if (!profile) {
        why = QStringLiteral("no private folder for the browser's profile: ") + profile.error().text;
        return false;
    }
    // Stored before the steps that can still fail, so that end() removes the folder after a failed
    // launch too.
    m_profile = profile.value();

    // Everything the child needs is made before the fork: after it, only calls that are safe
    // in a copy of a threaded process.
    const QByteArray program = QFile::encodeName(executable);
    std::vector<QByteArray> held{program};
    for (const QString& argument : arguments(m_profile, m_options.viewport, geteuid() == 0))
        held.push_back(argument.toLocal8Bit());
    // These pointers lead into `held`, so they are taken once it is complete, and it must stay
    // unchanged until the fork.
    std::vector<char*> argv;
    for (QByteArray& argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables = environmentInside(m_profile);
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int toBrowser[2], fromBrowser[2], report[2];
    // The comma expression fills `why` and returns false in one statement.
    if (pipe2(toBrowser, O_CLOEXEC) != 0)
        return why = QStringLiteral("no pipe to the browser: ") + QString::fromLocal8Bit(strerror(errno)), false;
    if (pipe2(fromBrowser, O_CLOEXEC) != 0) {
        ::close(toBrowser[0]);
        ::close(toBrowser[1]);
        return why = QStringLiteral("no pipe from the browser: ") + QString::fromLocal8Bit(strerror(errno)), false;
    }
    // The browser can start without this pipe; a failed exec then shows only as a browser that
    // ended.
    if (pipe2(report, O_CLOEXEC) != 0)
        report[0] = report[1] = -1;
    int browserIn = high(toBrowser[0]);
    int browserOut = high(fromBrowser[1]);
    int reportIn = high(report[0]);
    int reportOut = high(report[1]);
    int nothing = high(::open("/dev/null", O_RDWR | O_CLOEXEC));
    m_toBrowser = high(toBrowser[1]);
    m_fromBrowser = high(fromBrowser[0]);
    // Read before the fork so that the child can tell whether its parent is still the same
    // process.
    const pid_t parentPid = getpid();

    const pid_t pid = fork();
    if (pid == 0) {
        // A group of its own, so that ending it reaches the browser's helpers too; and it dies
        // with us, however we end.
        setpgid(0, 0);
        // Linux ties this signal to the thread that forked, here the main thread. Forked from a
        // shorter-lived one, the browser would be killed when that thread ended.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl(), no signal would come; a changed parent id reveals
        // that.
        if (getppid() != parentPid)
            _exit(127);
        if (nothing >= 0) {
            dup2(nothing, 0);
            dup2(nothing, 1);
            dup2(nothing, 2);
        }
        // Chromium's debugging pipe reads from descriptor 3 and writes to 4. dup2() clears
        // close-on-exec on the copies, so these two survive the exec while the originals close.
        // Copying a descriptor onto its own number would leave the flag set, hence high().
        if (dup2(browserIn, 3) < 0 || dup2(browserOut, 4) < 0)
            _exit(127);
        // Returns only on failure; the lines after it send the error number to the parent.
        execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        if (reportOut >= 0) {
            ssize_t written = ::write(reportOut, &error, sizeof error);
            (void)written;
        }
        // Not exit(), which would run the parent's exit handlers and flush its buffers from the
        // copy.
        _exit(127);
    }
    // Saved because closing descriptors can change errno.
    const int forkError = errno;
    // The child's ends must be closed here too: while we held a writing end, neither the read of
    // the report below nor the one from the browser would ever see the pipe's end.
    closeFd(browserIn);
    closeFd(browserOut);
    closeFd(reportOut);
    closeFd(nothing);
    if (pid < 0) {
        closeFd(reportIn);
        closeFd(m_toBrowser);
        closeFd(m_fromBrowser);
        why = QStringLiteral("chromium could not be started: ") + QString::fromLocal8Bit(strerror(forkError));
        return false;
    }
    setpgid(pid, pid); // the child does it too; whichever comes first
    m_pid = pid;
    int execError = 0;
    // Blocks until the child's exec. A successful one closes the report pipe and read() gives 0
    // bytes; a failed one sends its errno.
    if (reportIn >= 0) {
        ssize_t n;
        do
            n = ::read(reportIn, &execError, sizeof execError);
        while (n < 0 && errno == EINTR);
        if (n != ssize_t(sizeof execError))
            execError = 0;
        closeFd(reportIn);
    }
    if (execError != 0) {
        // Reaps the child, which has already given up, and closes the pipes.
        end();
        why = QStringLiteral("chromium could not be started: ") + QString::fromLocal8Bit(strerror(execError));
        return false;
    }
    // onReadable() reads until nothing is left, which on a blocking pipe would hang the event
    // loop.
    fcntl(m_fromBrowser, F_SETFL, fcntl(m_fromBrowser, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_fromBrowser, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ChromiumPage::onReadable);
    return true;
}

void ChromiumPage::send(const QString& method, const QJsonObject& params, bool inPage, Handler handler)
{
    if (m_broken || m_toBrowser < 0)
        return;
    // One counter serves both m_pending and m_evaluations, so an id stands in at most one of them.
    const int id = ++m_nextId;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        message.insert(QStringLiteral("params"), params);
    if (inPage)
        message.insert(QStringLiteral("sessionId"), m_session);
    if (handler)
        m_pending.emplace(id, std::move(handler));
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The zero byte ends the message. It cannot occur inside, because JSON escapes control
    // characters.
    bytes.append('\0');
    // The handler is already stored at this point; breakWith() clears it again.
    if (!writeAll(m_toBrowser, bytes))
        breakWith(ended);
}

void ChromiumPage::onReadable()
{
    char buffer[65536];
    bool closed = false;
    QList<QByteArray> messages;
    for (;;) {
        const ssize_t n = ::read(m_fromBrowser, buffer, sizeof buffer);
        if (n > 0) {
            messages += m_frames.feed(QByteArrayView(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the pipe's end, and an error other than "nothing to read now" counts as one. Acted
        // on only after the messages read so far, so that last answers still arrive.
        closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // A callback may delete this page; the pointer then turns null and is checked before a member
    // is touched again.
    QPointer<ChromiumPage> self(this);
    for (const QByteArray& bytes : messages) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (document.isObject())
            onMessage(document.object());
        if (!self || m_broken)
            return;
    }
    // The map is emptied before the callbacks run, so an evaluate() called from one of them goes
    // into a fresh map and not the one being walked.
    if (m_frames.takeDropped() > 0) {
        // Scenes are asked one at a time, so an answer too large to hold is the outstanding one.
        for (auto& [id, answered] : std::exchange(m_evaluations, {}))
            answered(Evaluation{std::nullopt, QStringLiteral("the answer is larger than 16 MiB")});
        if (!self)
            return;
    }
    if (closed)
        breakWith(ended);
}

void ChromiumPage::onMessage(const QJsonObject& message)
{
    const QJsonValue id = message.value(QLatin1String("id"));
    // A numeric id marks an answer to a request; messages without one are events.
    if (id.isDouble()) {
        const int number = id.toInt();
        if (const auto evaluation = m_evaluations.find(number); evaluation != m_evaluations.end()) {
            // Taken out and erased before the call, since the callback may start another
            // evaluation or delete the page. No member is used afterwards.
            auto answered = std::move(evaluation->second);
            m_evaluations.erase(evaluation);
            answered(ChromiumPage::evaluation(message));
            return;
        }
        const auto pending = m_pending.find(number);
        // Requests sent without a handler end here, even when the answer is an error.
        if (pending == m_pending.end())
            return;
        // Moved out first because a handler may call breakWith(), which clears m_pending, or add
        // entries through send().
        Handler handler = std::move(pending->second);
        m_pending.erase(pending);
        // A refused request that has a handler breaks the page: the steps of open() cannot go on
        // without their answers.
        if (message.contains(QLatin1String("error"))) {
            breakWith(QStringLiteral("the browser refused a request: ")
                      + message.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString());
            return;
        }
        handler(message.value(QLatin1String("result")).toObject());
        return;
    }
    if (message.value(QLatin1String("method")).toString() == QLatin1String("Page.loadEventFired")
        && message.value(QLatin1String("sessionId")).toString() == m_session && m_navigated)
        emit loaded();
}

void ChromiumPage::breakWith(const QString& why)
{
    // The first reason wins; later failures are dropped, so broken() is emitted once.
    if (m_broken)
        return;
    m_broken = true;
    m_pending.clear();
    m_evaluations.clear();
    // Heard from the event loop, never from inside the call that asked.
    QTimer::singleShot(0, this, [this, why] {
        // Cleaned up before the signal, whose receiver may delete the page. The timer is bound to
        // this object, so a page deleted earlier gets no call.
        end();
        emit broken(why);
    });
}

// Can be called again, as each resource is reset once released. Blocks the calling thread until
// the browser is gone.
void ChromiumPage::end()
{
    // Removed before its descriptor is closed, so that it does not watch a closed or reused
    // number.
    m_notifier.reset();
    closeFd(m_toBrowser); // the browser reads the end of its pipe as the end of the session
    if (m_pid > 0) {
        // A negative id signals the whole process group, helpers included.
        kill(-m_pid, SIGTERM);
        QElapsedTimer clock;
        clock.start();
        siginfo_t info{};
        for (;;) {
            // Waited for without reaping: while the browser is a zombie its group id stays ours,
            // so the kill below reaches only our own processes.
            info.si_pid = 0;
            // With WNOHANG a running child leaves si_pid at 0, so the browser's own id there means
            // it has exited.
            if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == m_pid)
                break;
            // After endMs without an exit the wait stops and SIGKILL follows.
            if (clock.elapsed() >= m_options.endMs)
                break;
            QThread::msleep(10);
        }
        // Sent after an orderly exit too, as helpers in the group can outlive the browser.
        kill(-m_pid, SIGKILL);
        // Reaps the browser; from here on the system may give its id to another process.
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = 0;
    }
    closeFd(m_fromBrowser);
    if (!m_profile.isEmpty()) {
        // Comes first because the folder's name is read from a link inside the profile. Both go
        // only after the processes were killed, so that the browser does not write into them
        // again.
        removeSingletonFolder(m_profile);
        WorkFolders::removeTree(m_profile);
        m_profile.clear();
    }
}

}
