/*
 * Drives the update controller from a check to a saved file, with the transport, the prompts and
 * the defaults store held in memory and real folders under a temporary directory. A test puts a
 * feed and a file into the transport, starts a user's or an automatic check, then reads what the
 * prompts recorded and what the folders hold. An offer is answered in advance through
 * prompts->answer, or later through prompts->pendingAnswer when the state in between matters.
 * Results may come after the call returns, so tests wait for them before they assert. Time is the
 * fixture's clock and moves only when a test adds to it.
 */
#include "OrrinUpdates/UpdateController.h"
#include "OrrinUpdates/UpdateSignature.h"

#include "OrrinUpdates/UpdateFixtures.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/time.h>

#include <gtest/gtest.h>

using namespace UpdateTesting;

namespace {

const QString feedUrl = QStringLiteral("https://127.0.0.1/feed.xml");
// Both addresses are keys into the transport's files, so a check or a download gets whatever the
// test last put there.
const QString fileUrl = QStringLiteral("https://127.0.0.1/tessary_1.2_amd64.deb");

class UpdateControllerTest : public ::testing::Test
{
protected:
    // Declared first and so destroyed last: the controller, which works in folders under it, is
    // gone before the directory is removed.
    QTemporaryDir dir;
    SigningKey key;
    QByteArray payload = QByteArray("the new release, packed").repeated(100);
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    // Borrowed: the controller owns the transport and the prompts, so these two pointers hold only
    // while it lives.
    MemoryTransport* transport = nullptr;
    RecordingPrompts* prompts = nullptr;
    std::unique_ptr<UpdateController> controller;
    qint64 clock = 1'800'000'000;

    QString staging() const { return dir.filePath("staging"); }
    QString downloads() const { return dir.filePath("Downloads"); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto memory = std::make_unique<MemoryTransport>();
        auto recorder = std::make_unique<RecordingPrompts>();
        // Taken before the moves below, which leave both unique_ptrs empty.
        transport = memory.get();
        prompts = recorder.get();
        UpdateSettings settings;
        settings.feed = QUrl(feedUrl);
        settings.publicKey = key.publicKey;
        // Build 58 is thus an update, 57 the running release and 56 an older one.
        settings.ourBuild = "57";
        settings.ourVersion = "1.1";
        settings.stagingParent = staging();
        settings.downloadsFolder = downloads();
        settings.firstCheckDelayMs = 10;
        // Reads the member at each call, so a test that adds to clock moves the controller's time
        // too.
        settings.now = [this] { return clock; };
        controller = std::make_unique<UpdateController>(std::move(settings), std::move(memory), store, std::move(recorder));
    }

    // Serves `served` at the file's address, with `item` in the feed.
    void publish(const QByteArray& served, const Item& item)
    {
        // Nothing ties the two entries together: serving bytes other than those the item was
        // signed for gives a damaged or exchanged download.
        transport->files[fileUrl] = served;
        transport->files[feedUrl] = feed({item});
    }
    void publishGood() { publish(payload, key.release(payload, "58", "1.2", fileUrl)); }

