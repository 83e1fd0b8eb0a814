#pragma once
// Whether the application can open windows here. Without a display the toolkit would end the
// process with an abort (and a core dump) after its own plugin message; the entry point asks
// first and says it in one line instead. The proof and command-line modes need no display and
// never ask.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

namespace GraphicalSession {

inline const QString missing = QStringLiteral("Tessary needs a graphical session: no display was found.");

struct Probes
{
    std::function<bool(const QByteArray& display)> xAnswers;    // an X server accepts a connection
    std::function<bool(const QString& socket)> waylandAnswers;  // a Wayland compositor's socket is there
};

// "xcb" or "wayland" chosen in QT_QPA_PLATFORM needs its own kind of display; another platform
// chosen there (offscreen, vnc, ...) needs none; with no choice either kind will do.
bool available(const QProcessEnvironment& environment, const Probes& probes);
// The same with the real probes.
bool available(const QProcessEnvironment& environment);

}
