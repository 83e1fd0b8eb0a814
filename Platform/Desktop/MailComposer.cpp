/*
 * Runs the mail program once per draft and reports whether it exited normally with code 0. Two
 * process signals can lead to the answer, one for a program that never started and one for a
 * program that ended, and only one of them answers for a given run. Destroying the composer ends
 * running processes without an answer.
 */
#include "Platform/Desktop/MailComposer.h"

#include <QProcess>

#include <memory>

XdgEmailComposer::XdgEmailComposer(QString program)
    : m_program(std::move(program))
{
}

QStringList XdgEmailComposer::arguments(const MailDraft& draft)
{
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject,
                          QStringLiteral("--body"), draft.body};
    for (const QString& file : draft.attachments)
        arguments << QStringLiteral("--attach") << file;
    if (!draft.recipient.isEmpty())
        arguments << draft.recipient;
    return arguments;
}

void XdgEmailComposer::compose(const MailDraft& draft, std::function<void(bool composed)> finished)
{
    auto* process = new QProcess(&m_context);
    // Its words are for a terminal the user may not have; the exit status says all we act on.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared because both handlers below need the one callback, which may also be empty.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(finished));
    QObject::connect(process, &QProcess::finished, &m_context, [process, answer](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (*answer)
            (*answer)(status == QProcess::NormalExit && code == 0);
    });
    // A program that fails to start emits no `finished`, so without this handler the caller would
    // never hear back.
    QObject::connect(process, &QProcess::errorOccurred, &m_context, [process, answer](QProcess::ProcessError error) {
        // Any other error is followed by `finished`, which answers.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (*answer)
            (*answer)(false);
    });
    // Started last, so that both handlers are in place before a failure can be reported.
    process->start(m_program, arguments(draft));
}