    // Matches a whole line. Lines stay in the list until a test clears it, so without
    // shown.clear() a line from an earlier check would end the wait at once.
    bool shows(const QString& line) { return waitFor([&] { return prompts->shown.contains(line); }, 5000); }
    bool showsStartingWith(const QString& start)
    {
        return waitFor([&] {
            return std::any_of(prompts->shown.cbegin(), prompts->shown.cend(), [&](const QString& s) { return s.startsWith(start); });
        }, 5000);
    }
    // Hidden entries count, so a leftover dot file is seen. A folder that does not exist gives an
    // empty list too, so isEmpty() also holds when it was never made.
    QStringList entries(const QString& folder) const { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

TEST_F(UpdateControllerTest, AUserCheckSaysUpToDateAndAnAutomaticOneSaysNothing)
{
    // The feed is older than the running build: its releases are ours, and nothing is offered.
    transport->files[feedUrl] = feed({key.release(payload, "57", "1.1", fileUrl), key.release("old", "56", "1.0", fileUrl)});
    controller->checkInBackground();
    // The check is over once another may start; only then does an empty list mean that it kept
    // silent.
    ASSERT_TRUE(waitFor([&] { return controller->canCheckForUpdates(); }, 5000));
    EXPECT_TRUE(prompts->shown.isEmpty());
    controller->checkForUpdates();
    EXPECT_TRUE(shows("up to date"));
}

TEST_F(UpdateControllerTest, FailuresReachTheUserOnlyOnAUserCheck)
{
    transport->files[feedUrl] = "<!DOCTYPE rss><rss/>";
    controller->checkInBackground();
    ASSERT_TRUE(waitFor([&] { return controller->canCheckForUpdates(); }, 5000));
    EXPECT_TRUE(prompts->shown.isEmpty());
    controller->checkForUpdates();
    EXPECT_TRUE(shows("check failed: The update feed declares a document type, which is not accepted."));

    // These 2,097,152 spaces are refused for their number: the expected message speaks of what the
    // server sent, not of XML.
    transport->files[feedUrl] = QByteArray(2 * 1024 * 1024, ' ');
    prompts->shown.clear();
    controller->checkForUpdates();
    EXPECT_TRUE(showsStartingWith("check failed: The server sent more than"));
}

TEST_F(UpdateControllerTest, NoSecondCheckStartsWhileOneRuns)
{
    publishGood();
    QSignalSpy reports(controller.get(), &UpdateController::canCheckForUpdatesReport);
    // Keeps the feed back until release(), so that the state in the middle of a check can be
    // looked at.
    transport->hold = true;
    controller->checkForUpdates();
    EXPECT_FALSE(controller->canCheckForUpdates());
    controller->checkForUpdates();
    EXPECT_EQ(transport->requested.size(), 1);
    transport->release();
    ASSERT_TRUE(shows("offer 58"));
    EXPECT_TRUE(controller->canCheckForUpdates());
    // One report for the start and one for the end: the second call, which started nothing, adds
    // none. The size is asserted first because the indexing below needs both.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0][0], QVariant(false));
    EXPECT_EQ(reports[1][0], QVariant(true));

    // A download blocks checks as well, until it ends.
    prompts->pendingAnswer(OfferAnswer::download);
    EXPECT_FALSE(controller->canCheckForUpdates());
    transport->release();
    EXPECT_TRUE(shows("downloaded"));
    EXPECT_TRUE(controller->canCheckForUpdates());
}

TEST_F(UpdateControllerTest, AVerifiedDownloadLandsInDownloadsUnderAFreeName)
{
    publishGood();
    prompts->answer = OfferAnswer::download;
    QDir().mkpath(downloads());
    QFile taken(QDir(downloads()).filePath("tessary_1.2_amd64.deb"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    // A staging folder left by a run that ended mid-download two days ago goes at the next one.
    const QString left = QDir(staging()).filePath("update-LEFT");
    ASSERT_TRUE(QDir().mkpath(left));
    // The entries are the access and the modification time. They are set after mkpath, which gives
    // the new folder the present time.
    const timeval twoDaysAgo[2] = {{time(nullptr) - 2 * 86400, 0}, {time(nullptr) - 2 * 86400, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(left).constData(), twoDaysAgo), 0);

    controller->checkForUpdates();
    ASSERT_TRUE(shows("downloaded")) << prompts->shown.join('\n').toStdString();
    // The number goes before the suffix, so the file keeps its type, and the user's own file keeps
    // its name and its bytes.
    EXPECT_EQ(prompts->downloadedPath.toStdString(), QDir(downloads()).filePath("tessary_1.2_amd64 (2).deb").toStdString());
    QFile landed(prompts->downloadedPath);
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), payload);
    QFile mine(taken.fileName());
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    // Both are gone: the folder left behind and the one this download used.
    EXPECT_TRUE(entries(staging()).isEmpty());
}

TEST_F(UpdateControllerTest, AnUnverifiableDownloadIsDeletedAndNeverReachesDownloads)
{
    QByteArray flipped = payload;
    // Index 100 is the "r" of "release" in the fifth repetition (100 = 4 × 23 + 8) and becomes
    // "s". The length stays 2300, so counting bytes cannot catch it.
    flipped[100] = char(flipped[100] ^ 0x01);
    const QByteArray oneMore = payload + "x";
    const Item good = key.release(payload, "58", "1.2", fileUrl);
    // The item stays the same and only the served bytes change. A wrong length fails the download
    // itself, 2301 bytes as too many and 2299 as too few; the two files of exactly 2300 bytes get
    // as far as the signature check and are deleted there.
    const struct
    {
        const char* what;
        QByteArray served;
        const char* expected;
    } cases[] = {
        {"one flipped byte", flipped, "deleted: Its signature does not match"},
        {"one byte too many", oneMore, "download failed: The server sent more than"},
        // Short is not damaged: it ended early, whatever the server said of its length.
        {"one byte short", payload.left(payload.size() - 1),
         "download failed: The download ended early: only 2299 of 2300 bytes arrived. Try again later."},
        // Release 56's file (of the same length) in place of 58's.
        {"another release's file", QByteArray(payload).replace("new", "old"), "deleted: Its signature does not match"},
    };
    prompts->answer = OfferAnswer::download;
    for (const auto& c : cases) {
        prompts->shown.clear();
        publish(c.served, good);
        controller->checkForUpdates();
        EXPECT_TRUE(showsStartingWith(QString::fromUtf8(c.expected))) << c.what << ": " << prompts->shown.join('\n').toStdString();
        EXPECT_TRUE(entries(downloads()).isEmpty()) << c.what;
        EXPECT_TRUE(entries(staging()).isEmpty()) << c.what;
        // A failed download has to allow checks again, or the next case could not start its own.
        EXPECT_TRUE(controller->canCheckForUpdates()) << c.what;
    }
}

// Release 56's file and its signed manifest, offered in the feed as build 58, or with its
// manifest edited to say 58: nothing is offered, nothing is fetched but the feed, and nothing
// lands in Downloads. A valid newer release beside it is still offered.
TEST_F(UpdateControllerTest, ARelabelledOlderReleaseIsRefusedBeforeAnythingIsFetched)
{
    const QByteArray old = QByteArray("the old release, packed").repeated(100);
    Item relabelled = key.release(old, "56", "1.0", fileUrl);
    relabelled.build = "58";
    relabelled.shortVersion = "1.2";
    // The first item changes only the feed's labels, so its signature still holds but they
    // contradict the manifest. This one changes the manifest to agree with the labels, so the old
    // signature no longer fits it.
    Item edited = key.release(old, "56", "1.0", fileUrl);
    edited.manifest.replace("build: 56", "build: 58").replace("version: 1.0", "version: 1.2");
    edited.build = "58";
    edited.shortVersion = "1.2";
    prompts->answer = OfferAnswer::download;
    for (const Item& item : {relabelled, edited}) {
        prompts->shown.clear();
        // The list grows with each check and is compared whole below.
        transport->requested.clear();
        publish(old, item);
        controller->checkForUpdates();
        EXPECT_TRUE(showsStartingWith("check failed: The update feed lists no release that can be read")) << prompts->shown.join('\n').toStdString();
        EXPECT_EQ(transport->requested, QStringList({feedUrl}));
        EXPECT_TRUE(entries(downloads()).isEmpty());
        EXPECT_TRUE(entries(staging()).isEmpty());
    }

    prompts->shown.clear();
    transport->files[fileUrl] = payload;
    transport->files[feedUrl] = feed({relabelled, key.release(payload, "59", "1.3", fileUrl)});
    controller->checkForUpdates();
    ASSERT_TRUE(shows("downloaded")) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(prompts->shown.first(), "offer 59");
    // The address ends in tessary_1.2_amd64.deb and the saved file does not: its name is not taken
    // from the URL.
    EXPECT_EQ(entries(downloads()), QStringList({"tessary_1.3_amd64.deb"}));
}

// What a refused check or download tells the user reads as sentences: the reason follows as a
// sentence of its own, never in brackets after the first like a line of a log.
TEST_F(UpdateControllerTest, RefusalsReadAsSentences)
{
    const QByteArray old = QByteArray("the old release, packed").repeated(100);
    Item relabelled = key.release(old, "56", "1.0", fileUrl);
    relabelled.build = "58";
    // A plain file where a folder should go makes creating the folder fail, even for a user whom
    // permissions do not stop.
    const auto aFileAt = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("in the way") > 0;
    };
    const struct
    {
        const char* what;
        // Returns nothing, as ASSERT_TRUE requires. A failed assertion leaves only the lambda, and
        // the case still goes on to its check.
        std::function<void()> arrange;
        const char* shown; // its start
    } cases[] = {
        {"a feed of one relabelled release", [&] { publish(old, relabelled); },
         "check failed: The update feed lists no release that can be read. “Tessary 1.0” is left out because the feed "
         "labels it otherwise than its signed manifest, which names build 56, version 1.0."},
        {"a feed cut short", [&] { transport->files[feedUrl] = "<rss version=\"2.0\"><channel>\n<item><title>x"; },
         "check failed: The update feed is not well-formed XML: the fault is at line 2."},
        {"no room for a private folder", [&] { publishGood(); ASSERT_TRUE(aFileAt(staging())); },
         "download failed: No private folder for the download could be made. Couldn’t "},
        {"a file where Downloads goes", [&] { publishGood(); ASSERT_TRUE(aFileAt(downloads())); },
         "download failed: The Downloads folder could not be made. Couldn’t "},
    };
    prompts->answer = OfferAnswer::download;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->shown.clear();
        // Clears the obstacle of the case before: a file still at staging() would keep the last
        // case from reaching the Downloads folder. QFile::remove does not take away folders.
        QFile::remove(staging());
        QFile::remove(downloads());
        c.arrange();
        controller->checkForUpdates();
        ASSERT_TRUE(showsStartingWith(QString::fromUtf8(c.shown))) << prompts->shown.join('\n').toStdString();
        const QString text = prompts->shown.last().section(QStringLiteral(": "), 1);
        EXPECT_FALSE(text.contains(QLatin1Char('(')) || text.contains(QLatin1Char(')')) || text.contains(QLatin1Char('"')))
            << text.toStdString();
        // The test for the full stop comes first: it is false for an empty text, and at(0) is then
        // not reached.
        EXPECT_TRUE(text.endsWith(QLatin1Char('.')) && text.at(0).isUpper()) << text.toStdString();
    }
}

TEST_F(UpdateControllerTest, ADownloadIsStagedPrivatelyUnderAWorkNameAndCancelLeavesNothing)
{
    publishGood();
    controller->checkForUpdates();
    ASSERT_TRUE(shows("offer 58"));
    // Set only now: held any earlier, the feed would not have arrived and there would be no offer
    // to answer.
    transport->hold = true;
    prompts->pendingAnswer(OfferAnswer::download);
    const QStringList folders = entries(staging());
    ASSERT_EQ(folders.size(), 1);
    const QString folder = QDir(staging()).filePath(folders.first());
    // Qt's permissions are hexadecimal digits for owner, user, group and others: a folder of mode
    // 0700 gives 0x7700, of which the mask keeps the last two digits.
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0); // nobody else may look in or plant a file
    EXPECT_EQ(entries(folder), QStringList({"download.part"}));

