/*
 * Checks when a finished batch leads to a desktop notification, using an in-memory notification
 * centre that records what was posted and an in-memory defaults store. The notifier asks its
 * surroundings through callbacks whether it can notify, is under tests or is in front, then weighs
 * the stored preferences and the recorded permission. Permission answers arrive later through the
 * event loop, so tests wait for them. The last tests cover how a test run and a focused window are
 * detected.
 */
#include "BrevixUI/Signals/DesktopBatchNotifier.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class DesktopBatchNotifierTest : public ::testing::Test {
protected:
    // The callbacks read the fixture's flags at each call, so a test can change a flag after the
    // notifier has been built and see the effect at once.
    DesktopBatchNotifier::Surroundings surroundings()
    {
        DesktopBatchNotifier::Surroundings s;
        s.canNotify = [this] { return canNotify; };
        s.underTests = [this] { return underTests; };
        s.applicationActive = [this] { return active; };
        return s;
    }

    MemoryDefaultsStore defaults;
    MemoryNotificationCenter center;
    bool canNotify = true;
    bool underTests = false;
    bool active = false;
    // Declared last because members are built in order: the centre, the store and the flags must
    // exist before the notifier that uses them, and they outlive it.
    DesktopBatchNotifier notifier{center, defaults, surroundings()};
};

// The limit is inclusive: 19 pictures post nothing and 20 do. The return value says whether a
// notification was posted.
TEST_F(DesktopBatchNotifierTest, PostsFromTwentyFinishedPicturesOn)
{
    EXPECT_FALSE(notifier.notifyIfWanted(19, 1000, 10));
    EXPECT_TRUE(center.posted.isEmpty());
    EXPECT_TRUE(notifier.notifyIfWanted(20, 1000, 10));
    ASSERT_EQ(center.posted.size(), 1);
    EXPECT_EQ(center.posted[0].title, "20 images compressed");
    // The batch's notification names no file, so it has nothing to reveal.
    EXPECT_EQ(center.posted[0].revealPath, std::nullopt);
}

TEST_F(DesktopBatchNotifierTest, FollowsTheUsersPreferencesAndWhetherTheyAreLooking)
{
    struct Case {
        const char* name;
        QVariantMap stored;
        bool active;
        bool posted;
    } cases[] = {
        {"active, only when away by default", {}, true, false},
        {"active, only when away off", {{"notifyOnlyWhenAway", false}}, true, true},
        {"away", {}, false, true},
        {"notifications off", {{"notifyWhenFinished", false}}, false, false},
        // Strict Booleans: a text is not a Boolean, so the default (on) holds.
        {"notifications off as text", {{"notifyWhenFinished", "false"}}, false, true},
    };
    for (const Case& c : cases) {
        MemoryDefaultsStore store;
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it)
            store.setValue(it.key(), it.value());
        MemoryNotificationCenter posted;
        // The local notifier still takes its surroundings from the fixture, so the case's flag
        // goes there, while the store and the centre are new for each case and carry nothing over.
        active = c.active;
        DesktopBatchNotifier n(posted, store, surroundings());
        EXPECT_EQ(n.notifyIfWanted(25, 1000, std::nullopt), c.posted) << c.name;
        EXPECT_EQ(posted.posted.size(), c.posted ? 1 : 0) << c.name;
    }
}

// The preference is read at each post. With nothing stored, and with the text "true", the
// notification is silent; only the Boolean turns the sound on.
TEST_F(DesktopBatchNotifierTest, PlaysASoundOnlyForAStoredTrue)
{
    const NotificationContent content{"t", "b", "Show", std::nullopt};
    notifier.post(content);
    defaults.setString("playSound", "true");
    notifier.post(content);
    defaults.setBool("playSound", true);
    notifier.post(content);
    ASSERT_EQ(center.posted.size(), 3);
    EXPECT_FALSE(center.posted[0].sound);
    EXPECT_FALSE(center.posted[1].sound);
    EXPECT_TRUE(center.posted[2].sound);
}

