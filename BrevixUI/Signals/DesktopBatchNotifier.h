// The batch-finished notification and the permission state behind every notification we post.
// Main thread only; the desktop's answers are recorded when they arrive, never waited for, and
// asked for again whenever the desktop's notification service comes, goes or changes hands.
#pragma once

#include "BrevixUI/AppModel/BatchNotifier.h"
#include "BrevixUI/Signals/Notifier.h"

#include "BrevixCore/Notifications/NotificationContent.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DefaultsStore;

class DesktopBatchNotifier : public QObject, public BatchNotifier {
    Q_OBJECT

public:
    // The least number of finished pictures worth a notification.
    static constexpr int worthInterruptingFor = 20;

    // What the notifier asks of its surroundings; tests replace these.
    struct Surroundings {
        std::function<bool()> canNotify = &Notifier::canNotify;
        std::function<bool()> underTests = [] { return Notifier::isUnderTests(); };
        // One of our windows has the focus (the user is looking at the application).
        std::function<bool()> applicationActive;
    };
    static Surroundings systemSurroundings();

    DesktopBatchNotifier(NotificationCenter& center, DefaultsStore& defaults,
                         Surroundings surroundings = systemSurroundings(), QObject* parent = nullptr);

    // The last known permission: NotificationAuthorization codes; 0 until the first answer.
    int authorization() const { return m_authorization; }
    bool canNotify() const;

    void requestPermissionIfNeeded();
    void refreshAuthorization();

    // Posts now (when the application can notify at all), whatever the rule says.
    void post(const NotificationContent& content);
    // The shared rule: posts unless the application cannot notify, a test runner is present or
    // notifications are denied.
    Notifier::Route deliver(const NotificationContent& content);

    bool notifyIfWanted(int compressed, qint64 savedBytes, std::optional<int> savedPercent) override;

signals:
    void authorizationChanged(int status);

private:
    void record(int status);
    std::function<void(int)> recordLater();

    QPointer<NotificationCenter> m_center;
    DefaultsStore& m_defaults;
    Surroundings m_surroundings;
    int m_authorization = NotificationAuthorization::notDetermined;
};
