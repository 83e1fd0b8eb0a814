/*
 * Fetches one address at a time over https, into a caller's device or into memory, with a size
 * limit and a limit on silence. fetch() resets the state and request() starts a reply; its signals
 * lead to onData() for each arrival and onFinished() at the end. Redirects are followed by hand
 * through request() again. Failures found midway go through fail(), which aborts the reply so that
 * onFinished() reports them. An outcome reaches the caller through complete(), which lets go of
 * the reply before calling back.
 */
#include "OrrinUpdates/NetworkTransport.h"

#include "OrrinUpdates/TransferFailures.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr int maxRedirects = 5;

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}

NetworkTransport::NetworkTransport(QSslConfiguration tls, std::function<void(const QUrl&)> onRequest)
    : m_tls(std::move(tls))
    , m_onRequest(std::move(onRequest))
{
    // Automatic redirects are off so that each target passes the https test and the count in
    // onFinished() before it is requested.
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_stall.setSingleShot(true);
    QObject::connect(&m_stall, &QTimer::timeout, &m_manager, [this] { fail(TransferFailures::stalled(m_timeoutMs)); });
}

NetworkTransport::~NetworkTransport()
{
    // The caller's callback is not run on destruction.
    drop();
}

void NetworkTransport::fetch(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress, Done done)
{
    // A transfer still running is dropped and its callback discarded, so the earlier caller hears
    // nothing more.
    cancel();
    m_sink = sink;
    m_maxBytes = maxBytes;
    m_received = 0;
    m_redirects = 0;
    m_error.clear();
    m_body.clear();
    m_progress = std::move(progress);
    m_done = std::move(done);
    if (!isHttps(url)) {
        // Answered later, as every fetch is.
        QTimer::singleShot(0, &m_manager, [this] { complete(QStringLiteral("Updates are fetched only over https.")); });
        return;
    }
    request(url);
}

void NetworkTransport::cancel()
{
    drop();
    m_done = {};
    m_progress = {};
}

void NetworkTransport::request(const QUrl& url)
{
    // Told of redirect targets as well as the first address, since both come through here.
    if (m_onRequest)
        m_onRequest(url);
    QNetworkRequest request(url);
    request.setSslConfiguration(m_tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(AppIdentity::name(), AppIdentity::version()));
    QNetworkReply* reply = m_manager.get(request);
    m_reply = reply;
    // Started again at each arrival, so the limit is on the time without data and not on the whole
    // transfer.
    m_stall.start(m_timeoutMs);
    QObject::connect(reply, &QNetworkReply::readyRead, &m_manager, [this, reply] {
        // A signal from a reply that has since been replaced or dropped must not touch the current
        // transfer.
        if (reply != m_reply)
            return;
        m_stall.start(m_timeoutMs);
        onData();
    });
    QObject::connect(reply, &QNetworkReply::finished, &m_manager, [this, reply] {
        if (reply == m_reply)
            onFinished();
    });
}

void NetworkTransport::onData()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        // A redirect's or an error page's body: read and dropped, never kept.
        m_reply->readAll();
        return;
    }
    const QVariant stated = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A stated length above the limit ends the transfer before any of the body is kept.
    if (stated.isValid() && stated.toLongLong() > m_maxBytes) {
        fail(QStringLiteral("The server sent more than the %1 bytes expected.").arg(m_maxBytes));
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    // The stated length may be absent or wrong, so the running count is checked too. With a limit
    // of 1000 and 900 received, a chunk of 200 makes 1100 and fails before any of it is stored.
    if (m_received + chunk.size() > m_maxBytes) {
        fail(QStringLiteral("The server sent more than the %1 bytes expected.").arg(m_maxBytes));
        return;
    }
    m_received += chunk.size();
    if (m_sink) {
        // A partial write counts as a failure, as the rest of the chunk would be lost.
        if (m_sink->write(chunk) != chunk.size()) {
            fail(QStringLiteral("The download could not be written to disk."));
            return;
        }
    } else {
        m_body.append(chunk);
    }
    // Without a stated length the size limit stands in for the total, so progress may end below
    // it.
    if (m_progress)
        m_progress(m_received, stated.isValid() ? stated.toLongLong() : m_maxBytes);
}

