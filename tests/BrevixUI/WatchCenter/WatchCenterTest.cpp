#include "BrevixUI/WatchCenter/WatchCenter.h"

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Process/FaultPoints.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace {

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

QDateTime at(double seconds)
{
    return start.addMSecs(qint64(seconds * 1000));
}

// Noise saved at the highest quality, which the default settings make smaller.
QByteArray photo(int side, quint32 seed)
{
    QImage noise(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11 + int(seed)) % 256, (x * y + int(seed)) % 256, (x + y * 53) % 256));
    return PictureFixtures::jpeg(noise, 100);
}

TEST(WatchCenterAgeTest, AgesAreShortWholeUnitsCutTowardsZero)
{
    const struct {
        double elapsed;
        const char* text;
    } cases[] = {
        {0, "now"}, {59.9, "now"}, {60, "1m"}, {3599, "59m"}, {3600, "1h"}, {86399, "23h"}, {86400, "1d"},
        {3 * 86400 + 5, "3d"}, {-30, "now"}, {-86400 * 2, "now"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WatchCenter::Recent::ago(start, at(c.elapsed)), QString::fromLatin1(c.text)) << c.elapsed;
    EXPECT_EQ(WatchCenter::Recent::ago(QDateTime(), start), "now");
}

// How long an age keeps its text: to the next whole unit of the age, so that a view writes it
// again just as it turns.
TEST(WatchCenterAgeTest, AnAgeTurnsAtItsNextWholeUnit)
{
    const struct {
        double elapsed;
        qint64 until;
    } cases[] = {
        {0, 60000}, {59.9, 100}, {60, 60000}, {61.5, 58500}, {3599, 1000}, {3600, 3600000}, {3601, 3599000},
        {86399, 1000}, {86400, 86400000}, {-30, 90000},
    };
    for (const auto& c : cases) {
        const qint64 until = WatchCenter::Recent::untilAgoChanges(start, at(c.elapsed));
        EXPECT_EQ(until, c.until) << c.elapsed;
        EXPECT_NE(WatchCenter::Recent::ago(start, at(c.elapsed + double(until) / 1000)),
                  WatchCenter::Recent::ago(start, at(c.elapsed + double(until - 1) / 1000)))
            << c.elapsed;
    }
}

TEST(WatchDefaultsTest, ReadsEachPreferenceWithItsDefaultForMissingOrWrongKinds)
{
    MemoryDefaultsStore store;
    const WatchDefaults defaults(store);
    EXPECT_FALSE(defaults.isPaused());
    EXPECT_TRUE(defaults.notifiesOnRun());
    EXPECT_TRUE(defaults.waitsUntilStable());
    EXPECT_FALSE(defaults.movesToDone());

    store.setString(DefaultsKeys::notifyOnWatchRun, "no");
    store.setString(DefaultsKeys::watchWaitUntilStable, "false");
    EXPECT_TRUE(defaults.notifiesOnRun());
    EXPECT_TRUE(defaults.waitsUntilStable());
    store.setBool(DefaultsKeys::notifyOnWatchRun, false);
    store.setBool(DefaultsKeys::watchWaitUntilStable, false);
    EXPECT_FALSE(defaults.notifiesOnRun());
    EXPECT_FALSE(defaults.waitsUntilStable());

    for (const auto& [text, moves] : {std::pair{"moveToDone", true}, std::pair{"MoveToDone", false},
                                      std::pair{"leaveInPlace", false}, std::pair{"", false}}) {
        store.setString(DefaultsKeys::watchAfterwards, QString::fromLatin1(text));
        EXPECT_EQ(defaults.movesToDone(), moves) << text;
    }
    defaults.setPaused(true);
    EXPECT_TRUE(store.boolValue(DefaultsKeys::automaticPaused));
}

TEST(WatchDefaultsTest, SeedsANewFolderWithTheStoredChoicesOnly)
{
    MemoryDefaultsStore store;
    store.setString(DefaultsKeys::watchWaitUntilStable, "yes");
    store.setString(DefaultsKeys::watchAfterwards, "moveToDone");
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = "/a";
    folder.destination = "/b";
    folder.waitUntilStable = false;
    folder.isEnabled = false;
    WatchFolder expected = folder;
    expected.waitUntilStable = true;
    expected.afterwards = WatchFolder::Afterwards::moveToDone;
    EXPECT_EQ(WatchDefaults(store).apply(folder), expected);

    store.setString(DefaultsKeys::watchAfterwards, "MoveToDone");
    EXPECT_EQ(WatchDefaults(store).apply(expected).afterwards, WatchFolder::Afterwards::leaveInPlace);
}

// Counts from another thread, far faster than a view redraws: the main thread gets one post for
// all of them, the first change at once, then at most one change per interval, ending on the last.
TEST(PacedCountTest, AFloodOfCountsBecomesAFewChangesEndingOnTheLatest)
{
    QObject receiver;
    int posts = 0;
    struct CountPosts : QObject {
        int& posts;
        explicit CountPosts(int& into) : posts(into) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            posts += event->type() == QEvent::MetaCall ? 1 : 0;
            return false;
        }
    } counter(posts);
    receiver.installEventFilter(&counter);
    QList<int> applied;
    QList<qint64> appliedAt;
    QElapsedTimer clock;
    clock.start();
    PacedCount paced(&receiver, std::chrono::milliseconds(100), [&](int count) {
        applied.append(count);
        appliedAt.append(clock.elapsed());
    });

    // A whole group reported while the main thread is busy elsewhere: one post waits.
    std::thread([&] {
        for (int count = 1; count <= 500; ++count)
            paced.report(count);
    }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(applied, QList<int>{500}) << "a start shows at once";

    // Then file by file, each a millisecond, and the end.
    std::thread worker([&] {
        for (int count = 499; count >= 1; --count) {
            paced.report(count);
            QThread::usleep(1000);
        }
        paced.report(0);
    });
    const bool ended = waitFor([&] { return applied.last() == 0; }, 20000);
    worker.join();
    ASSERT_TRUE(ended);
    const qint64 took = appliedAt.last() - appliedAt.first();
    EXPECT_LE(applied.size(), 2 + took / 100) << took << " ms";
    for (int i = 1; i + 1 < appliedAt.size(); ++i)
        EXPECT_GE(appliedAt[i] - appliedAt[i - 1], 100 - 5) << i;
    EXPECT_TRUE(std::is_sorted(applied.rbegin(), applied.rend()));
}

class WatchCenterTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    MemoryDefaultsStore defaults;
    DefaultsWatchFolderStore store{defaults};
    QDateTime clock = start;
    bool active = false;
    QList<NotificationContent> routed;
    std::unique_ptr<WatchCenter> centre;

    void SetUp() override
    {
        // Away by default: the notifications of these tests are wanted.
        defaults.setBool(DefaultsKeys::notifyOnlyWhenAway, true);
    }

    void make(std::chrono::milliseconds drainDelay = std::chrono::hours(1),
              std::chrono::milliseconds quitBound = std::chrono::seconds(5))
    {
        WatchCenter::Services services;
        services.clock = [this] { return clock; };
        services.applicationActive = [this] { return active; };
        services.route = [this](const NotificationContent& content) { routed.append(content); };
        services.drainDelay = drainDelay;
        services.quitBound = quitBound;
        services.runnerOptions.timing.latencyMs = 50;
        services.runnerOptions.timing.settleDelayMs = 50;
        services.runnerOptions.drainTimeoutMs = 10000;
        centre = std::make_unique<WatchCenter>(store, defaults, services);
    }

    WatchFolder folder(const QString& name, bool enabled = true)
    {
        WatchFolder made;
        made.id = QUuid::createUuid();
        made.folder = temp.filePath(name);
        made.destination = temp.filePath(name + "-out");
        made.isEnabled = enabled;
        made.waitUntilStable = false;
        QDir().mkpath(made.folder);
        QDir().mkpath(made.destination);
        // As the Settings list stores it: the runner resolves these at each start.
        return made.refreshingBookmarks();
    }

    // Starts with these folders stored and waits for the runner's answers.
    void startWith(const QList<WatchFolder>& folders)
    {
        store.save(folders);
        if (!centre)
            make();
        centre->reload();
        ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }, 20000));
    }

    WatchRunner::Run run(const WatchFolder& in, const QString& name, qint64 original = 1000, qint64 output = 400)
    {
        return {in.id, in.folder + "/" + name, in.destination + "/" + name, original, output};
    }

    QList<SessionHistory::Entry> history() const { return SessionHistory::Store::load(defaults); }

    int historyFiles() const
    {
        int files = 0;
        for (const SessionHistory::Entry& entry : history())
            files += entry.files;
        return files;
    }

    // Moves three large pictures into the folder at once and waits until the work on them began.
    void bringThreeInHand(const WatchFolder& into, quint32 seed)
    {
        for (int i = 0; i < 3; ++i)
            PictureFixtures::write(temp.filePath(QString("p%1.jpg").arg(i)), photo(900, seed + quint32(i)));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(QFile::rename(temp.filePath(QString("p%1.jpg").arg(i)), into.folder + QString("/p%1.jpg").arg(i)));
        ASSERT_TRUE(waitFor([&] { return centre->inFlight() >= 1 || centre->imagesToday() >= 1; }, 30000));
    }
};

