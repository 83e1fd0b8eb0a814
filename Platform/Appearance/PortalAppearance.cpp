/*
 * Keeps the desktop look in step with the settings portal. The constructor publishes the
 * fallbacks, subscribes to changes and starts one asynchronous read. The reply and each later
 * signal feed PortalSettings, and publish() turns its fields into a look for DesktopAppearance,
 * which drops an equal one.
 */
#include "Platform/Appearance/PortalAppearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// a{sa{sv}}: namespace -> key -> value.
void readSettings(const QDBusMessage& reply, PortalSettings& settings)
{
    // An error reply, a timeout's included, or a body of another shape leaves the settings as they
    // were.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{sa{sv}}"))
        return;
    // Reading is sequential, so the begin and end calls must pair in wire order; const picks
    // QDBusArgument's reading overloads.
    const QDBusArgument all = reply.arguments().at(0).value<QDBusArgument>();
    all.beginMap();
    while (!all.atEnd()) {
        QString nameSpace;
        all.beginMapEntry();
        all >> nameSpace;
        all.beginMap();
        while (!all.atEnd()) {
            QString key;
            QDBusVariant value;
            all.beginMapEntry();
            all >> key >> value;
            all.endMapEntry();
            settings.take(nameSpace, key, value.variant());
        }
        all.endMap();
        all.endMapEntry();
    }
    all.endMap();
}

}

PortalAppearance::PortalAppearance(const QDBusConnection& bus, std::optional<QColor> themeHighlight,
                                   int timeoutMs, QObject* parent)
    : DesktopAppearance(parent), m_bus(bus), m_themeHighlight(themeHighlight)
{
    publish();
    if (!m_bus.isConnected()) {
        // settled() is not emitted on this path, so ask isSettled() before waiting for it.
        m_settled = true;
        return;
    }
    // Subscribed before the read, so that a change right after the portal's answer is not missed.
    m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QDBusMessage)));
    readAll(timeoutMs);
}

std::optional<QColor> PortalAppearance::currentHighlight()
{
    // Under a plain QCoreApplication there is no palette to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

void PortalAppearance::readAll(int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("ReadAll"));
    call << PortalSettings::namespaces();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        readSettings(w->reply(), m_settings);
        // Set before publish(), so a lookChanged handler already finds isSettled() true; settled()
        // comes last, once the look is in place.
        m_settled = true;
        publish();
        emit settled();
    });
}

void PortalAppearance::onSettingChanged(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() != 3 || args[0].typeId() != QMetaType::QString || args[1].typeId() != QMetaType::QString)
        return;
    m_settings.take(args[0].toString(), args[1].toString(), args[2]);
    publish();
}

void PortalAppearance::publish()
{
    setLook(m_settings.look(m_themeHighlight));
}
