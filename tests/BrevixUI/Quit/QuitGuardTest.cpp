/*
 * Checks what the application does at its edges: whether it may quit, what it tidies at launch and
 * where files handed to it go. The guard reaches the model and the watched folders through static
 * slots, so the fixture fills those for a test and empties them afterwards. Questions, warnings
 * and the end of the run are replaced by recorders, which lets a test count them and carry on
 * after a "quit". Much of the work is finished later through signals, workers or timed passes, so
 * these tests wait for a result where it does not come at once.
 */
#include "BrevixUI/Quit/QuitGuard.h"

#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Quit/QuitAlerts.h"

#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Defaults/DefaultsKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace QueueItems;
using namespace std::chrono_literals;

namespace {

// Answers every question with the preset value and keeps the text. The value is false at first, so
// a test that expects the run to end after a question has to say yes beforehand.
class RecordingAlerts : public QuitAlerts
{
public:
    bool confirmQuit(const QuitQuestion& question) override
    {
        questions.append(question.message);
        return answer;
    }
    void warn(const QString& message) override { warnings.append(message); }

    bool answer = false;
    QStringList questions;
    QStringList warnings;
};

class QuitGuardTest : public QueueFixture
{
protected:
    void SetUp() override
    {
        // The service is shared by the whole process, so anything an earlier test left there is
        // cleared before this test's handler is set.
        FinderService::resetForTesting();
        FinderService::setHandler([this](const QStringList& paths) { delivered.append(paths); });
    }

    void TearDown() override
    {
        // The guard goes first, and then the slots are emptied. They are static and would
        // otherwise carry callbacks that point into this fixture over to the next test.
        guard.reset();
        QuitGuard::setModel({});
        QuitGuard::setWatch({});
        FinderService::resetForTesting();
    }

    // Replaces the alerts, the end of the run and the delays, and keeps the rest of the given
    // options, such as the staging folder. A test that needs its own endRun has to build the guard
    // by hand.
    void makeGuard(QuitGuard::Options options = {})
    {
        options.alerts = alerts;
        // Counts the end and does not carry it out, so the test process stays alive.
        options.endRun = [this] { ++ended; };
        // Delays of a few milliseconds, so that tests which wait for the passes stay short.
        options.passDelays = {1ms, 5ms, 10ms};
        guard.reset(); // one guard at a time, as in the application
        guard = std::make_unique<QuitGuard>(*qApp, *defaults, std::move(options));
    }

    // The slot keeps a reference to the model and no share in it, so the caller has to keep the
    // model alive while the guard may ask for it.
    void withModel(AppModel& model)
    {
        QuitGuard::setModel([&model] { return &model; });
    }

