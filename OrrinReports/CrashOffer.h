// The reports of earlier runs that crashed, and the question at the next start whether to send
// them. Creating the offer installs the crash catcher (which files a left-over report into
// "pending") and lists "pending". When the user agrees, the reports move into "sent" and an
// e-mail to the support address is handed to the mail program with them attached; otherwise they
// are deleted. Reports never leave the computer any other way. Lives on the main thread for the
// life of the process.
//
// The reports move into "sent" when the user agrees, before anyone knows the mail went: they are
// kept there until the next sending, so nothing is lost.
//
// The offer says in one line where the reports go. A mail is never started without a recipient:
// with no usable support address (a build that names none), "Send…" shows the reports in the
// file manager instead, and the offer says so.
#pragma once

#include "OrrinReports/CrashAlerts.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Desktop/FileReveal.h"
#include "Platform/Desktop/MailComposer.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// What the offer reaches outside itself.
struct CrashOfferServices {
    std::shared_ptr<CrashAlerts> alerts;
    std::shared_ptr<MailComposer> mail;
    // The stand-in when no mail program takes the message: the reports shown in the file
    // manager, and a "mailto:" link opened.
    std::shared_ptr<FileRevealer> revealer;
    std::function<void(const QUrl&)> openUrl;
    // The version the mail's subject names.
    QString version = AppIdentity::version();
};

class CrashOffer {
public:
    // `directory` absent: defaultDirectory(folderName).
    CrashOffer(const QString& appName, const QString& supportAddress, const QString& folderName,
               const std::optional<QString>& directory, CrashOfferServices services);

    const QString& appName() const { return m_appName; }
    const QString& supportAddress() const { return m_supportAddress; }
    const QString& directory() const { return m_directory; }
    // The reports of "pending", sorted by name.
    const QStringList& pending() const { return m_pending; }
    // Whether the user answered the offer in this run.
    bool answered() const { return m_answered; }
    // "Tessary quit unexpectedly. Send report?"
    QString offerText() const { return offerText(m_appName); }
    static QString offerText(const QString& appName);
    // The line beneath the question: the address the reports are mailed to, or that they will be
    // shown in the file manager.
    QString whereReportsGo() const { return whereReportsGo(m_supportAddress); }
    static QString whereReportsGo(const QString& supportAddress);
    // Whether the support address can take a mail.
    bool hasAddress() const;

    // When reports are pending, asks whether to send them and carries out the answer; without
    // one (the application ended under the question) the reports wait for the next start.
    void offerIfNeeded();
    // The two answers.
    void send();
    void discard();
    // Empties "sent", moves the pending reports into it and returns where they went; a report
    // that cannot be moved stays in "pending" for the next start.
    QStringList moveToSent();

    // "$XDG_STATE_HOME/<folderName>/Crash reports"; nothing is created here.
    static QString defaultDirectory(const QString& folderName);
    // The reports in the folder's "pending": regular files whose names do not begin with ".",
    // sorted by plain comparison of their names. Empty when "pending" is not our own folder.
    static QStringList collectPending(const QString& directory);

private:
    QString m_appName;
    QString m_supportAddress;
    QString m_directory;
    QStringList m_pending;
    bool m_answered = false;
    CrashOfferServices m_services;
};
