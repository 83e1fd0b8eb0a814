/*
 * Shows the desktop portal's file dialog over D-Bus and waits for the user's answer. ask()
 * subscribes to the request's Response signal, sends the call with its options, and runs a nested
 * event loop until the answer arrives or the portal leaves the bus. No value means the dialog
 * could not be requested; an empty Result means the request was made but ended without a choice.
 * The filter and choice structures travel through the stream operators here, which must be
 * registered with Qt before a message carries them.
 */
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

// One choice as the portal takes it: id, label, its options (none for a check box), initial value.
struct WireChoice
{
    QString id;
    QString label;
    QList<QPair<QString, QString>> options;
    QString initial;
};

}

// These macros must stand at global scope and come before the first use of the types as metatypes,
// so the unnamed namespace is closed here and reopened below.
Q_DECLARE_METATYPE(WireFilter)
Q_DECLARE_METATYPE(WireChoice)

namespace {

// Produces the D-Bus type (sa(us)). The order and nesting of these calls make up that type, so a
// change here must be matched in the reading operator.
QDBusArgument& operator<<(QDBusArgument& out, const WireFilter& filter)
{
    out.beginStructure();
    out << filter.name;
    // The element type is passed explicitly so that even an empty array has a complete signature.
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

// Registration with qDBusRegisterMetaType needs a reading operator as well as a writing one.
const QDBusArgument& operator>>(const QDBusArgument& in, WireFilter& filter)
{
    in.beginStructure();
    in >> filter.name;
    in.beginArray();
    // Drops the rules of a reused object, which would otherwise mix with those being read.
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

// Produces the D-Bus type (ssa(ss)s): the initial value follows the options array, even when that
// array is empty.
QDBusArgument& operator<<(QDBusArgument& out, const WireChoice& choice)
{
    out.beginStructure();
    out << choice.id << choice.label;
    out.beginArray(qMetaTypeId<QPair<QString, QString>>());
    for (const auto& option : choice.options) {
        out.beginStructure();
        out << option.first << option.second;
        out.endStructure();
    }
    out.endArray();
    out << choice.initial;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, WireChoice& choice)
{
    in.beginStructure();
    in >> choice.id >> choice.label;
    in.beginArray();
    choice.options.clear();
    while (!in.atEnd()) {
        QPair<QString, QString> option;
        in.beginStructure();
        in >> option.first >> option.second;
        in.endStructure();
        choice.options.append(option);
    }
    in.endArray();
    in >> choice.initial;
    in.endStructure();
    return in;
}

// The static's initializer runs once however often this is called, so options() and ask() can both
// call it first.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<QPair<uint, QString>>();
        qDBusRegisterMetaType<QPair<QString, QString>>();
        qDBusRegisterMetaType<QList<QPair<QString, QString>>>();
        qDBusRegisterMetaType<WireFilter>();
        qDBusRegisterMetaType<QList<WireFilter>>();
        qDBusRegisterMetaType<WireChoice>();
        qDBusRegisterMetaType<QList<WireChoice>>();
        return true;
    }();
    (void)registered;
}

// Each pattern becomes a glob rule: "*.png" is sent as (0, "*.png").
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
    // Set only by response(); if it is still empty after the loop, the portal went away without
    // answering.
    std::optional<PortalFileChooser::Result> chosen;
    QEventLoop loop;

public slots:
    // Connected by name through SLOT(), so the name and parameter types are matched at run time,
    // and they must fit the signal's signature ua{sv}. Choices are read only for code 0, so a
    // cancelled dialog yields neither paths nor choices.
    void response(uint code, const QVariantMap& results)
    {
        chosen = PortalFileChooser::Result{PortalFileChooser::paths(code, results),
                                           code == 0 ? PortalFileChooser::choices(results) : QMap<QString, QString>()};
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
    // The portal need not be running yet: the bus starts an activatable service when the first
    // call is sent to it.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

QVariantMap options(const Request& request, const QString& token)
{
    registerTypes();
    QVariantMap map;
    // The portal builds the request's object path from this token, so it must be the one ask()
    // used to work out the path it listens on.
    map.insert(QStringLiteral("handle_token"), token);
    map.insert(QStringLiteral("modal"), true);
    if (!request.acceptLabel.isEmpty())
        map.insert(QStringLiteral("accept_label"), request.acceptLabel);
    // "multiple" and "directory" apply to opening only, "current_name" to saving only; a request
    // that sets them for the other mode has them left out.
    if (!request.save && request.multiple)
        map.insert(QStringLiteral("multiple"), true);
    if (!request.filters.isEmpty()) {
        QList<WireFilter> filters;
        for (const Filter& filter : request.filters)
            filters.append(wire(filter));
        map.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        // The preselected filter has to be one of the offered ones, so it is taken from the same
        // list.
        map.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.constFirst()));
    }
    if (request.save && !request.currentName.isEmpty())
        map.insert(QStringLiteral("current_name"), request.currentName);
    if (!request.save && request.directory)
        map.insert(QStringLiteral("directory"), true);
    if (request.checkBox) {
        // A check box is a choice without options, and its state travels as the text "true" or
        // "false".
        const QList<WireChoice> choices{{request.checkBox->id, request.checkBox->label, {},
                                         request.checkBox->on ? QStringLiteral("true") : QStringLiteral("false")}};
        map.insert(QStringLiteral("choices"), QVariant::fromValue(choices));
    }
    return map;
}