void NetworkTransport::onFinished()
{
    QNetworkReply* reply = m_reply;
    // Comes first because a reply aborted by fail() also carries a cancellation error, which would
    // hide the real reason.
    if (!m_error.isEmpty()) {
        complete(m_error);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400 && reply->error() == QNetworkReply::NoError) {
        // Read before drop() lets go of the reply. A relative target is resolved against the
        // address just fetched: "/new/file" keeps the same scheme and host.
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed(), QUrl::StrictMode));
        drop();
        if (!isHttps(target)) {
            complete(QStringLiteral("The server redirected to an address that is not https."));
            return;
        }
        // Counted before the comparison, so five redirects are followed and the sixth ends the
        // fetch.
        if (++m_redirects > maxRedirects) {
            complete(QStringLiteral("The server redirected too many times."));
            return;
        }
        request(target);
        return;
    }
    // An error from the content group upwards that comes with a status means the server did
    // answer. A 404 therefore passes this test and is reported below by its number, while
    // connection and proxy errors end here.
    if (reply->error() != QNetworkReply::NoError && !(reply->error() >= QNetworkReply::ContentAccessDenied && status > 0)) {
        qWarning("update transfer from %s failed: %s", qPrintable(reply->url().toDisplayString()), qPrintable(reply->errorString()));
        complete(failureOf(*reply));
        return;
    }
    if (status != 200) {
        complete(QStringLiteral("The update server answered with status %1.").arg(status));
        return;
    }
    onData(); // whatever arrived with the end
    // The reply has already finished, so no further signal would report a failure found in the
    // last chunk.
    if (!m_error.isEmpty()) {
        complete(m_error);
        return;
    }
    complete(QString());
}

QString NetworkTransport::failureOf(QNetworkReply& reply) const
{
    switch (reply.error()) {
    case QNetworkReply::RemoteHostClosedError: {
        const QVariant stated = reply.header(QNetworkRequest::ContentLengthHeader);
        // Adds the bytes still waiting in the reply to those counted: 600 received and 100 unread
        // make 700, which is short of a stated 1000.
        const qint64 arrived = m_received + reply.bytesAvailable();
        if (stated.isValid() && arrived < stated.toLongLong())
            return TransferFailures::endedEarly(m_sink != nullptr, arrived, stated.toLongLong());
        return QStringLiteral("The update server closed the connection before it answered. Try again later.");
    }
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the toolkit's own time-outs; ours come as m_error
        return TransferFailures::stalled(m_timeoutMs);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The update server could not be found. Check the network connection and try again.");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The update server refused the connection. Try again later.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("The update server’s certificate could not be verified, so nothing was taken from it.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("The network is not available. Check the connection and try again.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("The update server could not be reached through the proxy. Check the proxy settings.");
    default:
        return QStringLiteral("The update server could not be reached. Try again later.");
    }
}

// The abort can run onFinished() and the caller's callback before this returns, so code that calls
// fail() must return at once without using the reply again.
void NetworkTransport::fail(const QString& error)
{
    // The reply's finished signal, which abort() sends, reports this error.
    m_error = error;
    if (m_reply)
        m_reply->abort();
}

// Ends the fetch; an empty error means success. The callback and body are moved out and the
// members cleared before the call, so the callback may start a new fetch without its state being
// wiped afterwards. On failure the body is withheld, though bytes already written to a device stay
// there.
void NetworkTransport::complete(const QString& error)
{
    drop();
    Done done = std::move(m_done);
    m_done = {};
    m_progress = {};
    const QByteArray body = std::exchange(m_body, {});
    if (done)
        done(error, error.isEmpty() ? body : QByteArray());
}

void NetworkTransport::drop()
{
    m_stall.stop();
    if (QNetworkReply* reply = m_reply) {
        // Cleared and disconnected before the abort, so that the finished signal it sends does not
        // come back into onFinished().
        m_reply = nullptr;
        reply->disconnect(&m_manager);
        if (reply->isRunning())
            reply->abort();
        // Deletion is deferred because this can run inside one of the reply's own signals.
        reply->deleteLater();
    }
}
