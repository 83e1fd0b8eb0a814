// UpdateTransport over QNetworkAccessManager. Only https, for the first address and every
// redirect (followed here, at most five, each checked); certificates are checked and never
// ignored; a request that stalls for the time-out fails; a body larger than allowed (by its
// stated length or by what arrives) is cut off with an error. Every failure is told in our own
// words (TransferFailures.h and below); the toolkit's go to the log.
#pragma once

#include "OrrinUpdates/UpdateTransport.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

class QNetworkReply;

class NetworkTransport : public UpdateTransport
{
public:
    // `tls` is the configuration every request uses: the system's by default; tests trust their
    // own authority through it. `onRequest` sees every address requested, redirects included.
    explicit NetworkTransport(QSslConfiguration tls = QSslConfiguration::defaultConfiguration(),
                              std::function<void(const QUrl&)> onRequest = {});
    ~NetworkTransport() override;

    void fetch(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress, Done done) override;
    void cancel() override;

    // A transfer that receives nothing for this long fails.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void request(const QUrl& url);
    void onData();
    void onFinished();
    void fail(const QString& error);
    QString failureOf(QNetworkReply& reply) const;
    void complete(const QString& error);
    void drop();

    QNetworkAccessManager m_manager;
    QSslConfiguration m_tls;
    std::function<void(const QUrl&)> m_onRequest;
    int m_timeoutMs = 30000;
    // Restarted whenever bytes arrive: a stall is the time without any.
    QTimer m_stall;

    QPointer<QNetworkReply> m_reply;
    QIODevice* m_sink = nullptr;
    qint64 m_maxBytes = 0;
    qint64 m_received = 0;
    int m_redirects = 0;
    QString m_error;        // set when we cut the transfer off
    QByteArray m_body;
    Progress m_progress;
    Done m_done;
};
