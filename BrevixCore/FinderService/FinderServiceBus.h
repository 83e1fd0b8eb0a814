#pragma once
// The file-manager service on the session bus: the method CompressImages(as paths) on the object
// /org/tessary/Tessary under the application's bus name org.tessary.Tessary. It answers the
// accepted paths, or the error org.tessary.Tessary.Error.NoImages with the text "No images in the
// selection." when none was accepted.
//
// OpenFiles(as paths) takes any files, preset files among them: `tessary --open` (the desktop
// file's actions, a second launch) hands its files to the running instance through it. The
// presets go to the preset import and the rest to the batch, as when the desktop opens files with
// the application; it answers the presets and accepted pictures, or the same error when there is
// neither.
//
// Both look at the named files on disk off the window's thread (thousands may come in one
// request) and answer once that is done, after handing on what they took.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <functional>

class FinderServiceBus : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessary.Tessary.FileManagerService")

public:
    static inline const QString serviceName = QStringLiteral("org.tessary.Tessary");
    static inline const QString objectPath = QStringLiteral("/org/tessary/Tessary");
    static inline const QString interfaceName = QStringLiteral("org.tessary.Tessary.FileManagerService");
    static inline const QString noImagesError = QStringLiteral("org.tessary.Tessary.Error.NoImages");

    explicit FinderServiceBus(QObject* parent = nullptr);

    // Exports the object and claims the bus name; false when either fails (another instance
    // holds the name, or there is no bus). Register only after the handler is installed.
    bool registerOn(QDBusConnection connection);

    // What `tessary --open FILE...` does first: hand the files to the instance that holds the
    // bus name. Relative paths are made absolute against the current folder, since the service
    // refuses them; "file:" URLs (the way a name that is not UTF-8 travels) go as they are. `reached` is false when no instance answers (start one instead); `error` is
    // the instance's refusal text, such as "No images in the selection.".
    struct Handover
    {
        bool reached = false;
        QString error;
    };
    static Handover handToRunningInstance(QDBusConnection connection, const QStringList& paths);
    // Paths as the user typed them, made absolute against the working folder with "." and ".."
    // resolved (the service refuses both); "file:" addresses pass unchanged.
    static QStringList resolvedArguments(const QStringList& paths);

    static inline const QString openMethod = QStringLiteral("OpenFiles");

public slots:
    QStringList CompressImages(const QStringList& paths);
    QStringList OpenFiles(const QStringList& paths);

private:
    // What a request took of the paths named (its answer), and the step that hands it on.
    struct Taken
    {
        QStringList answer;
        std::function<void()> handOn;
    };
    // Checks the paths and looks at them on disk; runs off the window's thread for a call over
    // the bus, so it keeps to the paths and the disk.
    using Taking = std::function<Taken(const QStringList& paths)>;
    // Takes the paths, hands on what was taken and answers it, or the error when nothing was. A
    // call over the bus is answered later: its paths are checked and looked at off this thread,
    // and only the handing on and the answer are left to it.
    QStringList answer(const QStringList& paths, const Taking& take);
};
