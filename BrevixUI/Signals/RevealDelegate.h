// Answers the user's choice on a notification: the notification itself or its "Show" button
// reveals the file we stored for it in the file manager; any other action, or a notification that
// names no file, does nothing.
#pragma once

#include "Platform/Desktop/FileReveal.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <QObject>

class RevealDelegate : public QObject {
    Q_OBJECT

public:
    RevealDelegate(NotificationCenter& center, FileRevealer& revealer, QObject* parent = nullptr);

    void handle(const QString& action, const std::optional<QString>& revealPath);

private:
    FileRevealer& m_revealer;
};