// Each obstacle is set alone and lifted before the next, so each is shown to block delivery by
// itself.
TEST_F(DesktopBatchNotifierTest, RoutesNowhereUnderTestsWithoutIdentityOrWhenDenied)
{
    const NotificationContent content{"t", "b", "Show", QString("/tmp/a.jpg")};
    underTests = true;
    EXPECT_EQ(notifier.deliver(content), Notifier::Route::nowhere);
    underTests = false;
    canNotify = false;
    EXPECT_EQ(notifier.deliver(content), Notifier::Route::nowhere);
    canNotify = true;
    center.status = NotificationAuthorization::denied;
    notifier.refreshAuthorization();
    // The denial is known once the centre's answer has come back, recorded as 1. Before that the
    // notifier would still deliver.
    ASSERT_TRUE(waitFor([&] { return notifier.authorization() == 1; }, 5000));
    EXPECT_EQ(notifier.deliver(content), Notifier::Route::nowhere);
    // 40 pictures are well over the limit, so the denial alone holds this one back.
    EXPECT_FALSE(notifier.notifyIfWanted(40, 1000, 5));
    EXPECT_TRUE(center.posted.isEmpty());
}

// An unanswered permission, recorded as 0, does not block delivery. The request returns at once
// and the answer, 2 here, is recorded when events run.
TEST_F(DesktopBatchNotifierTest, PostsBeforeTheFirstAnswerAndRecordsItLater)
{
    EXPECT_EQ(notifier.authorization(), 0);
    notifier.requestPermissionIfNeeded();
    EXPECT_EQ(notifier.authorization(), 0); // recorded when the answer arrives, never waited for
    EXPECT_EQ(notifier.deliver({"t", "b", "Show", std::nullopt}), Notifier::Route::system);
    EXPECT_TRUE(waitFor([&] { return notifier.authorization() == 2; }, 5000));
}

TEST_F(DesktopBatchNotifierTest, AsksNothingOutsideAnInstalledIdentifiedApplication)
{
    canNotify = false;
    notifier.requestPermissionIfNeeded();
    notifier.post({"t", "b", "Show", std::nullopt});
    // Gives a request or a post that was merely queued the chance to show up before the counts are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(center.authorizationRequests, 0);
    EXPECT_TRUE(center.posted.isEmpty());
}

// The variable's presence decides, not its value. The second argument is enough by itself, even
// with an empty environment.
TEST(NotifierTest, SeesATestRunnerByItsVariablesEvenWhenEmpty)
{
    QProcessEnvironment env;
    EXPECT_FALSE(Notifier::isUnderTests(env, false));
    env.insert("XCTestSessionIdentifier", "");
    EXPECT_TRUE(Notifier::isUnderTests(env, false));
    EXPECT_TRUE(Notifier::isUnderTests(QProcessEnvironment(), true));
    // Our own test main marks the process.
    EXPECT_TRUE(Notifier::isUnderTests());
}

// The user is "in another app" unless a window of ours has the focus: a window that had it and
// was then closed or minimised no longer counts, though the platform may still name it.
TEST(NotifierTest, OnlyAShownFocusedWindowOfOursCountsAsPresent)
{
    EXPECT_FALSE(Notifier::windowOfOursHasFocus());
    QWidget window;
    window.show();
    window.activateWindow();
    // The platform grants activation and minimising in its own time, so each change of state is
    // waited for, not checked at once.
    ASSERT_TRUE(waitFor([&] { return Notifier::windowOfOursHasFocus(); }));
    window.showMinimized();
    ASSERT_TRUE(waitFor([&] { return !Notifier::windowOfOursHasFocus(); }));
    window.showNormal();
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return Notifier::windowOfOursHasFocus(); }));
    window.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Notifier::windowOfOursHasFocus());
}

}
