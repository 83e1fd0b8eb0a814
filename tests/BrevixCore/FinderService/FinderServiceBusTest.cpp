/*
 * Exercises the file-opening service over D-Bus, from a client's call to the handler or opener
 * that receives the paths. The fixture registers the service on a private bus in the test's
 * thread, and a client on a worker thread calls it while the test's thread processes events. Tests
 * then compare the reply the client got with what reached the handler, the queue and the
 * activation counter. FinderService is reached through static functions, so its state is reset
 * around each test.
 */
#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent>

#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>

namespace {

// A private session bus for the test, so that the service never claims its name on the user's
// own bus. Skips when no bus daemon can be started.
class FinderServiceBusTest : public ::testing::Test
{
protected:
    // A skip here still leads to TearDown, possibly before m_server exists, which is why TearDown
    // checks the pointer.
    void SetUp() override
    {
        if (const QString failure = m_busDaemon.start(); !failure.isEmpty())
            GTEST_SKIP() << failure.toStdString();
        m_address = m_busDaemon.address();
        m_server = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, "finder-server"));
        if (!m_server->isConnected())
            GTEST_SKIP() << "no connection to the private session bus";

        // Reset first, then install the activator, and register on the bus last, so that no call
        // can arrive before the service is in its starting state.
        FinderService::resetForTesting();
        FinderService::setActivator([this] { ++activations; });
        ASSERT_TRUE(m_bus.registerOn(*m_server));
        // Expected paths are built on the canonical folder and compared as text, so a symbolic
        // link on the way to the temporary folder can't make them differ.
        root = QFileInfo(m_dir.path()).canonicalFilePath();
    }

    void TearDown() override
    {
        FinderService::resetForTesting();
        if (m_server) {
            m_server->unregisterService(FinderServiceBus::serviceName);
            m_server->unregisterObject(FinderServiceBus::objectPath);
            // Qt keeps connections by name for the whole process. If the name stayed in use, the
            // next connectToBus with it would return this connection instead of one to the new
            // daemon.
            QDBusConnection::disconnectFromBus("finder-server");
        }
    }

    // Runs `work` as another program would, through its own connection on another thread, while
    // this thread serves the calls it makes.
    template<typename Work>
    auto fromAnotherProgram(Work work)
    {
        const QString address = m_address;
        auto reply = QtConcurrent::run([address, work] {
            // The optional carries the answer out of the inner scope, whatever type `work`
            // returns, without needing a default value for it first.
            std::optional<decltype(work(std::declval<QDBusConnection&>()))> answer;
            {
                // The inner scope ends the client's own handle before the named connection is
                // dropped, so that nothing still holds it.
                QDBusConnection client = QDBusConnection::connectToBus(address, "finder-client");
                answer = work(client);
            }
            QDBusConnection::disconnectFromBus("finder-client");
            return *answer;
        });
        // The registered service answers from this thread, so simply waiting for the worker would
        // leave both sides blocked. Each round handles pending events for up to 20 ms and then
        // looks at the future again; 30 seconds without an answer fails the test.
        QDeadlineTimer deadline(30000);
        while (!reply.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(reply.isFinished());
        reply.waitForFinished();
        return reply.result();
    }

    QDBusMessage call(const QStringList& paths, const QString& method = FinderService::message)
    {
        return fromAnotherProgram([paths, method](QDBusConnection& client) {
            QDBusInterface service(FinderServiceBus::serviceName, FinderServiceBus::objectPath,
                                   FinderServiceBus::interfaceName, client);
            // An interface that can't be reached becomes an error message, so callers check only
            // the type and error name of one kind of result.
            return service.isValid() ? service.call(method, paths)
                                     : QDBusMessage::createError(service.lastError());
        });
    }

    // The same through `tessary --open`'s helper.
    FinderServiceBus::Handover handOver(const QStringList& paths)
    {
        return fromAnotherProgram(
            [paths](QDBusConnection& client) { return FinderServiceBus::handToRunningInstance(client, paths); });
    }

    // Gives up only the name; the connection and the object stay. To a client it looks as if no
    // instance were running.
    void releaseName() { m_server->unregisterService(FinderServiceBus::serviceName); }

    QString file(const QString& name)
    {
        QFile f(root + '/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    }

    QString root;
    int activations = 0;

private:
    // Members are destroyed in reverse order, so the daemon, declared first, outlives the
    // connection that uses it.
    PrivateSessionBus m_busDaemon;
    QString m_address;
    std::unique_ptr<QDBusConnection> m_server;
    FinderServiceBus m_bus;
    QTemporaryDir m_dir;
};

TEST_F(FinderServiceBusTest, HandsTheAcceptedPathsToTheHandler)
{
    QList<QStringList> calls;
    FinderService::setHandler([&](const QStringList& paths) { calls.append(paths); });
    const QString photo = file("photo.jpg");
    QDir(root).mkpath("Album");

    // The relative name, the text file and the path with ".." are refused, while the file URL is
    // turned into a plain path. Had ".." been resolved, the photo would be listed twice.
    const QDBusMessage reply = call({"relative.jpg", photo, file("notes.txt"), root + "/Album/../photo.jpg",
                                     "file://" + root + "/Album"});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QStringList accepted({photo, root + "/Album"});
    EXPECT_EQ(reply.arguments().value(0).toStringList(), accepted);
    // One request makes one handler call with the whole list, and one activation, however many
    // paths it holds.
    EXPECT_EQ(calls, QList<QStringList>({accepted}));
    EXPECT_EQ(activations, 1);
}

TEST_F(FinderServiceBusTest, NoImagesInTheSelection)
{
    // One path exists but is no picture; the other has a picture's extension but doesn't exist.
    // With nothing left, the caller gets an error, and nothing is queued or brought to the front.
    const QDBusMessage reply = call({file("a.txt"), root + "/missing.jpg"});
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), FinderServiceBus::noImagesError);
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("No images in the selection."));
    EXPECT_TRUE(FinderService::pending().isEmpty());
    EXPECT_EQ(activations, 0);
}

