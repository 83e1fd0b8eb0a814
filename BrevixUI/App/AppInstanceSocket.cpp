/*
 * Keeps one instance per folder with a file lock and carries requests to it over a local socket.
 * The lock decides who is first, and only its holder may clear and recreate the socket. A later
 * start sends one frame with a mark, an open flag and the files; the holder runs a handler,
 * answers with one frame holding the mark and a refusal text, and hangs up. Each side checks the
 * other's user id before it exchanges any data.
 */
#include "BrevixUI/App/AppInstanceSocket.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/WorkFolders.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A request or an answer: its length (4 bytes, big-endian), then a QDataStream of the fields.
constexpr quint32 requestMark = 0x54455331; // "TES1"
// A frame announcing more than 16,777,216 bytes is refused once its four length bytes are in,
// without waiting for the payload; exactly that many is still accepted.
constexpr quint32 maxFrameBytes = 16 * 1024 * 1024;
// Applied to connecting and then afresh to the answer, so a hand-over can block for about 20
// seconds in all.
constexpr int answerTimeoutMs = 10000;

// Reads errno, so call it straight after the failed call, before anything else can change it.
QString nativeError(const char* what, const QString& path)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Whether the far end of a connected local socket runs as this user.
bool peerIsUs(qintptr descriptor)
{
    // The kernel supplies these credentials, not the peer. A failed query counts as not us.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::geteuid();
}

QByteArray frame(const QByteArray& payload)
{
    // A 5-byte payload becomes 00 00 00 05 and then the payload, 9 bytes in all.
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << quint32(payload.size());
    return bytes + payload;
}

// The payload of the first whole frame in `buffer`, taken out of it; none while it is incomplete.
// `tooBig` is set for a frame above the limit.
std::optional<QByteArray> takeFrame(QByteArray& buffer, bool& tooBig)
{
    // Below four bytes `tooBig` is not written, so callers must start it at false. This test also
    // keeps the subtraction further down from going negative.
    if (buffer.size() < 4)
        return std::nullopt;
    quint32 size = 0;
    QDataStream(buffer.left(4)) >> size;
    tooBig = size > maxFrameBytes;
    if (tooBig || quint32(buffer.size() - 4) < size)
        return std::nullopt;
    // With 12 bytes buffered and a length of 5, the payload is bytes 4 to 8; 9 bytes are removed
    // and 3 stay for the next frame.
    QByteArray payload = buffer.mid(4, size);
    buffer.remove(0, 4 + qsizetype(size));
    return payload;
}

// The path at `path` when it is absent or something of ours of the kind `type`; else why not.
std::optional<QString> foreignEntry(const QString& path, mode_t type)
{
    struct stat entry {};
    // An empty result means the path may be used. lstat looks at a symbolic link itself, so a link
    // fails the type test below wherever it points.
    if (::lstat(FilePaths::nativePath(path).constData(), &entry) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(nativeError("cannot look at", path));
    if (entry.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (%2)").arg(path).arg(entry.st_uid);
    if ((entry.st_mode & S_IFMT) != type)
        return QStringLiteral("%1 is not a %2").arg(path, type == S_IFSOCK ? QStringLiteral("socket") : QStringLiteral("plain file"));
    return std::nullopt;
}

}

std::optional<QString> AppInstanceSocket::folder(QString* why)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString reason;
    if (!runtime.isEmpty()) {
        struct stat entry {};
        // A mode of 0700 passes the mask; 0750 leaves 0050 and is refused. The reason is only kept
        // here, and reported if the fallback folder fails too.
        if (!QDir::isAbsolutePath(runtime))
            reason = QStringLiteral("XDG_RUNTIME_DIR is not an absolute path");
        else if (::stat(FilePaths::nativePath(runtime).constData(), &entry) != 0 || !S_ISDIR(entry.st_mode))
            reason = QStringLiteral("XDG_RUNTIME_DIR %1 is not a folder").arg(runtime);
        else if (entry.st_uid != ::geteuid() || (entry.st_mode & 0077) != 0)
            reason = QStringLiteral("XDG_RUNTIME_DIR %1 is not this user's alone").arg(runtime);
        else
            return runtime;
    }
    // Unset or unusable: this user's own temporary folder, made 0700 and checked to be ours.
    const FileResult<QString> own = WorkFolders::userTemporaryFolder();
    if (own)
        return own.value();
    if (why)
        *why = (reason.isEmpty() ? QString() : reason + QStringLiteral("; ")) + own.error().text;
    return std::nullopt;
}

