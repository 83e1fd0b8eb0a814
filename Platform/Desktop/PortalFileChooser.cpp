#include "Platform/Desktop/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QRandomGenerator>
#include <QUrl>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString chooser = QStringLiteral("org.freedesktop.portal.FileChooser");

// One filter as the portal takes it: a name and (kind, pattern) pairs, kind 0 a glob.
struct WireFilter
{
    QString name;
    QList<QPair<uint, QString>> rules;
};

}

Q_DECLARE_METATYPE(WireFilter)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const WireFilter& filter)
{
    out.beginStructure();
    out << filter.name;
    out.beginArray(qMetaTypeId<QPair<uint, QString>>());
    for (const auto& rule : filter.rules) {
        out.beginStructure();
        out << rule.first << rule.second;
        out.endStructure();
    }
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, WireFilter& filter)
{
    in.beginStructure();
    in >> filter.name;
    in.beginArray();
    filter.rules.clear();
    while (!in.atEnd()) {
        QPair<uint, QString> rule;
        in.beginStructure();
        in >> rule.first >> rule.second;
        in.endStructure();
        filter.rules.append(rule);
    }
    in.endArray();
    in.endStructure();
    return in;
}

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<QPair<uint, QString>>();
        qDBusRegisterMetaType<WireFilter>();
        qDBusRegisterMetaType<QList<WireFilter>>();
        return true;
    }();
    (void)registered;
}

WireFilter wire(const PortalFileChooser::Filter& filter)
{
    WireFilter out{filter.name, {}};
    for (const QString& pattern : filter.patterns)
        out.rules.append({0u, pattern});
    return out;
}

// Receives the request's one Response signal.
class Answer : public QObject {
    Q_OBJECT

public:
    std::optional<QStringList> chosen;
    QEventLoop loop;

public slots:
    void response(uint code, const QVariantMap& results)
    {
        chosen = PortalFileChooser::paths(code, results);
        loop.quit();
    }
};

}

namespace PortalFileChooser {

bool available(const QDBusConnection& bus)
{
    // The portal's dialog is drawn by the desktop: with no window system there is none to show.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

QVariantMap options(const Request& request, const QString& token)
{
    registerTypes();
    QVariantMap map;
    map.insert(QStringLiteral("handle_token"), token);
    map.insert(QStringLiteral("modal"), true);
    if (!request.acceptLabel.isEmpty())
        map.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (!request.save && request.multiple)
        map.insert(QStringLiteral("multiple"), true);
    if (!request.filters.isEmpty()) {
        QList<WireFilter> filters;
        for (const Filter& filter : request.filters)
            filters.append(wire(filter));
        map.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        map.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.constFirst()));
    }
    if (request.save && !request.currentName.isEmpty())
        map.insert(QStringLiteral("current_name"), request.currentName);
    return map;
}

QStringList paths(uint response, const QVariantMap& results)
{
    if (response != 0)
        return {};
    QStringList out;
    for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile())
            out.append(url.toLocalFile());
    }
    return out;
}

QString windowIdentifier(const QString& platformName, quintptr windowID)
{
    if (platformName != QLatin1String("xcb") || windowID == 0)
        return {};
    return QStringLiteral("x11:") + QString::number(windowID, 16);
}

std::optional<QStringList> run(const Request& request, const QString& parentWindow, const QDBusConnection& bus)
{
    if (!available(bus))
        return std::nullopt;
    registerTypes();
    const QString token = QStringLiteral("tessary%1").arg(QRandomGenerator::global()->generate());
    // The request's object is known before the call, so its answer cannot slip past.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString expected = objectPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    Answer answer;
    const auto listen = [&](const QString& path) {
        return QDBusConnection(bus).connect(service, path, QStringLiteral("org.freedesktop.portal.Request"),
                                            QStringLiteral("Response"), &answer, SLOT(response(uint, QVariantMap)));
    };
    listen(expected);

    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, chooser,
                                                       request.save ? QStringLiteral("SaveFile")
                                                                    : QStringLiteral("OpenFile"));
    call << parentWindow << request.title << options(request, token);
    const QDBusReply<QDBusObjectPath> handle = QDBusConnection(bus).call(call, QDBus::Block, 10'000);
    if (!handle.isValid())
        return std::nullopt;
    if (handle.value().path() != expected)
        listen(handle.value().path());
    // A portal that goes away without answering ends the wait as a cancel would.
    QDBusServiceWatcher gone(service, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &answer.loop, &QEventLoop::quit);
    if (!answer.chosen)
        answer.loop.exec(QEventLoop::DialogExec);
    return answer.chosen.value_or(QStringList());
}

}

#include "PortalFileChooser.moc"
