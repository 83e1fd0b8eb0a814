// The desktop look read through the settings portal (org.freedesktop.portal.Settings) over
// D-Bus and followed live through its SettingChanged signal. The first read is asynchronous with
// a short timeout: start-up never waits for it, and a missing, slow or malformed portal leaves
// the fallbacks (light, the theme's highlight as accent, full motion and transparency).
#pragma once

#include "Platform/Appearance/DesktopAppearance.h"
#include "Platform/Appearance/PortalSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>

class PortalAppearance : public DesktopAppearance {
    Q_OBJECT

public:
    static constexpr int defaultTimeoutMs = 1500;

    // `themeHighlight`: the platform theme's selection colour, the accent when the portal offers
    // none; by default the application palette's highlight as it stands now, so make this before
    // the application sets a palette of its own.
    explicit PortalAppearance(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                              std::optional<QColor> themeHighlight = currentHighlight(),
                              int timeoutMs = defaultTimeoutMs, QObject* parent = nullptr);

    // True once the first read has answered or failed.
    bool isSettled() const { return m_settled; }

    static std::optional<QColor> currentHighlight();

signals:
    void settled();

public slots:
    // The portal's SettingChanged(namespace, key, value) signal, read from the message itself so
    // that a signal with other arguments is simply ignored.
    void onSettingChanged(const QDBusMessage& message);

private:
    void readAll(int timeoutMs);
    void publish();

    QDBusConnection m_bus;
    std::optional<QColor> m_themeHighlight;
    PortalSettings m_settings;
    bool m_settled = false;
};
