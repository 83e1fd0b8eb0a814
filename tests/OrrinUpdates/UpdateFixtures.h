#pragma once
// What the updater's tests share: a release key made for the test, which signs releases'
// manifests, feeds written from a few values, a transport that serves bytes from memory (and
// fails the test on any host but the test's own), and prompts that record what the user would
// have seen and answer offers.

#include "OrrinUpdates/UpdateFeed.h"
#include "OrrinUpdates/UpdateManifest.h"
#include "OrrinUpdates/UpdatePrompts.h"
#include "OrrinUpdates/UpdateTransport.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>

namespace UpdateTesting {

inline const QString testHost = QStringLiteral("127.0.0.1");

// One feed item. `build`, `length` and `shortVersion` are what the feed says (a null build or
// version is left out); `manifest` is the signed text and `signature` its signature.
struct Item
{
    QString build;
    QString url;
    qint64 length = 0;
    QByteArray manifest;
    QByteArray signature;
    QString shortVersion;
    QString title;
};

struct SigningKey
{
    QByteArray publicKey;
    QByteArray secretKey;

    SigningKey()
    {
        [[maybe_unused]] const int ready = sodium_init();
        publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()), reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    QByteArray sign(const QByteArray& bytes) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }

    // The item of a release whose file is `file`, signed to be saved as `name` (by default
    // "tessary_<version>_amd64.deb") and labelled in the feed as its manifest says.
    Item release(const QByteArray& file, const QString& build, const QString& version, const QString& url,
                 const QString& name = {}) const
    {
        const QByteArray text =
            UpdateManifest::text({version, build, file.size(), QCryptographicHash::hash(file, QCryptographicHash::Sha256),
                                  name.isNull() ? QStringLiteral("tessary_%1_amd64.deb").arg(version) : name});
        return {build, url, file.size(), text, sign(text), version, {}};
    }
};

inline QString attribute(const char* name, const QString& value)
{
    return value.isNull() ? QString() : QStringLiteral(" tessary:%1=\"%2\"").arg(QLatin1String(name), value);
}

inline QByteArray feed(const QList<Item>& items)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<rss version=\"2.0\" xmlns:tessary=\"urn:org.tessary:update-feed:1\">\n"
                                  "<channel><title>Tessary</title>\n");
    for (const Item& item : items) {
        const QString title = item.title.isNull() ? QStringLiteral("Tessary ") + item.shortVersion : item.title;
        text += QStringLiteral("<item><title>%1</title><description>Faster and smaller.</description>"
                               "<pubDate>Thu, 17 Dec 2026 12:00:00 +0000</pubDate>"
                               "<enclosure url=\"%2\" length=\"%3\" type=\"application/octet-stream\"%4%5%6%7/></item>\n")
                    .arg(title, item.url, QString::number(item.length), attribute("build", item.build),
                         attribute("shortVersion", item.shortVersion),
                         attribute("manifest", QString::fromLatin1(item.manifest.toBase64())),
                         attribute("signature", QString::fromLatin1(item.signature.toBase64())));
    }
    text += QStringLiteral("</channel></rss>\n");
    return text.toUtf8();
}

// Serves bytes by address from memory, one fetch at a time, answering in a later turn of the
// event loop as the network does. `hold` keeps the answer back until release().
class MemoryTransport : public UpdateTransport
{
public:
    QMap<QString, QByteArray> files;
    QStringList requested;
    bool hold = false;

    void fetch(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress, Done done) override
    {
        requested.append(url.toString());
        if (url.host() != testHost)
            ADD_FAILURE() << "request to another host: " << url.toString().toStdString();
        m_pending = [=, this] {
            if (url.scheme() != QLatin1String("https"))
                return done(QStringLiteral("Updates are fetched only over https."), {});
            if (!files.contains(url.toString()))
                return done(QStringLiteral("The update server answered with status 404."), {});
            const QByteArray body = files.value(url.toString());
            if (body.size() > maxBytes)
                return done(QStringLiteral("The server sent more than the %1 bytes expected.").arg(maxBytes), {});
            if (progress)
                progress(body.size(), maxBytes);
            if (sink) {
                sink->write(body);
                return done({}, {});
            }
            done({}, body);
        };
        if (!hold)
            release();
    }

    void release()
    {
        QTimer::singleShot(0, &m_context, [this] {
            if (auto pending = std::exchange(m_pending, {}))
                pending();
        });
    }

    void cancel() override { m_pending = {}; }

private:
    std::function<void()> m_pending;
    QObject m_context;
};

// What the user would have seen, one line per window; offers answered with `answer`, or kept
// for the test to answer when it is none.
class RecordingPrompts : public UpdatePrompts
{
public:
    QStringList shown;
    std::optional<OfferAnswer> answer;
    std::function<void(OfferAnswer)> pendingAnswer;
    QString downloadedPath;
    std::function<void()> cancel;

    void offer(const UpdateFeed::Release& release, const QString&, std::function<void(OfferAnswer)> reply) override
    {
        shown.append(QStringLiteral("offer ") + release.build);
        if (answer)
            QTimer::singleShot(0, [reply, choice = *answer] { reply(choice); });
        else
            pendingAnswer = reply;
    }
    void showProgress(const UpdateFeed::Release&, std::function<void()> cancelDownload) override
    {
        shown.append(QStringLiteral("progress"));
        cancel = cancelDownload;
    }
    void progress(qint64, qint64) override {}
    void closeProgress() override {}
    void upToDate(const QString&) override { shown.append(QStringLiteral("up to date")); }
    void checkFailed(const QString& reason) override { shown.append(QStringLiteral("check failed: ") + reason); }
    void downloaded(const UpdateFeed::Release&, const QString& path) override
    {
        downloadedPath = path;
        shown.append(QStringLiteral("downloaded"));
    }
    void downloadFailed(const QString& reason, bool unverifiable) override
    {
        shown.append(QString::fromLatin1(unverifiable ? "deleted: " : "download failed: ") + reason);
    }
};

}
