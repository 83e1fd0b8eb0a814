/*
 * Asks the desktop's file manager over D-Bus to show files, and falls back to opening a folder
 * when the bus is not connected or the call fails. The reply is handled later by a watcher that
 * belongs to m_context, so destroying the revealer also drops the fallback.
 */
#include "Platform/Desktop/FileReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Opens the parent folder: /tmp/a/b.txt opens /tmp/a.
void openFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}

DBusFileRevealer::DBusFileRevealer(const QDBusConnection& bus)
    : m_bus(bus)
{
}

void DBusFileRevealer::reveal(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString first = paths.first();
    if (!m_bus.isConnected()) {
        openFolder(first);
        return;
    }
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                               QStringLiteral("/org/freedesktop/FileManager1"),
                                               QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call.setArguments({uris, QString()});
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), &m_context);
    // Captures a copy of the first path, since the caller's list may be gone when the reply
    // arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context, [first](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())
            openFolder(first);
    });
}
