/*
 * Gathers what two centres report into one plan, then brings buttons, animations, thumbnails, the
 * age timer and the layout into line with it. Signals queue a replan, while a click on Pause, the
 * age timer and showing the panel replan directly. Painting reads the stored plan and the animated
 * values. The on-screen flag decides whether changes move and ages tick, so showEvent and
 * hideEvent must keep it right. Thumbnails are decoded by an executor and come back through the
 * event loop.
 */
#include "BrevixUI/ActivityPanel/ActivityPanel.h"

#include "BrevixUI/ActivityPanel/ActivityStyle.h"
#include "BrevixUI/RailControls/RailGhostButton.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/Look/PanelScroll.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailDecodePool.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <atomic>
#include <limits>

using namespace ActivityStyle;

// The panel's list, inside the scroll area above the foot: drawn by the panel, at the list's full
// height, with the Undo button and the spinner on it.
class ActivityPanel::List : public QWidget
{
public:
    explicit List(ActivityPanel& panel) : QWidget(&panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("activity.listContent"));
        // Qt does not clear the background first under this attribute, so paintList must cover the
        // whole area or stale pixels remain.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_panel.paintList(painter);
    }

private:
    ActivityPanel& m_panel;
};

// Members are initialised in the order the header declares them: m_list must stay ahead of
// m_scroll, m_undo and m_spinner, which are built with it. The panel's address serves as its owner
// number in thumbnail job keys, telling its jobs from those of another living panel. The height
// starts without a limit until setMostHeight gives one.
ActivityPanel::ActivityPanel(WatchCenter& center, ClipboardCenter& clipboard, DefaultsStore& store, bool animated,
                             Actions actions, std::shared_ptr<ThumbnailExecutor> executor, QWidget* parent)
    : QWidget(parent)
    , m_center(center)
    , m_clipboard(clipboard)
    , m_store(store)
    , m_animated(animated)
    , m_actions(std::move(actions))
    , m_executor(executor ? std::move(executor) : ThumbnailDecodePool::shared())
    , m_owner(quint64(reinterpret_cast<quintptr>(this)))
    , m_mostHeight(std::numeric_limits<int>::max())
    , m_ages(new QTimer(this))
    , m_ring(new QVariantAnimation(this))
    , m_runner(new QVariantAnimation(this))
    , m_breath(new QVariantAnimation(this))
    , m_block(new QVariantAnimation(this))
    , m_rows(new QVariantAnimation(this))
    , m_gone(std::make_shared<std::atomic<bool>>(false))
    , m_list(new List(*this))
    , m_scroll(PanelScroll::make(m_list, this, PanelScroll::Indicator::held))
    , m_open(new FootButton(QStringLiteral("Open"), QStringLiteral("arrow.up.forward.square"), store, this))
    , m_pause(new FootButton(QStringLiteral("Pause"), QStringLiteral("pause"), store, this))
    , m_settings(new FootButton(QStringLiteral("Settings"), QStringLiteral("gearshape"), store, this))
    , m_undo(new RailGhostButton(QStringLiteral("Undo"), {}, store, m_list))
    , m_spinner(new MeasuringSpinner(true, m_list))
{
    setObjectName(QStringLiteral("activityPanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll->setObjectName(QStringLiteral("activity.list"));
    m_spinner->setObjectName(QStringLiteral("activity.spinner"));
    m_spinner->setAccessibleName(QStringLiteral("Compressing"));
    m_open->setObjectName(QStringLiteral("activity.open"));
    m_pause->setObjectName(QStringLiteral("activity.pause"));
    m_settings->setObjectName(QStringLiteral("activity.settings"));
    m_undo->setObjectName(QStringLiteral("activity.undo"));
    m_undo->setFocusPolicy(Qt::TabFocus);
    Tip::attach(m_undo, TipContent::exempt(QStringLiteral("the button shows its own word")), store);
    // Undo sits inside the scrolled list and the others directly on the panel, so the Tab order is
    // chained by hand: Undo, Open, Pause, Settings.
    setTabOrder(m_undo, m_open);
    setTabOrder(m_open, m_pause);
    setTabOrder(m_pause, m_settings);

    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_actions.open)
            m_actions.open();
    });
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        if (m_actions.settings)
            m_actions.settings();
    });
    connect(m_pause, &QAbstractButton::clicked, this, [this] {
        // One switch for all automatic work: the watch centre stores it, the clipboard follows it.
        m_center.setPaused(!m_center.isPaused());
        m_clipboard.refreshWatching();
        // Updates the button's word and symbol within the click. It also clears the queued flag,
        // so a replan queued by signals from the two calls above finds nothing left to do.
        replan();
    });
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_clipboard.undo(); });

    setUpMotion();
    m_ages->setSingleShot(true);
    connect(m_ages, &QTimer::timeout, this, [this] { replan(); });

    const auto queue = [this] { scheduleReplan(); };
    for (auto signal : {&WatchCenter::imagesTodayChanged, &WatchCenter::savedTodayChanged,
                        &WatchCenter::watchedCountChanged, &WatchCenter::inFlightChanged,
                        &WatchCenter::originalTodayChanged, &WatchCenter::bestSavingTodayChanged,
                        &WatchCenter::recentChanged, &WatchCenter::refusedChanged})
        connect(&m_center, signal, this, queue);
    for (auto signal : {&ClipboardCenter::currentChanged, &ClipboardCenter::historyChanged,
                        &ClipboardCenter::savedTotalChanged, &ClipboardCenter::imagesTotalChanged,
                        &ClipboardCenter::lastKeptChanged, &ClipboardCenter::accessDeniedChanged,
                        &ClipboardCenter::isRunningChanged, &ClipboardCenter::canUndoChanged})
        connect(&m_clipboard, signal, this, queue);
    connect(&m_store, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == DefaultsKeys::automaticPaused)
            scheduleReplan();
    });
    // The plan is made from the centres and the clock, not from the text scale, so a new scale
    // needs a new layout and a repaint but no replan.
    TextScale::follow(this, store, [this] {
        place();
        redraw();
    });
    connect(new EnvironmentWatcher(this), &EnvironmentWatcher::changed, this, [this] { redraw(); });
    // Gives the panel its first plan and layout before it is shown. As it is not yet on screen, no
    // age timer starts here.
    replan();
}

