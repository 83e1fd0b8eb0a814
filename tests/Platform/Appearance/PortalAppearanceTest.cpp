/*
 * Runs PortalAppearance against a fake settings portal on a D-Bus session bus of its own. SetUp()
 * starts the daemon and opens two connections to it, one for the portal and one for the object
 * under test. A test fills the portal's map, calls servePortal(), builds a PortalAppearance and
 * then plays later changes with sendChange(). Replies and signals come through the event loop, so
 * results are waited for. Without a working daemon the tests are skipped.
 */
#include "Platform/Appearance/PortalAppearance.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QStandardPaths>

namespace {

using SettingsMap = QMap<QString, QVariantMap>;

const QString service = "org.freedesktop.portal.Desktop";
const QString path = "/org/freedesktop/portal/desktop";
const QString iface = "org.freedesktop.portal.Settings";

// A stand-in for the desktop's portal: answers ReadAll with its map, or never when slow.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Namespace to key to value. Fill it before the client asks, since ReadAll hands over the map
    // as it is at that moment.
    SettingsMap settings;
    bool slow = false;

public slots:
    // Qt exports the slot under its own name, so the spelling is part of the protocol. The list of
    // namespaces is ignored and the whole map returned. Qt supplies the message argument itself;
    // callers do not send it.
    SettingsMap ReadAll(const QStringList&, const QDBusMessage& message)
    {
        if (slow)
            message.setDelayedReply(true); // and never answer
        // Dropped by Qt once the reply is marked as delayed, so a slow portal sends nothing at
        // all.
        return settings;
    }
};

// Builds the structure of three doubles in which the portal sends a colour; valid parts run from 0
// to 1.
QVariant rgb(double r, double g, double b)
{
    QDBusArgument arg;
    arg.beginStructure();
    arg << r << g << b;
    arg.endStructure();
    return QVariant::fromValue(arg);
}

// A private session bus, so the test never touches the user's own portal.
class PortalAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt can put the nested map on the bus only after its type is registered.
        qDBusRegisterMetaType<SettingsMap>();
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            GTEST_SKIP() << "no dbus-daemon: no session bus to test on";
        // The address goes to standard output, where it is read below. Without forking, the daemon
        // stays this process's child and TearDown() can end it.
        m_daemon.start(daemon, {"--session", "--nofork", "--print-address=1"});
        // Also stops waiting when the daemon dies early; the line read is then empty and the test
        // is skipped.
        if (!waitFor([this] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; }, 10000))
            GTEST_SKIP() << "the session bus daemon did not start";
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            GTEST_SKIP() << "the session bus daemon did not start";
        // Separate connections, so that calls and signals really cross the bus. TearDown() closes
        // them by these same names.
        server = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, "portal-server"));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, "portal-client"));
        ASSERT_TRUE(server->isConnected() && client->isConnected());
    }

    void TearDown() override
    {
        // Null when SetUp() skipped before connecting, as TearDown() runs even then.
        if (server) {
            server->unregisterService(service);
            server->unregisterObject(path);
        }
        // A connection closes only when its last QDBusConnection object is gone, so these go
        // before the disconnects, and the daemon ends last.
        server.reset();
        client.reset();
        QDBusConnection::disconnectFromBus("portal-server");
        QDBusConnection::disconnectFromBus("portal-client");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    void servePortal()
    {
        // The object comes before the name, so whoever finds the service on the bus finds its
        // settings too.
        ASSERT_TRUE(server->registerObject(path, &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server->registerService(service));
    }

    void sendChange(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, iface, "SettingChanged");
        // The extra wrapping makes the value travel as a D-Bus variant, as this signal's signature
        // requires.
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
        server->send(signal);
    }

    FakePortal portal;
    std::unique_ptr<QDBusConnection> server;
    std::unique_ptr<QDBusConnection> client;
    const QColor highlight{0x30, 0x8C, 0xC6};

private:
    QProcess m_daemon;
    QString m_address;
};

TEST_F(PortalAppearanceTest, ReadsThePortalAndFollowsItLive)
{
    portal.settings["org.freedesktop.appearance"] = {{"color-scheme", 1u}, {"accent-color", rgb(0, 0, 1)}};
    portal.settings["org.gnome.desktop.interface"] = {{"enable-animations", false}};
    servePortal();

    PortalAppearance appearance(*client, highlight);
    EXPECT_EQ(appearance.look(), (DesktopLook{false, highlight, false, false})); // until the portal answers
    ASSERT_TRUE(waitFor([&] { return appearance.isSettled(); }, 5000));
    EXPECT_TRUE(appearance.look().dark);
    EXPECT_EQ(appearance.look().accent, QColor::fromRgbF(0, 0, 1));
    EXPECT_TRUE(appearance.look().reduceMotion);

    int changes = 0;
    // Connected after the first answer, so only the changes sent below are counted.
    QObject::connect(&appearance, &DesktopAppearance::lookChanged, [&] { ++changes; });
    sendChange("org.freedesktop.appearance", "color-scheme", 2u);
    ASSERT_TRUE(waitFor([&] { return !appearance.look().dark; }, 5000));
    sendChange("org.freedesktop.appearance", "color-scheme", QString("nonsense"));
    sendChange("org.freedesktop.appearance", "accent-color", rgb(2, 0, 0)); // out of range: none offered
    sendChange("org.gnome.desktop.a11y.interface", "high-contrast", true);
    // Signals from one connection arrive in order, so once this last one has taken effect the two
    // before it have as well.
    ASSERT_TRUE(waitFor([&] { return appearance.look().reduceTransparency; }, 5000));
    EXPECT_FALSE(appearance.look().dark);
    EXPECT_EQ(appearance.look().accent, highlight);
    // Dark turned off, the accent fell back to the highlight, and transparency was reduced. The
    // unreadable scheme left dark at false, so it adds no change.
    EXPECT_EQ(changes, 3);
}

TEST_F(PortalAppearanceTest, MissingOrSlowPortalsGiveTheFallbacks)
{
    {
        // Nothing has claimed the service name yet. The scope ends this object before the portal
        // appears.
        PortalAppearance missing(*client, highlight, 300);
        ASSERT_TRUE(waitFor([&] { return missing.isSettled(); }, 5000));
        EXPECT_EQ(missing.look(), (DesktopLook{false, highlight, false, false}));
    }

    portal.slow = true;
    servePortal();
    PortalAppearance slow(*client, std::nullopt, 300);
    EXPECT_FALSE(slow.isSettled()); // the constructor did not wait
    // The portal never replies, so this can come true only by PortalAppearance giving up by
    // itself.
    ASSERT_TRUE(waitFor([&] { return slow.isSettled(); }, 5000));
    // With no highlight to fall back on, the accent stays empty, as in a default look.
    EXPECT_EQ(slow.look(), DesktopLook{});
}

}

#include "PortalAppearanceTest.moc"
