/*
 * Shows the watch-folder list: a row for each folder, a line for the empty list, the two add
 * buttons and the notices below them. User actions go to WatchFoldersListState, whose changed
 * signal runs refresh, and refresh brings rows and notices in line with the state. Flows that can
 * delete the control that started them are queued with a zero timer, so its handler has returned
 * first. Around those flows the view notes where the keyboard focus was and hands it to a widget
 * that still exists. The folders are read from the store when the view is shown, not when it is
 * built.
 */
#include "BrevixUI/WatchFoldersList/WatchFoldersListView.h"

#include "BrevixUI/RailControls/RailGhostButton.h"

#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/ShortFileMenu/ShortFileMenu.h"
#include "BrevixUI/WatchFoldersList/RowParts.h"
#include "BrevixUI/WatchFoldersList/WatchFolderBadge.h"
#include "BrevixUI/WatchFoldersList/WatchFolderNotice.h"
#include "BrevixUI/WatchFoldersList/WatchFolderPanels.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"
#include "BrevixUI/WatchFoldersList/WatchFoldersListState.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Desktop/FileReveal.h"

#include "BrevixUI/SettingsRail/FlowRow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString textButtonExemption = QStringLiteral("a text button that says what it does");

}

WatchFoldersListView::WatchFoldersListView(DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_ownFolders(std::make_unique<DefaultsWatchFolderStore>(store)),
      m_ownPresets(std::make_unique<DefaultsCustomPresetStore>(store)),
      m_ownPanels(std::make_unique<WidgetWatchFolderPanels>(this)), m_ownRevealer(std::make_unique<DBusFileRevealer>())
{
    // The rest of the class uses only the raw m_revealer, so it works the same whichever
    // constructor ran.
    m_revealer = m_ownRevealer.get();
    m_state = new WatchFoldersListState(*m_ownFolders, *m_ownPresets, WatchDefaults(store), *m_ownPanels,
                                        [this](const QString& container) {
                                            // The theme is read when the badge is written, not
                                            // when the view is built, so a later theme change is
                                            // taken into account.
                                            WatchFolderBadge::apply(container,
                                                                    DesignEnvironment::values(this).designKitTheme);
                                        },
                                        this);
    build(store);
}

// Takes its collaborators from the caller and does not own them, so they must outlive the view.
// `revealer` may be null; menuFor then leaves the path out of the menu.
WatchFoldersListView::WatchFoldersListView(DefaultsStore& store, WatchFolderStoring& folders,
                                           CustomPresetStoring& presets, WatchFolderPanels& panels,
                                           FileRevealer* revealer, QWidget* parent)
    : QWidget(parent), m_store(store), m_revealer(revealer)
{
    m_state = new WatchFoldersListState(folders, presets, WatchDefaults(store), panels,
                                        [this](const QString& container) {
                                            WatchFolderBadge::apply(container,
                                                                    DesignEnvironment::values(this).designKitTheme);
                                        },
                                        this);
    build(store);
}

WatchFoldersListView::~WatchFoldersListView() = default;

void WatchFoldersListView::build(DefaultsStore& store)
{
    setObjectName(QStringLiteral("watchFoldersList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(spacing);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rowsColumn);

    // The text sits in a widget of its own so that refreshRows can hide it together with its
    // margins.
    m_empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 8, 0, 8);
    auto* emptyText = new ElidedLine(Tokens::Content::footnote.size, Tokens::FontWeight::regular, false,
                                     QStringLiteral("text3"), Qt::ElideRight, store, m_empty);
    emptyText->setText(WatchFoldersListState::emptyLine());
    emptyColumn->addWidget(emptyText);
    column->addWidget(m_empty);

    // Side by side while they fit (larger text puts the second under the first).
    auto* buttons = new FlowRow(spacing);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_add = new RailGhostButton(QStringLiteral("Add a folder…"), {}, store, this);
    m_add->setObjectName(QStringLiteral("watchFoldersList.add"));
    m_screenshots = new RailGhostButton(QStringLiteral("Watch my screenshots…"), {}, store, this);
    m_screenshots->setObjectName(QStringLiteral("watchFoldersList.screenshots"));
    for (RailGhostButton* button : {m_add, m_screenshots}) {
        Tip::attach(button, TipContent::exempt(textButtonExemption), store);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    // The panels run modally; each flow starts once the click has been handled. The keys that
    // pressed the button go to the new folder's row once it is added.
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        QTimer::singleShot(0, this, [this] { addFolder(m_add, std::nullopt); });
    });
    connect(m_screenshots, &QAbstractButton::clicked, this, [this] {
        QTimer::singleShot(0, this, [this] { addFolder(m_screenshots, WatchFoldersListState::screenshotsFolder()); });
    });

    m_noticesColumn = new QVBoxLayout;
    m_noticesColumn->setSpacing(spacing);
    m_noticesColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_noticesColumn);

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The buttons can wrap onto a second line, so the height needed depends on the width given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_state, &WatchFoldersListState::changed, this, &WatchFoldersListView::refresh);
    // Nothing has been loaded yet, so this first pass shows the empty list; showEvent fetches the
    // stored folders.
    refresh();
}

