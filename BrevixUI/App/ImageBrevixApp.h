#pragma once
// The application object: made once per process over the running QApplication, it builds every
// long-lived object of the interface exactly once and in a fixed order, and owns the windows.
//
// Construction, in order: the Fusion style and the application's look (applied now and followed
// live), then (1) the file-manager service object, (2) no updater yet, (3) the defaults of the six
// stored preferences, (4) the quit guard, (5) the crash-report offer, (6) the starting batch
// settings, (7) the engine, (8) the app model, (9) the watch centre, (10) the clipboard centre,
// (12) the application brought to the front, (13) the quit guard's slots, (14) the updater, (15)
// the notification permission. The launch task runs when the first main window is shown.
//
// Windows carry their identifier as the object name: main windows "main", "main-2", ...; the
// Settings window "settings"; preset editors "preset-editor"; the panel "activity". Everything
// here is bound to the main thread.

#include "BrevixUI/App/AppAssembly.h"
#include "BrevixUI/App/AppParts.h"

#include "DesignKit/Theme/ColorScheme.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class ActivityHost;
class AppInstanceBus;
class AppLook;
class ClipboardCenter;
class DefaultsStore;
class FinderServiceBus;
class QMainWindow;
class QWidget;
class SettingsWindowHost;

class ImageBrevixApp : public QObject
{
    Q_OBJECT

public:
    static inline const QString mainWindowID = QStringLiteral("main");
    static inline const QString presetEditorWindowID = QStringLiteral("preset-editor");
    static inline const QString settingsWindowID = QStringLiteral("settings");
    static inline const QString title = QStringLiteral("Tessary");
    static inline const QString testConfigurationVariable = QStringLiteral("XCTestConfigurationFilePath");
    static constexpr int crashOfferDelayMs = 700;
    static inline const QSize presetEditorSize{720, 680};

    // Needs a QApplication. The assembly outlives the application object.
    explicit ImageBrevixApp(AppAssembly& assembly, QObject* parent = nullptr);
    ~ImageBrevixApp() override;

    // The engine a session starts with: default settings, automatic pool and memory budget.
    static std::shared_ptr<CompressionEngine> makeEngine(CompressionEngine::Options options = {});

    // The scheme forced on the windows: "light" or "dark"; none (follow the desktop) for anything
    // else, "Dark" and "" included. Nothing stored reads "dark".
    std::optional<ColorScheme> colorScheme() const;

    // ---- The long-lived objects ----
    DefaultsStore& defaults() const { return *m_defaults; }
    AppModel& model() const { return *m_model; }
    ClipboardCenter& clipboard() const { return *m_clipboard; }
    AppWatch* watch() const { return m_watch.get(); }
    AppCrashOffer* crashes() const { return m_crashes.get(); }
    AppUpdater* updater() const { return m_updater.get(); }
    FinderServiceBus& finderService() const { return *m_finderService; }
    const AppLook& look() const { return *m_look; }
    AppAssembly& assembly() const { return m_assembly; }

    // ---- Windows, and the targets of the menu commands ----

    // Opens a new main window (File > New Window, and the first one at start).
    QMainWindow* newMainWindow();
    // The first visible main window that is not minimised, in the application's window order.
    QMainWindow* visibleMainWindow() const;
    // Raises that window, or opens a new one when there is none; answers it.
    QMainWindow* bringUpMainWindow();
    // "Open…": brings up the main window and asks it once for the open panel, without activating
    // the application.
    void openFiles();
    // The panel's button: brings up the main window and activates the application.
    void openMainWindowAndActivate();
    // "Settings…": shows the Settings window (one for the application).
    void showSettings();
    SettingsWindowHost* settingsWindow() const;
    // "Close Window": closes the active window.
    void closeWindow();
    // "Quit": asks the quit question, when one is set, then ends the application.
    void quit();
    // The question asked before quitting; true lets the application end. None: the assembly's.
    void setQuitQuestion(std::function<bool()> question) { m_quitQuestion = std::move(question); }
    // A main window is closing: false when that would quit and the quit question says no. When it
    // quits, the application ends once the window is gone. Whether ending asks is decided in one
    // place (the quit guard, through the assembly): once the end is decided, by a signal or an
    // answer, the windows closing on the way out ask nothing.
    bool mainWindowMayClose(QMainWindow* closing);
    // The preset editor for a user preset's id (none: a new preset); one window per id value,
    // raised when it is already open.
    QWidget* openPresetEditor(const std::optional<QString>& presetID);
    QList<QWidget*> presetEditorWindows() const;
    // The watch panel: the tray's popup where the desktop has a tray, else the "Activity" window.
    void showActivity();
    const ActivityHost& activity() const { return *m_activity; }

    // The one place where a new main window is decorated before it is shown: the menu bar and its
    // commands are installed here.
    void decorateMainWindow(QMainWindow& window);

    // ---- The launch task ----

    // The work that waits until the main window is on screen. Runs once per process: the first
    // main window shown runs it, and windows opened later run nothing.
    void launchTask();
    bool launchTaskRan() const { return m_launchTaskRan; }
    // Tests shorten the wait before the crash-report offer.
    void setCrashOfferDelay(int milliseconds) { m_crashOfferDelayMs = milliseconds; }
    // The raise request of a second start, on the bus once the launch task has offered the service.
    const AppInstanceBus* instanceBus() const { return m_instanceBus.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void runLaunchSteps();
    void offerTheServiceOnTheBus();
    bool closingLastMainWindowQuits(QMainWindow* closing) const;
    // The quit question: the one a test set, else the assembly's.
    bool mayQuit();

    AppAssembly& m_assembly;
    std::shared_ptr<DefaultsStore> m_defaults;
    std::unique_ptr<AppLook> m_look;
    std::unique_ptr<FinderServiceBus> m_finderService;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<AppCrashOffer> m_crashes;
    std::shared_ptr<CompressionEngine> m_engine;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<AppWatch> m_watch;
    std::unique_ptr<ClipboardCenter> m_clipboard;
    std::unique_ptr<ActivityHost> m_activity;
    std::unique_ptr<AppInstanceBus> m_instanceBus;
    std::function<bool()> m_quitQuestion;
    QPointer<SettingsWindowHost> m_settings;
    QList<QPointer<QWidget>> m_presetEditors;
    int m_mainWindowsMade = 0;
    int m_crashOfferDelayMs = crashOfferDelayMs;
    bool m_launchTaskRan = false;
};