ActivityPanel::~ActivityPanel()
{
    // Decodes still queued or running hand their results to nobody.
    m_gone->store(true);
}

void ActivityPanel::redraw()
{
    update();
    m_list->update();
}

double ActivityPanel::scale() const
{
    return scaleOf(m_store);
}

void ActivityPanel::scheduleReplan()
{
    if (m_replanQueued)
        return;
    m_replanQueued = true;
    // A zero timer runs once control is back in the event loop, so a burst of signals ends in one
    // replan. The flag is tested again because a direct replan() may have come first, and having
    // the panel as context drops the call if the panel is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (m_replanQueued)
            replan();
    });
}

void ActivityPanel::replan()
{
    m_replanQueued = false;
    // Copied before the new plan replaces it: the ring, the runner and the blocks below start
    // moving by comparing the two.
    const ActivityPlan::Plan previous = m_plan;
    m_plan = ActivityPlan::plan(ActivityPlan::Facts::read(m_center, m_clipboard), clock());
    m_pause->setText(m_plan.pauseTitle);
    m_pause->setAccessibleName(m_plan.pauseTitle);
    m_pause->setSymbol(m_plan.pauseSymbol);
    setAccessibleDescription(m_plan.ring.accessibleName);
    if (!m_animated) {
        // Still renderings show the arc where it ends, shown or not.
        m_shown = m_plan.ring.fraction;
    } else if (m_onScreen && m_plan.ring.fraction != previous.ring.fraction) {
        m_ring->stop();
        if (!reduceMotion()) {
            m_ring->setDuration(500);
            // Starts from the arc as drawn, not from the old target. If a run from 0 to 0.6 is
            // interrupted at 0.3 by a new fraction of 0.5, the arc goes on from 0.3 to 0.5 without
            // a jump.
            m_ring->setStartValue(m_shown);
            m_ring->setEndValue(m_plan.ring.fraction);
            m_ring->start();
        } else {
            m_shown = m_plan.ring.fraction;
        }
    }
    if (m_onScreen && (m_plan.busy != previous.busy ||
                       m_plan.compressing.has_value() != previous.compressing.has_value()))
        startMotion(false);
    moveBlocks(previous);
    askThumbnails();
    scheduleAges();
    place();
    redraw();
}

void ActivityPanel::scheduleAges()
{
    const std::optional<qint64> until = m_onScreen ? ActivityPlan::untilAgesChange(m_plan, clock()) : std::nullopt;
    if (!until) {
        m_ages->stop();
        return;
    }
    // Just past the turn, so that the age reads the new text; never more often than a few times
    // a second, and at least once a minute.
    m_ages->start(int(std::clamp<qint64>(*until + 5, 250, 60000)));
}

bool ActivityPanel::agesTicking() const
{
    return m_ages->isActive();
}

void ActivityPanel::askThumbnails()
{
    // Once per output: a file that cannot be read keeps its "well" square.
    for (const ActivityPlan::RecentLine& line : std::as_const(m_plan.recent)) {
        const QString output = line.entry.output;
        if (output.isEmpty() || m_thumbs.contains(output))
            continue;
        // The null image marks the output as asked before the job is submitted, so later replans
        // skip it while the decode is pending and after it has failed.
        m_thumbs.insert(output, QImage());
        ThumbnailWork work;
        work.key = ThumbnailJobKey{m_owner, int(qHash(output)), 0};
        // The job shares ownership of this flag, so it can still be read after the panel is gone.
        work.withdrawn = m_gone;
        const QPointer<ActivityPanel> self(this);
        const int pixels = thumbPixelsAt(scale());
        work.run = [self, output, pixels](const DecodeAdmission& admit) {
            ThumbnailRequest request;
            request.path = output;
            request.maxPixel = pixels;
            const QImage image = PictureThumbnailDecoder().decode(request, admit);
            if (image.isNull())
                return;
            // The job may outlive the panel, so the result is posted to the application object,
            // whose thread runs the lambda. The guarded pointer is tested there, on the thread
            // that destroys widgets, and not in the job.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, output, image] {
                if (!self)
                    return;
                self->m_thumbs.insert(output, image);
                self->redraw();
            });
        };
        m_executor->submit(std::move(work));
    }
}

bool ActivityPanel::event(QEvent* event)
{
    // Put into a window that draws an edge around it: its room across changed.
    if (event->type() == QEvent::ParentChange)
        place();
    return QWidget::event(event);
}

void ActivityPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Set before replan(), which would otherwise leave the age timer stopped. The replan may start
    // blocks moving from the plan made while hidden, which is why they are settled after it and
    // not before.
    m_onScreen = true;
    replan();
    // On screen, everything is already in its place; only later changes move.
    settleBlocks();
    place();
    startMotion(true);
}

void ActivityPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Cleared first, so that replans made while hidden, which the signals still cause, neither
    // restart the age timer nor animate the ring.
    m_onScreen = false;
    m_ages->stop();
    stopMotion();
    settleBlocks();
}
