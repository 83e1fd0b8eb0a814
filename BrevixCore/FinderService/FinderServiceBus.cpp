#include "BrevixCore/FinderService/FinderServiceBus.h"

#include "BrevixCore/FinderService/FinderService.h"
#include "Platform/Files/FilePaths.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>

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

QStringList FinderServiceBus::OpenFiles(const QStringList& paths)
{
    const QStringList checked = FinderService::checkedPaths(paths);
    const FinderService::Split split = FinderService::splitPresets(checked);
    QStringList taken;
    for (const QString& preset : split.presets) {
        if (FilePaths::isRegularFile(preset))
            taken.append(preset);
    }
    taken.append(FinderService::acceptedURLs(split.others));
    if (taken.isEmpty()) {
        if (calledFromDBus())
            sendErrorReply(noImagesError, FinderService::nothingAccepted);
        return taken;
    }
    FinderService::open(checked);
    return taken;
}

FinderServiceBus::Handover FinderServiceBus::handToRunningInstance(QDBusConnection connection, const QStringList& paths)
{
    if (!connection.isConnected() || !connection.interface()
        || !connection.interface()->isServiceRegistered(serviceName).value())
        return {};
    QStringList absolute;
    for (const QString& path : paths)
        absolute.append(path.startsWith(QLatin1String("file:")) ? path : QDir::current().absoluteFilePath(path));
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, openMethod);
    call << absolute;
    const QDBusMessage reply = connection.call(call);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {true, {}};
    if (reply.errorName() == noImagesError)
        return {true, reply.errorMessage()};
    return {};
}
