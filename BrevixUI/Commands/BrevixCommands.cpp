/*
 * Builds a window's menu bar once, then keeps the items' enabled states, check marks and titles in
 * step with the app model. `add` files each action under a name, and the refresh methods find it
 * again by that name, so the two sides must spell it alike. Choosing an item runs a lambda on the
 * model or one of the window's hooks. Changes come back as signals, which `follow` leads to
 * `refresh` or to the narrower refreshes for the layout, the editing items and the crop menu. The
 * refreshes use some actions unchecked, so building has to come first.
 */
#include "BrevixUI/Commands/BrevixCommands.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelQuickLook.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/CropMenu/CropMenuItems.h"
#include "BrevixUI/Quit/MainWindows.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWindow>

namespace {

// The stored words of the two layouts. Reading compares with `listWord` alone, so a changed
// `listWord` would make a list layout stored earlier read as grid.
const QString gridWord = QStringLiteral("grid");
const QString listWord = QStringLiteral("list");

// One choice of the Sizes in Grid submenu. `name` completes the action's name ("off" gives
// "sizesInGrid.off"), which `refresh` puts together again to set the check mark; `title` is what
// the user reads.
struct GridSizesCase
{
    GridSizes value;
    const char* name;
    const char* title;
};
constexpr GridSizesCase gridSizesCases[] = {
    {GridSizes::off, "off", "Off"},
    {GridSizes::batchTotal, "batchTotal", "Batch Total"},
    {GridSizes::everyTile, "everyTile", "Every Tile"},
};

// One choice of the Sort By submenu. It carries no name of its own, since `SortKeys::rawValue`
// supplies it: `SortKey::name` becomes "sortBy.name". The table feeds both the menu and the check
// marks, so a key left out of it could be neither chosen nor shown as chosen here.
struct SortCase
{
    SortKey value;
    const char* title;
};
constexpr SortCase sortCases[] = {
    {SortKey::added, "Order Added"}, {SortKey::name, "Name"},   {SortKey::original, "Original"},
    {SortKey::compressed, "Compressed"}, {SortKey::saved, "Saved"}, {SortKey::status, "Status"},
};

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence ctrlShift(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}

// The stored "layout": grid unless it says "list".
MainWindowLayout storedLayout(const DefaultsStore& store)
{
    return store.stringValue(DefaultsKeys::layout) == listWord ? MainWindowLayout::list : MainWindowLayout::grid;
}

}

// The window is the QObject parent and so owns this object. The hooks must be in place before
// `build`, which copies them into the actions and leaves out the update item when its hook is
// empty. `refresh` comes last to set the first state, because the signals followed report only
// later changes.
BrevixCommands::BrevixCommands(QMainWindow& window, AppModel& model, BrevixCommandHooks hooks)
    : QObject(&window)
    , m_window(window)
    , m_model(&model)
    , m_hooks(std::move(hooks))
{
    MainThread::require("BrevixCommands");
    build();
    follow();
    refresh();
}

// Null for a name that was never added, such as "checkForUpdates" when there is no hook for it.
QAction* BrevixCommands::action(const QString& name) const
{
    return m_actions.value(name);
}

// Asks the bar itself instead of keeping a flag, so the answer cannot drift from what is on
// screen. `refreshCropMenu` compares it with the model to see whether anything has to change.
bool BrevixCommands::showsCropMenu() const
{
    return m_window.menuBar()->actions().contains(m_cropMenu->menuAction());
}

// Makes an action, puts it at the end of `menu` and files it under `name`, which has to be unique
// because a second use would replace the first entry. `run` may be empty; the item then does
// nothing. The model is checked as the item is chosen, since the menus can outlive it, and this is
// why the lambdas passed in use `m_model` without a check of their own.
QAction* BrevixCommands::add(QMenu* menu, const QString& name, const QString& title, std::function<void()> run,
                             const QList<QKeySequence>& keys)
{
    auto* action = new QAction(title, menu);
    action->setObjectName(name);
    if (!keys.isEmpty())
        action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        MainThread::require("BrevixCommands action");
        if (run && m_model)
            run();
    });
    menu->addAction(action);
    m_actions.insert(name, action);
    return action;
}

