// The contract's page in a headless Chromium: a child process of our own, driven over its
// debugging pipe (--remote-debugging-pipe: we write to its fd 3 and read its fd 4, JSON messages
// ended by NUL bytes).
//
// The browser gets a fresh private profile (a 0700 folder, removed at the end), hidden scrollbars,
// a 1440 × 1100 viewport at scale 1 and no flag that widens what a page may read; the sandbox is
// turned off only when we run as root, where Chromium refuses it. It runs in a process group of its
// own and dies with us: destroying the page ends the whole group (terminate, then kill after a
// bound) before it returns, so no browser outlives the capture. Main thread only.
#pragma once

#include "SpecDiffKit/ContractPage.h"
#include "SpecDiffKit/DevToolsFrames.h"

#include <QJsonObject>
#include <QSize>
#include <QStringList>

#include <sys/types.h>

#include <map>
#include <memory>

class QSocketNotifier;

namespace SpecDiff {

class ChromiumPage : public ContractPage
{
    Q_OBJECT

public:
    struct Options
    {
        QString executable; // empty: "chromium" on PATH
        QSize viewport{1440, 1100};
        int endMs = 3000; // from the request to end until the browser is killed
    };

    ChromiumPage();
    explicit ChromiumPage(Options options);
    ~ChromiumPage() override;

    void open(const QString& path) override;
    void evaluate(const QString& script, std::function<void(const Evaluation&)> answered) override;

    // The browser's process (and group) id while it runs, else 0.
    pid_t process() const { return m_pid; }

    // The browser's command-line arguments after the program.
    static QStringList arguments(const QString& profile, QSize viewport, bool asRoot);
    // One line for the page's exception, from the protocol's exception details.
    static QString exceptionLine(const QJsonObject& details);
    // The answer to an evaluation, from the protocol's response message.
    static Evaluation evaluation(const QJsonObject& response);

private:
    using Handler = std::function<void(const QJsonObject& response)>;

    bool launch(QString& why);
    void send(const QString& method, const QJsonObject& params, bool inPage, Handler handler);
    // Asks the tab for the mockup (once its viewport is set).
    void navigate();
    void onReadable();
    void onMessage(const QJsonObject& message);
    void breakWith(const QString& why);
    void end();

    Options m_options;
    QString m_url;
    QString m_profile;
    pid_t m_pid = 0;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    DevToolsFrames m_frames;
    int m_nextId = 0;
    std::map<int, Handler> m_pending;
    std::map<int, std::function<void(const Evaluation&)>> m_evaluations;
    QString m_session;
    // Loads count from the mockup's navigation on: the blank page the tab starts on is never asked.
    bool m_navigated = false;
    bool m_broken = false;
};

}
