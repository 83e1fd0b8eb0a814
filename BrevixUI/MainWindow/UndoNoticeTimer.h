#pragma once
// Clears the model's undo notice 1.1 s after its latest text arrived: a new text restarts the
// wait, and the notice going away stops it. One single-shot timer; tests shorten its delay.
// Main thread.

#include <QObject>
#include <QTimer>

class AppModel;

class UndoNoticeTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int delayMs = 1100;

    // A text the model holds already starts the wait now.
    explicit UndoNoticeTimer(AppModel& model, QObject* parent = nullptr);

    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    bool isWaiting() const { return m_timer.isActive(); }

private:
    void flyoutChanged();

    AppModel& m_model;
    QTimer m_timer;
};
