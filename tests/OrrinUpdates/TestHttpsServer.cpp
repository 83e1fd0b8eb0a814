/*
 * A small HTTPS server on the loopback address that answers from a table of routes and can cut or
 * stall a response on purpose. The constructor has openssl make a throwaway authority and a server
 * certificate, then listens; if either fails, the reason stays in m_error. Clients connect to the
 * address from url() and need the configuration from tlsTrustingTestAuthority() to accept the
 * certificate. Each connection gets one answer, and its path is recorded in requestedPaths.
 */
#include "OrrinUpdates/TestHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

namespace {

// Counts as failed when openssl cannot be started, takes over 30 seconds, crashes or exits with
// anything but 0; error then holds its arguments and what it wrote to stderr.
bool openssl(const QStringList& arguments, const QString& folder, QString& error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("openssl %1 failed: %2").arg(arguments.join(' '), QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

TestHttpsServer::TestHttpsServer()
{
    if (!makeCertificates())
        return;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(m_dir.filePath("server.pem"))));
    // The algorithm has to be named, since QSslKey assumes the one it is told; the key made below
    // is an elliptic curve key.
    tls.setPrivateKey(QSslKey(readFile(m_dir.filePath("server.key")), QSsl::Ec));
    // Clients have no certificate to show, so none is asked for.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        // Takes every connection that is waiting, as several may have queued up by the time this
        // runs.
        while (QTcpSocket* next = m_server.nextPendingConnection()) {
            auto* socket = static_cast<QSslSocket*>(next);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    connect(&m_server, &QSslServer::errorOccurred, this, [](QSslSocket*, QAbstractSocket::SocketError) {});
    // No port is given, so the system picks a free one and servers running side by side do not
    // clash. url() reads it back.
    if (!m_server.listen(QHostAddress::LocalHost))
        m_error = m_server.errorString();
}

bool TestHttpsServer::makeCertificates()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString folder = m_dir.path();
    QFile extensions(m_dir.filePath("server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the certificate extensions");
        return false;
    }
    // Clients compare the host they asked for with the names in the certificate, and for an
    // address that has to be an IP entry.
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    const QString ec = QStringLiteral("ec_paramgen_curve:prime256v1");
    // The steps build on each other: the authority first, then the server's key and request, then
    // the certificate signed with the authority's key. The chain stops at the first failure, so
    // m_error tells of that one.
    return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                    "-days", "1", "-subj", "/CN=Tessary Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign"},
                   folder, m_error)
        && openssl({"req", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", "server.key", "-out", "server.csr",
                    "-subj", "/CN=127.0.0.1"},
                   folder, m_error)
        && openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                    "-out", "server.pem", "-days", "1", "-extfile", "server.ext"},
                   folder, m_error)
        && !(m_authority = QSslCertificate(readFile(m_dir.filePath("ca.pem")))).isNull();
}

QString TestHttpsServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

QSslConfiguration TestHttpsServer::tlsTrustingTestAuthority() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities instead of adding to them.
    tls.setCaCertificates({m_authority});
    return tls;
}

void TestHttpsServer::answer(QSslSocket* socket)
{
    // readyRead can fire before the request line is complete and again for the headers after it.
    // The first case waits for more, and the mark on the socket keeps the second from being
    // answered as another request.
    if (!socket->canReadLine() || socket->property("answered").toBool())
        return;
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    socket->setProperty("answered", true);
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    requestedPaths.append(path);
    // A path without a route gets a 404.
    const Response response = m_routes.value(path, Response{404, {}, "not here"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.statesLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // A negative count sends the whole body. A smaller count than the stated length leaves the
    // client waiting for the rest: it sees a stall if the connection stays open and a cut transfer
    // if it closes.
    socket->write(response.sends < 0 ? response.body : response.body.left(response.sends));
    if (!response.staysOpen)
        socket->disconnectFromHost();
}
