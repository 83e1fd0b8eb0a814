/*
 * Decides whether the application may end and passes files opened from outside on to the model and
 * the file-manager service. Quit events, the Quit command and session ends with interaction go
 * through shouldTerminate(), which collects counts through the two slots and lets
 * QuitQuestion::compose() judge them; termination signals go straight to endRun(). m_decided keeps
 * the windows that close on the way out from asking again, and after a quit a zero-delay timer
 * takes it back in case the run goes on. Opened files end in a series of delayed passes that close
 * surplus main windows.
 */
#include "BrevixUI/Quit/QuitGuard.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/TextKeysFirst.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Quit/MainWindows.h"
#include "BrevixUI/Quit/QuitAlerts.h"
#include "BrevixUI/Quit/QuitQuestion.h"
#include "BrevixUI/Quit/TerminationSignals.h"

#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/FinderService/FinderService.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Threads/ThenOn.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent>

namespace {

// A function-local static is built on first use, so the slot can be filled before a guard exists
// and read at any point of start-up.
QuitGuard::ModelSlot& modelSlot()
{
    static QuitGuard::ModelSlot slot;
    return slot;
}

QuitGuard::WatchSlot& watchSlot()
{
    static QuitGuard::WatchSlot slot;
    return slot;
}

// A window with a title bar: not a popup, tool tip, splash or frameless window.
bool isTitled(const QWidget* window)
{
    // windowType() is compared as a whole value because Qt's popup, tool tip and splash types
    // contain the Qt::Window bit too; a plain bit test would let them through.
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(window->windowFlags() & Qt::FramelessWindowHint);
}

}

void QuitGuard::setModel(ModelSlot slot)
{
    MainThread::require("QuitGuard::setModel");
    modelSlot() = std::move(slot);
}

void QuitGuard::setWatch(WatchSlot slot)
{
    MainThread::require("QuitGuard::setWatch");
    watchSlot() = std::move(slot);
}

AppModel* QuitGuard::model()
{
    MainThread::require("QuitGuard::model");
    // The first parentheses fetch the slot, the second run it. The model is looked up anew on each
    // call, and the test comes first because calling an empty std::function throws.
    return modelSlot() ? modelSlot()() : nullptr;
}

std::optional<QuitGuard::WatchHand> QuitGuard::watch()
{
    MainThread::require("QuitGuard::watch");
    return watchSlot() ? watchSlot()() : std::nullopt;
}

// m_alerts is initialised from m_options, not from the moved-from parameter, so m_options has to
// stay declared before m_alerts in the class.
QuitGuard::QuitGuard(QApplication& application, DefaultsStore& store, Options options, QObject* parent)
    : QObject(parent)
    , m_application(application)
    , m_store(store)
    , m_options(std::move(options))
    , m_alerts(m_options.alerts ? m_options.alerts : std::make_shared<WidgetQuitAlerts>())
{
    MainThread::require("QuitGuard");
    // A filter on the application object sees the events of other objects as well, which is why
    // eventFilter() checks `watched` in each case.
    application.installEventFilter(this);
    connect(&application, &QCoreApplication::aboutToQuit, this, &QuitGuard::willTerminate);
    connect(&application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Asking allowsInteraction() requests the interaction; release() hands it back.
        const bool interactive = manager.allowsInteraction();
        // The question, if one is due, runs to its answer inside this call, so the interaction may
        // be released only afterwards.
        const bool ends = sessionEnds(interactive);
        if (interactive)
            manager.release();
        if (!ends)
            manager.cancel();
    });
    // The opener is held outside the guard, so it keeps a QPointer, which turns null when the
    // guard is destroyed, instead of a bare `this`.
    FinderService::setOpener([guard = QPointer<QuitGuard>(this)](const FinderService::Split& split) {
        if (guard)
            guard->openSorted(split);
        else
            FinderService::deliverOthers(split);
    });
}

QuitGuard::~QuitGuard()
{
    FinderService::setOpener({});
}

void QuitGuard::launch()
{
    MainThread::require("QuitGuard::launch");
    if (m_launched)
        return;
    m_launched = true;

    // The sweep touches only the file system; nothing waits for it. With the staging folders go
    // the hidden temporary files that earlier runs, killed while writing, left in destinations.
    const std::optional<QString> folder = m_options.stagingFolder;
    // The worker captures a copy of the folder and no `this`, so it does not depend on the guard's
    // lifetime. Its result is what clearStaging() returns, or 0 when there is no staging parent.
    m_sweep = QtConcurrent::run([folder] {
        TemporaryRecord::sweepLeftovers();
        const std::optional<QString> parent = folder ? folder : CompressionEngine::defaultStagingParent();
        return parent ? sweepStaging(*parent) : 0;
    });

    TextKeysFirst::install();

    if (!m_store.boolValue(DefaultsKeys::hasOpenedOnce)) {
        // Set before the sizing is even scheduled: the first launch uses the flag up whether or
        // not a screen or a fitting window is found.
        m_store.setBool(DefaultsKeys::hasOpenedOnce, true);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // The zero delay puts the sizing off until control is back in the event loop, so a
            // window shown later in the same turn is still found. The rectangle is copied because
            // the screen object may be gone by then.
            QTimer::singleShot(0, this, [available] { sizeFirstWindow(available); });
        }
    }

    // As a child of the guard this object goes with it, and its destructor gives the signals back
    // their default action. The signal number that `requested` carries is dropped by the
    // connection.
    m_signals = new TerminationSignals(this);
    connect(m_signals, &TerminationSignals::requested, this, &QuitGuard::terminateUnasked);
}

int QuitGuard::sweepStaging(const QString& folder)
{
    return CompressionEngine::clearStaging(folder, stagingAgeLimitSeconds);
}