void WatchFoldersListView::addFolder(const RailGhostButton* opener, const std::optional<QString>& startingAt)
{
    // The state's addFolder returns nothing, so the new folder is recognised as the id that was
    // not there before. After a cancel or a refusal there is no such id, and the focus is left
    // alone.
    QSet<QUuid> before;
    for (const WatchFolder& folder : m_state->folders())
        before.insert(folder.id);
    const QString openerPlace = KeyboardReturn::place(opener);
    m_state->addFolder(startingAt);
    for (const WatchFolder& folder : m_state->folders())
        if (!before.contains(folder.id)) {
            // The row already exists here: the state emits changed before addFolder returns, and
            // refresh runs within that signal.
            KeyboardReturn::handOn(window(), openerPlace, row(folder.id));
            return;
        }
}

void WatchFoldersListView::chooseAgain(const QUuid& id)
{
    // The path is read afresh on each call and returned as a copy, so the two results can be
    // compared although the state changes its list in between. A cancelled or refused choice
    // leaves the path the same.
    const auto where = [this, &id]() -> std::optional<QString> {
        for (const WatchFolder& folder : m_state->folders())
            if (folder.id == id)
                return folder.folder;
        return std::nullopt;
    };
    const std::optional<QString> before = where();
    m_state->chooseAgain(id);
    // Found again, the folder's notice and its button go: its row takes the keys.
    if (where() != before)
        KeyboardReturn::handOn(window(), chooseAgainPlace(id), row(id));
}

void WatchFoldersListView::requestRemoval(const QUuid& id)
{
    WatchFolderRow* removing = row(id);
    if (!removing)
        return;
    // Place and position have to be read now. If the user agrees, refresh deletes the row during
    // requestRemoval, and `removing` must not be used after that.
    const QString removePlace = KeyboardReturn::place(removing->removeButton());
    const qsizetype at = rows().indexOf(removing);
    m_state->requestRemoval(id);
    // A row that is still there means the folder was kept, so the focus need not move.
    if (row(id))
        return;
    // The keys that stopped the folder go to the row that moved up into its place, else to the
    // one before it, else to "Add a folder…".
    const QList<WatchFolderRow*> left = rows();
    // QList::value gives null for an index out of range, even -1. With three rows, removing the
    // one at 1 picks the row now at 1; removing the one at 2 finds nothing there and takes the row
    // at 1. Removing the only row tries 0 and -1, gets null and falls back to m_add.
    WatchFolderRow* next = left.value(at, left.value(at - 1));
    KeyboardReturn::handOn(window(), removePlace, next ? static_cast<QWidget*>(next->removeButton()) : m_add);
}

// Both the code that makes the button and the code that hands its focus on build the place here,
// so the two strings match even after the button has been deleted.
QString WatchFoldersListView::chooseAgainPlace(const QUuid& id)
{
    return QStringLiteral("watchFoldersList.chooseAgain.") + id.toString(QUuid::WithoutBraces);
}

void WatchFoldersListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They do not reload; a show made by the program does, which picks up folders stored
    // elsewhere in the meantime.
    if (!event->spontaneous())
        m_state->load();
}

