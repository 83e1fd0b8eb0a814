/*
 * Broadcasts the badge and progress as a D-Bus signal, so there is no reply to wait for and no way
 * to tell whether a dock listened. Each update carries all four properties, hidden ones included,
 * and so describes the whole state.
 */
#include "Platform/Desktop/LauncherEntry.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QDBusMessage>

DBusLauncherEntry::DBusLauncherEntry(const QDBusConnection& bus)
    : m_bus(bus)
{
}

QString DBusLauncherEntry::appUri() { return QStringLiteral("application://") + AppIdentity::desktopFileName(); }

void DBusLauncherEntry::update(const LauncherState& state)
{
    if (!m_bus.isConnected())
        return;
    auto signal = QDBusMessage::createSignal(QStringLiteral("/org/tessary/Tessary/LauncherEntry"),
                                             QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    const QVariantMap properties{
        {QStringLiteral("count"), state.count},
        {QStringLiteral("count-visible"), state.countVisible},
        {QStringLiteral("progress"), state.progress},
        {QStringLiteral("progress-visible"), state.progressVisible},
    };
    // The URI comes first because listeners use it to find the desktop entry the properties belong
    // to.
    signal.setArguments({appUri(), properties});
    m_bus.send(signal);
}
