#pragma once
// The application delegate: the jobs that have no better home in the windows.
//
// - At launch (launch()): sweeps staging folders left by earlier runs on a worker thread, with the
//   hidden temporary files that runs killed while writing left in destinations, installs
//   the text-keys-first monitor, sizes the first window to the screen's available area on the
//   very first launch ("hasOpenedOnce"), and lets SIGTERM, SIGINT and SIGHUP end the run in order.
// - On every requested end (the Quit command, any quit of the application, closing the last main
//   window when that ends the run, a session end that allows interaction) it asks while compressed
//   copies are unsaved or a watched folder still has pictures in hand; on the way out it flushes
//   the watch digest. SIGTERM, SIGINT, SIGHUP and a session end without interaction quit unasked,
//   discarding unsaved copies as an answered question does.
// - Files opened from outside (the bus handover of `tessary --open`, a file-open event): preset
//   files go to the preset import (one warning alert for each that fails), the rest to the batch
//   through the file-manager service; afterwards at most one main window is left open.
// - Undo, Redo, Paste and Select All that no text field takes go to the model (EditForwarding).
//
// The live model and watch centre are reached only through two process-wide slots that the
// application fills once; an empty slot, or one that answers none, means there is none.
// Main thread only.

#include "BrevixUI/Quit/EditForwarding.h"
#include "BrevixCore/FinderService/FinderService.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppModel;
class DefaultsStore;
class QApplication;
class QScreen;
class QuitAlerts;
class TerminationSignals;
class QWidget;

// How the guard reaches outside itself; tests replace what they watch.
struct QuitGuardOptions
{
    std::shared_ptr<QuitAlerts> alerts;            // none: the widget alerts
    std::optional<QString> stagingFolder;          // none: the engine's default staging parent
    std::function<void()> endRun;                  // none: QCoreApplication::quit()
    std::array<std::chrono::milliseconds, 3> passDelays{std::chrono::milliseconds(50),
                                                        std::chrono::milliseconds(300),
                                                        std::chrono::milliseconds(800)};
};

class QuitGuard : public QObject
{
    Q_OBJECT
public:
    // What the guard needs of the watch centre.
    struct WatchHand
    {
        std::function<int()> inFlight;        // watched pictures the quit leaves for the next start
        std::function<void()> flushPending;   // the digest's notifications and records, now
    };
    using ModelSlot = std::function<AppModel*()>;
    using WatchSlot = std::function<std::optional<WatchHand>()>;

    static void setModel(ModelSlot slot);
    static void setWatch(WatchSlot slot);
    static AppModel* model();
    static std::optional<WatchHand> watch();

    static constexpr qint64 stagingAgeLimitSeconds = 3600;

    using Options = QuitGuardOptions;

    // Watches the application's events and its end, and installs itself as the file-manager
    // service's opener. `store` holds "hasOpenedOnce".
    QuitGuard(QApplication& application, DefaultsStore& store, Options options = {}, QObject* parent = nullptr);
    ~QuitGuard() override;

    // The launch work, once; call it when the first window has been shown (or in the same turn).
    void launch();
    // The staging sweep started by launch (finished at once before it).
    QFuture<int> stagingSweep() const { return m_sweep; }
    static int sweepStaging(const QString& folder);
    // The first visible titled window takes the screen's available area.
    static void sizeFirstWindow(const QRect& available);

    // The quit question, when one is due; true when the application may end. The one place that
    // decides whether ending asks: the Quit command, a quit of the application and the close of
    // the last main window (when that ends the run) all come here; once the end is decided, by a
    // signal or an answer, nothing asks again on the way out.
    bool shouldTerminate();
    // The Quit command: asks when needed, then ends the run.
    void requestQuit();
    // Ends the run without asking (signals, a session end without interaction).
    void terminateUnasked();
    // A session end: asks when interaction is allowed; true when the end goes on.
    bool sessionEnds(bool allowsInteraction);
    // On the way out: flushes the watch digest.
    void willTerminate();

    // Files opened with the application, in order; already sorted into presets and the rest.
    void openFiles(const QStringList& paths);
    void openSorted(const FinderService::Split& split);
    static QList<QWidget*> mainWindows();
    // Keeps one main window: the first of `remembered` still shown, else the lowest-numbered.
    static void mainWindowPass(const QList<QPointer<QWidget>>& remembered);

    // The forwarded commands, on the model of the slot.
    static void forward(EditCommand command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endRun();

    QApplication& m_application;
    DefaultsStore& m_store;
    Options m_options;
    std::shared_ptr<QuitAlerts> m_alerts;
    QFuture<int> m_sweep;
    TerminationSignals* m_signals = nullptr;
    bool m_launched = false;
    bool m_decided = false; // the run is ending: nothing more is asked
    bool m_flushed = false;
};
