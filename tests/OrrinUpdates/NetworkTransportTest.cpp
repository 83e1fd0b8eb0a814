/*
 * Runs NetworkTransport against an HTTPS server on this machine and checks what comes back for
 * good, redirected, oversized, stalled and cut transfers. The fixture owns the server; a test
 * first sets up its routes, then calls fetch, which builds a new client, waits for its callback
 * and returns the outcome. The hosts the client reports asking for are collected along the way.
 * The last test hands such a client to an UpdateController instead and follows a release from the
 * feed to the Downloads folder.
 */
#include "OrrinUpdates/NetworkTransport.h"
#include "OrrinUpdates/TransferFailures.h"
#include "OrrinUpdates/UpdateController.h"

#include "OrrinUpdates/TestHttpsServer.h"
#include "OrrinUpdates/UpdateFixtures.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UpdateTesting;

namespace {

// What the callback delivered. An empty error with an empty body is a valid success when a sink
// took the bytes, so done is what tells an answer from no answer yet.
struct Fetched
{
    bool done = false;
    QString error;
    QByteArray body;
};

class NetworkTransportTest : public ::testing::Test
{
protected:
    TestHttpsServer server;
    QStringList hosts;
    // Short, so that a stalled server is given up on soon.
    static constexpr int timeoutMs = 1000;

    // The server makes its certificates and starts listening in its constructor, which can report
    // trouble only through error(). A fatal failure here keeps the test body from running against
    // a server that is not there.
    void SetUp() override { ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString(); }

    std::unique_ptr<NetworkTransport> transport(QSslConfiguration tls)
    {
        // Every address the client asks for, redirects included, must be the local server's.
        auto client = std::make_unique<NetworkTransport>(tls, [this](const QUrl& url) {
            hosts.append(url.host());
            EXPECT_EQ(url.host(), testHost) << url.toString().toStdString();
        });
        // This value also shows up in the expected messages: 1000 ms is the "1 s" of the stalled
        // transfers.
        client->setTimeout(timeoutMs);
        return client;
    }

