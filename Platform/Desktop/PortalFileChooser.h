// The desktop's own file chooser through the portal (org.freedesktop.portal.FileChooser): the
// panel the user's desktop draws, in its scheme, with its places and its recent files. Used for
// every panel: a folder panel's check box goes to the portal as one of its "choices".
// Where no portal answers (or there is no window system to show its dialog on), run() says so and
// the caller shows Qt's panel instead. Main thread only; run() waits in a local event loop, as a
// modal dialog does.
#pragma once

#include <QDBusConnection>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace PortalFileChooser {

struct Filter
{
    QString name;
    QStringList patterns; // "*.png"
};

struct Request
{
    bool save = false;        // SaveFile, else OpenFile
    bool multiple = false;    // OpenFile: several files
    QString title;            // the dialog's title (the panel's message)
    QString acceptLabel;      // empty: the desktop's own word
    QList<Filter> filters;    // the first is the one shown first
    QString currentName;      // SaveFile: the suggested name
    bool directory = false;   // OpenFile: a folder rather than a file
    struct CheckBox
    {
        QString id;
        QString label;
        bool on = false;
    };
    std::optional<CheckBox> checkBox; // shown by the desktop's chooser beside its buttons
};

// What the chooser answered: the chosen paths (empty when the user cancelled) and, per choice
// id, its value ("true" or "false" for a check box).
struct Result
{
    QStringList paths;
    QMap<QString, QString> choices;
};

// Whether the portal's file chooser can be asked on `bus`.
bool available(const QDBusConnection& bus = QDBusConnection::sessionBus());

// The options the request is sent with.
QVariantMap options(const Request& request, const QString& token);

// The local paths of a Response: none when cancelled (response other than 0) or for a URI that
// is not a local file.
QStringList paths(uint response, const QVariantMap& results);
// The choices of a Response (its "choices" entry, pairs of id and value).
QMap<QString, QString> choices(const QVariantMap& results);

// Asks the portal and waits for its answer: the chosen paths (empty when the user cancelled), or
// none when the portal could not be asked. `parentWindow` is the portal's window identifier
// ("x11:<hex id>"), or empty.
std::optional<QStringList> run(const Request& request, const QString& parentWindow,
                               const QDBusConnection& bus = QDBusConnection::sessionBus());
// As run(), with the choices the user made.
std::optional<Result> ask(const Request& request, const QString& parentWindow,
                          const QDBusConnection& bus = QDBusConnection::sessionBus());

// "x11:<hex id>" for a window shown through X11, else empty.
QString windowIdentifier(const QString& platformName, quintptr windowID);

}
