// The browser's side of the capture without a browser: the pipe's NUL-ended framing with its cap,
// the browser's command line, how the protocol's answers to an evaluation are read, and the
// browser process's start and end, with scripts standing in for it.
#include "SpecDiffKit/ChromiumPage.h"
#include "SpecDiffKit/ContractCaptureRun.h"
#include "SpecDiffKit/DevToolsFrames.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace SpecDiff;

TEST(DevToolsFrames, SplitsMessagesAtNulsAcrossPiecesAndDropsThoseOverTheCap)
{
    DevToolsFrames frames(8);
    EXPECT_EQ(frames.feed(QByteArrayView("{\"a\"", 4)), QList<QByteArray>());
    EXPECT_EQ(frames.feed(QByteArrayView(":1}\0{}\0{", 8)), (QList<QByteArray>{"{\"a\":1}", "{}"}));
    // "{12345678": over the cap, dropped up to its NUL wherever the pieces break, and counted.
    EXPECT_EQ(frames.feed(QByteArrayView("12345", 5)), QList<QByteArray>());
    EXPECT_EQ(frames.feed(QByteArrayView("678\0", 4)), QList<QByteArray>());
    EXPECT_EQ(frames.takeDropped(), 1);
    EXPECT_EQ(frames.takeDropped(), 0);
    // Exactly the cap is kept; an empty message is a message.
    EXPECT_EQ(frames.feed(QByteArrayView("12345678\0\0", 10)), (QList<QByteArray>{"12345678", ""}));
}

TEST(ChromiumPage, TheSandboxIsOffOnlyAsRootAndNoFlagWidensWhatAPageMayRead)
{
    const QStringList user = ChromiumPage::arguments(QStringLiteral("/tmp/p"), QSize(1440, 1100), false);
    const QStringList root = ChromiumPage::arguments(QStringLiteral("/tmp/p"), QSize(1440, 1100), true);
    EXPECT_FALSE(user.contains(QStringLiteral("--no-sandbox")));
    EXPECT_TRUE(root.contains(QStringLiteral("--no-sandbox")));
    for (const QString& argument : {QStringLiteral("--headless"), QStringLiteral("--remote-debugging-pipe"),
                                    QStringLiteral("--user-data-dir=/tmp/p"), QStringLiteral("--hide-scrollbars"),
                                    QStringLiteral("--window-size=1440,1100")})
        EXPECT_TRUE(user.contains(argument)) << argument.toStdString();
    for (const QString& argument : user)
        EXPECT_FALSE(argument.contains(QStringLiteral("allow-file-access")) || argument.contains(QStringLiteral("web-security")))
            << argument.toStdString();
}

TEST(ChromiumPage, ReadsAnEvaluationsAnswer)
{
    const auto read = [](const char* json) {
        return ChromiumPage::evaluation(QJsonDocument::fromJson(json).object());
    };
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"string","value":"{\"facts\":{}}"}}})"),
              (Evaluation{QStringLiteral("{\"facts\":{}}"), {}}));
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"undefined"}}})"), Evaluation{});
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"number","value":3}}})"), Evaluation{});
    // The exception's first line, without its stack; the details' text when it has no description.
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"object"},"exceptionDetails":{"text":"Uncaught",
                  "exception":{"description":"TypeError: window.__specDump is not a function\n    at <anonymous>:1:28"}}}})"),
              (Evaluation{std::nullopt, QStringLiteral("TypeError: window.__specDump is not a function")}));
    EXPECT_EQ(read(R"({"id":5,"result":{"exceptionDetails":{"text":"Uncaught"}}})"),
              (Evaluation{std::nullopt, QStringLiteral("Uncaught")}));
    EXPECT_EQ(read(R"({"id":5,"error":{"code":-32000,"message":"Execution context was destroyed."}})"),
              (Evaluation{std::nullopt, QStringLiteral("Execution context was destroyed.")}));
}