TEST_F(WatchCenterTest, ARunAddsToTheTalliesAndTheNewestResultsFirst)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    QSignalSpy saved(centre.get(), &WatchCenter::savedTodayChanged);

    centre->handleRun(run(inbox, "a.jpg", 1'000'000, 400'000));
    EXPECT_EQ(centre->imagesToday(), 1);
    EXPECT_EQ(centre->savedToday(), 600'000);
    EXPECT_EQ(centre->originalToday(), 1'000'000);
    EXPECT_DOUBLE_EQ(centre->bestSavingToday(), 0.6);
    EXPECT_EQ(centre->lastFile(), "a.jpg");
    ASSERT_EQ(centre->recent().size(), 1);
    EXPECT_EQ(centre->recent()[0].name, "a.jpg");
    EXPECT_EQ(centre->recent()[0].source, "Inbox");
    EXPECT_EQ(centre->recent()[0].output, inbox.destination + "/a.jpg");
    EXPECT_DOUBLE_EQ(centre->recent()[0].savedFraction, 0.6);
    EXPECT_EQ(centre->recent()[0].at, start);
    EXPECT_EQ(saved.count(), 1);

    // A grown output and an empty original save nothing and keep the best saving.
    centre->handleRun(run(inbox, "grown.png", 100, 150));
    centre->handleRun(run(inbox, "empty.png", 0, 10));
    EXPECT_EQ(centre->savedToday(), 600'000);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_DOUBLE_EQ(centre->recent()[0].savedFraction, 0);
    EXPECT_DOUBLE_EQ(centre->recent()[1].savedFraction, 0);
    EXPECT_DOUBLE_EQ(centre->bestSavingToday(), 0.6);
    EXPECT_EQ(centre->imagesToday(), 3);
    EXPECT_EQ(centre->pendingHistory().value(inbox.id),
              (WatchCenter::Pending{3, 1'000'100, 400'160, QStringLiteral("Inbox-out")}));

    // The thirteenth result pushes the oldest out.
    for (int i = 0; i < 9; ++i)
        centre->handleRun(run(inbox, QString("n%1.jpg").arg(i)));
    ASSERT_EQ(centre->recent().size(), 12);
    EXPECT_EQ(centre->recent().last().name, "a.jpg");
    centre->handleRun(run(inbox, "last.jpg"));
    ASSERT_EQ(centre->recent().size(), 12);
    EXPECT_EQ(centre->recent().first().name, "last.jpg");
    EXPECT_EQ(centre->recent().last().name, "grown.png");
}

TEST_F(WatchCenterTest, KeptOriginalsCountAsHandledButNotAsSavedOrHistory)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    centre->handleKept({inbox.id, inbox.folder + "/anim.gif", WatchRunner::Kept::Reason::animation});
    EXPECT_EQ(centre->imagesToday(), 1);
    EXPECT_EQ(centre->lastFile(), "anim.gif");
    EXPECT_TRUE(centre->recent().isEmpty());
    EXPECT_TRUE(centre->pendingHistory().isEmpty());
    EXPECT_EQ(centre->originalToday(), 0);
    EXPECT_TRUE(centre->digest().hasEntry(inbox.id));
    EXPECT_TRUE(centre->drainScheduled());
}

TEST_F(WatchCenterTest, ReportsForAFolderNoLongerWatchedCountInTheTalliesOnly)
{
    make();
    const WatchFolder gone = folder("Gone");
    centre->handleRun(run(gone, "a.jpg"));
    centre->handleKept({gone.id, gone.folder + "/b.png", WatchRunner::Kept::Reason::alreadySmallest});
    centre->handleFailure({gone.id, gone.folder + "/c.png", "broken", false});
    EXPECT_EQ(centre->imagesToday(), 2);
    EXPECT_EQ(centre->recent().value(0).source, "Gone"); // the file's parent folder
    EXPECT_TRUE(centre->digest().isEmpty());
    EXPECT_FALSE(centre->drainScheduled());
    EXPECT_EQ(centre->pendingHistory().value(gone.id).files, 1);

    // Written with the next flush, under the only name known.
    centre->flushDigest();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].destination, WatchCenter::unknownDestination);
    EXPECT_TRUE(routed.isEmpty());
}

TEST_F(WatchCenterTest, AFolderIsReportedOnceItHasBeenQuietForFourSeconds)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    for (double second : {0.0, 1.0, 2.0}) {
        clock = at(second);
        centre->handleRun(run(inbox, QString("p%1.jpg").arg(second)));
    }
    EXPECT_TRUE(centre->drainScheduled());

    clock = at(4.5); // quiet for 2.5 s only
    centre->runScheduledDrain();
    EXPECT_TRUE(routed.isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(centre->drainScheduled());

    clock = at(9);
    centre->runScheduledDrain();
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed[0].title, "3 images compressed");
    EXPECT_EQ(centre->delivered(), routed);
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].files, 3);
    EXPECT_EQ(history()[0].originalBytes, 3000);
    EXPECT_EQ(history()[0].resultBytes, 1200);
    EXPECT_EQ(history()[0].destination, "Inbox-out");
    EXPECT_EQ(history()[0].finishedAt, at(9));
    EXPECT_FALSE(centre->drainScheduled());
    EXPECT_TRUE(centre->pendingHistory().isEmpty());
}

