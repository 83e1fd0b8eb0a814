#include "BrevixUI/SettingsWindow/SettingsWindow.h"

#include "BrevixUI/Look/FocusScroll.h"
#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/Look/OverlayScrollBar.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Preferences/StrictBool.h"
#include "BrevixUI/SettingsParts/AccentSwatches.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/Panes/AutomaticPane.h"
#include "BrevixUI/SettingsWindow/Panes/CompressionPane.h"
#include "BrevixUI/SettingsWindow/Panes/FilesPane.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPane.h"
#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"
#include "BrevixUI/SettingsWindow/SettingsPaneList.h"
#include "BrevixUI/SystemState/SystemState.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pane area's surface: the panes draw no background of their own.
class PanelSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }
};

QTimer* singleShot(QObject* owner, int ms, std::function<void()> run)
{
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(run));
    return timer;
}

}

SettingsWindow::SettingsWindow(DefaultsStore& store, QList<CustomPreset> customPresets, AppUpdater* updater,
                               QWidget* parent)
    : QWidget(parent), m_store(store), m_customPresets(std::move(customPresets)), m_updater(updater),
      m_list(new SettingsPaneList([this](SettingsPane pane) { choose(pane); }, store, this)),
      m_scroll(new QScrollArea(this)), m_refresh(new PlanRefresh(this, [this] { showCurrentPane(); }))
{
    DesignKit::requireMainThread("SettingsWindow");
    setObjectName(QStringLiteral("settings.window"));

    auto* surface = new PanelSurface;
    m_panes = new QVBoxLayout(surface);
    m_panes->setContentsMargins(int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY),
                                int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY));
    m_panes->setSpacing(0);
    m_panes->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("settings.paneArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Tab goes to the pane's controls, which the area scrolls into view; the area is no stop.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Tab from the pane list (outside the area) to a control scrolled out of view shows it.
    FocusScroll::follow(m_scroll);
    m_scroll->setWidget(surface);
    // A pane taller than the area scrolls under the overlay bar the grid uses: it lies in the
    // trailing padding and takes no width, so a 487-wide row is never cut.
    OverlayScrollBar::overScrollArea(m_scroll, QStringLiteral("panel"));
    fitToTextSize();

    m_soonRefresh = singleShot(this, soonRefreshMs, [this] { refreshKeyboardNavigation(); });
    m_laterRefresh = singleShot(this, laterRefreshMs, [this] { refreshKeyboardNavigation(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationBecameActive();
    });

    m_store.observe(DefaultsKeys::settingsPane, this, [this] {
        m_list->selectionDidChange();
        m_refresh->request();
    });
    TextScale::follow(this, store, [this] { fitToTextSize(); });
    showCurrentPane();
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::setCustomPresets(const QList<CustomPreset>& presets)
{
    m_customPresets = presets;
    emit customPresetsChanged();
}

SettingsPane SettingsWindow::currentPane() const
{
    return currentSettingsPane(m_store);
}

void SettingsWindow::select(SettingsPane pane)
{
    m_store.setString(DefaultsKeys::settingsPane, SettingsPanes::rawValue(pane));
}

void SettingsWindow::choose(SettingsPane pane)
{
    select(pane);
    // Shown now rather than at the next turn: the keys typed right after the arrow (a Tab into the
    // pane) can come in the same batch, and would otherwise reach the controls of the pane that
    // was shown and flip a switch there.
    m_refresh->flush();
}

void SettingsWindow::setHover(bool inside, SettingsPane pane)
{
    const int index = SettingsPanes::indexOf(pane);
    if (inside)
        m_list->hoverEntered(index);
    else
        m_list->hoverLeft(index);
}

std::optional<SettingsPane> SettingsWindow::hoveredPane() const
{
    return m_list->hoveredPane();
}

void SettingsWindow::refreshKeyboardNavigation()
{
    ++m_keyboardRefreshes;
    const bool on = SystemState::keyboardNavigationIsOn();
    if (on == m_keyboardNavigationIsOn)
        return;
    m_keyboardNavigationIsOn = on;
    emit keyboardNavigationChanged(on);
}

void SettingsWindow::applicationBecameActive()
{
    refreshKeyboardNavigation();
    m_soonRefresh->start();
    m_laterRefresh->start();
}

void SettingsWindow::setKeyboardRefreshDelays(int soonMs, int laterMs)
{
    m_soonRefresh->setInterval(soonMs);
    m_laterRefresh->setInterval(laterMs);
}

void SettingsWindow::reloadRecentFolders()
{
    QList<RecentDestinations::Entry> existing = RecentDestinations::existing(m_store);
    if (existing == m_recentFolders)
        return;
    m_recentFolders = std::move(existing);
    emit recentFoldersChanged();
}

void SettingsWindow::chooseFixedFolder()
{
    DesignKit::requireMainThread("SettingsWindow::chooseFixedFolder");
    const std::optional<QString> folder = m_chooseSaveFolder ? m_chooseSaveFolder() : std::nullopt;
    if (folder && !folder->isEmpty())
        FilesPane::storeFixedFolder(m_store, *folder);
}

void SettingsWindow::clearRecentFolders()
{
    DesignKit::requireMainThread("SettingsWindow::clearRecentFolders");
    m_store.remove(RecentDestinations::key);
    m_recentFolders.clear();
    emit recentFoldersChanged();
}

SettingsSwitch* SettingsWindow::boolSwitch(const QString& name, const QString& key, bool defaultValue)
{
    DefaultsStore& store = m_store;
    auto* control = new SettingsSwitch(name, Preferences::strictBool(store, key, defaultValue),
                                       [&store, key](bool on) { store.setBool(key, on); });
    store.observe(key, control, [&store, control, key, defaultValue] {
        control->setOn(Preferences::strictBool(store, key, defaultValue));
    });
    return control;
}

AccentSwatches* SettingsWindow::accentSwatches()
{
    DefaultsStore& store = m_store;
    const QString key = DefaultsKeys::accent;
    auto* control = new AccentSwatches(
        {[&store, key] { return store.stringValue(key).value_or(QStringLiteral("blue")); },
         [&store, key](const QString& name) { store.setString(key, name); }},
        store);
    store.observe(key, control, [control] { control->selectionDidChange(); });
    return control;
}

PrefsPane* SettingsWindow::shownPane() const
{
    return m_shown ? m_paneViews.value(*m_shown) : nullptr;
}

void SettingsWindow::setRoom(std::optional<QSize> room)
{
    m_room = room;
    fitToTextSize();
}

QSize SettingsWindow::sizeHint() const
{
    return settingsWindowSize(m_store, m_room);
}

void SettingsWindow::fitToTextSize()
{
    const QSize size = sizeHint();
    setFixedSize(size);
    // The pane area keeps its width; a window held narrower than the list needs takes it from the list.
    const int list = size.width() - int(SettingsFrame::areaWidth);
    m_list->setGeometry(0, 0, list, size.height());
    m_scroll->setGeometry(list, 0, int(SettingsFrame::areaWidth), size.height());
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    refreshKeyboardNavigation();
    // The pane as things are now: the save flow records its folders while the window is closed,
    // and a folder may have gone from the disk meanwhile.
    if (m_shown == SettingsPane::files)
        reloadRecentFolders();
    // The keyboard starts on the window itself, not on its first control (which would show a
    // focus ring nobody asked for); the first Tab reaches the pane list.
    setFocus(Qt::OtherFocusReason);
}

bool SettingsWindow::focusNextPrevChild(bool next)
{
    return ReadingOrder::moveFocus(this, next) || QWidget::focusNextPrevChild(next);
}

void SettingsWindow::showCurrentPane()
{
    const SettingsPane pane = currentPane();
    if (m_shown == pane)
        return;
    if (PrefsPane* previous = shownPane())
        previous->hide();
    m_shown = pane;
    paneView(pane)->show();
    m_scroll->verticalScrollBar()->setValue(0);
    if (pane == SettingsPane::files)
        reloadRecentFolders();
}

PrefsPane* SettingsWindow::paneView(SettingsPane pane)
{
    if (PrefsPane* view = m_paneViews.value(pane))
        return view;
    auto* view = new PrefsPane(SettingsPanes::title(pane), m_store);
    view->setObjectName(QStringLiteral("settings.pane.") + SettingsPanes::rawValue(pane));
    fillPane(pane, *view);
    view->hide();
    m_panes->insertWidget(m_panes->count() - 1, view);
    m_paneViews.insert(pane, view);
    return view;
}

void SettingsWindow::fillPane(SettingsPane pane, PrefsPane& view)
{
    // Each pane's groups are views of their own, built over this window's bindings; a pane
    // without them yet shows its title alone.
    switch (pane) {
    case SettingsPane::notifications:
        NotificationsPane::fill(*this, view);
        break;
    case SettingsPane::watch:
        AutomaticPane::fill(*this, view);
        break;
    case SettingsPane::general:
        GeneralPane::fill(*this, view);
        break;
    case SettingsPane::files:
        FilesPane::fill(*this, view);
        break;
    case SettingsPane::compression:
        CompressionPane::fill(*this, view);
        break;
    default:
        break;
    }
}
