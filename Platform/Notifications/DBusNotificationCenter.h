// Notifications through org.freedesktop.Notifications on a session bus. Every call is
// asynchronous: no bus, no server or a malformed answer means "denied" or nothing posted, never a
// wait on the calling thread.
//
// Actions are acted on only when they come from the server that gave us the notification's id,
// while it still owns the service name, for an id we posted and have not seen closed: anyone else
// on the bus can send an ActionInvoked signal.
#pragma once

#include "Platform/Notifications/NotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>

class QDBusServiceWatcher;

class DBusNotificationCenter : public NotificationCenter {
    Q_OBJECT

public:
    explicit DBusNotificationCenter(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void requestAuthorization(std::function<void(int)> answer) override;
    void currentAuthorization(std::function<void(int)> answer) override;
    void add(const NotificationRequest& request) override;

    // Notifications added whose Notify call has not been answered (or given up) yet.
    int sending() const { return m_sending; }
    // Runs the event loop (user input excluded) until every notification added has been handed
    // to the server, or `timeoutMs` has passed: the way out of a process that just posted some.
    // True when none is left.
    bool waitUntilSent(int timeoutMs);

    // The Notify arguments after the app name, replaced id and icon: summary, body, actions, hints.
    // Exposed for tests. `bodyMarkup`: the server reads the body as markup.
    static QVariantList notifyArguments(const NotificationRequest& request, bool bodyMarkup);
    // Markup's special characters as entities, so a name such as "a<b>.jpg" shows as written.
    static QString escapeMarkup(const QString& text);

signals:
    void allSent();

private slots:
    void onActionInvoked(uint id, const QString& action, const QDBusMessage& message);
    void onClosed(uint id, uint reason, const QDBusMessage& message);

private:
    struct Posted {
        QString owner; // the unique bus name of the server that gave the id
        std::optional<QString> revealPath;
    };

    void capabilities(std::function<void(std::optional<QStringList>)> answer);
    void notify(const NotificationRequest& request, bool bodyMarkup);
    void sentOne();

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    QHash<uint, Posted> m_posted;
    int m_sending = 0;
};