QList<WatchFolderRow*> WatchFoldersListView::rows() const
{
    // Read from the layout, not from m_rows, because callers need the order on screen.
    QList<WatchFolderRow*> shown;
    for (int i = 0; i < m_rowsColumn->count(); ++i) {
        if (auto* row = qobject_cast<WatchFolderRow*>(m_rowsColumn->itemAt(i)->widget()))
            shown.append(row);
    }
    return shown;
}

void WatchFoldersListView::refresh()
{
    refreshRows();
    refreshNotices();
    updateGeometry();
}

void WatchFoldersListView::refreshRows()
{
    const QList<WatchFolder>& folders = m_state->folders();
    QSet<QUuid> listed;
    for (const WatchFolder& folder : folders)
        listed.insert(folder.id);
    // Rows of folders that are gone are deleted before the rest are placed, so the layout
    // positions compared below count only listed folders.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!listed.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = 0; index < folders.size(); ++index) {
        const WatchFolder& folder = folders.at(index);
        WatchFolderRow* row = m_rows.value(folder.id);
        if (!row) {
            // The lambdas outlive this pass, while `folder` refers into the state's list, so they
            // capture a copy of the id.
            const QUuid id = folder.id;
            // An edit is written at once, but the stop callback only queues requestRemoval. That
            // call can delete this row, which must not happen while the row's own handler is still
            // running.
            row = new WatchFolderRow(
                folder, m_state->customPresets(), m_store,
                [this](const WatchFolder& changed) { m_state->write(changed); },
                [this, id] { QTimer::singleShot(0, this, [this, id] { requestRemoval(id); }); }, this);
            // Each folder's remove button is a place of its own: the keys that removed one go to
            // its neighbour, not to the first row's.
            KeyboardReturn::setPlace(row->removeButton(),
                                     row->removeButton()->objectName() + QLatin1Char('.') + id.toString(QUuid::WithoutBraces));
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this, [this, id, row](const QPoint& at) {
                openContextMenu(id, row->mapToGlobal(at));
            });
            m_rows.insert(id, row);
        } else {
            row->setCustomPresets(m_state->customPresets());
            // A row is updated in place, not made again, so it keeps its focus. A switch that the
            // state refused is also set back here, since the stored folder is still off.
            row->setFolder(folder);
        }
        // Rows before `index` are already in place, so moving this one is enough. With A, B shown
        // and B, A wanted, B moves to 0 and A is then found at 1. A new row has indexOf -1 and is
        // therefore inserted.
        if (m_rowsColumn->indexOf(row) != index) {
            m_rowsColumn->removeWidget(row);
            m_rowsColumn->insertWidget(index, row);
        }
        row->show();
    }
    m_empty->setVisible(folders.isEmpty());
}

