// The words of the e-mail that carries crash reports to support, and the "mailto:" link that
// stands in when no mail program takes attachments (the user then attaches the reports shown in
// the file manager).
#pragma once

#include <QString>
#include <QUrl>

namespace CrashMail {

// "Tessary 1.2 crash report".
QString subject(const QString& appName, const QString& version);
// What the attached reports go with; the user adds what they were doing.
QString body(const QString& appName);
// The link's body, asking the user to attach the reports by hand.
QString fallbackBody();
// Whether `address` can take a mail: one plain address (name@host.domain), nothing more.
bool isUsableAddress(const QString& address);
// "mailto:" + the address with the query "subject" then "body"; invalid when the address makes
// no link.
QUrl fallbackLink(const QString& address, const QString& subject);

}