TEST_F(WatchCenterTest, TwoFoldersSettleEachInItsOwnDrain)
{
    make();
    const WatchFolder first = folder("First");
    const WatchFolder second = folder("Second");
    startWith({first, second});
    centre->handleRun(run(first, "a.jpg"));
    clock = at(3);
    centre->handleRun(run(second, "b.jpg"));
    clock = at(4.5);
    centre->runScheduledDrain();
    ASSERT_EQ(routed.size(), 1);
    EXPECT_TRUE(routed[0].body.startsWith(NotificationContent::folderLabel(first.folder)));
    EXPECT_EQ(history().size(), 1);
    clock = at(9);
    centre->runScheduledDrain();
    ASSERT_EQ(routed.size(), 2);
    EXPECT_TRUE(routed[1].body.startsWith(NotificationContent::folderLabel(second.folder)));
    ASSERT_EQ(history().size(), 2);
    EXPECT_EQ(history()[0].destination, "Second-out");
}

TEST_F(WatchCenterTest, TheQueuedDrainRunsOnItsOwnAfterTheDelay)
{
    make(std::chrono::milliseconds(20));
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    centre->handleRun(run(inbox, "a.jpg"));
    clock = at(5);
    EXPECT_TRUE(waitFor([&] { return !routed.isEmpty(); }, 5000));
    EXPECT_EQ(history().size(), 1);
    EXPECT_FALSE(centre->drainScheduled());
}

