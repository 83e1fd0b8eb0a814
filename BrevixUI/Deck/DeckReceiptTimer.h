// The deck's receipt lasts 4 s from its latest text: each new text is announced once and starts
// its own full wait (one single-shot timer, restarted), then the model's notice is cleared; the
// notice going away (dismissed) stops the wait. Tests shorten the delay. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class AppModel;
class QWidget;

class DeckReceiptTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int delayMs = 4000;

    // `speaker` is the view the announcement comes from. A text the model holds already is
    // announced and starts the wait now.
    DeckReceiptTimer(AppModel& model, QWidget* speaker, QObject* parent = nullptr);

    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    bool isWaiting() const { return m_timer.isActive(); }

private:
    void noticeChanged();

    AppModel& m_model;
    QPointer<QWidget> m_speaker;
    QTimer m_timer;
};