    // The first part reports how many images are in hand, the second counts each flush.
    void withWatch(int inHand)
    {
        QuitGuard::setWatch([this, inHand] {
            return QuitGuard::WatchHand{[inHand] { return inHand; }, [this] { ++flushed; }};
        });
    }

    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::unique_ptr<QuitGuard> guard;
    QList<QStringList> delivered;
    int ended = 0;
    int flushed = 0;
};

TEST_F(QuitGuardTest, AsksWhileCopiesAreUnsavedAndEndsOnlyWhenConfirmed)
{
    auto model = modelOf({item(1, "a.jpg", 1000, ItemStatus::ready(), 300)});
    makeGuard();
    guard->requestQuit();
    EXPECT_EQ(ended, 1) << "no model in the slot yet: nothing to lose, so it quits at once";
    EXPECT_TRUE(alerts->questions.isEmpty());
    ended = 0;
    QCoreApplication::processEvents(); // the run went on after all: the next request asks again

    withModel(*model);
    guard->requestQuit();
    // One picture that is ready but not saved is enough to ask. The answer is no, so the count of
    // ends stays at 0 until the same request is made again with a yes.
    EXPECT_EQ(alerts->questions, QStringList({"1 image is compressed but not saved."}));
    EXPECT_EQ(ended, 0);
    alerts->answer = true;
    guard->requestQuit();
    EXPECT_EQ(ended, 1);
    QCoreApplication::processEvents();

    // A slot that returns null means there is no model, so the next question can come only from
    // the watched folder.
    QuitGuard::setModel([] { return nullptr; });
    withWatch(1);
    alerts->answer = false;
    guard->requestQuit();
    EXPECT_EQ(alerts->questions.last(), QStringLiteral("A watched folder still has 1 image in hand."));
    guard->willTerminate();
    // Called twice on purpose: a repeated notice must not flush again.
    guard->willTerminate();
    EXPECT_EQ(flushed, 1) << "the digest is flushed once on the way out";
}

TEST_F(QuitGuardTest, SignalsAndASilentSessionEndQuitUnasked)
{
    auto model = modelOf({item(1, "a.jpg", 1000, ItemStatus::ready(), 300)});
    withModel(*model);
    makeGuard({});
    // Has to come before the signals are raised. By default SIGTERM and SIGINT end the process,
    // and launching is what makes the guard take them over.
    guard->launch();

    ::raise(SIGTERM);
    // The end is waited for because it need not have happened by the time raise() returns.
    ASSERT_TRUE(waitFor([&] { return ended == 1; }, 5000));
    ::raise(SIGINT);
    ASSERT_TRUE(waitFor([&] { return ended == 2; }, 5000));
    EXPECT_TRUE(alerts->questions.isEmpty());

    // False means the session allows no questions. The guard then agrees to the end, although the
    // copy is still unsaved.
    EXPECT_TRUE(guard->sessionEnds(false));
    EXPECT_TRUE(alerts->questions.isEmpty());
}

TEST_F(QuitGuardTest, ASessionEndThatAllowsInteractionAsks)
{
    auto model = modelOf({item(1, "a.jpg", 1000, ItemStatus::ready(), 300)});
    withModel(*model);
    makeGuard();
    // The recorded answer is no, so the guard objects to the end of the session after asking once.
    EXPECT_FALSE(guard->sessionEnds(true));
    EXPECT_EQ(alerts->questions.size(), 1);
}

TEST_F(QuitGuardTest, AQuitEventIsHeldBackButAnEndOnceDecidedAsksNothingMore)
{
    auto model = modelOf({item(1, "a.jpg", 1000, ItemStatus::ready(), 300)});
    withModel(*model);
    // On the way out the application closes its windows, and the last main window asks the
    // guard again: that must not bring the question back once a signal decided the end.
    QList<bool> mayEndWhileEnding;
    // Built without makeGuard(), which would replace the endRun this test depends on.
    QuitGuard::Options options;
    options.alerts = alerts;
    options.passDelays = {1ms, 5ms, 10ms};
    options.endRun = [&] {
        ++ended;
        // Asks the guard from inside the end itself, as a closing window would, and keeps the
        // answer for the check below.
        mayEndWhileEnding.append(guard->shouldTerminate());
    };
    guard = std::make_unique<QuitGuard>(*qApp, *defaults, std::move(options));
    guard->launch();

    QEvent quit(QEvent::Quit);
    // Starts out accepted, so that finding it not accepted afterwards proves the guard turned it
    // down.
    quit.setAccepted(true);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(alerts->questions.size(), 1);
    EXPECT_FALSE(quit.isAccepted());

    for (const int number : {SIGTERM, SIGHUP}) {
        const int before = ended;
        ::raise(number);
        ASSERT_TRUE(waitFor([&] { return ended == before + 1; }, 5000)) << number;
    }
    // One answer for each of the two signals, both yes. The single question counted after it is
    // the one the quit event raised earlier.
    EXPECT_EQ(mayEndWhileEnding, QList<bool>({true, true}));
    EXPECT_EQ(alerts->questions.size(), 1);
}

TEST_F(QuitGuardTest, StagingSweepKeepsTheYoungTheHiddenTheForeignAndLinks)
{
    QTemporaryDir staging;
    // Makes an empty folder, or a link to the fixture's own folder, and sets its times back by the
    // given number of seconds.
    const auto entry = [&](const QString& name, qint64 ageSeconds, bool link = false) {
        const QString path = staging.filePath(name);
        if (link)
            EXPECT_EQ(::symlink(dir.path().toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
        else
            EXPECT_TRUE(QDir().mkpath(path));
        const timespec when{::time(nullptr) - ageSeconds, 0};
        const timespec times[2] = {when, when};
        // Stamps the link itself. Without the flag the times would go to the folder it points to,
        // and the link would look new.
        EXPECT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // The two ages lie one second either side of an hour: 3599 is kept and 3601 is swept. The
    // entries after them are old enough, so they stay for another reason: a leading dot, a foreign
    // name or being a link.
    entry("brevix-staging-young", 3599);
    entry("brevix-staging-old", 3601);
    entry(".brevix-staging-hidden", 9000);
    entry("other-old", 9000);
    entry("brevix-staging-link", 9000, true);

    QuitGuard::Options options;
    options.stagingFolder = staging.path();
    makeGuard(std::move(options));
    guard->launch();
    QFuture<int> sweep = guard->stagingSweep();
    ASSERT_TRUE(waitFor([&] { return sweep.isFinished(); }, 10000));
    // The result is the number of entries removed, here just the old one.
    EXPECT_EQ(sweep.result(), 1);
    // Hidden entries have to be asked for, or the dotted folder would be absent from the list even
    // if it was kept. Sorting makes the comparison independent of the order on disk.
    QStringList left = QDir(staging.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({".brevix-staging-hidden", "brevix-staging-link", "brevix-staging-young", "other-old"}));
}

TEST_F(QuitGuardTest, TheFirstLaunchSizesTheFirstWindowToTheScreenOnce)
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tessary"));
    window.resize(300, 200);
    window.show();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QuitGuard::Options options;
    options.stagingFolder = dir.path();
    // Passed as a copy, because the same options are used again for the second guard.
    makeGuard(options);
    guard->launch();
    // The stored mark that the second launch finds, which is why that one leaves the window alone.
    EXPECT_TRUE(defaults->boolValue(DefaultsKeys::hasOpenedOnce));
    // With the frame the desktop draws (estimated while none is known).
    ASSERT_TRUE(waitFor([&] { return window.geometry().marginsAdded(WindowPlacement::frameMargins(window)) == available; },
                        5000));

    // Back to the small size, so that any resizing by the second launch would show.
    window.resize(300, 200);
    makeGuard(options);
    guard->launch();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(300, 200)) << "a later launch resizes nothing";
}

TEST_F(QuitGuardTest, PresetsAreImportedWhateverTheirCaseAndPicturesDelivered)
{
    auto model = modelOf({});
    withModel(*model);
    makeGuard();
    const QString preset = dir.filePath("A.BREVIXPRESET");
    // write() returns something that counts as true when it fails, so false is the good outcome.
    ASSERT_FALSE(PresetFile::write(CustomPreset{CustomPreset::freshID(), "Web", CompressionSettings(), "1.0"}, preset));
    const QStringList photos = pictures(2);

    // The preset sits between two pictures, so the split has to pick it out and still hand over
    // the pictures as one delivery in their order.
    guard->openFiles({photos[0], preset, photos[1]});
    EXPECT_TRUE(waitFor([&] { return model->presets().customPresets().size() == 1; }))
            << "read on a worker, added here";
    EXPECT_TRUE(alerts->warnings.isEmpty());
    EXPECT_EQ(delivered, QList<QStringList>({photos}));

    const QString broken = dir.filePath("broken.brevixpreset");
    // Opening it for writing creates an empty file, which has the right extension but holds no
    // preset.
    QFile(broken).open(QIODevice::WriteOnly);
    guard->openFiles({broken, dir.filePath("missing.brevixpreset")});
    EXPECT_TRUE(waitFor([&] { return alerts->warnings.size() == 2; })) << "one alert for each, in turn";
    // Still the one delivery from before: a request with presets alone must not call the handler
    // with an empty list.
    EXPECT_EQ(delivered.size(), 1) << "no pictures, nothing delivered";

    QuitGuard::setModel({});
    guard->openFiles({broken});
    EXPECT_EQ(alerts->warnings.size(), 2) << "without a model presets are ignored";
}

TEST_F(QuitGuardTest, OpeningFilesLeavesOneMainWindow)
{
    makeGuard();
    QMainWindow first, second, third;
    // The object name is what marks a window as a main one for the guard.
    for (QMainWindow* w : {&first, &second, &third})
        w->setObjectName(QStringLiteral("main"));
    first.show();
    guard->openFiles({dir.filePath("nothing.txt")}); // refused files still schedule the passes
    second.show(); // the request opened another window
    ASSERT_TRUE(waitFor([&] { return !second.isVisible(); }, 5000));
    EXPECT_TRUE(first.isVisible());

    // Two already shown at the request: the lower number stays.
    third.show();
    // The list follows the order of the windows, and first comes before third. The next request
    // keeps the front of it and closes the rest.
    ASSERT_EQ(QuitGuard::mainWindows(), (QList<QWidget*>{&first, &third}));
    // An empty request schedules the passes as well, so no file is needed to trigger the tidying.
    guard->openFiles({});
    ASSERT_TRUE(waitFor([&] { return !third.isVisible(); }, 5000));
    EXPECT_TRUE(first.isVisible());

    // One main window: nothing is closed.
    guard->openFiles({});
    // Longer than the last pass at 10 ms, so all three passes have had time to run before the
    // window is checked.
    QTest::qWait(30);
    EXPECT_TRUE(first.isVisible());
}

TEST_F(QuitGuardTest, TheBusHandoverReachesTheSameSplit)
{
    auto model = modelOf({});
    withModel(*model);
    makeGuard();
    const QString broken = dir.filePath("x.BrevixPreset");
    QFile(broken).open(QIODevice::WriteOnly);
    const QStringList photos = pictures(1);
    // The files come in through the service and not through openFiles(), and end up in the same
    // places: the unreadable preset as a warning, the picture with the handler.
    FinderService::open({broken, photos[0]});
    EXPECT_TRUE(waitFor([&] { return alerts->warnings.size() == 1; }));
    EXPECT_EQ(delivered, QList<QStringList>({photos}));
}

TEST_F(QuitGuardTest, ForwardedCommandsReachTheModelInTheSlot)
{
    auto model = modelOf({item(1, "a.jpg"), item(2, "b.jpg")});
    // The slot is still empty, so this has to do nothing and must not reach for a model.
    QuitGuard::forward(EditCommand::selectAll); // no model: nothing
    withModel(*model);
    QuitGuard::forward(EditCommand::selectAll);
    EXPECT_EQ(model->selection(), (QSet<int>{1, 2}));
    QuitGuard::forward(EditCommand::undo); // nothing to undo: nothing
    model->setEditingWatermark(WatermarkEditing{});
    QuitGuard::forward(EditCommand::selectAll);
    EXPECT_EQ(model->selection(), (QSet<int>{1, 2})) << "not while a watermark is edited";
}

}
