/*
 * Decides whether a finished batch earns a desktop notification, and keeps the last permission
 * answer. notifyIfWanted checks the preferences, the focus and the size of the batch; deliver then
 * checks that notifying is possible and not denied, and post builds the request. Permission
 * answers travel the other way: the centre is handed the function made by recordLater, which
 * queues record on the main thread.
 */
#include "BrevixUI/Signals/DesktopBatchNotifier.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"


DesktopBatchNotifier::Surroundings DesktopBatchNotifier::systemSurroundings()
{
    Surroundings surroundings;
    surroundings.applicationActive = &Notifier::windowOfOursHasFocus;
    return surroundings;
}

DesktopBatchNotifier::DesktopBatchNotifier(NotificationCenter& center, DefaultsStore& defaults,
                                           Surroundings surroundings, QObject* parent)
    : QObject(parent)
    , m_center(&center)
    , m_defaults(defaults)
    , m_surroundings(std::move(surroundings))
{
    // "Denied" here means no server answered when last asked: one that starts later (a desktop's
    // notification daemon started after us) is asked again, or every later notification would
    // go nowhere for the rest of the run.
    connect(&center, &NotificationCenter::serviceChanged, this, &DesktopBatchNotifier::refreshAuthorization);
}

// An empty function counts as no, so surroundings without canNotify neither post nor ask for
// permission.
bool DesktopBatchNotifier::canNotify() const { return m_surroundings.canNotify && m_surroundings.canNotify(); }

void DesktopBatchNotifier::record(int status)
{
    MainThread::require("DesktopBatchNotifier::record");
    // Asking again often brings the same answer; returning here keeps authorizationChanged to real
    // changes.
    if (m_authorization == status)
        return;
    m_authorization = status;
    emit authorizationChanged(status);
}

std::function<void(int)> DesktopBatchNotifier::recordLater()
{
    // The answer may come from wherever the centre lives: hop to the main thread to record it.
    QPointer<DesktopBatchNotifier> self(this);
    // The notifier can be destroyed before the answer comes, or between the answer and the queued
    // call, so self is tested at both points.
    return [self](int status) {
        if (self)
            QMetaObject::invokeMethod(self, [self, status] { if (self) self->record(status); }, Qt::QueuedConnection);
    };
}

void DesktopBatchNotifier::requestPermissionIfNeeded()
{
    if (canNotify() && m_center)
        m_center->requestAuthorization(recordLater());
}

void DesktopBatchNotifier::refreshAuthorization()
{
    if (canNotify() && m_center)
        m_center->currentAuthorization(recordLater());
}

void DesktopBatchNotifier::post(const NotificationContent& content)
{
    if (!canNotify() || !m_center)
        return;
    NotificationRequest request;
    request.title = content.title;
    request.body = content.body;
    // Silent unless the store gives a Boolean true.
    request.sound = Notifier::boolValue(DefaultsKeys::playSound, false, m_defaults);
    request.revealPath = content.reveal;
    m_center->add(request);
}

Notifier::Route DesktopBatchNotifier::deliver(const NotificationContent& content)
{
    // Only a denied answer blocks: while the status is still notDetermined, the notification is
    // posted.
    if (!canNotify() || (m_surroundings.underTests && m_surroundings.underTests())
        || m_authorization == NotificationAuthorization::denied)
        return Notifier::Route::nowhere;
    post(content);
    return Notifier::Route::system;
}

bool DesktopBatchNotifier::notifyIfWanted(int compressed, qint64 savedBytes, std::optional<int> savedPercent)
{
    MainThread::require("DesktopBatchNotifier::notifyIfWanted");
    if (!Notifier::boolValue(DefaultsKeys::notifyWhenFinished, true, m_defaults))
        return false;
    // Without an applicationActive function the user counts as away, and the checks go on.
    if (Notifier::boolValue(DefaultsKeys::notifyOnlyWhenAway, true, m_defaults) && m_surroundings.applicationActive
        && m_surroundings.applicationActive())
        return false;
    // A batch of 19 stops here and one of 20 goes on.
    if (compressed < worthInterruptingFor)
        return false;
    const auto content = NotificationContent::finished(compressed, savedBytes, savedPercent);
    if (!content)
        return false;
    return deliver(*content) == Notifier::Route::system;
}