// Every combination of the two switches (absent, on, off, or stored as text, which reads as on)
// and of whether a window of ours has the focus: one notification per folder run unless the runs
// are not to be told, or only while away and we are looked at; the history always.
TEST_F(WatchCenterTest, ThePreferencesDecideWhetherANotificationIsMadeButNeverTheHistory)
{
    const WatchFolder inbox = folder("Inbox");
    make();
    startWith({inbox});
    const std::optional<QVariant> stored[] = {std::nullopt, QVariant(true), QVariant(false), QVariant(QString("off"))};
    const auto set = [&](const QString& key, const std::optional<QVariant>& value) {
        if (!value)
            defaults.remove(key);
        else if (value->typeId() == QMetaType::Bool)
            defaults.setBool(key, value->toBool());
        else
            defaults.setString(key, value->toString());
    };
    const auto readsOn = [](const std::optional<QVariant>& value) { return !value || value != QVariant(false); };
    int entries = 0;
    for (const auto& onRun : stored) {
        for (const auto& onlyAway : stored) {
            for (const bool looking : {false, true}) {
                const std::string name = "run " + (onRun ? onRun->toString().toStdString() : "absent") + ", away "
                    + (onlyAway ? onlyAway->toString().toStdString() : "absent") + (looking ? ", looked at" : ", away");
                set(DefaultsKeys::notifyOnWatchRun, onRun);
                set(DefaultsKeys::notifyOnlyWhenAway, onlyAway);
                active = looking;
                const bool wanted = readsOn(onRun) && !(readsOn(onlyAway) && looking);
                routed.clear();
                const qsizetype before = centre->delivered().size();
                clock = clock.addSecs(60);
                centre->handleRun(run(inbox, "a.jpg"));
                centre->handleRun(run(inbox, "b.jpg"));
                clock = clock.addSecs(5);
                centre->runScheduledDrain();
                EXPECT_EQ(routed.size(), wanted ? 1 : 0) << name;
                EXPECT_EQ(centre->delivered().size() - before, wanted ? 1 : 0) << name;
                EXPECT_TRUE(centre->digest().isEmpty()) << name;
                EXPECT_EQ(history().size(), ++entries) << name;
            }
        }
    }
}

TEST_F(WatchCenterTest, OnlyFailuresOrKeptOriginalsGiveANotificationWithoutHistory)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    centre->handleFailure({inbox.id, inbox.folder + "/bad.jpg", "unreadable", true});
    centre->handleKept({inbox.id, inbox.folder + "/small.png", WatchRunner::Kept::Reason::alreadySmallest});
    clock = at(5);
    centre->runScheduledDrain();
    ASSERT_EQ(routed.size(), 1);
    EXPECT_TRUE(routed[0].title.contains("could not be compressed"));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(centre->imagesToday(), 1);
}

