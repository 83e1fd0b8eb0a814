#include "BrevixUI/App/UpdaterFactory.h"

#ifndef TESSARY_UPDATE_FEED
#define TESSARY_UPDATE_FEED ""
#endif
#ifndef TESSARY_UPDATE_KEY
#define TESSARY_UPDATE_KEY ""
#endif

namespace UpdaterFactory {

QString configuredFeed()
{
    return QStringLiteral(TESSARY_UPDATE_FEED).trimmed();
}

QString configuredKey()
{
    return QStringLiteral(TESSARY_UPDATE_KEY).trimmed();
}

bool accepts(bool installed, const QString& feed, bool hasMaker)
{
    if (!installed || feed.isEmpty() || !hasMaker)
        return false;
    // Updates are fetched over HTTPS only: a feed named any other way is no feed.
    const QUrl url(feed, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

std::unique_ptr<AppUpdater> makeUpdater(bool installed, const QString& feed, const Maker& make)
{
    if (!accepts(installed, feed, bool(make)))
        return nullptr;
    return make(QUrl(feed, QUrl::StrictMode));
}

}
