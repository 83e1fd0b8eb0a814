/*
 * Records requests in place of a desktop and replays chosen actions through responded().
 */
#include "Platform/Notifications/NotificationCenter.h"

#include <QTimer>

void MemoryNotificationCenter::requestAuthorization(std::function<void(int)> answer)
{
    ++authorizationRequests;
    currentAuthorization(std::move(answer));
}

// The status is read when the timer fires, so a change made right after the call still counts.
void MemoryNotificationCenter::currentAuthorization(std::function<void(int)> answer)
{
    // Later, like the desktop's answer.
    QTimer::singleShot(0, this, [this, answer = std::move(answer)] { answer(status); });
}

void MemoryNotificationCenter::add(const NotificationRequest& request) { posted.append(request); }

void MemoryNotificationCenter::respond(int index, const QString& action)
{
    if (index >= 0 && index < posted.size())
        emit responded(action, posted.at(index).revealPath);
}
