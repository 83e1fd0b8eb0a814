// The question whether to send the crash reports of earlier runs, with the line that says where
// they go beneath it: "Send…" first and default, "Don’t Send" on Escape. Closing its window
// answers nothing. WidgetCrashAlerts asks it in a modal alert; tests answer it themselves. Main
// thread.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QMessageBox;

// What became of the question. `none`: it went without an answer, its window closed (by its close
// button, or by the application ending under it at a log-out): the reports stay for the next
// start.
enum class CrashAnswer { send, dontSend, none };

class CrashAlerts {
public:
    virtual ~CrashAlerts() = default;
    virtual CrashAnswer askToSend(const QString& question, const QString& whereReportsGo) = 0;
};

class WidgetCrashAlerts final : public CrashAlerts {
public:
    static inline const QString send = QStringLiteral("Send…");
    static inline const QString dontSend = QStringLiteral("Don’t Send");
    // Dresses the alert as the application's alerts look (its icon, its window) before it shows.
    using Look = std::function<void(QMessageBox&)>;
    // Runs the dressed alert modally where the application's alerts open (over the main window,
    // else over the screen) and returns once it is answered; without one, the alert runs where
    // the toolkit puts it.
    using Run = std::function<void(QDialog&)>;

    explicit WidgetCrashAlerts(Look look = {}, Run run = {}) : m_look(std::move(look)), m_run(std::move(run)) {}
    CrashAnswer askToSend(const QString& question, const QString& whereReportsGo) override;

    // The alert, not yet shown; the caller owns it.
    static QMessageBox* makeBox(const QString& question, const QString& whereReportsGo, const Look& look = {});
    // How the alert was answered: "Send…", "Don’t Send" (Escape presses it), or neither: its
    // window was closed.
    static CrashAnswer answer(const QMessageBox& box);

private:
    Look m_look;
    Run m_run;
};