    prompts->cancel();
    // Whatever the transport still had to deliver comes after the cancel and must not bring the
    // file back.
    transport->release();
    QCoreApplication::processEvents();
    EXPECT_TRUE(entries(staging()).isEmpty());
    EXPECT_TRUE(entries(downloads()).isEmpty());
    EXPECT_TRUE(controller->canCheckForUpdates());
    EXPECT_FALSE(prompts->shown.contains("downloaded"));
}

TEST_F(UpdateControllerTest, SkippingAVersionHidesItFromAutomaticChecksOnly)
{
    publishGood();
    prompts->answer = OfferAnswer::skipThisVersion;
    controller->checkForUpdates();
    ASSERT_TRUE(shows("offer 58"));
    // The offer is recorded before its answer is sure to be stored, so the stored build is waited
    // for separately.
    ASSERT_TRUE(waitFor([&] { return store->stringValue(UpdateController::skippedBuildKey) == "58"; }, 5000));
    prompts->shown.clear();
    controller->checkInBackground();
    ASSERT_TRUE(waitFor([&] { return controller->canCheckForUpdates(); }, 5000));
    // Gives a prompt that is still queued the chance to appear before the list is expected to be
    // empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts->shown.isEmpty());
    prompts->answer = OfferAnswer::remindMeLater;
    controller->checkForUpdates();
    EXPECT_TRUE(shows("offer 58"));
}