    // Fetches one address with a client of its own and runs the event loop until the callback has
    // come. The default limit is 1 MiB, the 1048576 bytes that the size test expects in its
    // message. Without a tls argument the client trusts the test authority.
    Fetched fetch(const QString& url, qint64 maxBytes = 1024 * 1024, QIODevice* sink = nullptr,
                  std::optional<QSslConfiguration> tls = std::nullopt)
    {
        // The client is a local that stays alive through the wait below; the transfer is still
        // running when its fetch returns.
        auto client = transport(tls.value_or(server.tlsTrustingTestAuthority()));
        Fetched result;
        client->fetch(QUrl(url), maxBytes, sink, {}, [&result](const QString& error, const QByteArray& body) {
            result = {true, error, body};
        });
        EXPECT_FALSE(result.done); // never answered from inside fetch
        EXPECT_TRUE(waitFor([&] { return result.done; }, 15000));
        return result;
    }
};

TEST_F(NetworkTransportTest, FetchesOverHttpsFromAServerItTrusts)
{
    server.serve("/feed.xml", "<rss/>");
    const Fetched fetched = fetch(server.url("/feed.xml"));
    EXPECT_EQ(fetched.error, "");
    EXPECT_EQ(fetched.body, "<rss/>");
}

TEST_F(NetworkTransportTest, RefusesAServerWhoseCertificateItCannotCheck)
{
    // The route exists, so a client that skipped the certificate check would come back with this
    // body and no error.
    server.serve("/feed.xml", "<rss/>");
    // The system's authorities only: the test authority is unknown to them.
    const Fetched fetched = fetch(server.url("/feed.xml"), 1024, nullptr, QSslConfiguration::defaultConfiguration());
    EXPECT_EQ(fetched.error, "The update server’s certificate could not be verified, so nothing was taken from it.");
    EXPECT_TRUE(fetched.body.isEmpty());
}

TEST_F(NetworkTransportTest, FollowsHttpsRedirectsOnly)
{
    server.serve("/feed.xml", "<rss/>");
    // The first two redirects lead to the same feed, one by a full address and one by a path that
    // has to be resolved against the address just asked for.
    server.redirect("/old.xml", server.url("/feed.xml"));
    server.redirect("/relative.xml", "/feed.xml");
    // The host is the one the address hook expects, so the scheme alone is what gets this redirect
    // refused.
    server.redirect("/plain.xml", QStringLiteral("http://127.0.0.1/feed.xml"));
    // Redirects to itself, so the client's own limit has to end it.
    server.redirect("/loop.xml", server.url("/loop.xml"));
    EXPECT_EQ(fetch(server.url("/old.xml")).body, "<rss/>");
    EXPECT_EQ(fetch(server.url("/relative.xml")).body, "<rss/>");
    EXPECT_EQ(fetch(server.url("/plain.xml")).error, "The server redirected to an address that is not https.");
    EXPECT_EQ(fetch(server.url("/loop.xml")).error, "The server redirected too many times.");
    // Here the first address is already plain http. The refusal still arrives through the callback
    // after fetch has returned, as the helper expects.
    EXPECT_EQ(fetch(QStringLiteral("http://127.0.0.1/feed.xml")).error, "Updates are fetched only over https.");
}

TEST_F(NetworkTransportTest, StopsAtTheSizeItWasToldWhateverTheServerStates)
{
    // 2097152 bytes, twice the default limit of the helper.
    const QByteArray twoMegabytes(2 * 1024 * 1024, 'a');
    server.serve("/big.xml", twoMegabytes);
    // The same body without a stated length: the cut-off comes from counting.
    server.route("/unstated.xml", {200, {}, twoMegabytes, false});
    EXPECT_TRUE(fetch(server.url("/big.xml")).error.startsWith("The server sent more than the 1048576 bytes"));
    EXPECT_TRUE(fetch(server.url("/unstated.xml")).error.startsWith("The server sent more than the 1048576 bytes"));
    // No route was set for this path, and the server answers those with 404 and a short body. The
    // error has to name the status and not pass that body on as a feed.
    EXPECT_EQ(fetch(server.url("/missing.xml")).error, "The update server answered with status 404.");
}

// What went wrong is said in our words, never the toolkit's: a server that stops sending is a
// time-out, one that ends before the length it stated says how much arrived.
TEST_F(NetworkTransportTest, AStalledOrCutTransferSaysWhatHappened)
{
    const QByteArray body = QByteArray("<rss/>").repeated(2000);
    // The last three values are whether the length is stated, how many body bytes are sent, and
    // whether the connection stays open afterwards. This one sends 5000 of 12000 bytes and then
    // goes silent.
    server.route("/stalls.xml", {200, {}, body, true, 5000, true});
    // The headers still go out, with the full length stated, but not one byte of the body follows.
    server.route("/answers-nothing.xml", {200, {}, body, true, 0, true});
    // The same 5000 of 12000 bytes, but the connection closes, so the client learns of the end at
    // once and can report 5 KB of 12 KB.
    server.route("/cut.xml", {200, {}, body, true, 5000, false});
    const std::pair<const char*, const char*> cases[] = {
        {"/stalls.xml", "The update server stopped sending; nothing arrived for 1 s. Try again later."},
        {"/answers-nothing.xml", "The update server stopped sending; nothing arrived for 1 s. Try again later."},
        {"/cut.xml", "The update feed ended early: only 5 KB of 12 KB arrived. Try again later."},
    };
    for (const auto& [path, words] : cases) {
        const Fetched fetched = fetch(server.url(QString::fromLatin1(path)));
        EXPECT_EQ(fetched.error, QString::fromUtf8(words)) << path;
        EXPECT_TRUE(fetched.body.isEmpty()) << path;
    }
    // The time-out the application uses.
    EXPECT_EQ(TransferFailures::stalled(30000), "The update server stopped sending; nothing arrived for 30 s. Try again later.");
}

TEST_F(NetworkTransportTest, WritesADownloadIntoItsSink)
{
    // 14 bytes repeated 5000 times: 70000 bytes. The limit equals that size in the first fetch,
    // which must pass, and is 69999 in the second, which must fail.
    const QByteArray payload = QByteArray("release bytes ").repeated(5000);
    server.serve("/Tessary.tar.xz", payload);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const Fetched fetched = fetch(server.url("/Tessary.tar.xz"), payload.size(), &sink);
    EXPECT_EQ(fetched.error, "");
    EXPECT_TRUE(fetched.body.isEmpty());
    // Compared before the second fetch, which uses the same open sink and could add to it.
    EXPECT_EQ(sink.data(), payload);
    EXPECT_TRUE(fetch(server.url("/Tessary.tar.xz"), payload.size() - 1, &sink).error.startsWith("The server sent more"));
}

// The whole way, over the network: feed, offer, download, verification, Downloads.
TEST_F(NetworkTransportTest, AReleaseTravelsFromTheServerIntoDownloadsOnlyWhenItsSignatureHolds)
{
    QTemporaryDir dir;
    SigningKey key;
    const QByteArray payload = QByteArray("the new release ").repeated(3000);
    server.redirect("/via-http.tar.xz", QStringLiteral("http://127.0.0.1/tessary_1.2_amd64.deb"));
    QByteArray damaged = payload;
    // One byte changes and the length stays 48000, so the size cannot give the damage away; the
    // feed still carries the release made from the intact payload.
    damaged[10] = 'X';
    server.serve("/damaged.deb", damaged);
    // Half of 48000 bytes is 24000, the "24 KB of 48 KB" expected from the cut download below.
    server.route("/stalls.deb", {200, {}, payload, true, payload.size() / 2, true});
    server.route("/cut.deb", {200, {}, payload, true, payload.size() / 2, false});
    // The signed release, offered at an address that would make it a launcher.
    server.serve("/evil.desktop", payload);

    // One full update check with the release offered at the given path. The feed is rewritten for
    // each run, while the payload and file name in it stay the same; only the address differs.
    // Returns the third thing shown to the user, which is the outcome.
    auto run = [&](const QString& path) {
        server.serve("/feed.xml", feed({key.release(payload, "58", "1.2", server.url(path), "tessary_1.2_amd64.deb")}));
        auto prompts = std::make_unique<RecordingPrompts>();
        // The prompts move into the controller below, so this pointer is how the test still
        // reaches them. It is valid as long as the controller lives, which is until run returns.
        RecordingPrompts* seen = prompts.get();
        seen->answer = OfferAnswer::download;
        UpdateSettings settings;
        settings.feed = QUrl(server.url("/feed.xml"));
        settings.publicKey = key.publicKey;
        // One below the 58 in the feed, so the release counts as newer and is offered.
        settings.ourBuild = "57";
        settings.stagingParent = dir.filePath("staging");
        settings.downloadsFolder = dir.filePath("Downloads");
        UpdateController controller(settings, transport(server.tlsTrustingTestAuthority()),
                                    std::make_shared<MemoryDefaultsStore>(), std::move(prompts));
        controller.checkForUpdates();
        EXPECT_TRUE(waitFor([&] { return seen->shown.size() >= 3; }, 15000)) << seen->shown.join('\n').toStdString();
        // With fewer than three entries this gives an empty string, so the caller's comparison
        // fails instead of reading past the end.
        return seen->shown.value(2);
    };
    // Hidden entries count too, so a leftover file whose name starts with a dot would be noticed.
    const auto entries = [](const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };

    const std::pair<const char*, const char*> failures[] = {
        {"/via-http.tar.xz", "download failed: The server redirected to an address that is not https."},
        {"/stalls.deb", "download failed: The update server stopped sending; nothing arrived for 1 s. Try again later."},
        {"/cut.deb", "download failed: The download ended early: only 24 KB of 48 KB arrived. Try again later."},
    };
    for (const auto& [path, shown] : failures)
        EXPECT_EQ(run(QString::fromLatin1(path)), QString::fromUtf8(shown)) << path;
    EXPECT_TRUE(run("/damaged.deb").startsWith("deleted: "));
    // The four failed runs shared both folders, so one look at each covers them all.
    EXPECT_TRUE(entries(dir.filePath("Downloads")).isEmpty());
    EXPECT_TRUE(entries(dir.filePath("staging")).isEmpty());

    // The address ends in .desktop, but the saved file must carry the name given in the feed.
    EXPECT_EQ(run("/evil.desktop"), "downloaded");
    EXPECT_EQ(entries(dir.filePath("Downloads")), QStringList({"tessary_1.2_amd64.deb"}));
    EXPECT_TRUE(entries(dir.filePath("staging")).isEmpty());
    EXPECT_TRUE(std::all_of(hosts.cbegin(), hosts.cend(), [](const QString& h) { return h == testHost; }));
}

}
