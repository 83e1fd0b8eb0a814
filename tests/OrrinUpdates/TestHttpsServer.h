#pragma once
// A small HTTPS server on 127.0.0.1 for the updater's tests. Its certificate is signed by a test
// authority made fresh for the run (openssl on the command line) and trusted only by the client
// configuration tlsTrustingTestAuthority() gives. Routes answer with a status, headers and a body,
// or only the start of the body, then end the connection (a cut transfer) or keep it open with
// nothing more to send (a stalled one); anything else is a 404. One request per connection.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QTemporaryDir>

class TestHttpsServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool statesLength = true; // false: the body ends when the connection does
        qsizetype sends = -1;     // the bytes of the body sent; all when negative
        bool staysOpen = false;   // after sending, the connection neither ends nor carries more
    };

    TestHttpsServer();
    // Empty when the server is listening; else why not.
    QString error() const { return m_error; }

    QString url(const QString& path) const;
    void serve(const QString& path, const QByteArray& body) { m_routes[path] = {200, {}, body}; }
    void redirect(const QString& path, const QString& location) { m_routes[path] = {302, {{"Location", location.toUtf8()}}, "moved"}; }
    void route(const QString& path, Response response) { m_routes[path] = std::move(response); }

    QSslConfiguration tlsTrustingTestAuthority() const;
    // The test authority's certificate as a PEM file, for a client in another process.
    QString authorityFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QStringList requestedPaths;

private:
    void answer(QSslSocket* socket);
    bool makeCertificates();

    QTemporaryDir m_dir;
    QSslServer m_server;
    QSslCertificate m_authority;
    QString m_error;
    QMap<QString, Response> m_routes;
};