TEST_F(UpdateControllerTest, AutomaticChecksRunSoonAfterStartAndAtMostDaily)
{
    transport->files[feedUrl] = feed({});
    EXPECT_TRUE(controller->automaticallyChecksForUpdates()); // on by default
    controller->start();
    ASSERT_TRUE(waitFor([&] { return transport->requested.size() == 1; }, 5000));
    EXPECT_EQ(store->integerValue(UpdateController::lastCheckKey), clock);

    // Started again within the day: no check.
    controller->start();
    // Ten times the first check's delay of 10 ms, so a check that was due would have been
    // requested by now.
    QTest::qWait(100);
    EXPECT_EQ(transport->requested.size(), 1);

    // A day later, it checks again; switched off, it does not.
    clock += 24 * 60 * 60;
    controller->start();
    ASSERT_TRUE(waitFor([&] { return transport->requested.size() == 2; }, 5000));
    // A whole day passes again, so that only the switch can keep the count at 2.
    clock += 24 * 60 * 60;
    controller->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(controller->automaticallyChecksForUpdates());
    controller->start();
    QTest::qWait(100);
    EXPECT_EQ(transport->requested.size(), 2);
    EXPECT_TRUE(prompts->shown.isEmpty());
}

// In base64, 31, 32 and 33 bytes all take 44 characters, so the length of the text cannot tell
// them apart and the decoded bytes must be counted. The text with asterisks has 44 characters as
// well and fails on its alphabet.
TEST(UpdateSignature, DecodesOnlyA32ByteKey)
{
    EXPECT_TRUE(UpdateSignature::decodeKey(QString::fromLatin1(QByteArray(32, 'k').toBase64())));
    EXPECT_FALSE(UpdateSignature::decodeKey(QString::fromLatin1(QByteArray(31, 'k').toBase64())));
    EXPECT_FALSE(UpdateSignature::decodeKey(QString::fromLatin1(QByteArray(33, 'k').toBase64())));
    EXPECT_FALSE(UpdateSignature::decodeKey("not*base64*at*all*but*forty*four*characters="));
    EXPECT_FALSE(UpdateSignature::decodeKey(""));
}

}
