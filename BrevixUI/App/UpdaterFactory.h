#pragma once
// Whether this run gets a software updater: only an installed application (our desktop entry
// found where the desktop looks) whose build names an HTTPS update feed. A copy run from a build
// folder, or a build without a feed, runs without one, and the update commands stay absent.

#include "BrevixUI/App/AppParts.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace UpdaterFactory {

using Maker = std::function<std::unique_ptr<AppUpdater>(const QUrl& feed)>;

// The feed this build names; empty when none.
QString configuredFeed();
// The public key (base64) that signs the feed's downloads, as the build names it; empty when none.
QString configuredKey();

// Whether makeUpdater() gives an updater for these: installed, an HTTPS feed and a maker.
bool accepts(bool installed, const QString& feed, bool hasMaker);

// None unless `installed` and `feed` is an HTTPS address; otherwise what `make` gives for it
// (none without a maker).
std::unique_ptr<AppUpdater> makeUpdater(bool installed, const QString& feed, const Maker& make);

}
