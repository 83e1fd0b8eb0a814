#pragma once
// The menu commands: the File, Edit, View and Help menus of one main window's menu bar, and a
// "Crop" menu that exists only while a picture is being cropped. Each item acts through one call
// of the app model or opens a window through a hook of the application; an item whose
// precondition fails is disabled, never refused. Enabled and checked states, the Undo and Redo
// titles and the Crop menu follow the model's change signals at once.
//
// Homes on this desktop: About and Check for Updates in Help, Settings… (Ctrl+,) at the end of
// Edit, Close Window (Ctrl+W) and Quit (Ctrl+Q) at the end of File. Keys: Command is Ctrl, Option
// is Alt; Zoom In answers Ctrl+= as well as Ctrl++; Redo is Ctrl+Shift+Z. Every title has its Alt
// letter (Alt+F opens File), and F10 opens the first menu.
//
// Undo, Redo, Paste and Select All (with Cut and Copy, which only text fields take) go to the
// focused text field first and otherwise to the model (EditForwarding).
//
// Main thread only.

#include "BrevixUI/Features/FeaturesWindowTab.h"
#include "BrevixUI/Quit/EditForwarding.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class AppModel;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

// What the application does for the commands that open its windows or end it. An empty hook
// leaves its item disabled; only "Check for Updates…" is absent without one.
struct BrevixCommandHooks
{
    std::function<void()> openSettings;      // Edit ▸ Settings…
    std::function<void()> showAbout;         // Help ▸ About Tessary
    std::function<void()> closeWindow;       // File ▸ Close Window
    std::function<void()> quit;              // File ▸ Quit
    std::function<void()> showHistory;       // File ▸ History…
    std::function<void()> showActivity;      // View ▸ Activity
    std::function<void(FeaturesWindowTab)> showFeatures; // Help ▸ Tessary Guide, All Features, What's New
    std::function<void()> checkForUpdates;   // Help ▸ Check for Updates…; empty: no updater
    std::function<bool()> canCheckForUpdates; // empty: a check can always start
    // File ▸ Open…: empty means the built-in one, which brings up the main window (the given
    // one, else one from newMainWindow) and asks it for the open panel.
    std::function<void()> open;
    std::function<void()> newMainWindow;
    // Fills the "Crop" menu each time it appears; empty means the crop stage's own commands
    // (CropMenuItems).
    std::function<void(QMenu&, AppModel&)> fillCropMenu;
};

class BrevixCommands : public QObject
{
    Q_OBJECT
public:
    // Installs the menus into the window's menu bar; they live as long as the window.
    BrevixCommands(QMainWindow& window, AppModel& model, BrevixCommandHooks hooks = {});

    // An item by its object name ("saveAll", "undo", "sortBy.name", ...); none when absent.
    QAction* action(const QString& name) const;
    // The "Crop" menu, in the menu bar only while cropping.
    QMenu* cropMenu() const { return m_cropMenu; }
    bool showsCropMenu() const;

public slots:
    // Reads every state afresh from the model.
    void refresh();
    // The updater's "can check" changed.
    void updaterStateChanged();

private:
    QAction* add(QMenu* menu, const QString& name, const QString& title, std::function<void()> run,
                 const QList<QKeySequence>& keys = {});
    // A submenu of exclusive check items; its own item is listed under `name`.
    struct Picker
    {
        QMenu* menu;
        QActionGroup* group;
    };
    Picker addPicker(QMenu* parent, const QString& name, const QString& title);
    QAction* addChoice(const Picker& picker, const QString& name, const QString& title, std::function<void()> run,
                       const QList<QKeySequence>& keys = {});
    void build();
    void buildFile(QMenu* file);
    void buildEdit(QMenu* edit);
    void buildView(QMenu* view);
    void buildHelp(QMenu* help);
    void follow();
    void followUndoManager();
    void refreshEdit();
    void refreshLayout();
    void refreshCropMenu();
    void setEnabled(const QString& name, bool on);
    void openFiles();
    void revealSaved();
    void editText(const char* slot);

    QMainWindow& m_window;
    QPointer<AppModel> m_model; // the application's model outlives its windows; a test's may not
    BrevixCommandHooks m_hooks;
    QHash<QString, QAction*> m_actions;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_cropMenu = nullptr;
    QList<QMetaObject::Connection> m_undoConnections;
};