// Adds a submenu with a group for its choices. The name is given to the action that opens the
// submenu, so `setEnabled` on "sortBy" greys the entry as a whole and leaves the states of the
// items inside alone.
BrevixCommands::Picker BrevixCommands::addPicker(QMenu* parent, const QString& name, const QString& title)
{
    QMenu* menu = parent->addMenu(title);
    menu->menuAction()->setObjectName(name);
    m_actions.insert(name, menu->menuAction());
    return {menu, new QActionGroup(menu)};
}

QAction* BrevixCommands::addChoice(const Picker& picker, const QString& name, const QString& title,
                                   std::function<void()> run, const QList<QKeySequence>& keys)
{
    // An exclusive group: choosing the checked item again leaves it checked.
    QAction* action = add(picker.menu, name, title, std::move(run), keys);
    action->setCheckable(true);
    picker.group->addAction(action);
    return action;
}

void BrevixCommands::build()
{
    // Each title opens with Alt and its underlined letter; a lone Alt puts the keyboard on the
    // bar (the style's choice, MenuMarks), and F10 opens the first menu, as the desktop's own
    // programs do.
    QMenuBar* bar = m_window.menuBar();
    auto* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    buildFile(file);
    auto* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    buildEdit(edit);
    auto* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    buildView(view);
    // Made now, put into the bar only while cropping (before Help).
    m_cropMenu = new QMenu(QStringLiteral("&Crop"), bar);
    m_cropMenu->setObjectName(QStringLiteral("cropMenu"));
    // Kept in a member because `refreshCropMenu` needs its action as the place to insert the crop
    // menu before.
    m_helpMenu = bar->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    buildHelp(m_helpMenu);
    auto* firstMenu = new QShortcut(QKeySequence(Qt::Key_F10), &m_window);
    firstMenu->setObjectName(QStringLiteral("openFirstMenu"));
    firstMenu->setContext(Qt::WindowShortcut);
    // With a title already active, F10 leaves the bar as it is, so it does not pull the user back
    // from another menu to File.
    connect(firstMenu, &QShortcut::activated, this, [bar] {
        const QList<QAction*> menus = bar->actions();
        if (!menus.isEmpty() && !bar->activeAction())
            bar->setActiveAction(menus.first());
    });
}

// The hooks are handed over as copies, so the File menu keeps those given at construction. An item
// whose hook is empty is still listed, and `refresh` greys it.
void BrevixCommands::buildFile(QMenu* file)
{
    add(file, QStringLiteral("open"), QStringLiteral("Open…"), [this] { openFiles(); }, {ctrl(Qt::Key_O)});
    file->addSeparator();
    add(file, QStringLiteral("saveAll"), QStringLiteral("Save All"), [this] { m_model->saving().saveAll(); },
        {ctrl(Qt::Key_S)});
    // The ids are read when the item is chosen, not when the menu is built. `refresh` counts the
    // same `scopeIDs`, so what enables the item is also what gets saved.
    add(file, QStringLiteral("saveSelected"), QStringLiteral("Save Selected"),
        [this] { m_model->saving().saveSelected(m_model->selecting().scopeIDs()); }, {ctrlShift(Qt::Key_S)});
    add(file, QStringLiteral("showInFileManager"), QStringLiteral("Show in File Manager"), [this] { revealSaved(); },
        {ctrl(Qt::Key_R)});
    add(file, QStringLiteral("quickLook"), QStringLiteral("Quick Preview"), [this] { m_model->quickLook().toggleQuickLook(); });
    file->addSeparator();
    add(file, QStringLiteral("history"), QStringLiteral("History…"), m_hooks.showHistory, {ctrl(Qt::Key_Y)});
    file->addSeparator();
    add(file, QStringLiteral("clearAll"), QStringLiteral("Clear All"), [this] { m_model->pictures().clearAll(); },
        {ctrlShift(Qt::Key_K)});
    file->addSeparator();
    add(file, QStringLiteral("importPreset"), QStringLiteral("Import Preset…"),
        [this] { m_model->presets().importPresetFile(); });
    add(file, QStringLiteral("exportPreset"), QStringLiteral("Export Preset…"),
        [this] { m_model->presets().exportPreset(); });
    file->addSeparator();
    add(file, QStringLiteral("closeWindow"), QStringLiteral("Close Window"), m_hooks.closeWindow, {ctrl(Qt::Key_W)});
    add(file, QStringLiteral("quit"), QStringLiteral("Quit"), m_hooks.quit, {ctrl(Qt::Key_Q)});
}