// A damaged file fails, is tried once more and given up: one file that could not be compressed.
TEST_F(WatchCenterTest, AFailingFileCountsOnceAfterItsRetryHasGivenUp)
{
    const struct {
        const char* name;
        bool withGood;
        QString title;
        QString body;
    } cases[] = {
        {"alone", false, "1 of 1 could not be compressed", "nothing was saved"},
        {"with a good one", true, "1 of 2 could not be compressed", "the rest were saved"},
    };
    QByteArray cut = PictureFixtures::jpeg(QImage(64, 64, QImage::Format_RGB32), 90);
    cut.chop(cut.size() / 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre.reset();
        routed.clear();
        make();
        const WatchFolder inbox = folder(QString("Inbox-") + (c.withGood ? "both" : "alone"));
        startWith({inbox});
        // Moved in whole: a picture seen half-written would fail once for that alone.
        ASSERT_TRUE(QFile::rename(PictureFixtures::write(temp.filePath("damaged.jpg"), cut), inbox.folder + "/damaged.jpg"));
        if (c.withGood) {
            ASSERT_TRUE(QFile::rename(PictureFixtures::write(temp.filePath("good.jpg"), photo(160, 7)),
                                      inbox.folder + "/good.jpg"));
        }
        ASSERT_TRUE(waitFor([&] { return resultOf(centre->runner().failures()).size() == 2; }, 30000));
        ASSERT_TRUE(waitFor([&] {
            return centre->digest().hasEntry(inbox.id) && centre->inFlight() == 0
                && centre->imagesToday() == (c.withGood ? 1 : 0);
        }));
        const WatchDigest::Entry entry = centre->digest().pending.value(inbox.id);
        EXPECT_EQ(entry.failed, 1);
        EXPECT_EQ(entry.compressed, c.withGood ? 1 : 0);
        clock = clock.addSecs(60);
        centre->runScheduledDrain();
        ASSERT_EQ(routed.size(), 1);
        EXPECT_EQ(routed[0].title, c.title);
        EXPECT_EQ(routed[0].body, NotificationContent::folderLabel(inbox.folder) + QStringLiteral(" \u00B7 ") + c.body);
    }
}

// The runner reports a failure per output and attempt: a file counts once, once it is given up.
TEST_F(WatchCenterTest, AFileCountsAsFailedOnceWhateverNumberOfItsOutputsFailed)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    const QString bad = inbox.folder + "/bad.jpg";
    centre->handleFailure({inbox.id, bad, "damaged", false});
    EXPECT_FALSE(centre->digest().hasEntry(inbox.id)) << "a first failure is retried, not counted";
    EXPECT_FALSE(centre->drainScheduled());
    centre->handleFailure({inbox.id, bad, "damaged", true});
    centre->handleFailure({inbox.id, bad, "damaged", true}); // its third output
    centre->handleFailure({inbox.id, inbox.folder + "/other.jpg", "damaged", true});
    EXPECT_EQ(centre->digest().pending.value(inbox.id).failed, 2);
    clock = at(5);
    centre->runScheduledDrain();
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed[0].title, "2 of 2 could not be compressed");
    // Once reported, the same file given up again (changed since, say) counts again.
    centre->handleFailure({inbox.id, bad, "damaged", true});
    EXPECT_EQ(centre->digest().pending.value(inbox.id).failed, 1);
}

// Quit with pictures in hand: the runner stops before the history is written, so the history
// holds every output on disk, and the next start does the rest, each picture once.
TEST_F(WatchCenterTest, AtQuitTheRunnerStopsFirstAndTheNextStartDoesTheRest)
{
    make();
    WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    bringThreeInHand(inbox, 20);
    centre->flushPending();
    const auto outputs = [&] { return int(QDir(inbox.destination).entryList(QDir::Files).size()); };
    const int written = outputs();
    EXPECT_EQ(historyFiles(), written);
    EXPECT_EQ(centre->imagesToday(), written);
    EXPECT_EQ(centre->inFlight(), 0);
    centre.reset();
    EXPECT_EQ(outputs(), written) << "written after the history was taken";

    make();
    centre->reload();
    ASSERT_TRUE(waitFor([&] { return outputs() == 3 && centre->inFlight() == 0; }, 30000))
        << written << " before, " << outputs() << " now, " << centre->imagesToday() << " reported, in flight "
        << centre->inFlight() << ": " << QDir(inbox.destination).entryList(QDir::Files).join(", ").toStdString();
    centre->flushPending();
    EXPECT_EQ(centre->imagesToday(), 3 - written);
    EXPECT_EQ(historyFiles(), 3);
}

