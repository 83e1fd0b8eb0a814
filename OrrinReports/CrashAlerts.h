// The question whether to send the crash reports of earlier runs, with the line that says where
// they go beneath it: "Send…" first and default, "Don’t Send" on Escape. WidgetCrashAlerts asks it in a modal alert; tests answer it themselves.
// Main thread.
#pragma once

#include <QString>

#include <functional>

class QMessageBox;

class CrashAlerts {
public:
    virtual ~CrashAlerts() = default;
    // True when the user chose to send.
    virtual bool askToSend(const QString& question, const QString& whereReportsGo) = 0;
};

class WidgetCrashAlerts final : public CrashAlerts {
public:
    static inline const QString send = QStringLiteral("Send…");
    static inline const QString dontSend = QStringLiteral("Don’t Send");
    // Dresses the alert as the application's alerts look (its icon, its window) before it shows.
    using Look = std::function<void(QMessageBox&)>;

    explicit WidgetCrashAlerts(Look look = {}) : m_look(std::move(look)) {}
    bool askToSend(const QString& question, const QString& whereReportsGo) override;

    // The alert, not yet shown; the caller owns it.
    static QMessageBox* makeBox(const QString& question, const QString& whereReportsGo, const Look& look = {});
    // True when the alert was answered with "Send…".
    static bool sends(const QMessageBox& box);

private:
    Look m_look;
};