// Undo, redo, paste and select all go through `EditForwarding` with the model, and `refreshEdit`
// validates the same four commands for their titles and states. Cut and copy go to the focused
// text alone, while the other items act on the model directly or call a hook.
void BrevixCommands::buildEdit(QMenu* edit)
{
    add(edit, QStringLiteral("undo"), QStringLiteral("Undo"),
        [this] { EditForwarding::perform(EditCommand::undo, m_model.data()); }, {ctrl(Qt::Key_Z)});
    add(edit, QStringLiteral("redo"), QStringLiteral("Redo"),
        [this] { EditForwarding::perform(EditCommand::redo, m_model.data()); }, {ctrlShift(Qt::Key_Z)});
    edit->addSeparator();
    add(edit, QStringLiteral("deselect"), QStringLiteral("Deselect"), [this] { m_model->selecting().clearSelection(); },
        {ctrlShift(Qt::Key_A)});
    add(edit, QStringLiteral("removeSelected"), QStringLiteral("Remove Selected"), [this] { m_model->pictures().removeSelected(); },
        {ctrl(Qt::Key_Backspace)});
    edit->addSeparator();
    add(edit, QStringLiteral("cut"), QStringLiteral("Cut"), [this] { editText("cut"); }, {ctrl(Qt::Key_X)});
    add(edit, QStringLiteral("copy"), QStringLiteral("Copy"), [this] { editText("copy"); }, {ctrl(Qt::Key_C)});
    add(edit, QStringLiteral("paste"), QStringLiteral("Paste"),
        [this] { EditForwarding::perform(EditCommand::paste, m_model.data()); }, {ctrl(Qt::Key_V)});
    add(edit, QStringLiteral("selectAll"), QStringLiteral("Select All"),
        [this] { EditForwarding::perform(EditCommand::selectAll, m_model.data()); }, {ctrl(Qt::Key_A)});
    edit->addSeparator();
    add(edit, QStringLiteral("findPicture"), QStringLiteral("Find a Picture"),
        [this] { m_model->queue().requestSearchFocus(); }, {ctrl(Qt::Key_F)});
    add(edit, QStringLiteral("watermark"), QStringLiteral("Watermark…"),
        [this] { m_model->watermarkEditing().editCurrentWatermark(); });
    edit->addSeparator();
    add(edit, QStringLiteral("settings"), QStringLiteral("Settings…"), m_hooks.openSettings, {ctrl(Qt::Key_Comma)});
    // The platform would validate its own items as the menu opens; focus may have moved since.
    connect(edit, &QMenu::aboutToShow, this, &BrevixCommands::refreshEdit);
}

