// Handing a prepared e-mail to the user's mail program, attachments included, for the user to
// read, complete and send. `xdg-email` knows the desktop's mail program; the message's parts go
// to it as separate arguments (never through a shell), so names with spaces stay whole.
// Asynchronous; called on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct MailDraft {
    QString recipient; // may be empty: the user fills it in
    QString subject;
    QString body;
    QStringList attachments; // absolute paths
};

class MailComposer {
public:
    virtual ~MailComposer() = default;
    // `finished` gets true once the mail program took the message, false when none could.
    virtual void compose(const MailDraft& draft, std::function<void(bool composed)> finished) = 0;
};

class XdgEmailComposer : public MailComposer {
public:
    explicit XdgEmailComposer(QString program = QStringLiteral("xdg-email"));

    // --subject, --body, one --attach per file, then the recipient when there is one.
    static QStringList arguments(const MailDraft& draft);

    void compose(const MailDraft& draft, std::function<void(bool composed)> finished) override;

private:
    QString m_program;
    QObject m_context; // owns the running processes
};
