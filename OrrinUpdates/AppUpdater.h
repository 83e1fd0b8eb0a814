// The software updater as the application sees it: the automatic-check switch, whether a check
// can start now, and a check on request. Each flag signals its changes (only real ones), so the
// Settings switch and the menu item follow. The application holds at most one.
#pragma once

#include <QObject>

class AppUpdater : public QObject
{
    Q_OBJECT
public:
    ~AppUpdater() override = default;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;

signals:
    void automaticallyChecksForUpdatesChanged(bool on);
    void canCheckForUpdatesChanged(bool can);
};