void BrevixCommands::buildView(QMenu* view)
{
    // The two layouts stand directly in the View menu, so their picker is put together here:
    // `addPicker` would give them a submenu.
    const Picker layouts{view, new QActionGroup(view)};
    const auto choose = [this](MainWindowLayout layout) {
        DefaultsStore& store = m_model->defaults();
        // Choosing the layout shown changes nothing, and it stays checked.
        if (storedLayout(store) != layout)
            store.setString(DefaultsKeys::layout, layout == MainWindowLayout::grid ? gridWord : listWord);
        // Runs even when nothing was stored, so the check marks are read from the store again
        // after every choice.
        refreshLayout();
    };
    for (const auto& [name, title, layout, key] :
         {std::tuple{"grid", "Grid", MainWindowLayout::grid, Qt::Key_1},
          std::tuple{"list", "List", MainWindowLayout::list, Qt::Key_2}}) {
        // A plain copy for the lambda to hold: the loop's names refer to a temporary list that is
        // gone by the time anyone opens the menu.
        const MainWindowLayout chosen = layout;
        addChoice(layouts, QString::fromLatin1(name), QString::fromLatin1(title), [choose, chosen] { choose(chosen); },
                  {ctrl(key)});
    }
    view->addSeparator();
    // Qt has already flipped the item's own check mark when `triggered` arrives. The new value is
    // therefore taken from the model's setting, not from the mark, and `refresh` later sets the
    // mark from the model.
    QAction* live = add(view, QStringLiteral("liveSizesWhenOpened"), QStringLiteral("Live Sizes When Opened"),
                        [this] { m_model->measuring().setLiveSizesWhenOpened(!m_model->measuring().liveSizesWhenOpened()); });
    live->setCheckable(true);

    const Picker sizes = addPicker(view, QStringLiteral("sizesInGrid"), QStringLiteral("Sizes in Grid"));
    for (const GridSizesCase& entry : gridSizesCases) {
        const GridSizes value = entry.value;
        addChoice(sizes, QStringLiteral("sizesInGrid.") + QLatin1String(entry.name), QString::fromLatin1(entry.title),
                  [this, value] { m_model->measuring().setGridSizes(value); });
    }
    const Picker sort = addPicker(view, QStringLiteral("sortBy"), QStringLiteral("Sort By"));
    for (const SortCase& entry : sortCases) {
        // Both setters run even for the key already in force: choosing Saved again while it is
        // reversed asks for biggest first.
        const SortKey key = entry.value;
        addChoice(sort, QStringLiteral("sortBy.") + SortKeys::rawValue(key), QString::fromLatin1(entry.title), [this, key] {
            // A key chosen here reads in its normal direction.
            m_model->queue().setSortReversed(false);
            m_model->queue().setSortKey(key);
        });
    }
    view->addSeparator();
    // Moves the preview by 1 or -1 among the comparable pictures. With no picture to go to, the
    // preview stays where it is.
    const auto step = [this](int direction) {
        if (const std::optional<BatchItem> next = m_model->preview().nextComparableItem(direction))
            m_model->setPreviewItemID(next->id);
    };
    add(view, QStringLiteral("nextImage"), QStringLiteral("Next Image"), [step] { step(1); }, {ctrl(Qt::Key_Right)});
    add(view, QStringLiteral("previousImage"), QStringLiteral("Previous Image"), [step] { step(-1); },
        {ctrl(Qt::Key_Left)});
    view->addSeparator();
    add(view, QStringLiteral("beforeAfter"), QStringLiteral("Before / After"),
        [this] { m_model->preview().toggleCompare(); }, {ctrl(Qt::Key_Backslash)});
    view->addSeparator();
    // Two shortcuts, because on a US keyboard plus is typed as Shift and equals; Ctrl with the
    // bare equals key then zooms in too.
    add(view, QStringLiteral("zoomIn"), QStringLiteral("Zoom In"), [this] { m_model->preview().zoomPreviewIn(); },
        {ctrl(Qt::Key_Plus), ctrl(Qt::Key_Equal)});
    add(view, QStringLiteral("zoomOut"), QStringLiteral("Zoom Out"), [this] { m_model->preview().zoomPreviewOut(); },
        {ctrl(Qt::Key_Minus)});
    // Ctrl+0 belongs to Fit on Screen. If both items had it, Qt would treat the shortcut as
    // ambiguous and trigger neither.
    add(view, QStringLiteral("actualPixels"), QStringLiteral("Actual Pixels"),
        [this] { m_model->preview().showActualPixels(); }, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0)});
    add(view, QStringLiteral("fitOnScreen"), QStringLiteral("Fit on Screen"),
        [this] {
            // This is a copy of the model's zoom, so `fit` alone would change nothing on screen;
            // the changed copy has to be set back.
            PreviewZoom zoom = m_model->preview().previewZoom();
            zoom.fit();
            m_model->preview().setPreviewZoom(zoom);
        },
        {ctrl(Qt::Key_0)});
    // The watch panel: beside the tray icon, or the Activity window where there is no tray.
    view->addSeparator();
    add(view, QStringLiteral("activity"), QStringLiteral("Activity"), m_hooks.showActivity);
}

