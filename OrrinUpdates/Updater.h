// The application's updater: mirrors the controller's two flags as observable values and starts
// checks on request. It reads both flags once when made, without signalling (nothing listens
// yet), then follows the controller's can-check reports, each applied on the main thread. The
// switch is written through to the controller on every assignment, so an assignment of the value
// it already holds still corrects a controller that differs. Main thread only.
#pragma once

#include "OrrinUpdates/AppUpdater.h"
#include "OrrinUpdates/UpdateController.h"

#include <memory>

class Updater : public AppUpdater
{
    Q_OBJECT
public:
    // Takes the controller and starts it.
    explicit Updater(std::unique_ptr<UpdateController> controller);
    ~Updater() override;

    bool canCheckForUpdates() const override { return m_canCheck; }
    bool automaticallyChecksForUpdates() const override { return m_automatic; }
    void setAutomaticallyChecksForUpdates(bool on) override;
    void checkForUpdates() override;

    // Copies the switch into the controller when the two differ.
    void writeThrough();

    UpdateController& controller() { return *m_controller; }

private:
    void setCanCheck(bool can);

    std::unique_ptr<UpdateController> m_controller;
    bool m_canCheck = false;
    bool m_automatic = false;
};
