#include "BrevixCore/FinderService/FinderServiceBus.h"

#include "BrevixCore/FinderService/FinderService.h"
#include "Platform/Files/FilePaths.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>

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

namespace {

// A path the user typed, made absolute and free of "." and ".." the way the file system reads it,
// since the service refuses both. Only the folders are resolved: a link to a picture keeps its own
// name, which is the one its output is named after.
QString resolvedArgument(const QString& path)
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    const QFileInfo info(absolute);
    const QString name = info.fileName();
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.isEmpty()) {
        const QString folder = info.canonicalFilePath();
        return folder.isEmpty() ? QDir::cleanPath(absolute) : folder;
    }
    const QString parent = QFileInfo(info.path()).canonicalFilePath();
    if (parent.isEmpty())
        return QDir::cleanPath(absolute);
    return parent == QLatin1String("/") ? parent + name : parent + QLatin1Char('/') + name;
}

}

QStringList FinderServiceBus::resolvedArguments(const QStringList& paths)
{
    QStringList absolute;
    for (const QString& path : paths)
        absolute.append(path.startsWith(QLatin1String("file:")) ? path : resolvedArgument(path));
    return absolute;
}

FinderServiceBus::Handover FinderServiceBus::handToRunningInstance(QDBusConnection connection, const QStringList& paths)
{
    if (!connection.isConnected() || !connection.interface()
        || !connection.interface()->isServiceRegistered(serviceName).value())
        return {};
    const QStringList absolute = resolvedArguments(paths);
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, openMethod);
    call << absolute;
    const QDBusMessage reply = connection.call(call);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {true, {}};
    if (reply.errorName() == noImagesError)
        return {true, reply.errorMessage()};
    return {};
}
