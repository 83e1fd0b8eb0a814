#pragma once
// Whether this run gets a software updater: only an installed application (our desktop entry
// found where the desktop looks) whose build names an HTTPS update feed. A copy run from a build
// folder, or a build without a feed, runs without one, and the update commands stay absent.

#include "BrevixUI/App/AppParts.h"

#include <QSslConfiguration>
#include <QUrl>

#include <functional>
#include <memory>

namespace UpdaterFactory {

using Maker = std::function<std::unique_ptr<AppUpdater>(const QUrl& feed)>;

// What the updater of this process is given: the feed (empty: none), the public key (base64)
// that signs the feed's downloads (empty: none), and the TLS configuration of its requests.
struct Configuration
{
    QString feed;
    QString key;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
};

// The configuration in force: the one the build names (with the system's certificate
// authorities), unless another was given to this process.
Configuration configuration();
// Gives this process another configuration; call before the application object exists. The
// build of the window module that the live tests run names their local feed, the key they sign
// with and the authority of their test certificate here.
void configure(const Configuration& configuration);

// Whether makeUpdater() gives an updater for these: installed, an HTTPS feed and a maker.
bool accepts(bool installed, const QString& feed, bool hasMaker);

// None unless `installed` and `feed` is an HTTPS address; otherwise what `make` gives for it
// (none without a maker).
std::unique_ptr<AppUpdater> makeUpdater(bool installed, const QString& feed, const Maker& make);

}
