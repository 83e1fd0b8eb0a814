#include "BrevixUI/QueueList/QueueList.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/QueueList/NoMatchLine.h"
#include "BrevixUI/QueueList/QueueListHead.h"
#include "BrevixUI/QueueList/QueueListPlan.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/QueueRow/PictureMenu.h"
#include "BrevixUI/QueueRow/QueueRow.h"
#include "BrevixUI/SelectionBars/RenameBar.h"
#include "BrevixUI/Stage/StageActions.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Controls/FocusRingOverlay.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

QueueList::QueueList(AppModel& model, ThumbnailCache& thumbnails, DefaultsStore& store, RowDensity density,
                     bool interactive, QWidget* parent)
    : QWidget(parent), m_model(model), m_thumbnails(&thumbnails), m_store(store), m_density(density), m_renameSlot(new QWidget(this)),
      m_head(new QueueListHead(store, this)), m_rowsBox(new QWidget), m_rowsLayout(new QVBoxLayout(m_rowsBox)),
      m_noMatch(new NoMatchLine(store, m_rowsBox))
{
    setObjectName(QStringLiteral("queue.list"));
    m_rowsLayout->setContentsMargins(sidePadding, 0, sidePadding, rowsBottom);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addWidget(m_noMatch);
    m_rowsLayout->addStretch(1);
    m_scroller = new ScrollIfInteractive(interactive, Qt::Vertical, m_rowsBox, this);
    // The rows are one Tab stop (after the head's), ringed while Tab put the keys there; the
    // arrows move the cursor, Space and Return act on it (the window's keys), the menu key opens
    // the cursor row's menu. The list's keyboard is the rows'.
    m_scroller->setFocusPolicy(Qt::TabFocus);
    m_scroller->setObjectName(QStringLiteral("queue.rows"));
    FocusRingOverlay::attach(m_scroller);
    m_scroller->installEventFilter(this);
    setFocusProxy(m_scroller);

    // The rename bar names the ticked pictures; its example is the first of the names asked for.
    m_renameSlot->setObjectName(QStringLiteral("queue.renameBar"));
    m_renameSlot->hide();
    m_renameBar = new RenameBar(
        0, {}, [this](const NamingRule& rule) { return m_model.renaming().outputNamesPreview(rule, 3); },
        [this](const NamingRule& rule) { m_model.renaming().renameSelected(rule); }, NamingRule::Style::suffix,
        QStringLiteral("-web"), store, m_renameSlot);
    auto* renameLayout = new QVBoxLayout(m_renameSlot);
    renameLayout->setContentsMargins(sidePadding, 0, sidePadding, renameBarBelow);
    renameLayout->addWidget(m_renameBar);

    auto* headBox = new QWidget(this);
    auto* headLayout = new QVBoxLayout(headBox);
    headLayout->setContentsMargins(sidePadding, headTop, sidePadding, 0);
    headLayout->addWidget(m_head);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_renameSlot);
    layout->addWidget(headBox);
    layout->addWidget(m_scroller, 1);

    m_head->setActions({[this] { m_model.selecting().selectAllVisible(); }, [this](SortKey key) { m_model.queue().setSort(key); }});

    // A running batch's snapshots a few times a second: each refresh passes over every row.
    new SnapshotPace(model, this, [this] { scheduleRefresh(); });
    connect(&model, &AppModel::settingsChanged, this, &QueueList::scheduleRefresh);
    connect(&model, &AppModel::selectionChanged, this, &QueueList::scheduleRefresh);
    connect(&model.ownSettings(), &AppModelOwnSettings::heldOwnSettingsChanged, this, &QueueList::scheduleRefresh);
    for (const auto changed :
         {&AppModelQueue::sortKeyChanged, &AppModelQueue::sortReversedChanged, &AppModelQueue::sortRankChanged,
          &AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged})
        connect(&model.queue(), changed, this, &QueueList::scheduleRefresh);
    connect(&model.renaming(), &AppModelRename::renameRequestIDChanged, this, &QueueList::scheduleRefresh);
    // A rename asked for (Return, the menu) opens its field at once: the name typed right after
    // the key goes into it, not to the list under a field still to come.
    connect(&model.renaming(), &AppModelRename::renameRequestIDChanged, this, [this] {
        if (m_model.renaming().renameRequestID() && isVisible())
            refresh();
    });
    connect(&model.selecting(), &AppModelSelection::keyboardPictureIDChanged, this, &QueueList::keyboardPictureMoved);
    connect(&thumbnails, &ThumbnailCache::changed, this, &QueueList::thumbnailsChanged);
    refresh();
}

