/*
 * Runs a dbus-daemon as a child process, reads the address it prints, and opens named connections
 * there, so start() must succeed before connect().
 */
#include "support/PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

PrivateSessionBus::~PrivateSessionBus()
{
    // Qt holds named connections process-wide, so they are dropped by name, while the daemon still
    // runs.
    for (const QString& name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

QString PrivateSessionBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("no dbus-daemon: no session bus to test on");
    // Without forking, the daemon stays this QProcess's own child, which terminate() can reach.
    m_daemon.start(daemon, {"--session", "--nofork", "--print-address=1"});
    QDeadlineTimer deadline(10000);
    while (m_daemon.state() != QProcess::NotRunning && !m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    // With no line printed this stays empty, so started() remains false.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return m_address.isEmpty() ? QStringLiteral("the session bus daemon did not start") : QString();
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}
