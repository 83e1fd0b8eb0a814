/*
 * Checks how notifications, clicks on them and launcher updates travel over D-Bus. Three
 * connections share a bus started for each fixture test: the fakes answer on one, the classes
 * under test talk on another, and the third plays an outsider. A request goes through the centre
 * to the fake's Notify, and an ActionInvoked signal sent back leads the reveal delegate to
 * ShowItems on the fake file manager. Replies and signals arrive later, through the event loop, so
 * tests wait for a condition, or settle first when they must show that nothing happened. The last
 * test needs no bus.
 */
#include "BrevixUI/Signals/DesktopBatchNotifier.h"
#include "BrevixUI/Signals/RevealDelegate.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Desktop/LauncherEntry.h"
#include "Platform/Notifications/DBusNotificationCenter.h"

#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QUrl>

namespace {

const QString notifyPath = "/org/freedesktop/Notifications";
const QString notifyIface = "org.freedesktop.Notifications";

// Stands in for the desktop's notification server.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList capabilities{"actions", "body-markup"};
    // What one Notify call carried, kept so that tests can check it field by field; the arguments
    // the fake leaves unnamed are not recorded.
    struct Note {
        QString app, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Note> notes;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        notes.append({app, summary, body, actions, hints});
        // The note is already in the list here, so the first id is 41 and the second 42. post()
        // works out the same number by itself, so both formulas must change together.
        return uint(notes.size()) + 40;
    }
};

// A server that answers with the wrong types.
class BrokenNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    int notified = 0;

public slots:
    // An int reply has another D-Bus signature than the string list the real method returns, so it
    // cannot be read as capabilities.
    int GetCapabilities() { return 7; }
    QString Notify(const QString&, uint, const QString&, const QString&, const QString&, const QStringList&,
                   const QVariantMap&, int)
    {
        ++notified;
        return "not an id";
    }
};

// Stands in for the file manager.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry for each ShowItems call, holding that call's URIs, so a file shown twice would
    // appear as two entries.
    QList<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

class NotificationBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Where no bus can be started the test is skipped, not failed. TearDown still runs after a
        // skip, with the three pointers null, which reset() accepts.
        if (const QString why = bus.start(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        server = bus.connect("notify-server");
        stranger = bus.connect("notify-stranger");
        client = bus.connect("notify-client");
        // The objects go up before the names are taken, so whoever sees a name appear can call its
        // object at once.
        ASSERT_TRUE(server.registerObject(notifyPath, &notifications, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerObject("/org/freedesktop/FileManager1", &files, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(notifyIface));
        ASSERT_TRUE(server.registerService("org.freedesktop.FileManager1"));
        center = std::make_unique<DBusNotificationCenter>(client);
        revealer = std::make_unique<DBusFileRevealer>(client);
        delegate = std::make_unique<RevealDelegate>(*center, *revealer);
    }

    void TearDown() override
    {
        // The delegate was built on references to the other two, so it goes first.
        delegate.reset();
        revealer.reset();
        center.reset();
    }

    // Posts and waits until the server has it; returns its id.
    uint post(const NotificationRequest& request)
    {
        // The count is taken before add() so that a note from an earlier post in the same test
        // cannot satisfy the wait. The id returned is that of the newest note, which holds as long
        // as requests are posted one at a time.
        const qsizetype before = notifications.notes.size();
        center->add(request);
        EXPECT_TRUE(waitFor([&] { return notifications.notes.size() > before; }, 5000));
        QCoreApplication::processEvents(); // the id's reply reaches the centre
        return uint(notifications.notes.size()) + 40;
    }

    // Sends the signal a server emits when the user picks an action. The bus stamps it with the
    // unique name of the connection it leaves from, so passing another connection changes the
    // sender and nothing else.
    void invoke(QDBusConnection& from, uint id, const QString& action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(notifyPath, notifyIface, "ActionInvoked");
        signal << id << action;
        from.send(signal);
    }

    // Gives the bus time to deliver whatever was sent, bounded by a reply that comes after it.
    void settle()
    {
        // The callback writes to this local, so the wait has to stay in the same function. Tests
        // that expect no effect call this before they look, as they have no condition to wait for.
        bool done = false;
        center->currentAuthorization([&](int) { done = true; });
        waitFor([&] { return done; }, 5000);
        QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last, after the connections and everything that uses them.
    PrivateSessionBus bus;
    // QDBusConnection has no default constructor; these are unconnected placeholders until SetUp
    // assigns the real ones.
    QDBusConnection server{QString()};
    QDBusConnection stranger{QString()};
    QDBusConnection client{QString()};
    FakeNotificationServer notifications;
    FakeFileManager files;
    std::unique_ptr<DBusNotificationCenter> center;
    std::unique_ptr<DBusFileRevealer> revealer;
    std::unique_ptr<RevealDelegate> delegate;
};

TEST_F(NotificationBusTest, ClickingANotificationWithAFileShowsThatFile)
{
    // The space in the folder name is there to show that the path becomes a proper file URI, with
    // the space written as %20.
    const uint id = post({"Done", "1 image", false, QString("/tmp/out dir/a.jpg")});
    invoke(server, id, "default");
    ASSERT_TRUE(waitFor([&] { return !files.shown.isEmpty(); }, 5000));
    EXPECT_EQ(files.shown, QList<QStringList>{{"file:///tmp/out%20dir/a.jpg"}});

    const auto& note = notifications.notes.last();
    EXPECT_EQ(note.app, "Tessary");
    // The protocol sends actions as one flat list of key and label pairs: here "default", the
    // click on the note itself, with no label, then the Show button.
    EXPECT_EQ(note.actions, (QStringList{"default", "", "brevix.reveal.show", "Show"}));
    EXPECT_EQ(note.hints.value("desktop-entry").toString(), "org.tessary.Tessary");
    EXPECT_TRUE(note.hints.value("suppress-sound").toBool());
}

TEST_F(NotificationBusTest, TheBatchNotificationHasNoShowAndRevealsNothing)
{
    // The third field asks for sound and the fourth is the file. With true and no file, the hints
    // gain a sound name and the Show pair is left out of the actions.
    const uint id = post({"20 images compressed", "1 MB saved", true, std::nullopt});
    EXPECT_EQ(notifications.notes.last().actions, (QStringList{"default", ""}));
    EXPECT_TRUE(notifications.notes.last().hints.contains("sound-name"));
    invoke(server, id, "default");
    // This action was never offered for the note; even if a server sends it, there is no file to
    // show.
    invoke(server, id, "brevix.reveal.show");
    settle();
    EXPECT_TRUE(files.shown.isEmpty());
}

TEST_F(NotificationBusTest, IgnoresActionsFromOthersUnknownIdsAndClosedNotifications)
{
    const uint id = post({"Done", "b", false, QString("/tmp/a.jpg")});
    invoke(stranger, id, "default"); // anyone on the bus can send the signal
    // With one note posted the id is 41, so 141 was never given out.
    invoke(server, id + 100, "default");
    // Right sender and right id, but a key that is neither of the two offered.
    invoke(server, id, "dismiss");
    QDBusMessage closed = QDBusMessage::createSignal(notifyPath, notifyIface, "NotificationClosed");
    // Both arguments have to be unsigned to match the signal's signature; a plain 2 would be sent
    // as a signed integer.
    closed << id << uint(2);
    server.send(closed);
    // The same signal that shows the file in the first test. Here it comes after the close, from
    // the same connection and so in that order, and must find the id forgotten.
    invoke(server, id, "default");
    settle();
    EXPECT_TRUE(files.shown.isEmpty());
}

TEST_F(NotificationBusTest, EscapesTheBodyOnlyWhenTheServerReadsMarkup)
{
    post({"a<b>.jpg", "a<b>&c.jpg", false, std::nullopt});
    // The summary is plain text in the protocol, so it stays as it is even for a server that reads
    // markup in the body.
    EXPECT_EQ(notifications.notes.last().summary, "a<b>.jpg");
    EXPECT_EQ(notifications.notes.last().body, "a&lt;b&gt;&amp;c.jpg");
    // The fake changes its answer between two posts, so the second passes only if the centre does
    // not hold on to the capabilities it read for the first.
    notifications.capabilities = {"actions"};
    post({"a<b>.jpg", "a<b>&c.jpg", false, std::nullopt});
    EXPECT_EQ(notifications.notes.last().body, "a<b>&c.jpg");
}

TEST_F(NotificationBusTest, NoServerMeansDeniedAndNothingPosted)
{
    // Only the name is given up; the object stays registered at its path, so taking the name back
    // further down is enough to have a working server again.
    server.unregisterService(notifyIface);
    // Minus one means no answer yet, which lets the wait tell a missing callback from a denial.
    int status = -1;
    center->requestAuthorization([&](int s) { status = s; });
    ASSERT_TRUE(waitFor([&] { return status != -1; }, 5000));
    EXPECT_EQ(status, NotificationAuthorization::denied);

    int served = -1;
    server.registerService(notifyIface);
    center->currentAuthorization([&](int s) { served = s; });
    ASSERT_TRUE(waitFor([&] { return served != -1; }, 5000));
    EXPECT_EQ(served, NotificationAuthorization::authorized);
}

// The desktop's notification server starts after Tessary (a daemon started later in the
// session): the "denied" heard at the start is asked again as the server takes its name, and what
// comes next is shown.
TEST_F(NotificationBusTest, AServerThatStartsAfterUsIsAskedAgainAndShowsWhatComesNext)
{
    // SetUp has already taken the name, so it is given back before the notifier exists and can
    // ask.
    server.unregisterService(notifyIface);
    MemoryDefaultsStore defaults;
    DesktopBatchNotifier::Surroundings surroundings;
    // Fixed answers to the two questions the notifier asks about its process, so the result
    // depends on the bus alone.
    surroundings.canNotify = [] { return true; };
    surroundings.underTests = [] { return false; };
    DesktopBatchNotifier notifier(*center, defaults, surroundings);
    notifier.requestPermissionIfNeeded();
    ASSERT_TRUE(waitFor([&] { return notifier.authorization() == NotificationAuthorization::denied; }, 5000));
    const NotificationContent content{"1 image compressed", "Photos / Inbox", "Show", QString("/tmp/a.jpg")};
    // Content delivered while denied is dropped, not kept for later: after the server arrives, the
    // wait is for one note, from the second deliver.
    EXPECT_EQ(notifier.deliver(content), Notifier::Route::nowhere);

    ASSERT_TRUE(server.registerService(notifyIface));
    // Nothing asks for permission again here; the change has to come from the notifier hearing
    // that the name has an owner.
    ASSERT_TRUE(waitFor([&] { return notifier.authorization() == NotificationAuthorization::authorized; }, 5000))
        << "the server's arrival was not heard";
    EXPECT_EQ(notifier.deliver(content), Notifier::Route::system);
    EXPECT_TRUE(waitFor([&] { return notifications.notes.size() == 1; }, 5000));

    // Gone again: denied once more, and back.
    ASSERT_TRUE(server.unregisterService(notifyIface));
    // A second round shows that the watch on the name goes on after its first use, in both
    // directions.
    ASSERT_TRUE(waitFor([&] { return notifier.authorization() == NotificationAuthorization::denied; }, 5000));
    ASSERT_TRUE(server.registerService(notifyIface));
    ASSERT_TRUE(waitFor([&] { return notifier.authorization() == NotificationAuthorization::authorized; }, 5000));
}

TEST_F(NotificationBusTest, WaitingUntilSentHandsEveryNotificationOverOrReturnsAtOnceWithoutAServer)
{
    // The way out of a process: what was added reaches the server before the wait returns.
    center->add({"1 image compressed", "Photos / Inbox", false, "/tmp/x"});
    center->add({"2 images compressed", "Photos / Other", false, std::nullopt});
    // No events have been processed since the two adds, so neither can have been answered and both
    // still count as under way.
    EXPECT_EQ(center->sending(), 2);
    EXPECT_TRUE(center->waitUntilSent(5000));
    EXPECT_EQ(notifications.notes.size(), 2);
    EXPECT_EQ(center->sending(), 0);

    server.unregisterService(notifyIface);
    // With nobody to take it, the request is given up and does not hold the wait until its limit;
    // the note count stays at 2.
    center->add({"lost", "", false, std::nullopt});
    EXPECT_TRUE(center->waitUntilSent(5000));
    EXPECT_EQ(notifications.notes.size(), 2);

    // No connection was ever made under this name, so the centre gets one that is not connected.
    // Its add() leaves nothing under way, and a wait of 0 ms therefore succeeds.
    DBusNotificationCenter noBus(QDBusConnection(QStringLiteral("no-such-connection")));
    noBus.add({"nowhere", "", false, std::nullopt});
    EXPECT_EQ(noBus.sending(), 0);
    EXPECT_TRUE(noBus.waitUntilSent(0));
}

TEST_F(NotificationBusTest, AMalformedServerCountsAsNone)
{
    BrokenNotificationServer broken;
    // A path holds one object at a time, so the good fake has to leave before the broken one can
    // register. The service name stays owned throughout: a server is there, but its answers are
    // unusable.
    server.unregisterObject(notifyPath);
    ASSERT_TRUE(server.registerObject(notifyPath, &broken, QDBusConnection::ExportAllSlots));
    int status = -1;
    center->currentAuthorization([&](int s) { status = s; });
    ASSERT_TRUE(waitFor([&] { return status != -1; }, 5000));
    EXPECT_EQ(status, NotificationAuthorization::denied);
    center->add({"t", "b", false, QString("/tmp/a.jpg")});
    settle();
    // The centre has to stop at the unreadable capabilities and never get as far as Notify.
    EXPECT_EQ(broken.notified, 0);
}

// Listens for the launcher's Update signal.
class LauncherListener : public QObject {
    Q_OBJECT

public:
    QString uri;
    QVariantMap properties;

public slots:
    // The parameter types have to match the signal's arguments, a string and a map of variants,
    // and the SLOT text used to connect, or nothing is delivered.
    void onUpdate(const QString& appUri, const QVariantMap& props)
    {
        uri = appUri;
        properties = props;
    }
};

TEST_F(NotificationBusTest, TheLauncherHearsTheCountAndProgress)
{
    LauncherListener listener;
    // The empty service name accepts the signal from any sender, so the launcher entry's
    // connection need not be named.
    ASSERT_TRUE(server.connect(QString(), "/org/tessary/Tessary/LauncherEntry", "com.canonical.Unity.LauncherEntry", "Update", &listener,
                               SLOT(onUpdate(QString, QVariantMap))));
    DBusLauncherEntry launcher(client);
    // The listener's match rule reaches the bus on its own time; a signal sent before it is in
    // place is lost, so the same state goes out again until it is heard (the launcher takes a
    // repeated state as it takes the first).
    QElapsedTimer sinceSent;
    ASSERT_TRUE(waitFor([&] {
        // The timer starts out invalid, so the first pass sends at once; later passes send again
        // after more than 200 ms, which is fewer than 50 times within the 10 s limit.
        if (!sinceSent.isValid() || sinceSent.elapsed() > 200) {
            launcher.update({7, true, 0.25, true});
            sinceSent.start();
        }
        return !listener.uri.isEmpty();
    }, 10000));
    // The launcher finds the application by its desktop file, the same id that notifications carry
    // in their desktop-entry hint.
    EXPECT_EQ(listener.uri, "application://org.tessary.Tessary.desktop");
    EXPECT_EQ(listener.properties.value("count").toLongLong(), 7);
    EXPECT_EQ(listener.properties.value("progress").toDouble(), 0.25);
    EXPECT_TRUE(listener.properties.value("progress-visible").toBool());
}

TEST(NotificationCenterWithoutBusTest, AnswersDeniedWithoutWaiting)
{
    DBusNotificationCenter center{QDBusConnection(QString())};
    int status = -1;
    center.currentAuthorization([&](int s) { status = s; });
    // Checked right after the call with no wait between, so the callback has to run before
    // currentAuthorization returns.
    EXPECT_EQ(status, NotificationAuthorization::denied);
    center.add({"t", "b", false, std::nullopt}); // nothing to post to, and no crash
}

}

#include "NotificationBusTest.moc"