void QueueList::setRenaming(bool renaming)
{
    if (renaming == m_renaming)
        return;
    m_renaming = renaming;
    scheduleRefresh();
}

void QueueList::setDensity(RowDensity density)
{
    if (density == m_density)
        return;
    m_density = density;
    scheduleRefresh();
}

QList<QueueRow*> QueueList::rows() const
{
    QList<QueueRow*> shown;
    for (int id : m_order)
        shown.append(m_rows.value(id));
    return shown;
}

void QueueList::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending)
            refresh();
    });
}

void QueueList::refreshNow()
{
    refresh();
}

void QueueList::refresh()
{
    m_refreshPending = false;
    const BatchSnapshot& snapshot = m_model.snapshot();
    const QList<BatchItem> visible = m_model.queue().visibleItems();
    const QSet<int>& selection = m_model.selection();

    const QList<BatchItem> ticked = m_model.selecting().selectedItems();
    const bool renames = m_renaming && !ticked.isEmpty();
    if (renames) {
        QStringList names;
        names.reserve(ticked.size());
        for (const BatchItem& item : ticked)
            names.append(item.displayName());
        m_renameBar->setPictures(ticked.size(), names);
    }
    m_renameSlot->setVisible(renames);

    QSet<int> visibleIDs;
    for (const BatchItem& item : visible)
        visibleIDs.insert(item.id);

    const bool noMatch = QueueLists::showsNoMatch(snapshot.items.size(), visible.size());
    m_noMatch->setVisible(noMatch);
    if (noMatch)
        m_noMatch->setText(QueueLists::noMatchText(m_model.queue().searchText()));

    const QHash<int, int> shared = QueueLists::sharedWith(snapshot.items, m_model.ownSettings().heldOwnSettings());
    const std::optional<int>& requested = m_model.renaming().renameRequestID();
    QList<QueueRowValues> rowValues;
    rowValues.reserve(visible.size());
    for (const BatchItem& item : visible)
        rowValues.append(QueueLists::rowValues({item, m_model.settings(), selection.contains(item.id),
                                                requested == item.id, shared.value(item.id, 1), m_density}));
    // Every row and the head share the columns: they fit them with the list's widest figures.
    const QueueRowFigures widest = QueueRows::widestFigures(rowValues);
    m_head->setValues({snapshot, QueueLists::allSelected(snapshot.items.size(), visibleIDs, selection), m_density,
                       m_model.queue().sortKey(), m_model.queue().sortReversed(), widest});

    QList<int> order;
    order.reserve(visible.size());
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const BatchItem& item = visible[i];
        QueueRowValues& values = rowValues[i];
        values.listFigures = widest;
        values.sortedFigure = QueueListHeads::sortedFigure(m_model.queue().sortKey());
        const int id = item.id;
        QueueRowActions actions;
        actions.onToggle = [this, id] { toggle(id); };
        actions.onRename = [this, id](const std::optional<QString>& name) { m_model.renaming().renameItem(id, name); };
        actions.onRenameStarted = [this] { m_model.renaming().setRenameRequestID(std::nullopt); };
        actions.onSelectOnly = [this, id] { m_model.selecting().selectOnly(id); };
        actions.onOpen = [this, id] {
            if (m_model.croppingItemID() == id)
                m_model.setCroppingItemID(std::nullopt);
            else
                m_model.framing().openCrop(id);
        };
        if (values.mark && values.mark->remedy)
            actions.onRemedy = [this, remedy = *values.mark->remedy] { m_model.settingsEditing().applyRemedy(remedy); };

        // The row's thumbnail asks the cache for the picture's current state when it is painted.
        auto thumbnail = [this, item] { return thumbnailOf(item); };

        QueueRow* row = m_rows.value(id);
        if (!row) {
            row = new QueueRow(m_store, values, std::move(actions), m_rowsBox);
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this,
                    [this, id, row](const QPoint& at) { showMenu(id, row->mapToGlobal(at)); });
            m_rows.insert(id, row);
        } else {
            row->setValues(values);
            row->setActions(std::move(actions));
        }
        row->setThumbnailSource(std::move(thumbnail));
        order.append(id);
    }

    // Rows of pictures no longer shown go; the others keep their widgets and move into order.
    // The focus in a row that goes (a removed picture's tick box) comes to the list itself:
    // hiding the row would otherwise hand it to the next control in the chain, some other row's.
    const QSet<int> kept(order.cbegin(), order.cend());
    QWidget* const focused = QApplication::focusWidget();
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        if (focused && (focused == it.value() || it.value()->isAncestorOf(focused)))
            setFocus(Qt::OtherFocusReason);
        it.value()->hide();
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
    if (order != m_order) {
        for (int id : order)
            m_rowsLayout->removeWidget(m_rows.value(id));
        // After the no-match line, before the closing stretch.
        for (qsizetype i = 0; i < order.size(); ++i)
            m_rowsLayout->insertWidget(int(i) + 1, m_rows.value(order[i]));
        m_order = order;
    }
    for (int id : m_order)
        m_rows.value(id)->show();
    followKeyboardCursor();
}

