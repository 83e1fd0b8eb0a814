// Handing a mail to xdg-email: the argument list, and what the program's end means. A small
// script stands in for xdg-email and records the arguments it was given, one per NUL.

#include "Platform/Desktop/MailComposer.h"

#include "support/WaitFor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

// An empty recipient must add no argument, since an empty string would still be passed as one.
TEST(XdgEmailComposer, PassesEachPartAsOneArgumentAndTheRecipientOnlyWhenThereIsOne)
{
    MailDraft draft{QString(), "Tessary 2.1 crash report", "Body\n\n", {"/a/Crash report 1.txt", "/a/Crash report 2.txt"}};
    const QStringList common{"--utf8", "--subject", "Tessary 2.1 crash report", "--body", "Body\n\n",
                             "--attach", "/a/Crash report 1.txt", "--attach", "/a/Crash report 2.txt"};
    EXPECT_EQ(XdgEmailComposer::arguments(draft), common);
    draft.recipient = "support@example.org";
    EXPECT_EQ(XdgEmailComposer::arguments(draft), common + QStringList{"support@example.org"});
}

TEST(XdgEmailComposer, AnswersWhetherTheMailProgramTookTheMessage)
{
    QTemporaryDir work;
    const QString recorded = work.filePath("arguments");
    // printf repeats its format for each argument, so each one ends in a NUL, a byte no argument
    // can contain; spaces and line breaks thus stay unambiguous. The file closes on return, before
    // it is run, as Linux refuses to execute a file still open for writing.
    const auto script = [&](const QString& name, int status) {
        const QString path = work.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n").arg(recorded).arg(status).toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const MailDraft draft{QString(), "S p", "B", {work.filePath("Crash report 2025-01-31 09.15.00.txt")}};
    // Exit 0 counts as taken; exit 3 and a program that isn't there both have to answer false, not
    // stay silent.
    const struct {
        QString program;
        bool composed;
    } cases[] = {
        {script("takes", 0), true},
        {script("refuses", 3), false},
        {work.filePath("missing"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        XdgEmailComposer composer(c.program);
        // Empty until the callback runs, so a missing answer isn't mistaken for false.
        std::optional<bool> answer;
        composer.compose(draft, [&answer](bool composed) { answer = composed; });
        ASSERT_TRUE(waitFor([&answer] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.composed);
    }
    // The redirection truncates the file on each run, so this is the record of the refuses script,
    // the last one to start.
    QFile file(recorded);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> arguments = file.readAll().split('\0');
    // The final NUL leaves an empty piece after the split.
    arguments.removeLast();
    EXPECT_EQ(arguments, (QList<QByteArray>{"--utf8", "--subject", "S p", "--body", "B", "--attach",
                                            work.filePath("Crash report 2025-01-31 09.15.00.txt").toUtf8()}));
}

}