namespace {

// A stand-in for the browser: a shell script given as the executable.
QString script(const QTemporaryDir& folder, const char* body)
{
    const QString path = folder.filePath(QStringLiteral("browser"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\n") + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool ended(pid_t pid)
{
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// The processes of a group that have not ended (an orphan's zombie may wait for a reaper).
int liveMembers(pid_t group)
{
    int live = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the name in parentheses: state, parent, group.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            ++live;
    }
    return live;
}

// Opens `page` on an empty file and waits for its broken line.
QString brokenLine(ChromiumPage& page, const QTemporaryDir& folder)
{
    QString why;
    QObject::connect(&page, &ContractPage::broken, [&](const QString& line) { why = line; });
    const QString mockup = folder.filePath(QStringLiteral("mockup.html"));
    QFile(mockup).open(QIODevice::WriteOnly);
    page.open(mockup);
    waitFor([&] { return !why.isEmpty(); }, 10000);
    return why;
}

}

TEST(ChromiumPage, ABrowserThatCannotStartOrEndsAtOnceBreaksThePageWithOneLine)
{
    QTemporaryDir folder;
    {
        ChromiumPage page(ChromiumPage::Options{folder.filePath(QStringLiteral("no-such-browser"))});
        EXPECT_EQ(brokenLine(page, folder), QStringLiteral("chromium could not be started: No such file or directory"));
        EXPECT_EQ(page.process(), 0);
    }
    {
        ChromiumPage page(ChromiumPage::Options{script(folder, "exit 0")});
        EXPECT_EQ(brokenLine(page, folder), QStringLiteral("the browser ended unexpectedly"));
        EXPECT_EQ(page.process(), 0);
    }
}

// A browser that ignores the request to end is killed after the bound, with everything it
// started, before the page is gone; and its private profile goes with it.
TEST(ChromiumPage, TheBrowserNeverOutlivesItsPage)
{
    QTemporaryDir folder;
    const QString tmp = folder.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toLocal8Bit());
    pid_t browser = 0;
    QElapsedTimer clock;
    {
        ChromiumPage::Options options{script(folder, "trap '' TERM\nsleep 30 &\nwait")};
        options.endMs = 200;
        ChromiumPage page(options);
        const QString mockup = folder.filePath(QStringLiteral("mockup.html"));
        QFile(mockup).open(QIODevice::WriteOnly);
        page.open(mockup);
        browser = page.process();
        ASSERT_GT(browser, 0);
        QDirIterator profiles(tmp, {QStringLiteral("browser-profile-*")}, QDir::Dirs, QDirIterator::Subdirectories);
        EXPECT_TRUE(profiles.hasNext());
        waitFor([] { return false; }, 100); // the script has set its trap
        clock.start();
    }
    // It waited out the bound: the request to end was ignored, and the kill came after.
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_TRUE(ended(browser));
    // The group's other member, the script's sleep, is gone too: it was killed with the group, and
    // a killed process leaves the process table a moment after the signal, on its own core.
    EXPECT_TRUE(waitFor([browser] { return liveMembers(browser) == 0; }, 2000)) << liveMembers(browser);
    QDirIterator profiles(tmp, {QStringLiteral("browser-profile-*")}, QDir::Dirs, QDirIterator::Subdirectories);
    EXPECT_FALSE(profiles.hasNext());
    previous.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", previous);
}

// A scripted browser that answers the page's set-up, reports the load, then answers the first
// scene with a message over the cap and the second with a dump: the first scene's line says why,
// the second is captured, and the capture goes on over the pipe as a browser's would.
TEST(ChromiumPage, AnAnswerOverTheCapFailsItsSceneAndTheCaptureGoesOn)
{
    QTemporaryDir folder;
    const auto messages = [&](const QString& name, const QList<QByteArray>& lines) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QByteArray& line : lines)
            file.write(line + QByteArray(1, '\0'));
        return file.fileName();
    };
    // Requests 1 to 5: the tab, the attachment, the page's events, the viewport, the navigation
    // (asked once the viewport is answered).
    const QString setup = messages("setup", {R"({"id":1,"result":{"targetId":"T"}})",
                                             R"({"id":2,"result":{"sessionId":"S"}})",
                                             R"({"id":4,"sessionId":"S","result":{}})",
                                             R"({"id":5,"sessionId":"S","result":{"frameId":"F","loaderId":"L"}})",
                                             R"({"method":"Page.loadEventFired","sessionId":"S","params":{"timestamp":1}})"});
    const QString answer = messages("answer", {R"({"id":7,"sessionId":"S","result":{"result":{"type":"string","value":"{\"facts\":{}}"}}})"});
    const QString body = QStringLiteral("cat '%1' >&4\nsleep 1\nhead -c 17000000 /dev/zero | tr '\\000' a >&4\n"
                                        "printf '\\000' >&4\nsleep 0.3\ncat '%2' >&4\nexec sleep 30")
                             .arg(setup, answer);
    const QString mockup = folder.filePath(QStringLiteral("mockup.html"));
    QFile(mockup).open(QIODevice::WriteOnly);

    QString err;
    QTextStream errStream(&err);
    std::optional<ContractCapture> captured;
    QString failure;
    {
        auto page = std::make_unique<ChromiumPage>(ChromiumPage::Options{script(folder, body.toUtf8().constData())});
        ContractCaptureRun run(
            std::move(page), mockup,
            {Scene::make("first", "done", "grid", "off"), Scene::make("second", "queued", "grid", "off")},
            [&](const ContractCapture& capture) { captured = capture; },
            [&](const QString& why) { failure = why; }, errStream, {10, 10000, 10000});
        waitFor([&] { return captured.has_value() || !failure.isEmpty(); }, 15000);
    }
    errStream.flush();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->facts.size(), 1u);
    EXPECT_TRUE(captured->facts.contains("second"));
    EXPECT_EQ(err, QStringLiteral("spec: scene first produced nothing \u2014 the answer is larger than 16 MiB\n"));
}
