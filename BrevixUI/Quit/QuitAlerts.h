#pragma once
// The modal alerts of the application delegate: the quit question and a warning for each preset
// file opened from outside that could not be imported. WidgetQuitAlerts shows them; tests record
// them. Main thread.

#include "BrevixUI/Quit/QuitQuestion.h"

#include <QString>

class QuitAlerts
{
public:
    virtual ~QuitAlerts() = default;
    // True when the user chose to quit anyway.
    virtual bool confirmQuit(const QuitQuestion& question) = 0;
    // A warning alert with the single default button; returns when it is closed.
    virtual void warn(const QString& message) = 0;
};

class WidgetQuitAlerts final : public QuitAlerts
{
public:
    bool confirmQuit(const QuitQuestion& question) override;
    void warn(const QString& message) override;
};