void QueueList::followKeyboardCursor()
{
    const std::optional<int>& cursor = m_model.selecting().keyboardPictureID();
    QWidget* const focused = QApplication::focusWidget();
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        QueueRow* row = it.value();
        const bool isCursor = cursor == it.key();
        // A mark that had the keys as its row stops being the cursor gives them to the rows.
        if (!isCursor && row->isKeyboardCursor() && focused && row->isAncestorOf(focused))
            m_scroller->setFocus(Qt::OtherFocusReason);
        row->setKeyboardCursor(isCursor);
    }
}

bool QueueList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroller && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        const std::optional<int>& cursor = m_model.selecting().keyboardPictureID();
        if (menuKey && cursor && m_rows.contains(*cursor)) {
            QueueRow* row = m_rows.value(*cursor);
            showMenu(*cursor, row->mapToGlobal(row->rect().center()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QueueList::toggle(int id)
{
    // Shift as the click left it extends from the anchor; otherwise the one picture toggles.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
        m_model.selecting().extendSelection(id);
    else
        m_model.selecting().toggleSelection(id);
    m_model.selecting().setKeyboardPicture(id);
}

QImage QueueList::thumbnailOf(const BatchItem& item) const
{
    if (!m_thumbnails)
        return {};
    // Framed for the picture's exact output box when its shape is not automatic.
    std::optional<QSize> box;
    if (const std::optional<PixelBox> exact = Stage::cropBox(m_model, item))
        box = QSize(exact->width, exact->height);
    return m_thumbnails->image(item, ThumbnailCache::Tier::thumb, box);
}

void QueueList::thumbnailsChanged()
{
    // Only the thumbnails in view are painted, and so asked again.
    for (QueueRow* row : std::as_const(m_rows))
        row->thumbnail()->update();
}

void QueueList::keyboardPictureMoved()
{
    const std::optional<int>& id = m_model.selecting().keyboardPictureID();
    followKeyboardCursor();
    if (!id)
        return;
    if (m_refreshPending)
        refresh();
    QueueRow* row = m_rows.value(*id);
    if (!row)
        return;
    m_rowsLayout->activate();
    m_scroller->ensureVisible(row->geometry());
}

void QueueList::showMenu(int id, const QPoint& at)
{
    const std::optional<BatchItem> item = [&]() -> std::optional<BatchItem> {
        for (const BatchItem& candidate : m_model.snapshot().items)
            if (candidate.id == id)
                return candidate;
        return std::nullopt;
    }();
    if (!item)
        return;
    QMenu menu;
    pictureMenu(m_model, *item, [this, id] { m_model.renaming().setRenameRequestID(id); },
                [this] {
                    if (onRenameSelection)
                        onRenameSelection();
                })
        .addTo(menu);
    if (!menu.isEmpty())
        menu.exec(at);
}

void QueueList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
}

QWidget* makeQueueListView(AppModel& model, DefaultsStore& store, ThumbnailCache* thumbnails, QWidget* parent)
{
    ThumbnailCache* cache = thumbnails ? thumbnails : new ThumbnailCache();
    auto* list = new QueueList(model, *cache, store, RowDensities::stored(store), true, parent);
    if (!thumbnails)
        cache->setParent(list);
    list->onRenameSelection = [list] { list->setRenaming(true); };
    // A size chosen in the deck's menu resizes the rows at once.
    store.observe(DefaultsKeys::rowDensity, list, [list, &store] { list->setDensity(RowDensities::stored(store)); });
    return list;
}