void BrevixCommands::buildHelp(QMenu* help)
{
    // Binds a tab to the one features hook. For an empty hook it returns an empty function, which
    // `add` recognises and skips. A lambda around the empty hook would itself count as callable,
    // and choosing the item would throw `std::bad_function_call`.
    const auto features = [this](FeaturesWindowTab tab) -> std::function<void()> {
        if (!m_hooks.showFeatures)
            return {};
        return [show = m_hooks.showFeatures, tab] { show(tab); };
    };
    add(help, QStringLiteral("guide"), AppIdentity::name() + QStringLiteral(" Guide"), features(FeaturesWindowTab::guide),
        {QKeySequence(Qt::CTRL | Qt::Key_Question)});
    add(help, QStringLiteral("allFeatures"), QStringLiteral("All Features"), features(FeaturesWindowTab::features));
    add(help, QStringLiteral("whatsNew"), QStringLiteral("What's New"), features(FeaturesWindowTab::whatsNew));
    help->addSeparator();
    // Without the hook the item is not made at all, unlike the other hook items, which stay in
    // their menus greyed.
    if (m_hooks.checkForUpdates)
        add(help, QStringLiteral("checkForUpdates"), QStringLiteral("Check for Updates…"), m_hooks.checkForUpdates);
    add(help, QStringLiteral("about"), QStringLiteral("About ") + AppIdentity::name(), m_hooks.showAbout);
    // Whether an update check is possible is asked through a hook, and none of the signals
    // connected in `follow` reports a change in it, so it is asked again as the menu opens.
    connect(help, &QMenu::aboutToShow, this, &BrevixCommands::updaterStateChanged);
}

// Connects what the menus depend on. Most signals lead to the full `refresh`, which reads
// everything afresh, so neither their order nor a repeated one matters. With `this` as the
// context, the connections end when this object or the sender is destroyed.
void BrevixCommands::follow()
{
    using Signal = void (AppModel::*)();
    for (const Signal changed : {&AppModel::previewItemIDChanged, &AppModel::croppingItemIDChanged,
                                 &AppModel::selectionChanged})
        connect(m_model.data(), changed, this, &BrevixCommands::refresh);
    using MeasuringSignal = void (AppModelMeasuring::*)();
    for (const MeasuringSignal changed : {&AppModelMeasuring::liveSizesWhenOpenedChanged,
                                          &AppModelMeasuring::gridSizesChanged})
        connect(&m_model->measuring(), changed, this, &BrevixCommands::refresh);
    using UndoSignal = void (AppModelUndo::*)();
    for (const UndoSignal changed : {&AppModelUndo::canUndoChanged, &AppModelUndo::canRedoChanged})
        connect(&m_model->undoing(), changed, this, &BrevixCommands::refresh);
    connect(&m_model->selecting(), &AppModelSelection::keyboardPictureIDChanged, this, &BrevixCommands::refresh);
    // Each refresh counts the pictures that can be saved: a running batch's snapshots a few times a second.
    new SnapshotPace(*m_model, this, [this] { refresh(); });
    for (const auto changed : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged,
                               &AppModelQueue::sortRankChanged, &AppModelQueue::sortKeyChanged})
        connect(&m_model->queue(), changed, this, &BrevixCommands::refresh);
    connect(m_model.data(), &AppModel::editingWatermarkChanged, this,
            &BrevixCommands::refresh);
    for (const auto changed : {&AppModelPresets::customPresetsChanged, &AppModelPresets::selectedPresetIDChanged,
                               &AppModelPresets::lastAppliedPresetIDChanged})
        connect(&m_model->presets(), changed, this, &BrevixCommands::refresh);
    connect(&m_model->saving(), &AppModelSaving::isSavingChanged, this, &BrevixCommands::refresh);
    connect(&m_model->undoing(), &AppModelUndo::undoManagerChanged, this, &BrevixCommands::followUndoManager);
    // The signal above reports only a later change of manager, so the present one is taken up
    // here.
    followUndoManager();
    // The layout is kept in the defaults store and not in the model, so it is watched by its key.
    // Only the two layout marks depend on it, which is why the full refresh is not needed.
    m_model->defaults().observe(DefaultsKeys::layout, this, [this] { refreshLayout(); });
    // The focused field decides what the editing items do.
    connect(qApp, &QApplication::focusChanged, this, &BrevixCommands::refreshEdit);
    // So does the active window: another window takes nothing to the model.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &BrevixCommands::refreshEdit);
}

