/*
 * Decides from the environment whether a window could be opened, by asking for an X server, a
 * Wayland socket or neither. The one-argument overload fills in probes that touch the system and
 * hands them to the two-argument one, which holds the whole decision and so also runs with
 * substitute probes. An unset probe counts as no display.
 */
#include "main/GraphicalSession.h"

#include <QFileInfo>

#include <xcb/xcb.h>

namespace GraphicalSession {

namespace {

bool xAvailable(const QProcessEnvironment& environment, const Probes& probes)
{
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    return !display.isEmpty() && probes.xAnswers && probes.xAnswers(display.toLocal8Bit());
}

bool waylandAvailable(const QProcessEnvironment& environment, const Probes& probes)
{
    const QString name = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (name.isEmpty() || !probes.waylandAnswers)
        return false;
    // An absolute name is the socket path itself. Any other is looked up in the runtime folder:
    // "wayland-0" with "/run/user/1000" gives "/run/user/1000/wayland-0", and without that folder
    // the answer is no.
    if (name.startsWith(QLatin1Char('/')))
        return probes.waylandAnswers(name);
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && probes.waylandAnswers(runtime + QLatin1Char('/') + name);
}

}

bool available(const QProcessEnvironment& environment, const Probes& probes)
{
    // The first platform of a list such as "wayland;xcb" (with its options after a colon) decides
    // whether a desktop display is needed at all.
    const QString chosen = environment.value(QStringLiteral("QT_QPA_PLATFORM")).section(QLatin1Char(';'), 0, 0)
                               .section(QLatin1Char(':'), 0, 0).trimmed();
    if (chosen == QLatin1String("xcb"))
        return xAvailable(environment, probes);
    // A prefix match, so that variants such as "wayland-egl" count too.
    if (chosen.startsWith(QLatin1String("wayland")))
        return waylandAvailable(environment, probes);
    if (!chosen.isEmpty())
        return true;
    return xAvailable(environment, probes) || waylandAvailable(environment, probes);
}

bool available(const QProcessEnvironment& environment)
{
    Probes probes;
    probes.xAnswers = [](const QByteArray& display) {
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        // xcb_connect hands back a connection object even when it fails, so the error state
        // decides, and the failed object must be disconnected as well to free it.
        const bool answers = connection && xcb_connection_has_error(connection) == 0;
        if (connection)
            xcb_disconnect(connection);
        return answers;
    };
    probes.waylandAnswers = [](const QString& socket) { return QFileInfo(socket).exists(); };
    return available(environment, probes);
}

}
