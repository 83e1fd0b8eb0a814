#pragma once
// One Tessary per user where there is no session bus (a plain X session, some containers): a
// lock file and a local socket in the user's runtime folder stand in for the bus name. The first
// start holds the lock (flock, so a killed process leaves nothing that blocks the next start) and
// listens on the socket; a later start finds the lock held and hands its "--open" files over the
// socket, or asks for the main window, as it would over the bus, then ends.
//
// The folder is $XDG_RUNTIME_DIR when it is a folder of this user that nobody else may enter,
// else this user's private temporary folder (0700). Nobody else can reach the socket: the folder
// is closed to others, a lock or socket another user owns is never used, and both ends check
// the other's user id on the connection. When any of this fails, Tessary starts on its own and
// says why on standard error.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

class AppInstanceSocket : public QObject
{
    Q_OBJECT

public:
    static inline const QString lockName = QStringLiteral("org.tessary.Tessary.lock");
    static inline const QString socketName = QStringLiteral("org.tessary.Tessary.socket");

    // What the first instance does with a request. `open` answers the refusal text when it took
    // none of the files, else an empty text.
    struct Handlers
    {
        std::function<void()> raise;
        std::function<QString(const QStringList& files)> open;
    };

    // The folder the lock and the socket live in; none, with the reason, when there is none that
    // is ours alone.
    static std::optional<QString> folder(QString* why = nullptr);

    struct Claim
    {
        // Set when this is the first instance: it holds the lock and listens.
        std::unique_ptr<AppInstanceSocket> first;
        // Set when another instance holds the lock.
        bool anotherRuns = false;
        // Why this start runs on its own (neither of the above), for the log.
        QString alone;
    };
    // Takes the lock in `folder` and listens, or finds that another instance holds it.
    static Claim claim(const QString& folder, Handlers handlers);

    // Hands `files` (none: bring up the main window) to the instance that holds the lock in
    // `folder`: 0 handed over, 1 refused (the reason in `error`); none when no instance answered
    // (the reason in `error`), and this start then runs on its own.
    static std::optional<int> handOver(const QString& folder, const QStringList& files, QString& error);

    ~AppInstanceSocket() override;
    // Replaces the handlers; requests read while there are none are answered as taken.
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }
    QString socketPath() const;

private:
    AppInstanceSocket(const QString& folder, int lockFd, Handlers handlers);
    void accept();
    void readRequest(QLocalSocket* peer);

    QString m_folder;
    int m_lockFd;
    Handlers m_handlers;
    QLocalServer* m_server = nullptr;
};
