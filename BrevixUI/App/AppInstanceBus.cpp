/*
 * Lets a running instance be found and raised over D-Bus: a new start asks who owns the
 * application's name, then calls Raise, which runs the callback given at construction. The
 * functions that take a connection check it first, so without a bus they give false or do nothing.
 */
#include "BrevixUI/App/AppInstanceBus.h"

#include "BrevixCore/FinderService/FinderServiceBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

AppInstanceBus::AppInstanceBus(std::function<void()> raise, QObject* parent)
    : QObject(parent), m_raise(std::move(raise))
{
}

bool AppInstanceBus::exportOn(QDBusConnection connection)
{
    return connection.isConnected()
        && connection.registerObject(objectPath, interfaceName, this, QDBusConnection::ExportAllSlots);
}

void AppInstanceBus::withdrawFrom(QDBusConnection connection)
{
    if (connection.isConnected())
        connection.unregisterObject(objectPath);
}

bool AppInstanceBus::anotherInstanceRuns(QDBusConnection connection)
{
    if (!connection.isConnected() || !connection.interface())
        return false;
    const QDBusReply<QString> owner = connection.interface()->serviceOwner(FinderServiceBus::serviceName);
    // A name nobody owns gives an invalid reply. Our own connection, say ":1.42", does not count
    // as another instance.
    return owner.isValid() && owner.value() != connection.baseService();
}

bool AppInstanceBus::raiseRunningInstance(QDBusConnection connection)
{
    if (!connection.isConnected())
        return false;
    const QDBusMessage call
        = QDBusMessage::createMethodCall(FinderServiceBus::serviceName, objectPath, interfaceName, QStringLiteral("Raise"));
    // Blocks for up to 5 seconds; an error or a timeout is no ReplyMessage.
    return connection.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

void AppInstanceBus::Raise()
{
    ++m_raises;
    if (m_raise)
        m_raise();
}
