#pragma once
// A session bus daemon of the test's own, so that nothing claims a name on the user's bus.

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus();

    // Starts the daemon; the reason it could not (for a skip) when it fails.
    QString start();
    bool started() const { return !m_address.isEmpty(); }
    // The address to connect to, as DBUS_SESSION_BUS_ADDRESS takes it.
    const QString& address() const { return m_address; }
    // A named connection to the daemon, closed again when the bus goes.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