void QuitGuard::sizeFirstWindow(const QRect& available)
{
    MainThread::require("QuitGuard::sizeFirstWindow");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !isTitled(window))
            continue;
        // The whole window, the desktop's frame included, takes the area.
        WindowPlacement::fill(*window, available);
        return;
    }
}

// Leaves m_decided alone; the callers set it after a true answer. May block in a modal alert, so
// state read before the call can be out of date after it.
bool QuitGuard::shouldTerminate()
{
    MainThread::require("QuitGuard::shouldTerminate");
    // Once the end is decided (a signal, an answered question) the windows closing on the way out
    // ask nothing more.
    if (m_decided)
        return true;
    QuitQuestion::Facts facts;
    if (AppModel* live = model()) {
        facts.hasModel = true;
        facts.isProcessing = live->snapshot().isProcessing;
        facts.pendingCount = live->snapshot().activeCount();
        facts.unsaved = live->measuring().unsavedCount();
    }
    // Both the watch centre and its function may be absent; inHand then stays 0 and does not lead
    // to a question.
    if (const std::optional<WatchHand> centre = watch(); centre && centre->inFlight)
        facts.inHand = centre->inFlight();
    const std::optional<QuitQuestion> question = QuitQuestion::compose(facts);
    return !question || m_alerts->confirmQuit(*question);
}

void QuitGuard::requestQuit()
{
    if (shouldTerminate())
        endRun();
}

void QuitGuard::terminateUnasked()
{
    endRun();
}

bool QuitGuard::sessionEnds(bool allowsInteraction)
{
    // Without interaction the short circuit skips shouldTerminate() altogether, so no alert can
    // appear. A false result makes the commitDataRequest handler cancel the session end.
    if (allowsInteraction && !shouldTerminate())
        return false;
    // The session quits the application itself later; nothing more is asked on that way out.
    m_decided = true;
    return true;
}

void QuitGuard::endRun()
{
    // Set before the run is ended, so that a quit event arriving in the same turn passes
    // eventFilter() without a second question.
    m_decided = true;
    if (m_options.endRun)
        m_options.endRun();
    else
        QCoreApplication::quit();
    // When the run goes on after all (a window refused to close), the next request asks again.
    QTimer::singleShot(0, this, [this] { m_decided = false; });
}

void QuitGuard::willTerminate()
{
    if (m_flushed)
        return;
    // Set before the flush, so a repeated or nested call does nothing. It is never reset: the
    // digest is flushed at most once in a guard's life.
    m_flushed = true;
    if (const std::optional<WatchHand> centre = watch(); centre && centre->flushPending)
        centre->flushPending();
}

void QuitGuard::openFiles(const QStringList& paths)
{
    openSorted(FinderService::splitPresets(paths));
}

void QuitGuard::openSorted(const FinderService::Split& split)
{
    MainThread::require("QuitGuard::openSorted");
    if (AppModel* live = model()) {
        for (const QString& preset : split.presets) {
            // Each import gets its own continuation, and the loop does not wait for one before
            // starting the next. The continuation holds the alerts by shared pointer, so they
            // exist for as long as it does.
            ThenOn::then(live->presets().importPreset(preset), this,
                         [alerts = m_alerts](const std::optional<QString>& problem) {
                             if (problem)
                                 alerts->warn(*problem);
                         });
        }
    }
    if (!split.others.isEmpty())
        FinderService::deliverOthers(split);

    // QPointers, because a window noted here may be deleted before the last pass runs.
    QList<QPointer<QWidget>> remembered;
    for (QWidget* window : mainWindows())
        remembered.append(window);
    // The delays all count from now, not from one another: by default the passes run after 50, 300
    // and 800 ms, so a window that appears between two of them is met by the next.
    for (const std::chrono::milliseconds delay : m_options.passDelays)
        QTimer::singleShot(delay, this, [remembered] { mainWindowPass(remembered); });
}

QList<QWidget*> QuitGuard::mainWindows()
{
    return MainWindows::visible();
}

// With windows 3, 5 and 8 showing and 5 remembered, 5 stays and 3 and 8 are closed. Had 5 been
// hidden meanwhile, 3 would stay as the lowest number.
void QuitGuard::mainWindowPass(const QList<QPointer<QWidget>>& remembered)
{
    const QList<QWidget*> current = mainWindows();
    // A single window is neither raised nor activated here.
    if (current.size() < 2)
        return;
    QWidget* keeper = current.first();
    for (const QPointer<QWidget>& window : remembered) {
        if (window && current.contains(window.data())) {
            keeper = window.data();
            break;
        }
    }
    for (QWidget* window : current) {
        // close() can be refused by the window, which then stays until a later pass. The keeper is
        // still visible, so none of these is the last main window.
        if (window != keeper)
            window->close();
    }
    keeper->raise();
    keeper->activateWindow();
}

void QuitGuard::forward(EditCommand command)
{
    EditForwarding::perform(command, model());
}

bool QuitGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Any window is numbered, main or not, so main windows may have gaps between their numbers
        // but keep the order of showing. The type check guards the cast, since non-widget objects
        // pass here too.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            MainWindows::number(static_cast<QWidget*>(watched));
        break;
    case QEvent::Quit:
        if (!m_decided && watched == &m_application) {
            if (!shouldTerminate()) {
                // Ignoring the event marks the quit as refused, and returning true keeps the
                // application from handling it.
                event->ignore();
                return true;
            }
            m_decided = true;
            // As in endRun(), the decision lasts only until the event loop turns again, so a quit
            // that came to nothing does not silence the next one.
            QTimer::singleShot(0, this, [this] { m_decided = false; });
        }
        break;
    case QEvent::FileOpen:
        if (watched == &m_application) {
            openFiles({static_cast<QFileOpenEvent*>(event)->file()});
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
