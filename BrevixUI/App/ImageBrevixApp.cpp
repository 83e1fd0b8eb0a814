#include "BrevixUI/App/ImageBrevixApp.h"

#include <QPointer>

#include "BrevixUI/ActivityPanel/ActivityPanel.h"
#include "BrevixUI/App/ActivityHost.h"
#include "BrevixUI/App/AppInstanceBus.h"
#include "BrevixUI/App/MainWindowHost.h"
#include "BrevixUI/App/PresetEditorWindowHost.h"
#include "BrevixUI/App/SettingsWindowHost.h"
#include "BrevixUI/About/AboutWindowController.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/HistoryWindow/HistoryWindowController.h"
#include "BrevixUI/Commands/BrevixCommands.h"
#include "BrevixUI/ControlHelp/GuideLink.h"
#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturesWindowController.h"
#include "BrevixUI/Guide/GuideWindow.h"
#include "BrevixUI/Look/AppLook.h"
#include "BrevixUI/Look/AppearancePref.h"
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixUI/Look/ModalWindowsInView.h"
#include "BrevixUI/Look/WindowPlacement.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Appearance/DesktopAppearance.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

ImageBrevixApp::ImageBrevixApp(AppAssembly& assembly, QObject* parent)
    : QObject(parent), m_assembly(assembly)
{
    MainThread::require("ImageBrevixApp");
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        qFatal("ImageBrevixApp needs a QApplication");
    m_defaults = assembly.defaults();
    // The catalogue lists updates only when this build can have an updater.
    Feature::decideUpdaterBy(&AppAssembly::offersUpdater);
    // The Fusion style, the theme's palette and the UI font, before any window exists.
    m_look = std::make_unique<AppLook>(*m_defaults, assembly.desktopAppearance());
    build();
    // What the model's own "Settings…" requests open.
    m_model->setOpenSettings([this] { showSettings(); });
    // Closing windows never ends the application by itself: with a tray it goes on, without one
    // the last main window's close asks the quit question (MainWindowHost).
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window opens inside the available area of its screen, frame included.
    WindowPlacement::install();
    // A modal window (a question, a panel, a sheet) never stays minimised while it blocks.
    ModalWindowsInView::install();
    // The keys go back to the control that opened a panel, a sheet or a pop-over, or to what
    // stands in its place once it has closed.
    KeyboardReturn::install();
    // Ctrl+Q from the windows without the main menu (ImageBrevixApp::eventFilter).
    qApp->installEventFilter(this);
    // The features window's Guide tab, once for the run; an info panel's "Open the Guide" (its
    // popover already closed) opens the guide at its section.
    FeaturesWindowController::setGuidePageMaker(
        [this](const QString& anchor) { return GuideWindow::tabPage(*m_defaults, anchor); });
    GuideLink::setOpener([this](const QString& anchor) {
        FeaturesWindowController::show(*m_defaults, FeaturesWindowTab::guide, anchor,
                                       m_assembly.desktopAppearance().look().accent);
    });
    // The activity panel over the centres made above; Open and Settings close the popup after
    // acting, Pause keeps it.
    const auto content = [this]() -> ActivityHost::Content {
        auto* center = dynamic_cast<WatchCenter*>(m_watch.get());
        if (!center || !m_clipboard)
            return {};
        ActivityPanel::Actions actions;
        actions.open = [this] {
            openMainWindowAndActivate();
            m_activity->dismiss();
        };
        actions.settings = [this] {
            showSettings();
            m_activity->dismiss();
        };
        auto* panel = new ActivityPanel(*center, *m_clipboard, *m_defaults, true, std::move(actions));
        return {panel, [panel](int height) { panel->setMostHeight(height); }};
    };
    m_activity = std::make_unique<ActivityHost>(QSystemTrayIcon::isSystemTrayAvailable(),
                                                [this] { openMainWindowAndActivate(); }, [this] { quit(); }, content);
}

ImageBrevixApp::~ImageBrevixApp()
{
    // Windows first: their duties reach the model and the preferences. Deleting one deletes the
    // top-level widgets it owns (its menus), so the list is held as guarded pointers.
    QList<QPointer<QWidget>> closing;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName().startsWith(mainWindowID) || window == m_settings.data())
            closing.append(window);
    }
    for (const QPointer<QWidget>& window : std::as_const(closing))
        delete window.data();
    for (const QPointer<QWidget>& editor : std::as_const(m_presetEditors))
        delete editor.data();
    m_activity.reset();
    if (m_launchTaskRan) {
        // Files that arrive from now on wait for the next handler.
        FinderService::setHandler({});
        FinderService::setActivator({});
    }
    if (m_instanceBus) {
        m_instanceBus->withdrawFrom(m_assembly.sessionBus());
        m_assembly.sessionBus().unregisterService(FinderServiceBus::serviceName);
        m_assembly.sessionBus().unregisterObject(FinderServiceBus::objectPath);
    }
}

