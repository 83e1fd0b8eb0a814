#include "BrevixCore/FinderService/FinderServiceBus.h"

#include "BrevixCore/FinderService/FinderService.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Threads/ThenOn.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Where the requests' files are looked at: one thread, so that requests reach the batch in the
// order they came.
QThreadPool& requestReading()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool; // lives as long as the process, so that no exit waits on it
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

} // namespace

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
    return answer(paths, [](const QStringList& paths) {
        const QStringList accepted = FinderService::acceptedURLs(FinderService::checkedPaths(paths));
        return Taken{accepted, [accepted] { FinderService::deliverAccepted(accepted); }};
    });
}

QStringList FinderServiceBus::OpenFiles(const QStringList& paths)
{
    return answer(paths, [](const QStringList& paths) {
        // Every preset named goes to the import, which tells of one it cannot read; of the rest,
        // only what passed the filter, which is not looked at again.
        FinderService::Split split = FinderService::splitPresets(FinderService::checkedPaths(paths));
        QStringList taken;
        for (const QString& preset : std::as_const(split.presets)) {
            if (FilePaths::isRegularFile(preset))
                taken.append(preset);
        }
        split.others = FinderService::acceptedURLs(split.others);
        split.othersAccepted = true;
        taken.append(split.others);
        return Taken{taken, [split] { FinderService::open(split); }};
    });
}

QStringList FinderServiceBus::answer(const QStringList& paths, const Taking& take)
{
    if (!calledFromDBus()) {
        const Taken taken = take(paths);
        if (!taken.answer.isEmpty())
            taken.handOn();
        return taken.answer;
    }
    // One request may name thousands of files: they are checked and looked at on disk off the
    // window's thread, and the answer goes once they have been, after what was taken is handed on.
    setDelayedReply(true);
    ThenOn::then(QtConcurrent::run(&requestReading(), [take, paths] { return take(paths); }), this,
                 [request = message(), bus = connection()](const Taken& taken) mutable {
                     if (taken.answer.isEmpty()) {
                         bus.send(request.createErrorReply(noImagesError, FinderService::nothingAccepted));
                         return;
                     }
                     taken.handOn();
                     bus.send(request.createReply(QVariant(taken.answer)));
                 });
    return {};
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
