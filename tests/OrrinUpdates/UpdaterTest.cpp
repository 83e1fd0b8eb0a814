/*
 * Tests Updater, which keeps its own copies of the controller's two flags and signals their
 * changes. Each test gets one from make(), over a real UpdateController with an in-memory store
 * and transport, and then works either side: the updater's setters, or the controller's report
 * signal emitted by hand. Reports reach the updater in a later turn of the event loop, so tests
 * wait or process events before they look at it.
 */
#include "OrrinUpdates/Updater.h"

#include "OrrinUpdates/UpdateFixtures.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

using namespace UpdateTesting;

namespace {

struct UpdaterTest : ::testing::Test
{
    QTemporaryDir dir;
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    // Set by make() and owned by the updater's side from then on, so use it only while that
    // updater lives.
    MemoryTransport* transport = nullptr;

    std::unique_ptr<Updater> make()
    {
        auto memory = std::make_unique<MemoryTransport>();
        // Taken before the move below, which leaves `memory` null.
        transport = memory.get();
        UpdateSettings settings;
        settings.feed = QUrl("https://127.0.0.1/feed.xml");
        // The length of an Ed25519 public key, though no such pair was made: the one feed served
        // here has no items, so no signature is ever checked.
        settings.publicKey = QByteArray(32, 'k');
        settings.ourBuild = "57";
        settings.stagingParent = dir.filePath("staging");
        settings.downloadsFolder = dir.filePath("Downloads");
        settings.firstCheckDelayMs = 60 * 60 * 1000; // no automatic check during the test
        auto controller = std::make_unique<UpdateController>(std::move(settings), std::move(memory), store,
                                                             std::make_unique<RecordingPrompts>());
        return std::make_unique<Updater>(std::move(controller));
    }
};

TEST_F(UpdaterTest, StartsWithTheControllersFlags)
{
    // Stored before make(), because the updater takes its starting flags from the controller as it
    // is built.
    store->setBool(UpdateController::automaticKey, false);
    auto updater = make();
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    EXPECT_TRUE(updater->canCheckForUpdates());
}

TEST_F(UpdaterTest, TheSwitchSignalsOnlyChangesAndAlwaysCorrectsTheController)
{
    auto updater = make();
    QSignalSpy changes(updater.get(), &AppUpdater::automaticallyChecksForUpdatesChanged);
    ASSERT_TRUE(updater->automaticallyChecksForUpdates());

    // The controller drifted: the same value again puts it right, without a change signal.
    updater->controller().setAutomaticallyChecksForUpdates(false);
    updater->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater->controller().automaticallyChecksForUpdates());
    // Neither the controller's own change nor the repeated true may signal, since the updater's
    // flag was true throughout.
    EXPECT_EQ(changes.size(), 0);

    updater->setAutomaticallyChecksForUpdates(false);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0], QVariant(false));
    EXPECT_FALSE(updater->controller().automaticallyChecksForUpdates());
    EXPECT_FALSE(store->boolValue(UpdateController::automaticKey));
}

TEST_F(UpdaterTest, FollowsCanCheckReportsOnTheMainThreadAndAMissingValueIsFalse)
{
    auto updater = make();
    QSignalSpy changes(updater.get(), &AppUpdater::canCheckForUpdatesChanged);
    UpdateController& controller = updater->controller();

    emit controller.canCheckForUpdatesReport(QVariant());
    EXPECT_TRUE(updater->canCheckForUpdates()); // applied in a later turn, not from the report
    ASSERT_TRUE(waitFor([&] { return !updater->canCheckForUpdates(); }, 5000));
    ASSERT_EQ(changes.size(), 1);

    // A report from another thread lands on the main thread.
    std::thread reporter([&controller] { emit controller.canCheckForUpdatesReport(QVariant(true)); });
    // After the join the signal has been emitted, but its effect still waits for this thread's
    // event loop.
    reporter.join();
    ASSERT_TRUE(waitFor([&] { return updater->canCheckForUpdates(); }, 5000));
    EXPECT_EQ(changes.size(), 2);

    // The same value again changes nothing.
    emit controller.canCheckForUpdatesReport(QVariant(true));
    // One pass is enough: the report came from this thread, so its call is already queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(UpdaterTest, AReportArrivingAfterTheUpdaterIsGoneDoesNothing)
{
    auto updater = make();
    // Leaves a call queued; no events may run before the reset, or the report would reach a living
    // updater.
    emit updater->controller().canCheckForUpdatesReport(QVariant(false));
    updater.reset();
    QCoreApplication::processEvents(); // must not touch the destroyed updater
    SUCCEED();
}

TEST_F(UpdaterTest, ACheckDisablesCheckingUntilItEnds)
{
    auto updater = make();
    transport->files["https://127.0.0.1/feed.xml"] = feed({});
    // Without the hold the answer could come within the wait below, and the disabled state might
    // pass unseen.
    transport->hold = true;
    updater->checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return !updater->canCheckForUpdates(); }, 5000));
    transport->release();
    EXPECT_TRUE(waitFor([&] { return updater->canCheckForUpdates(); }, 5000));
}

}