// Holds every picture's encoding at its first fault point while set: a picture stays "in
// progress" for as long as a test needs.
std::atomic<bool> encodingHeld{false};

void holdWhileAsked(const char* site)
{
    // Only the picture work: the file writes (the preferences' among them) go on.
    if (std::strncmp(site, "files.", 6) == 0)
        return;
    while (encodingHeld.load())
        QThread::msleep(1);
}

// The quit question's count, taken while one picture is being compressed and twelve wait behind
// it: the twelve, which the quit leaves and the next start compresses, not the thirteen in hand
// (the one in progress is finished on the way out).
TEST_F(WatchCenterTest, TheFilesAQuitLeavesAreThoseInHandThatNoWorkHasBegunOn)
{
    make();
    WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    QDir().mkpath(temp.filePath("src"));
    for (int i = 0; i < 13; ++i)
        PictureFixtures::write(temp.filePath(QString("src/p%1.jpg").arg(i)), photo(48, quint32(10 + i)));
    encodingHeld = true;
    FaultPoints::setHandler(&holdWhileAsked);
    const auto release = qScopeGuard([] {
        encodingHeld = false;
        FaultPoints::setHandler(nullptr);
    });
    ASSERT_TRUE(QFile::rename(temp.filePath("src/p0.jpg"), inbox.folder + "/p0.jpg"));
    // Begun: in hand, and nothing left unbegun.
    ASSERT_TRUE(waitFor([&] { return centre->inFlight() == 1 && centre->leftByQuit() == 0; }, 30000));
    for (int i = 1; i < 13; ++i)
        ASSERT_TRUE(QFile::rename(temp.filePath(QString("src/p%1.jpg").arg(i)), inbox.folder + QString("/p%1.jpg").arg(i)));
    // The activity panel's count, at its pace, shows all thirteen in hand.
    ASSERT_TRUE(waitFor([&] { return centre->inFlight() == 13; }, 30000));
    const int counted = centre->leftByQuit();
    EXPECT_EQ(counted, 12);

    encodingHeld = false;
    centre->flushPending();
    const auto outputs = [&] { return int(QDir(inbox.destination).entryList(QDir::Files).size()); };
    EXPECT_EQ(outputs(), 1) << "the picture in progress is finished at the quit, and only it";
    EXPECT_EQ(centre->leftByQuit(), 0);
    centre.reset();

    make();
    centre->reload();
    ASSERT_TRUE(waitFor([&] { return outputs() == 13 && centre->inFlight() == 0; }, 30000));
    EXPECT_EQ(centre->imagesToday(), counted);
}

// Five hundred small pictures at once: the count of files in hand goes down as they are done,
// a few changes a second however fast they go, and ends at 0.
TEST_F(WatchCenterTest, AGroupOfFiveHundredFilesChangesTheCountAFewTimesASecond)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    constexpr int count = 500;
    QDir().mkpath(temp.filePath("src"));
    for (int i = 0; i < count; ++i)
        PictureFixtures::write(temp.filePath(QString("src/p%1.jpg").arg(i)), photo(24, quint32(i)));
    QElapsedTimer clock;
    QList<std::pair<qint64, int>> changes;
    QObject::connect(centre.get(), &WatchCenter::inFlightChanged,
                     [&] { changes.append({clock.elapsed(), centre->inFlight()}); });
    clock.start();
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(QFile::rename(temp.filePath(QString("src/p%1.jpg").arg(i)), inbox.folder + QString("/p%1.jpg").arg(i)));
    ASSERT_TRUE(waitFor([&] { return centre->imagesToday() == count && centre->inFlight() == 0; }, 240000))
        << centre->imagesToday() << " done, " << centre->inFlight() << " in hand";
    // Within a group (neither its start from 0 nor its end at 0) the count changes at most once a
    // pace, 250 ms (the timer may fire a few per cent early), and it goes down as files are done.
    bool wentDown = false;
    int tooSoon = 0;
    for (qsizetype i = 1; i < changes.size(); ++i) {
        const auto& [at, inHand] = changes[i];
        const auto& [before, last] = changes[i - 1];
        if (inHand == 0 || last == 0)
            continue;
        tooSoon += at - before < 230 ? 1 : 0;
        wentDown = wentDown || inHand < last;
    }
    EXPECT_EQ(tooSoon, 0) << "of " << changes.size() << " changes";
    EXPECT_TRUE(wentDown) << "the count never went down within a group";
    EXPECT_EQ(changes.last().second, 0);
}

