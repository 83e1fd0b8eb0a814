/*
 * Holds one process-wide configuration slot that, once filled, replaces the values compiled in
 * through the two macros, and puts an address check in front of the caller's maker.
 */
#include "BrevixUI/App/UpdaterFactory.h"

#include <optional>

#ifndef TESSARY_UPDATE_FEED
#define TESSARY_UPDATE_FEED ""
#endif
#ifndef TESSARY_UPDATE_KEY
#define TESSARY_UPDATE_KEY ""
#endif

namespace UpdaterFactory {

namespace {

std::optional<Configuration>& given()
{
    // Built on first use and returned by reference, so configure() writes the slot that
    // configuration() reads.
    static std::optional<Configuration> configuration;
    return configuration;
}

}

Configuration configuration()
{
    if (given())
        return *given();
    Configuration built;
    built.feed = QStringLiteral(TESSARY_UPDATE_FEED).trimmed();
    built.key = QStringLiteral(TESSARY_UPDATE_KEY).trimmed();
    return built;
}

void configure(const Configuration& configuration)
{
    given() = configuration;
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
