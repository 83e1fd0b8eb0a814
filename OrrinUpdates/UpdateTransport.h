// How the updater fetches: one request at a time, https only, at most `maxBytes` of body. The
// body goes into `sink` when one is given (a download), else it comes back in memory (the feed).
// `done` is called once, later, never from inside fetch, with an empty error on success; a
// cancelled fetch calls nothing. The network one is NetworkTransport; tests use fakes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

class UpdateTransport
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    using Done = std::function<void(const QString& error, const QByteArray& body)>;

    virtual ~UpdateTransport() = default;
    // Starts a fetch, cancelling one that runs.
    virtual void fetch(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress, Done done) = 0;
    virtual void cancel() = 0;
};