void ImageBrevixApp::build()
{
    m_finderService = m_assembly.makeFinderService();                                  // 1
    m_updater.reset();                                                                 // 2
    m_assembly.declarePreferences(*m_defaults);                                        // 3
    m_assembly.installQuitGuard();                                                     // 4
    m_crashes = m_assembly.makeCrashOffer();                                           // 5
    const CompressionSettings starting = m_assembly.startingSettings(*m_defaults);     // 6
    m_engine = m_assembly.makeEngine();                                                // 7
    m_model = m_assembly.makeModel(m_engine, starting);                                // 8
    m_watch = m_assembly.makeWatch(*m_defaults);                                       // 9
    m_clipboard = m_assembly.makeClipboard(*m_defaults);                               // 10
    // 11: the three are the application's from here on.
    m_assembly.activate();                                                             // 12
    // The slots outlive the application object: once it has gone they answer nothing.
    m_assembly.fillQuitGuardSlots([app = QPointer(this)] { return app ? app->m_model.get() : nullptr; },
                                  [app = QPointer(this)] { return app ? app->m_watch.get() : nullptr; }); // 13
    m_updater = m_assembly.makeUpdater();                                              // 14
    m_assembly.requestNotificationPermission();                                        // 15
}

std::shared_ptr<CompressionEngine> ImageBrevixApp::makeEngine(CompressionEngine::Options options)
{
    // Pool size and memory budget stay automatic unless a caller fixes them.
    return std::make_shared<CompressionEngine>(CompressionSettings(), std::move(options));
}

std::optional<ColorScheme> ImageBrevixApp::colorScheme() const
{
    return AppearancePref::scheme(AppearancePref::storedName(*m_defaults));
}

QMainWindow* ImageBrevixApp::newMainWindow()
{
    MainThread::require("ImageBrevixApp::newMainWindow");
    ++m_mainWindowsMade;
    const QString id = m_mainWindowsMade == 1 ? mainWindowID : mainWindowID + QLatin1Char('-') + QString::number(m_mainWindowsMade);
    auto* window = new MainWindowHost(*this, id);
    decorateMainWindow(*window);
    window->show();
    return window;
}

void ImageBrevixApp::decorateMainWindow(QMainWindow& window)
{
    // The menu bar and its commands; their targets are this object's public operations. The
    // commands live as long as the window.
    BrevixCommandHooks hooks;
    hooks.openSettings = [this] { showSettings(); };
    hooks.showAbout = [this] {
        AboutWindowController::show(*m_defaults, m_assembly.desktopAppearance().look().accent);
    };
    hooks.showHistory = [this] {
        HistoryWindowController::show(*m_defaults, m_assembly.desktopAppearance().look().accent);
    };
    hooks.showActivity = [this] { showActivity(); };
    hooks.showFeatures = [this](FeaturesWindowTab tab) {
        FeaturesWindowController::show(*m_defaults, tab, std::nullopt, m_assembly.desktopAppearance().look().accent);
    };
    hooks.closeWindow = [this] { closeWindow(); };
    hooks.quit = [this] { quit(); };
    hooks.open = [this] { openFiles(); };
    hooks.newMainWindow = [this] { newMainWindow(); };
    if (m_updater) {
        QPointer<AppUpdater> updater(m_updater.get());
        hooks.checkForUpdates = [updater] {
            if (updater)
                updater->checkForUpdates();
        };
        hooks.canCheckForUpdates = [updater] { return updater && updater->canCheckForUpdates(); };
    }
    auto* commands = new BrevixCommands(window, *m_model, std::move(hooks));
    if (m_updater)
        QObject::connect(m_updater.get(), &AppUpdater::canCheckForUpdatesChanged, commands,
                         &BrevixCommands::updaterStateChanged);
}

QMainWindow* ImageBrevixApp::visibleMainWindow() const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName().startsWith(mainWindowID) && window->isVisible() && !window->isMinimized())
            if (auto* main = qobject_cast<QMainWindow*>(window))
                return main;
    }
    return nullptr;
}

QMainWindow* ImageBrevixApp::bringUpMainWindow()
{
    MainThread::require("ImageBrevixApp::bringUpMainWindow");
    if (QMainWindow* window = visibleMainWindow()) {
        window->raise();
        return window;
    }
    return newMainWindow();
}

