// A desktop of the test's own for the real `tessary`: an X server (Xvfb, on a display number it
// picks itself, so that parallel runs never meet), a window manager (openbox, so that frames and
// their geometry are real), a private session bus and throw-away home, XDG and temporary folders.
// Everything is driven through the window system by the live helper program; every wait is for
// an event (a line from a process, a window mapped, a file written, a process ended) and bounded.
#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <optional>

// The desktop's dock, as far as the tests need it: it hears the launcher entry's updates that
// Tessary sends on the session bus while its batch runs. A run has ended, in the window's own
// view of its batch, when an update takes away the progress the last one showed; the copies on
// disk come a moment before the window knows of them.
class LauncherDock : public QObject
{
    Q_OBJECT
public:
    // Listens on `bus`; false when it could not.
    bool listen(QDBusConnection bus);
    // How many runs have ended so far, and whether one is under way now.
    int runsEnded() const { return m_ended; }
    bool running() const { return m_showing; }

private slots:
    void update(const QString& application, const QVariantMap& properties);

private:
    bool m_showing = false;
    int m_ended = 0;
};

class LiveDesktop
{
public:
    LiveDesktop() = default;
    LiveDesktop(const LiveDesktop&) = delete;
    LiveDesktop& operator=(const LiveDesktop&) = delete;
    ~LiveDesktop();

    // Starts the X server with a screen of `screen`, the window manager and the bus; the reason
    // when something could not start.
    QString start(QSize screen);

    // The throw-away folders.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString pictures() const { return path(QStringLiteral("pictures")); }
    // The folder Tessary's work (staging) folders go in.
    QString workFolders() const;
    // The compressed copies waiting in Tessary's work folders.
    int staged() const;
    // The desktop's session bus, for the stand-ins of other programs on it.
    PrivateSessionBus& bus() { return m_bus; }
    const LauncherDock& dock() const { return m_dock; }
    // True once `runs` runs have ended and none is under way: the window holds its results.
    bool runsEnded(int runs) const { return m_dock.runsEnded() >= runs && !m_dock.running(); }
    // Writes Tessary's preferences before it starts.
    void setPreferences(const QByteArray& json);

    // Starts `tessary` with these arguments on this desktop and waits until it runs; `overrides`
    // replace variables of its environment; `program`, when given, is another build of it.
    void launch(QProcess& process, const QStringList& arguments = {}, const QProcessEnvironment& overrides = {},
                const QString& program = {});
    // Starts the live helper and leaves it running (one that stays, as another program's window).
    void startHelper(QProcess& process, const QStringList& arguments);

    struct Answer
    {
        int status = -1;
        QString out;
        QString err;
    };
    // Runs the live helper to its end (it bounds its own waits).
    Answer helper(const QStringList& arguments);
    // The root area `area` as the X server holds it once two reads agree (the client paints on
    // its own time), written to `file`; a null picture when they never do within a bound.
    QImage steadyGrab(const QRect& area, const QString& file);
    // Runs another program on this desktop to its end, within a bound (xprop reading a window).
    Answer run(const QString& program, const QStringList& arguments);
    // Starts a program that runs on this desktop until the test ends it (a tray).
    void start(QProcess& process, const QString& program, const QStringList& arguments) const
    {
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
    }

    struct Frame
    {
        QString window; // the client window's id
        QRect frame;    // the window with the frame the window manager drew, root coordinates
        QRect area;     // the work area
    };
    // The framed window titled `title`; with `inside`, once its frame lies inside the work area
    // (or the last one seen when it never does).
    std::optional<Frame> window(const QString& title, bool inside = false);
    // Window `window` (an id) once it is mapped and framed; none when it never is.
    std::optional<Frame> framed(const QString& window);
    // Starts a panel of another program, `width` wide along the screen's left edge, that the window
    // manager keeps the windows off: the work area then starts at its right. Its id once the work
    // area has given way; empty when it never did. It stays until `process` is ended.
    QString startPanel(QProcess& process, int width);
    // Window `window` moved and sized by the window manager, as a pager does it, its frame `to`;
    // its frame once it is so, none when it never came.
    std::optional<Frame> moveWindow(const QString& window, const QRect& to);

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QString m_display;
    QProcess m_server;
    QProcess m_windowManager;
    PrivateSessionBus m_bus;
    LauncherDock m_dock;
};