// Moves the connections from the previous undo manager to the current one. It runs once from
// `follow`, when there is nothing to disconnect yet, and again whenever the model changes its
// manager.
void BrevixCommands::followUndoManager()
{
    if (!m_model)
        return;
    // Without this a former manager that is still alive would go on refreshing the menu, and
    // returning to it would connect it twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_undoConnections))
        disconnect(connection);
    // The titles change with every step filed, undone or redone, even while canUndo stays true.
    UndoManager* undo = m_model->undoing().undoManager().get();
    m_undoConnections = {
        connect(undo, &UndoManager::checkpoint, this, &BrevixCommands::refreshEdit),
        connect(undo, &UndoManager::didCloseGroup, this, &BrevixCommands::refreshEdit),
        connect(undo, &UndoManager::didUndo, this, &BrevixCommands::refreshEdit),
        connect(undo, &UndoManager::didRedo, this, &BrevixCommands::refreshEdit),
    };
    // The new manager has its own steps to name and has not signalled yet, so the titles are
    // brought up to date at once.
    refreshEdit();
}

// A name with no action is passed over quietly. "checkForUpdates" relies on this when its item was
// not made, but a misspelt name would go unnoticed in the same way.
void BrevixCommands::setEnabled(const QString& name, bool on)
{
    if (QAction* found = m_actions.value(name))
        found->setEnabled(on);
}