void ImageBrevixApp::openFiles()
{
    MainThread::require("ImageBrevixApp::openFiles");
    bringUpMainWindow();
    m_model->requestOpenPanel();
}

void ImageBrevixApp::openMainWindowAndActivate()
{
    MainThread::require("ImageBrevixApp::openMainWindowAndActivate");
    QMainWindow* window = bringUpMainWindow();
    window->activateWindow();
    m_assembly.activate();
}

void ImageBrevixApp::showSettings()
{
    MainThread::require("ImageBrevixApp::showSettings");
    if (!m_settings)
        m_settings = new SettingsWindowHost(*this);
    // Each time it opens, centred over the main window as its alerts are (its size may have
    // changed with the text meanwhile, and the main window moved); already open, it stays where
    // the user has it and only comes to the front.
    if (m_settings->isVisible())
        WindowPlacement::showInFront(*m_settings, false);
    else
        WindowPlacement::showOverMainWindow(*m_settings);
}

SettingsWindowHost* ImageBrevixApp::settingsWindow() const
{
    return m_settings;
}

void ImageBrevixApp::closeWindow()
{
    MainThread::require("ImageBrevixApp::closeWindow");
    QWidget* window = QApplication::activeWindow();
    // A menu open over the window goes with it: left open, it would outlive the window and take
    // the next key.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    if (window)
        window->close();
}

void ImageBrevixApp::quit()
{
    MainThread::require("ImageBrevixApp::quit");
    if (!mayQuit())
        return;
    m_assembly.endRun();
}

bool ImageBrevixApp::mayQuit()
{
    return m_quitQuestion ? m_quitQuestion() : m_assembly.askToQuit();
}

bool ImageBrevixApp::mainWindowMayClose(QMainWindow* closing)
{
    if (!closingLastMainWindowQuits(closing))
        return true;
    if (!mayQuit())
        return false;
    QTimer::singleShot(0, this, [this] { m_assembly.endRun(); });
    return true;
}

bool ImageBrevixApp::eventFilter(QObject* watched, QEvent* event)
{
    // The main windows' menus carry Quit (Ctrl+Q) and Close Window (Ctrl+W); the other windows
    // (About, History, the features window, Quick Look, Settings, the preset editors, the
    // Activity window) have no menu bar, and the keys act from them the same way: Ctrl+Q quits,
    // asking as Quit asks, and Ctrl+W closes the window that has the keyboard, through its own
    // close (the Settings window still hands its values over). A key press reaches this point only
    // when no shortcut took it; a modal dialog (the quit question itself among them) and an open
    // menu keep their keys.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool quitting = key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
    const bool closing = key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_W);
    if ((!quitting && !closing) || key->isAutoRepeat())
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window->objectName().startsWith(mainWindowID) || QApplication::activeModalWidget() ||
        qobject_cast<QMenu*>(window))
        return false;
    if (quitting)
        QTimer::singleShot(0, this, [this] { quit(); });
    else
        QTimer::singleShot(0, window, [window] { window->close(); });
    return true;
}

bool ImageBrevixApp::closingLastMainWindowQuits(QMainWindow* closing) const
{
    if (m_activity && m_activity->hasTray())
        return false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != closing && window->objectName().startsWith(mainWindowID) && window->isVisible())
            return false;
    }
    return true;
}

QWidget* ImageBrevixApp::openPresetEditor(const std::optional<QString>& presetID)
{
    MainThread::require("ImageBrevixApp::openPresetEditor");
    m_presetEditors.removeIf([](const QPointer<QWidget>& window) { return window.isNull(); });
    for (const QPointer<QWidget>& window : std::as_const(m_presetEditors)) {
        // A window that was closed is on its way out, even before it is deleted.
        auto* editor = static_cast<PresetEditorWindowHost*>(window.data());
        if (editor->isVisible() && editor->presetID() == presetID) {
            editor->show();
            editor->raise();
            editor->activateWindow();
            return editor;
        }
    }
    auto* editor = new PresetEditorWindowHost(*m_model, presetID);
    m_presetEditors.append(editor);
    WindowPlacement::showInFront(*editor, true);
    return editor;
}

QList<QWidget*> ImageBrevixApp::presetEditorWindows() const
{
    QList<QWidget*> open;
    for (const QPointer<QWidget>& window : m_presetEditors) {
        if (window && window->isVisible())
            open.append(window);
    }
    return open;
}

void ImageBrevixApp::showActivity()
{
    MainThread::require("ImageBrevixApp::showActivity");
    m_activity->show();
}