TEST_F(FinderServiceBusTest, QueuedUntilTheHandlerIsInstalled)
{
    const QString a = file("a.png");
    // With no handler the call still succeeds, because the path is accepted and kept.
    ASSERT_EQ(call({a}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(FinderService::pending(), QStringList({a}));

    QList<QStringList> calls;
    // Installing the handler passes on the waiting paths at once, inside setHandler, so the check
    // below needs no event loop.
    FinderService::setHandler([&](const QStringList& paths) { calls.append(paths); });
    EXPECT_EQ(calls, QList<QStringList>({{a}}));
}

TEST_F(FinderServiceBusTest, OpenHandsFilesToTheRunningInstance)
{
    QList<QStringList> calls;
    FinderService::setHandler([&](const QStringList& paths) { calls.append(paths); });
    const QString photo = file("photo.jpg");
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so the helper on the worker thread sees
    // this change. It is put back before the expectations, so a failure can't leave it altered.
    QDir::setCurrent(root);
    const FinderServiceBus::Handover relative = handOver({"photo.jpg"});
    QDir::setCurrent(previous);
    EXPECT_TRUE(relative.reached);
    EXPECT_TRUE(relative.error.isEmpty());
    EXPECT_EQ(calls, QList<QStringList>({{photo}})) << "a relative name is made absolute by the caller";

    // The service refuses "." and ".."; the caller resolves them in the user's own arguments.
    QDir(root).mkpath("Album");
    QDir::setCurrent(root + "/Album");
    // Seen from Album, "../photo.jpg" is the photo, "." is Album itself, and Album/../Album/..
    // comes out as the root folder.
    const FinderServiceBus::Handover upwards = handOver({"../photo.jpg", ".", root + "/Album/../Album/.."});
    QDir::setCurrent(previous);
    EXPECT_TRUE(upwards.reached && upwards.error.isEmpty()) << upwards.error.toStdString();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.last(), (QStringList{photo, root + "/Album", root}));
    // Back to one recorded call, so the final count shows that neither the refused nor the
    // unreachable hand-over added any.
    calls.removeLast();

    const FinderServiceBus::Handover refused = handOver({file("notes.txt")});
    // Being reached and being accepted are separate: a running instance that refuses the files
    // sets `reached` and also gives its error text.
    EXPECT_TRUE(refused.reached);
    EXPECT_EQ(refused.error, QStringLiteral("No images in the selection."));

    releaseName();
    EXPECT_FALSE(handOver({photo}).reached) << "no instance: the caller starts one";
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(FinderServiceBusTest, OpenFilesTakesPresetsTooAndSplitsThem)
{
    QList<FinderService::Split> opened;
    FinderService::setOpener([&](const FinderService::Split& split) { opened.append(split); });
    const QString preset = file("Web.BREVIXPRESET");
    const QString photo = file("photo.jpg");
    const QString missing = root + "/missing.brevixpreset";
    // The missing preset is left out of the reply but still goes to the opener. The relative one
    // goes to neither, and the text file is dropped from the others.
    const QDBusMessage reply =
        call({preset, "relative.brevixpreset", missing, photo, file("notes.txt")}, FinderServiceBus::openMethod);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toStringList(), QStringList({preset, photo}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].presets, QStringList({preset, missing})) << "every checked preset, for the import to tell";
    EXPECT_EQ(opened[0].others, QStringList({photo})) << "the files taken, in order";
    EXPECT_TRUE(opened[0].othersAccepted);

    // A preset that doesn't exist can't carry a request alone: the caller gets the error and the
    // opener isn't called, so the count stays at one.
    const QDBusMessage refused = call({root + "/missing.brevixpreset", file("a.txt")}, FinderServiceBus::openMethod);
    EXPECT_EQ(refused.errorName(), FinderServiceBus::noImagesError);
    EXPECT_EQ(opened.size(), 1);

    // `tessary --open` goes through it, so a preset reaches a running instance.
    EXPECT_TRUE(handOver({preset}).error.isEmpty());
    EXPECT_EQ(opened.last().presets, QStringList({preset}));
}

}