QMap<QString, QString> choices(const QVariantMap& results)
{
    QMap<QString, QString> out;
    const QVariant given = results.value(QStringLiteral("choices"));
    QList<QPair<QString, QString>> pairs;
    // A nested array received over the bus is still an undecoded QDBusArgument and has to be
    // streamed out; a value built in the process already has the list type. A missing key takes
    // the second branch and gives no pairs.
    if (given.canConvert<QDBusArgument>())
        given.value<QDBusArgument>() >> pairs;
    else
        pairs = given.value<QList<QPair<QString, QString>>>();
    for (const auto& pair : std::as_const(pairs))
        out.insert(pair.first, pair.second);
    return out;
}

QStringList paths(uint response, const QVariantMap& results)
{
    // Only 0 means the user accepted; any other code gives no paths.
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

// On X11 the portal expects the window ID in hexadecimal: 60817415 gives "x11:3a00007". Other
// platforms, and an ID of 0, give an empty identifier.
QString windowIdentifier(const QString& platformName, quintptr windowID)
{
    if (platformName != QLatin1String("xcb") || windowID == 0)
        return {};
    return QStringLiteral("x11:") + QString::number(windowID, 16);
}

// Like ask() but without the choices; it keeps the difference between no value (not requested) and
// an empty list (nothing chosen).
std::optional<QStringList> run(const Request& request, const QString& parentWindow, const QDBusConnection& bus)
{
    const std::optional<Result> answered = ask(request, parentWindow, bus);
    if (!answered)
        return std::nullopt;
    return answered->paths;
}

// Returns once the dialog is answered. Other events are still handled while the nested loop runs,
// so the caller's own code may be entered again before this returns.
std::optional<Result> ask(const Request& request, const QString& parentWindow, const QDBusConnection& bus)
{
    if (!available(bus))
        return std::nullopt;
    registerTypes();
    const QString token = QStringLiteral("tessary%1").arg(QRandomGenerator::global()->generate());
    // The request's object is known before the call, so its answer cannot slip past.
    QString sender = bus.baseService().mid(1);
    // The bus name ":1.42" loses its colon and becomes "1_42", giving a path that ends in
    // /request/1_42/ and the token.
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString expected = objectPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    Answer answer;
    // Copies the connection because connect() is not const; the copies refer to the same bus
    // connection.
    const auto listen = [&](const QString& path) {
        return QDBusConnection(bus).connect(service, path, QStringLiteral("org.freedesktop.portal.Request"),
                                            QStringLiteral("Response"), &answer, SLOT(response(uint, QVariantMap)));
    };
    listen(expected);

    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, chooser,
                                                       request.save ? QStringLiteral("SaveFile")
                                                                    : QStringLiteral("OpenFile"));
    call << parentWindow << request.title << options(request, token);
    // The ten seconds limit only the wait for the request's handle. The user's choice comes later,
    // in the Response signal, and has no time limit.
    const QDBusReply<QDBusObjectPath> handle = QDBusConnection(bus).call(call, QDBus::Block, 10'000);
    if (!handle.isValid())
        return std::nullopt;
    // The portal may use a path other than the derived one; the answer is then sent from there, so
    // that path is listened to as well.
    if (handle.value().path() != expected)
        listen(handle.value().path());
    // A portal that goes away without answering ends the wait as a cancel would.
    QDBusServiceWatcher gone(service, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &answer.loop, &QEventLoop::quit);
    // Checked first because quitting a loop that has not started has no effect: with the answer
    // already in, exec() would wait for a second one.
    if (!answer.chosen)
        answer.loop.exec(QEventLoop::DialogExec);
    return answer.chosen.value_or(Result{});
}

}

#include "PortalFileChooser.moc"
