#include "OrrinReports/CrashMail.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace CrashMail {

QString subject(const QString& appName, const QString& version)
{
    return appName + QLatin1Char(' ') + version + QStringLiteral(" crash report");
}

QString body(const QString& appName)
{
    return appName + QStringLiteral(" quit unexpectedly. The report is attached.\n\nWhat were you doing when it happened?\n\n");
}

QString fallbackBody()
{
    return QStringLiteral("Please attach the crash report shown in the file manager.\n\n");
}

bool isUsableAddress(const QString& address)
{
    // No spaces, separators or link syntax: the address goes to the mail program as one argument
    // and into a "mailto:" link as its path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return address.size() <= 254 && plain.match(address).hasMatch();
}

QUrl fallbackLink(const QString& address, const QString& subject)
{
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), fallbackBody());
    link.setQuery(query);
    return link;
}

}
