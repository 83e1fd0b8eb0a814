#include "BrevixCore/FinderService/FinderService.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

namespace {

struct ServiceState
{
    FinderService::Handler handler;
    QStringList pending;
    std::function<void()> activator;
    FinderService::Opener opener;
};

ServiceState& state()
{
    // The service is bound to the main thread; a call from elsewhere is a programming error that
    // would race on the queue.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        qFatal("FinderService used off the main thread");
    static ServiceState shared;
    return shared;
}

}

void FinderService::setHandler(Handler handler)
{
    ServiceState& s = state();
    s.handler = std::move(handler);
    if (!s.handler || s.pending.isEmpty())
        return;
    const QStringList queued = std::exchange(s.pending, {});
    s.handler(queued);
}

bool FinderService::hasHandler()
{
    return bool(state().handler);
}

QStringList FinderService::pending()
{
    return state().pending;
}

void FinderService::setActivator(std::function<void()> activator)
{
    state().activator = std::move(activator);
}

void FinderService::setOpener(Opener opener)
{
    state().opener = std::move(opener);
}

void FinderService::open(const QStringList& paths)
{
    open(splitPresets(paths));
}

void FinderService::open(const Split& split)
{
    if (const Opener& opener = state().opener) {
        opener(split);
        return;
    }
    deliverOthers(split);
}

void FinderService::deliverOthers(const Split& split)
{
    if (split.othersAccepted)
        deliverAccepted(split.others);
    else
        deliver(split.others);
}

FinderService::Split FinderService::splitPresets(const QStringList& paths)
{
    Split split;
    for (const QString& path : paths)
        (PresetFile::hasFileExtension(path) ? split.presets : split.others).append(path);
    return split;
}

QStringList FinderService::acceptedURLs(const QStringList& paths)
{
    QStringList accepted;
    // One look at the disk for a picture file: thousands of them come in one request.
    for (const QString& path : paths) {
        if ((FilePaths::isRegularFile(path) && Codec::isPicture(path)) || FilePaths::isDirectory(path))
            accepted.append(path);
    }
    return accepted;
}

QStringList FinderService::deliver(const QStringList& paths)
{
    const QStringList accepted = acceptedURLs(paths);
    deliverAccepted(accepted);
    return accepted;
}

void FinderService::deliverAccepted(const QStringList& accepted)
{
    if (accepted.isEmpty())
        return;
    ServiceState& s = state();
    if (s.activator)
        s.activator();
    if (s.handler)
        s.handler(accepted);
    else
        s.pending.append(accepted);
}

QStringList FinderService::checkedPaths(const QStringList& texts)
{
    QStringList checked;
    for (const QString& text : texts.mid(0, maximumPaths)) {
        if (const std::optional<QString> path = outsidePath(text))
            checked.append(*path);
    }
    return checked;
}

std::optional<QString> FinderService::outsidePath(const QString& text)
{
    QString path = text;
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return std::nullopt;
        // Byte-exact: a name that is not UTF-8 travels percent-encoded, and Qt's own decoding
        // would turn its bytes into U+FFFD.
        path = NativeNames::decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    }
    // PATH_MAX counts bytes; a longer name cannot be opened, and is not worth splitting.
    constexpr qsizetype longestPath = 4096;
    if (!path.startsWith(QLatin1Char('/')) || NativeNames::encode(path).size() >= longestPath)
        return std::nullopt;
    // Every component must be one real name: a "." or ".." would make the path stand for another
    // item than the one it seems to name, and the root alone names no item to compress.
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return std::nullopt;
    for (const QString& name : names) {
        if (!FilePaths::isSinglePathComponent(name))
            return std::nullopt;
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

void FinderService::resetForTesting()
{
    state() = ServiceState{};
}