// The watched folder removed while its pictures are in hand: those not yet read are gone, not
// failures, and nothing stays counted as in hand.
TEST_F(WatchCenterTest, AWatchedFolderRemovedWhileAGroupRunsLeavesNothingInHandAndNoFailure)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    bringThreeInHand(inbox, 40);
    ASSERT_TRUE(QDir(inbox.folder).removeRecursively());
    ASSERT_TRUE(waitFor([&] { return centre->inFlight() == 0 && resultOf(centre->runner().busy()) == 0; }, 30000));
    EXPECT_EQ(centre->digest().pending.value(inbox.id).failed, 0);
    EXPECT_LE(centre->imagesToday(), 3);
    centre->flushPending();
    EXPECT_EQ(historyFiles(), int(QDir(inbox.destination).entryList(QDir::Files).size()));
}

TEST_F(WatchCenterTest, PausingBeforeTheDrainStillReportsAndNamesTheDestination)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    centre->handleRun(run(inbox, "a.jpg"));
    centre->setPaused(true);
    EXPECT_TRUE(centre->places().isEmpty());
    clock = at(5);
    centre->runScheduledDrain();
    ASSERT_EQ(routed.size(), 1);
    ASSERT_EQ(history().size(), 1);
    // The files went to a folder known at the run: its name, not "Watched folder".
    EXPECT_EQ(history()[0].destination, "Inbox-out");
}

TEST_F(WatchCenterTest, AtQuitEverythingPendingIsTurnedOutAndNothingStaysQueued)
{
    make(std::chrono::milliseconds(20));
    const WatchFolder first = folder("First");
    const WatchFolder second = folder("Second");
    startWith({first, second});
    centre->handleRun(run(first, "a.jpg"));
    clock = at(1);
    centre->handleRun(run(second, "b.jpg"));
    centre->handleRun(run(second, "c.jpg"));
    centre->flushPending();
    EXPECT_EQ(routed.size(), 2);
    EXPECT_EQ(history().size(), 2);
    EXPECT_TRUE(centre->digest().isEmpty());
    EXPECT_TRUE(centre->pendingHistory().isEmpty());
    EXPECT_FALSE(centre->drainScheduled());
    QTest::qWait(60);
    EXPECT_EQ(routed.size(), 2);
}

TEST_F(WatchCenterTest, PausingStopsEveryFolderAndMarksAllSeenResumingMarksOnlyTheDisabled)
{
    make();
    const QList<WatchFolder> folders{folder("A"), folder("B"), folder("C"), folder("Off", false)};
    startWith(folders);
    EXPECT_EQ(centre->watchedCount(), 3);
    EXPECT_EQ(centre->places().size(), 3);

    WatchWatermarks marks(defaults);
    for (const WatchFolder& each : folders)
        marks.forget(each.id);
    centre->setPaused(true);
    EXPECT_TRUE(centre->isPaused());
    EXPECT_TRUE(defaults.boolValue(DefaultsKeys::automaticPaused));
    EXPECT_EQ(centre->watchedCount(), 3);
    EXPECT_TRUE(centre->places().isEmpty());
    EXPECT_TRUE(centre->refused().isEmpty());
    for (const WatchFolder& each : folders)
        EXPECT_TRUE(marks.mark(each.id).has_value());
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));

    // With the watched folders gone the runner starts no watch and cannot touch the marks.
    for (const WatchFolder& each : folders) {
        marks.forget(each.id);
        if (each.isEnabled)
            QDir(each.folder).removeRecursively();
    }

    centre->setPaused(false);
    EXPECT_TRUE(marks.mark(folders[3].id).has_value());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(marks.mark(folders[i].id).has_value()) << i;
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    EXPECT_EQ(centre->places().size(), 3);
    EXPECT_EQ(centre->watchedCount(), 0);
    EXPECT_EQ(centre->unreachable().size(), 3);
}

// On the real runner: a picture already done, a pause, a picture added while paused and left
// alone meanwhile, then Resume: the new picture is compressed once, the old one not again.
TEST_F(WatchCenterTest, APictureAddedWhilePausedIsCompressedOnceAtResume)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    PictureFixtures::write(inbox.folder + "/before.jpg", photo(64, 1));
    ASSERT_TRUE(waitFor([&] { return centre->imagesToday() == 1 && centre->inFlight() == 0; }, 30000));

    centre->setPaused(true);
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    QDir().mkpath(temp.filePath("src"));
    PictureFixtures::write(temp.filePath("src/while.jpg"), photo(64, 2));
    ASSERT_TRUE(QFile::rename(temp.filePath("src/while.jpg"), inbox.folder + "/while.jpg"));
    QTest::qWait(300); // several of the watcher's latencies: a watch still running would take it
    const auto outputs = [&] { return QDir(inbox.destination).entryList(QDir::Files); };
    EXPECT_EQ(outputs().size(), 1) << "compressed while paused";

    centre->setPaused(false);
    ASSERT_TRUE(waitFor([&] { return centre->imagesToday() == 2 && centre->inFlight() == 0; }, 30000));
    QTest::qWait(300);
    EXPECT_EQ(centre->imagesToday(), 2);
    EXPECT_EQ(centre->recent().value(0).name, "while.jpg");
    EXPECT_EQ(outputs().size(), 2) << outputs().join(", ").toStdString();
}