AppInstanceSocket::Claim AppInstanceSocket::claim(const QString& folder, Handlers handlers)
{
    Claim claim;
    const QString lockPath = QDir(folder).filePath(lockName);
    if (auto foreign = foreignEntry(lockPath, S_IFREG)) {
        claim.alone = *foreign;
        return claim;
    }
    // O_NOFOLLOW refuses a link put there since the check. O_CLOEXEC keeps programs we start from
    // inheriting the descriptor, which would hold the lock after we have ended.
    const int fd = ::open(FilePaths::nativePath(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        claim.alone = nativeError("cannot open", lockPath);
        return claim;
    }
    // A lock is held only while its process lives: one left by a process that was killed is free.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close() can overwrite it. Only EWOULDBLOCK means another holder; other
        // failures let this start run alone.
        const bool held = errno == EWOULDBLOCK;
        claim.alone = held ? QString() : nativeError("cannot lock", lockPath);
        claim.anotherRuns = held;
        ::close(fd);
        return claim;
    }
    // The process id, for a person who looks; nothing reads it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // Without the truncation, writing "678" over "12345" would leave old digits behind. A failure
    // is ignored, as the lock does not depend on the contents.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
    }

    // From here the object owns the descriptor: each early return below destroys it, which
    // releases the lock. The constructor is private, so make_unique cannot be used.
    std::unique_ptr<AppInstanceSocket> first(new AppInstanceSocket(folder, fd, std::move(handlers)));
    const QString socketPath = first->socketPath();
    if (auto foreign = foreignEntry(socketPath, S_IFSOCK)) {
        claim.alone = *foreign;
        return claim;
    }
    // We hold the lock, so a socket left there is nobody's.
    ::unlink(FilePaths::nativePath(socketPath).constData());
    first->m_server = new QLocalServer(first.get());
    // Must be set before listen(), which creates the socket with these access rights.
    first->m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!first->m_server->listen(socketPath)) {
        claim.alone = QStringLiteral("cannot listen on %1: %2").arg(socketPath, first->m_server->errorString());
        return claim;
    }
    connect(first->m_server, &QLocalServer::newConnection, first.get(), &AppInstanceSocket::accept);
    claim.first = std::move(first);
    return claim;
}

AppInstanceSocket::AppInstanceSocket(const QString& folder, int lockFd, Handlers handlers)
    : m_folder(folder), m_lockFd(lockFd), m_handlers(std::move(handlers))
{
}

AppInstanceSocket::~AppInstanceSocket()
{
    // The socket is removed while the lock is still held; after release, a new start could already
    // be listening there and would lose its socket. An object that never listened leaves the path
    // alone.
    if (m_server && m_server->isListening()) {
        m_server->close();
        ::unlink(FilePaths::nativePath(socketPath()).constData());
    }
    ::close(m_lockFd); // releases the lock
}

QString AppInstanceSocket::socketPath() const
{
    return QDir(m_folder).filePath(socketName);
}

void AppInstanceSocket::accept()
{
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        // Connected before the user check, so a refused peer is deleted too.
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!peerIsUs(peer->socketDescriptor())) {
            peer->abort();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readRequest(peer); });
        // Bytes that arrived before the connection above was made may bring no further signal, so
        // they are read now.
        if (peer->bytesAvailable() > 0)
            readRequest(peer);
    }
}

void AppInstanceSocket::readRequest(QLocalSocket* peer)
{
    // A request can come in pieces; what is incomplete waits in a property of the socket and so
    // goes away with it.
    QByteArray buffer = peer->property("request").toByteArray() + peer->readAll();
    bool tooBig = false;
    const std::optional<QByteArray> payload = takeFrame(buffer, tooBig);
    if (tooBig) {
        peer->abort();
        return;
    }
    if (!payload) {
        peer->setProperty("request", buffer);
        return;
    }
    quint32 mark = 0;
    bool open = false;
    QStringList files;
    QDataStream in(*payload);
    in >> mark >> open >> files;
    // Checked before any handler runs, so a short or foreign payload has no effect.
    if (in.status() != QDataStream::Ok || mark != requestMark) {
        peer->abort();
        return;
    }
    QString refusal;
    if (!open) {
        if (m_handlers.raise)
            m_handlers.raise();
    } else if (m_handlers.open) {
        refusal = m_handlers.open(files);
    }
    QByteArray answer;
    QDataStream(&answer, QIODevice::WriteOnly) << requestMark << refusal;
    peer->write(frame(answer));
    // Unlike abort(), this lets the answer just written go out before closing.
    peer->disconnectFromServer();
}

std::optional<int> AppInstanceSocket::handOver(const QString& folder, const QStringList& files, QString& error)
{
    const QString path = QDir(folder).filePath(socketName);
    if (auto foreign = foreignEntry(path, S_IFSOCK)) {
        error = *foreign;
        return std::nullopt;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(answerTimeoutMs)) {
        error = QStringLiteral("no answer on %1: %2").arg(path, socket.errorString());
        return std::nullopt;
    }
    if (!peerIsUs(socket.socketDescriptor())) {
        error = QStringLiteral("%1 is served by another user").arg(path);
        return std::nullopt;
    }
    QByteArray request;
    // An empty file list makes the flag false, which the holder takes as a request to raise its
    // window.
    QDataStream(&request, QIODevice::WriteOnly) << requestMark << !files.isEmpty() << files;
    socket.write(frame(request));
    QByteArray buffer;
    bool tooBig = false;
    QDeadlineTimer deadline(answerTimeoutMs);
    std::optional<QByteArray> payload;
    while (!(payload = takeFrame(buffer, tooBig)) && !tooBig && !deadline.hasExpired()) {
        // Bytes already received need no wait. The minimum of 1 ms covers a deadline that runs out
        // between the loop's test and this call.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        buffer += socket.readAll();
    }
    quint32 mark = 0;
    QString refusal;
    if (payload) {
        QDataStream in(*payload);
        in >> mark >> refusal;
    }
    // The mark starts at 0, so a timeout, a closed connection and an answer with another mark all
    // end here.
    if (mark != requestMark) {
        error = QStringLiteral("the instance on %1 gave no answer").arg(path);
        return std::nullopt;
    }
    error = refusal;
    return refusal.isEmpty() ? 0 : 1;
}