// Works out the state of the items from the model as it stands, never from what changed, so it can
// be called at any time after `build`. The lines that set check marks use the actions without a
// null check and need every one of them to exist.
void BrevixCommands::refresh()
{
    MainThread::require("BrevixCommands::refresh");
    if (!m_model)
        return; // the model went first: the menus stay as they were
    // False while a watermark is being edited, which holds back the items that work on the batch,
    // the selection or the view. Those that only call a hook, such as History, Settings and Quit,
    // do not depend on it.
    const bool free = !m_model->editingWatermark();
    const bool cropping = m_model->croppingItemID().has_value();
    const bool previewing = m_model->preview().previewItem().has_value();
    const BatchSnapshot& snapshot = m_model->snapshot();
    const bool someSelected = !m_model->selecting().selectedItems().isEmpty();

    setEnabled(QStringLiteral("open"), free);
    // Whatever the main button would save (ready pictures, saved ones a naming change renames),
    // never a second save while one runs.
    const bool saveFree = free && !m_model->saving().isSaving();
    // The count stands last so that it is skipped when the answer is already no. With three ready
    // pictures selected during a save, `saveFree` is false and both save items go grey without a
    // count.
    setEnabled(QStringLiteral("saveAll"), saveFree && m_model->saving().savableCount(std::nullopt) > 0);
    const QSet<int> selectedIDs = m_model->selecting().scopeIDs();
    setEnabled(QStringLiteral("saveSelected"),
               saveFree && !selectedIDs.isEmpty() && m_model->saving().savableCount(selectedIDs) > 0);
    setEnabled(QStringLiteral("showInFileManager"), free && snapshot.savedCount() > 0);
    setEnabled(QStringLiteral("quickLook"), free && !m_model->quickLook().quickLookItems().isEmpty());
    // For the items that only call a hook, having the hook is the whole condition.
    setEnabled(QStringLiteral("history"), bool(m_hooks.showHistory));
    setEnabled(QStringLiteral("activity"), bool(m_hooks.showActivity));
    setEnabled(QStringLiteral("clearAll"), free && !snapshot.items.isEmpty());
    setEnabled(QStringLiteral("importPreset"), free);
    setEnabled(QStringLiteral("exportPreset"), free && m_model->presets().lastAppliedCustomPreset().has_value());
    setEnabled(QStringLiteral("closeWindow"), bool(m_hooks.closeWindow));
    setEnabled(QStringLiteral("quit"), bool(m_hooks.quit));

    setEnabled(QStringLiteral("deselect"), free && someSelected);
    setEnabled(QStringLiteral("removeSelected"), free && someSelected);
    setEnabled(QStringLiteral("findPicture"), free);
    setEnabled(QStringLiteral("watermark"), free);
    setEnabled(QStringLiteral("settings"), bool(m_hooks.openSettings));

    setEnabled(QStringLiteral("grid"), free);
    setEnabled(QStringLiteral("list"), free);
    // `setChecked` emits `toggled`, while `add` listens to `triggered`. Setting the marks here
    // therefore cannot run the commands behind them and write the values back to the model.
    m_actions.value(QStringLiteral("liveSizesWhenOpened"))->setChecked(m_model->measuring().liveSizesWhenOpened());
    for (const GridSizesCase& entry : gridSizesCases)
        m_actions.value(QStringLiteral("sizesInGrid.") + QLatin1String(entry.name))
            ->setChecked(m_model->measuring().gridSizes() == entry.value);
    setEnabled(QStringLiteral("sortBy"), free);
    for (const SortCase& entry : sortCases)
        m_actions.value(QStringLiteral("sortBy.") + SortKeys::rawValue(entry.value))
            ->setChecked(m_model->queue().sortKey() == entry.value);
    // Stepping and comparing are held back during a crop. The zoom items below are not: they need
    // only a picture in the preview.
    const bool stepping = free && !cropping && m_model->preview().hasNextComparableItem();
    setEnabled(QStringLiteral("nextImage"), stepping);
    setEnabled(QStringLiteral("previousImage"), stepping);
    setEnabled(QStringLiteral("beforeAfter"), free && !cropping && m_model->preview().canCompareBeforeAfter());
    for (const char* zoom : {"zoomIn", "zoomOut", "actualPixels", "fitOnScreen"})
        setEnabled(QString::fromLatin1(zoom), free && previewing);

    setEnabled(QStringLiteral("guide"), bool(m_hooks.showFeatures));
    setEnabled(QStringLiteral("allFeatures"), bool(m_hooks.showFeatures));
    setEnabled(QStringLiteral("whatsNew"), bool(m_hooks.showFeatures));
    setEnabled(QStringLiteral("about"), bool(m_hooks.showAbout));
    updaterStateChanged();

    // These three are also reached by signals of their own, without passing through here, so each
    // checks the model for itself.
    refreshLayout();
    refreshEdit();
    refreshCropMenu();
}

// Without a `canCheckForUpdates` hook the item counts as available. Only the hooks are read, never
// the model, so this also works after the model is gone.
void BrevixCommands::updaterStateChanged()
{
    setEnabled(QStringLiteral("checkForUpdates"), !m_hooks.canCheckForUpdates || m_hooks.canCheckForUpdates());
}