TEST_F(WatchCenterTest, UnreachableAndRefusedFoldersAreListedAndNotCounted)
{
    make();
    // Made while the folder was there; it cannot be resolved once the folder is gone.
    WatchFolder missing = folder("Missing");
    QDir(missing.folder).removeRecursively();
    WatchFolder clash = folder("Clash");
    clash.destination = clash.folder + "/out";
    const WatchFolder fine = folder("Fine");
    store.save({fine, missing, clash});
    centre->reload();
    EXPECT_EQ(centre->watchedCount(), 2);
    EXPECT_EQ(centre->places().size(), 2);
    EXPECT_EQ(centre->refused(), (QList<WatchCenter::Refused>{{"Clash", WatchFolder::Problem::destinationInsideWatchedFolder}}));
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    EXPECT_EQ(centre->watchedCount(), 1);
    EXPECT_EQ(centre->unreachable(), (QList<WatchCenter::Unreachable>{{"Missing", false}}));
    EXPECT_TRUE(centre->places().contains(missing.id));
}

TEST_F(WatchCenterTest, NothingStoredAndDamagedEntriesLeaveNothingWatched)
{
    make();
    startWith({});
    EXPECT_EQ(centre->watchedCount(), 0);
    EXPECT_TRUE(centre->places().isEmpty());
    EXPECT_TRUE(centre->unreachable().isEmpty());

    const WatchFolder fine = folder("Fine");
    defaults.setData(DefaultsWatchFolderStore::key,
                     QByteArray::fromStdString(nlohmann::json::array({fine.toJson(), {{"folder", 7}}, "junk"}).dump()));
    centre->reload();
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    EXPECT_EQ(centre->watchedCount(), 1);
}

TEST_F(WatchCenterTest, StoredChangesRestartTheWorkUnlessOnlyBookmarksChanged)
{
    make();
    WatchFolder inbox = folder("Inbox");
    startWith({inbox});

    // Renewed bookmarks (as every start stores them) restart nothing.
    WatchFolder renewed = store.load().folders.value(0);
    renewed.folderBookmark = QByteArray("renewed");
    store.save({renewed});
    EXPECT_TRUE(centre->hasSettled());

    // A changed preset goes to work at once, with the old rules never lingering.
    renewed.settings.quality = renewed.settings.quality == 50 ? 60 : 50;
    store.save({renewed});
    EXPECT_FALSE(centre->hasSettled());
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));

    // Switching it off restarts too; while paused nothing does.
    renewed.isEnabled = false;
    store.save({renewed});
    EXPECT_EQ(centre->watchedCount(), 0);
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    centre->setPaused(true);
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    renewed.isEnabled = true;
    store.save({renewed});
    EXPECT_TRUE(centre->hasSettled());
    EXPECT_TRUE(centre->places().isEmpty());
}

TEST_F(WatchCenterTest, AChangeStoredOnAnotherThreadIsTakenUpOnTheMainThread)
{
    make();
    startWith({});
    const WatchFolder inbox = folder("Inbox");
    QThread* saver = QThread::create([&] { store.save({inbox}); });
    saver->start();
    saver->wait();
    delete saver;
    EXPECT_TRUE(centre->places().isEmpty()); // not yet: posted to this thread
    ASSERT_TRUE(waitFor([&] { return centre->places().contains(inbox.id); }));
}

TEST_F(WatchCenterTest, APictureCopiedIntoAWatchedFolderIsCompressedAndCounted)
{
    make();
    const WatchFolder inbox = folder("Inbox");
    startWith({inbox});
    QImage noise(160, 160, QImage::Format_RGB32);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    QFile file(inbox.folder + "/photo.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PictureFixtures::jpeg(noise, 100));
    file.close();
    ASSERT_TRUE(waitFor([&] { return centre->imagesToday() == 1; }, 30000));
    EXPECT_EQ(centre->lastFile(), "photo.jpg");
    ASSERT_EQ(centre->recent().size(), 1);
    EXPECT_TRUE(QFile::exists(centre->recent()[0].output));
    EXPECT_TRUE(centre->recent()[0].output.startsWith(inbox.destination));
    EXPECT_TRUE(centre->digest().hasEntry(inbox.id));
    EXPECT_TRUE(waitFor([&] { return centre->inFlight() == 0; }));
}

}
