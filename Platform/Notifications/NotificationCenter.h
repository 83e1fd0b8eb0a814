// The desktop's notification service as the application uses it: ask whether notifications may be
// shown, post one, and hear which action the user chose on one we posted. DBusNotificationCenter
// talks to org.freedesktop.Notifications; MemoryNotificationCenter records posts for tests.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What one notification shows and carries.
struct NotificationRequest {
    QString title;
    QString body;
    bool sound = false;
    // The file that the "Show" action reveals; none for a notification that names no file. It stays
    // with us: the bus only ever sees the notification's id.
    std::optional<QString> revealPath;

    bool operator==(const NotificationRequest&) const = default;
};

namespace NotificationAuthorization {
// The status codes the application keeps: not yet known, denied, authorised.
constexpr int notDetermined = 0;
constexpr int denied = 1;
constexpr int authorized = 2;
}

namespace NotificationActions {
inline const QString defaultAction = QStringLiteral("default");
inline const QString show = QStringLiteral("brevix.reveal.show");
inline const QString showTitle = QStringLiteral("Show");
}

class NotificationCenter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Answers later, on this object's thread, with a NotificationAuthorization code; never blocks.
    virtual void requestAuthorization(std::function<void(int)> answer) = 0;
    virtual void currentAuthorization(std::function<void(int)> answer) = 0;
    virtual void add(const NotificationRequest& request) = 0;

signals:
    // The user chose `action` on a notification we posted; `revealPath` is the one we stored for it.
    void responded(const QString& action, const std::optional<QString>& revealPath);
    // The desktop's notification service came, went or changed hands: whether notifications may be
    // shown is to be asked again.
    void serviceChanged();
};

class MemoryNotificationCenter : public NotificationCenter {
    Q_OBJECT

public:
    using NotificationCenter::NotificationCenter;

    int status = NotificationAuthorization::authorized;
    QList<NotificationRequest> posted;
    int authorizationRequests = 0;

    void requestAuthorization(std::function<void(int)> answer) override;
    void currentAuthorization(std::function<void(int)> answer) override;
    void add(const NotificationRequest& request) override;

    // As if the user chose `action` on the posted notification at `index`.
    void respond(int index, const QString& action);
};
