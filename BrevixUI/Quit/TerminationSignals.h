#pragma once
// SIGTERM, SIGINT and SIGHUP (a log-out or shut-down, `kill`, Ctrl+C in a terminal, the terminal
// closing) end the application in order, without a question: the handler only writes a byte to a
// socket pair, and the main thread's notifier turns it into the `requested` signal, where normal
// quitting can run.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers once per process; a second object stays silent. Main thread.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void requested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
};
