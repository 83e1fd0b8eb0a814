#include "BrevixCore/FinderService/FinderServiceBus.h"

#include "BrevixCore/FinderService/FinderService.h"

FinderServiceBus::FinderServiceBus(QObject* parent)
    : QObject(parent)
{
}

bool FinderServiceBus::registerOn(QDBusConnection connection)
{
    if (!connection.isConnected())
        return false;
    if (!connection.registerObject(objectPath, interfaceName, this, QDBusConnection::ExportAllSlots))
        return false;
    if (!connection.registerService(serviceName)) {
        connection.unregisterObject(objectPath);
        return false;
    }
    return true;
}

QStringList FinderServiceBus::CompressImages(const QStringList& paths)
{
    const QStringList accepted = FinderService::deliver(FinderService::checkedPaths(paths));
    if (accepted.isEmpty() && calledFromDBus())
        sendErrorReply(noImagesError, FinderService::nothingAccepted);
    return accepted;
}