void WatchFoldersListView::refreshNotices()
{
    // One string for each notice, with its kind in front, serves as a fingerprint of what is
    // shown. Unreachable folders add their id, because "/a/in" and "/b/in" give the same text but
    // need buttons for different folders.
    QStringList wanted;
    if (m_state->rejection())
        wanted << QStringLiteral("danger ") + *m_state->rejection();
    for (const WatchFolderStore::Refusal& refusal : m_state->refusedOnLoad())
        wanted << QStringLiteral("warning ") + WatchFoldersListState::refusedText(refusal);
    for (const WatchFolder& folder : m_state->unreachableOnLoad())
        wanted << QStringLiteral("unreachable ") + folder.id.toString() + WatchFoldersListState::unreachableText(folder);
    // Rebuilt only when what they say changes, so a focused "Choose again…" is not pulled away.
    if (wanted == m_shownNotices)
        return;
    m_shownNotices = wanted;
    // takeAt passes the item to the caller, and deleting an item does not delete its widget, so
    // widgets are deleted separately. For an unreachable folder the item is the QHBoxLayout
    // itself: its contents go first, then `delete item` removes the layout.
    while (QLayoutItem* item = m_noticesColumn->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* layout = item->layout()) {
            while (QLayoutItem* inner = layout->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
    using Tone = WatchFolderNotice::Tone;
    // The notices are added in the same order as the strings in `wanted`.
    if (m_state->rejection())
        m_noticesColumn->addWidget(new WatchFolderNotice(*m_state->rejection(), Tone::danger, m_store, this));
    for (const WatchFolderStore::Refusal& refusal : m_state->refusedOnLoad())
        m_noticesColumn->addWidget(
            new WatchFolderNotice(WatchFoldersListState::refusedText(refusal), Tone::warning, m_store, this));
    for (const WatchFolder& folder : m_state->unreachableOnLoad()) {
        // The notice must stay at 0 and the button at 1 in this line: notices() and
        // chooseAgainButtons() fetch them by those positions.
        auto* line = new QHBoxLayout;
        line->setSpacing(spacing);
        line->addWidget(new WatchFolderNotice(WatchFoldersListState::unreachableText(folder), Tone::warning, m_store, this),
                        1, Qt::AlignTop);
        auto* again = new RailGhostButton(QStringLiteral("Choose again…"), {}, m_store, this);
        again->setObjectName(QStringLiteral("watchFoldersList.chooseAgain"));
        Tip::attach(again, TipContent::exempt(textButtonExemption), m_store);
        const QUuid id = folder.id;
        // The notices are made again whenever one changes: the keys find this folder's button
        // again by its place.
        KeyboardReturn::setPlace(again, chooseAgainPlace(id));
        connect(again, &QAbstractButton::clicked, this, [this, id] {
            // Queued because a successful choice rebuilds the notices and deletes the very button
            // that was clicked.
            QTimer::singleShot(0, this, [this, id] { chooseAgain(id); });
        });
        line->addWidget(again, 0, Qt::AlignTop);
        m_noticesColumn->addLayout(line);
    }
}

QList<WatchFolderNotice*> WatchFoldersListView::notices() const
{
    QList<WatchFolderNotice*> ordered;
    for (int i = 0; i < m_noticesColumn->count(); ++i) {
        QLayoutItem* item = m_noticesColumn->itemAt(i);
        // A notice is either a direct item or the first widget of an unreachable folder's line.
        // For a line item->widget() is null, and qobject_cast passes null through, so the second
        // branch is reached.
        if (auto* notice = qobject_cast<WatchFolderNotice*>(item->widget()))
            ordered.append(notice);
        else if (item->layout())
            if (auto* notice = qobject_cast<WatchFolderNotice*>(item->layout()->itemAt(0)->widget()))
                ordered.append(notice);
    }
    return ordered;
}

QList<RailGhostButton*> WatchFoldersListView::chooseAgainButtons() const
{
    QList<RailGhostButton*> buttons;
    for (int i = 0; i < m_noticesColumn->count(); ++i) {
        // Only the lines of unreachable folders are layouts; the other notices are plain widgets
        // and are skipped.
        if (QLayout* line = m_noticesColumn->itemAt(i)->layout())
            buttons.append(qobject_cast<RailGhostButton*>(line->itemAt(1)->widget()));
    }
    return buttons;
}

namespace {

ShortFileMenu menuFor(const WatchFolder& folder, FileRevealer* revealer, std::function<void()> stop)
{
    ShortFileMenu menu;
    // The path is set only when there is something to reveal it with.
    if (revealer)
        menu.path = folder.folder;
    menu.removeTitle = QStringLiteral("Stop Watching…");
    menu.onRemove = std::move(stop);
    menu.revealer = revealer;
    return menu;
}

}

QStringList WatchFoldersListView::contextMenuOutline(const QUuid& id) const
{
    // Goes through the same menuFor as the real menu, with an empty stop action because the
    // outline only lists the rows. An id that is not listed gives an empty list.
    for (const WatchFolder& folder : m_state->folders()) {
        if (folder.id == id)
            return MenuPlan::outline(menuFor(folder, m_revealer, {}).rows());
    }
    return {};
}

void WatchFoldersListView::openContextMenu(const QUuid& id, const QPoint& at)
{
    for (const WatchFolder& folder : m_state->folders()) {
        if (folder.id != id)
            continue;
        QMenu menu(this);
        menuFor(folder, m_revealer, [this, id] {
            // Queued so that the confirmation does not open from inside the menu's own action
            // handler.
            QTimer::singleShot(0, this, [this, id] { requestRemoval(id); });
        }).addTo(menu);
        menu.exec(at);
        // The state's list may have changed while the menu was open, so the loop must end here and
        // not step on through it.
        return;
    }
}