// Both marks come from one reading of the store, so exactly one is set; with nothing stored it is
// Grid.
void BrevixCommands::refreshLayout()
{
    if (!m_model)
        return;
    const MainWindowLayout layout = storedLayout(m_model->defaults());
    m_actions.value(QStringLiteral("grid"))->setChecked(layout == MainWindowLayout::grid);
    m_actions.value(QStringLiteral("list"))->setChecked(layout == MainWindowLayout::list);
}

// Runs far more often than `refresh`, on each change of focus or undo step, and so touches only
// the items that depend on those.
void BrevixCommands::refreshEdit()
{
    if (!m_model)
        return;
    for (const auto& [name, command] : {std::pair{"undo", EditCommand::undo}, std::pair{"redo", EditCommand::redo},
                                        std::pair{"paste", EditCommand::paste},
                                        std::pair{"selectAll", EditCommand::selectAll}}) {
        // The title is replaced along with the state, so the titles given in `buildEdit` last only
        // until the first refresh.
        const EditForwarding::ItemState state = EditForwarding::validate(command, m_model.data());
        QAction* item = m_actions.value(QString::fromLatin1(name));
        item->setText(state.title);
        item->setEnabled(state.enabled);
    }
    // Only the focus is asked about, not whether any text is selected.
    const bool text = EditForwarding::focusedText() != nullptr;
    setEnabled(QStringLiteral("cut"), text);
    setEnabled(QStringLiteral("copy"), text);
}

// Acts only when a crop begins or ends. As one begins, `cropping` is true and the bar has no crop
// menu, so it is filled and inserted; on the next refresh both are true and it returns. An open
// crop menu is thus not rebuilt under the user by every snapshot.
void BrevixCommands::refreshCropMenu()
{
    if (!m_model)
        return;
    const bool cropping = m_model->croppingItemID().has_value();
    if (cropping == showsCropMenu())
        return;
    QMenuBar* bar = m_window.menuBar();
    if (!cropping) {
        // Takes the menu out of the bar without deleting it, so the same object serves the next
        // crop.
        bar->removeAction(m_cropMenu->menuAction());
        return;
    }
    // The menu still holds the items of the last crop, and filling it without clearing would list
    // them twice.
    m_cropMenu->clear();
    if (m_hooks.fillCropMenu)
        m_hooks.fillCropMenu(*m_cropMenu, *m_model);
    else
        CropMenuItems::fill(*m_cropMenu, *m_model);
    bar->insertMenu(m_helpMenu->menuAction(), m_cropMenu);
}

// A hook for opening replaces all of this. Otherwise the window is seen to first and the open
// panel requested last. A visible window is raised; for a hidden one, the callback given to
// `bringUp` returns this window, or null after the hook has been called to make a new one.
void BrevixCommands::openFiles()
{
    if (m_hooks.open) {
        m_hooks.open();
        return;
    }
    if (m_window.isVisible()) {
        m_window.raise();
        m_window.activateWindow();
    } else {
        MainWindows::bringUp([this]() -> QWidget* {
            if (!m_hooks.newMainWindow)
                return &m_window;
            m_hooks.newMainWindow();
            return nullptr;
        });
    }
    m_model->requestOpenPanel();
}

void BrevixCommands::revealSaved()
{
    // The saved files the model lists, in batch order; nothing when there are none.
    QList<BatchItem> saved;
    // Both tests are needed: the status says the picture was saved, and the URL says where,
    // without which there is no file to show.
    for (const BatchItem& item : m_model->snapshot().items) {
        if (item.status.is(ItemStatus::Kind::saved) && item.outputURL)
            saved.append(item);
    }
    if (!saved.isEmpty())
        m_model->saving().revealInFinder(saved);
}

// Calls the slot by name, so text widgets of different classes, such as QLineEdit and
// QPlainTextEdit, are served without a cast. The focus is looked up again here because it may have
// moved since the item was enabled; with no text focused, nothing happens.
void BrevixCommands::editText(const char* slot)
{
    if (QWidget* text = EditForwarding::focusedText())
        QMetaObject::invokeMethod(text, slot);
}
