// The window module of a second `tessary` for the live tests of the updater's windows. It is the
// application's own window module in all but one thing: its updater is given the feed of the
// test's local HTTPS server, the key the test signs its release with and the authority of the
// server's certificate, named in the environment, in place of what a build names:
//
//   TESSARY_LIVE_UPDATE_FEED       the feed's https address
//   TESSARY_LIVE_UPDATE_KEY        the release key's public half, base64
//   TESSARY_LIVE_UPDATE_AUTHORITY  a PEM file with the certificate authority the requests trust
#include "BrevixUI/App/UpdaterFactory.h"
#include "main/EntryMode.h"
#include "main/WindowModes.h"
#include "main/WindowModule.h"

#include <QSslCertificate>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int tessaryWindowMain(int argc, char** argv)
{
    static_assert(std::is_same_v<decltype(&tessaryWindowMain), WindowModule::Main>);
    UpdaterFactory::Configuration configuration;
    configuration.feed = qEnvironmentVariable("TESSARY_LIVE_UPDATE_FEED");
    configuration.key = qEnvironmentVariable("TESSARY_LIVE_UPDATE_KEY");
    // Only the test's authority: the requests trust nothing else.
    configuration.tls.setCaCertificates(
        QSslCertificate::fromPath(qEnvironmentVariable("TESSARY_LIVE_UPDATE_AUTHORITY"), QSsl::Pem));
    UpdaterFactory::configure(configuration);
    return WindowModes::run(EntryMode::ofProgram(argc, argv), argc, argv);
}
