#pragma once
// The file-manager service: pictures and folders chosen in the file manager (or dropped on the
// activity panel) reach the batch through it. It keeps the folders and the pictures among the
// paths it is handed, brings the application to the front and hands them to the handler that the
// application installs at launch; paths that arrive before a handler is installed wait in a queue
// and are handed over, in one call, as soon as one is installed.
//
// Everything here belongs to the main thread: the handler, the queue and the activator are
// process-wide and are read and written only there.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FinderService
{
public:
    using Handler = std::function<void(const QStringList&)>;

    // The action's title in the file manager and the method the bus exposes.
    static inline const QString menuTitle = QStringLiteral("Compress with Tessary");
    static inline const QString message = QStringLiteral("CompressImages");
    static inline const QString nothingAccepted = QStringLiteral("No images in the selection.");

    // Installing a handler hands it everything queued so far, in arrival order; removing it (an
    // empty function) returns to queuing, and nothing queued is lost.
    static void setHandler(Handler handler);
    static bool hasHandler();
    static QStringList pending();
    // What brings the application to the front (the interface installs it; none in the core).
    static void setActivator(std::function<void()> activator);

    // Preset files (extension "brevixpreset" in any case) and everything else, each in the given
    // order; the rest may already have passed the filter (acceptedURLs).
    struct Split
    {
        QStringList presets;
        QStringList others;
        bool othersAccepted = false;
    };
    static Split splitPresets(const QStringList& paths);

    // Files another program asks the application to open, preset files among them (the bus
    // handover of `tessary --open`). The interface installs the opener, which imports the presets
    // and delivers the rest (deliverOthers); without one the presets wait for nothing and only the
    // rest is delivered.
    using Opener = std::function<void(const Split&)>;
    static void setOpener(Opener opener);
    static void open(const QStringList& paths);
    static void open(const Split& split);
    // Delivers the split's other files, filtered unless they already were.
    static void deliverOthers(const Split& split);

    // How many names one request from another program may carry; the rest are left out.
    static constexpr qsizetype maximumPaths = 10000;

    // The paths that pass the filter, in order: an existing folder, or a regular file that the
    // picture test accepts. Links are not resolved here. Any thread: it only looks at the disk.
    static QStringList acceptedURLs(const QStringList& paths);
    // Filters, and when something passes, activates the application and hands the accepted paths
    // to the handler or queues them. Returns the accepted paths.
    static QStringList deliver(const QStringList& paths);
    // The same for paths that already passed the filter.
    static void deliverAccepted(const QStringList& accepted);
    // Paths named by another program, each made safe (outsidePath) or left out; at most
    // maximumPaths of them.
    static QStringList checkedPaths(const QStringList& texts);

    // A path named by another program made safe to use: a local absolute path or "file:" URL
    // whose every component is one real name (not ".", ".." or holding NUL), with duplicate
    // slashes dropped, no longer than the system takes a path. None for anything else, the root
    // included.
    static std::optional<QString> outsidePath(const QString& text);

    // For tests: back to no handler, no queue, no activator, no opener.
    static void resetForTesting();
};
