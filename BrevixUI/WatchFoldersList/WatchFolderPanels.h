// The questions the watch-folder list asks: a folder panel that chooses exactly one folder (new
// folders may be made in it), the first with the "Make a “Watch Folder” here" box, and the
// confirmation before a folder stops being watched. The widget panels are Qt's own, not the
// desktop's, because the desktop's cannot carry the box; tests answer through a fake. Modal;
// main thread.
#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QMessageBox;
class QWidget;

class WatchFolderPanels {
public:
    enum class Panel { place, folderToWatch, destination };

    struct Choice
    {
        QString path;
        bool makesLayout = false; // the place panel's box, as it was when the panel closed
    };

    virtual ~WatchFolderPanels() = default;
    // None: cancelled, or closed without a folder.
    virtual std::optional<Choice> choose(Panel panel, const std::optional<QString>& startFolder) = 0;
    // True for "Stop Watching"; Cancel, Escape or closing the box give false.
    virtual bool confirmStopWatching(const QString& name) = 0;

    // The window title, which says what the panel chooses: "Choose a place for the watch folder",
    // "Choose a folder to watch", "Choose a folder for compressed files".
    static QString title(Panel panel);
    // "Choose", "Watch", "Save compressed files to".
    static QString prompt(Panel panel);
    // "Where should the watch folder live?", "Watch", "Save compressed files to".
    static QString message(Panel panel);
    // "Make a “Watch Folder” here, with Watch and Compressed inside".
    static const QString& layoutBoxTitle();
    // "Stop watching “<name>”?"
    static QString stopTitle(const QString& name);
    static QString stopMessage() { return QStringLiteral("The folder and its files stay where they are."); }
};

class WidgetWatchFolderPanels : public WatchFolderPanels {
public:
    // `parent`: the window the panels belong to.
    explicit WidgetWatchFolderPanels(QWidget* parent) : m_parent(parent) {}

    std::optional<Choice> choose(Panel panel, const std::optional<QString>& startFolder) override;
    bool confirmStopWatching(const QString& name) override;

    // The panels as they are run, for a test to drive: the box is found by the object name
    // "makeWatchFolder".
    static QFileDialog* makePanel(Panel panel, const std::optional<QString>& startFolder, QWidget* parent);
    static QMessageBox* makeConfirmation(const QString& name, QWidget* parent);

private:
    QWidget* m_parent;
};
