/*
 * Posts notifications over D-Bus without blocking the caller: add() counts the request, asks the
 * server for its capabilities, then sends Notify and files the returned id in m_posted. Signals
 * coming back are matched against that table by id and sender before responded() is emitted.
 * m_sending covers the time from add() to the Notify reply; a failed step also ends in sentOne(),
 * so waitUntilSent() is not left hanging on it. Replies and signals are handled on this object's
 * thread, through its event loop.
 */
#include "Platform/Notifications/DBusNotificationCenter.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The icon our desktop entry names; the entry itself is found by the application id.
const QString iconName = QStringLiteral("tessary");

}

DBusNotificationCenter::DBusNotificationCenter(const QDBusConnection& bus, QObject* parent)
    : NotificationCenter(parent)
    , m_bus(bus)
    , m_watcher(new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // A new owner of the name knows nothing of our ids: forget them, so nobody can answer for them.
    // A server that starts after us (or again) may show what a missing one could not.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_posted.clear();
        emit serviceChanged();
    });
    if (m_bus.isConnected()) {
        // The empty service name accepts the signal from any sender. The slots therefore take the
        // QDBusMessage as a last parameter, which Qt fills in, and compare its sender with the
        // stored owner.
        m_bus.connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString, QDBusMessage)));
        m_bus.connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onClosed(uint, uint, QDBusMessage)));
    }
}

void DBusNotificationCenter::capabilities(std::function<void(std::optional<QStringList>)> answer)
{
    if (!m_bus.isConnected()) {
        answer(std::nullopt);
        return;
    }
    const auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [answer = std::move(answer)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // The typed reply also checks the signature: an answer that is not a string list turns
        // into an error here and is reported as none.
        QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError() || !reply.isValid())
            answer(std::nullopt);
        else
            answer(reply.value());
    });
}

void DBusNotificationCenter::requestAuthorization(std::function<void(int)> answer)
{
    // The desktop asks the user nothing: a server that answers may show notifications.
    currentAuthorization(std::move(answer));
}

void DBusNotificationCenter::currentAuthorization(std::function<void(int)> answer)
{
    capabilities([answer = std::move(answer)](std::optional<QStringList> caps) {
        answer(caps ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
    });
}

void DBusNotificationCenter::add(const NotificationRequest& request)
{
    // Must come before capabilities(), which answers at once when there is no bus. sentOne() would
    // then find 0 and do nothing, and a later increment would leave the count stuck at 1.
    ++m_sending;
    capabilities([this, request](std::optional<QStringList> caps) {
        if (caps)
            notify(request, caps->contains(QStringLiteral("body-markup")));
        else
            sentOne();
    });
}

void DBusNotificationCenter::sentOne()
{
    // Only the step to zero is announced: with two requests under way, 2 to 1 is silent and 1 to 0
    // emits.
    if (m_sending > 0 && --m_sending == 0)
        emit allSent();
}

bool DBusNotificationCenter::waitUntilSent(int timeoutMs)
{
    // With nothing under way allSent would not come, and the loop below would run for the whole
    // timeout.
    if (m_sending == 0)
        return true;
    QEventLoop loop;
    // The loop is the timer's context object, so a timeout still pending when this function
    // returns is dropped with it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(this, &DBusNotificationCenter::allSent, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_sending == 0;
}

QString DBusNotificationCenter::escapeMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the input means that the ampersand of an entity just written is not escaped
    // again.
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QVariantList DBusNotificationCenter::notifyArguments(const NotificationRequest& request, bool bodyMarkup)
{
    // The protocol takes a flat list of key and label pairs, so entries are added two at a time:
    // two without a path, four with one.
    QStringList actions{NotificationActions::defaultAction, QString()};
    if (request.revealPath)
        actions << NotificationActions::show << NotificationActions::showTitle;
    QVariantMap hints{{QStringLiteral("desktop-entry"), AppIdentity::identifier()}};
    if (request.sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    // The summary is plain text by the protocol; only the body may be read as markup.
    return {request.title, bodyMarkup ? escapeMarkup(request.body) : request.body, actions, hints};
}

void DBusNotificationCenter::notify(const NotificationRequest& request, bool bodyMarkup)
{
    auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The explicit uint and int matter because D-Bus matches arguments by exact type. A replaced
    // id of 0 asks for a new notification.
    QVariantList args{AppIdentity::name(), uint(0), iconName};
    args += notifyArguments(request, bodyMarkup);
    // An expiry of -1 leaves the display time to the server.
    args << int(-1);
    call.setArguments(args);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, revealPath = request.revealPath](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Comes before the error check so that a refused notification counts as finished too.
        sentOne();
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError() || !reply.isValid())
            return;
        m_posted.insert(reply.value(), Posted{reply.reply().service(), revealPath});
    });
}

void DBusNotificationCenter::onActionInvoked(uint id, const QString& action, const QDBusMessage& message)
{
    const auto found = m_posted.constFind(id);
    if (found == m_posted.constEnd())
        return;
    if (message.service() != found->owner)
        return;
    // The entry stays until onClosed() removes it, so a notification still on screen can report
    // another action.
    emit responded(action, found->revealPath);
}

void DBusNotificationCenter::onClosed(uint id, uint, const QDBusMessage& message)
{
    if (m_posted.contains(id) && message.service() == m_posted.value(id).owner)
        m_posted.remove(id);
}
