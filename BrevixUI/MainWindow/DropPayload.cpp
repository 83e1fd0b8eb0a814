/*
 * Reduces a drag's URLs to files on this machine and chooses the drop action. The mime data
 * overload hands over to the list overload, so both apply the same checks.
 */
#include "BrevixUI/MainWindow/DropPayload.h"

#include <QMimeData>

namespace DropPayload {

QList<QUrl> localFiles(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        // "file:" with a path only; a "file://host/..." address names another machine.
        const bool thisMachine = url.host().isEmpty() || url.host() == QLatin1String("localhost");
        if (url.isLocalFile() && thisMachine && !url.path().isEmpty())
            files.append(url);
    }
    return files;
}

QList<QUrl> localFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    return localFiles(data->urls());
}

Qt::DropAction takenAs(Qt::DropActions offered)
{
    // Copy wins when both are offered; a move alone ends as Qt::IgnoreAction.
    if (offered & Qt::CopyAction)
        return Qt::CopyAction;
    if (offered & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

}
