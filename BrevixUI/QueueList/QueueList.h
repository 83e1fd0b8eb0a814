// The list layout of the queue: the rename bar's place (shown while renaming with pictures
// selected), the head, and one row per shown picture in a scroll area, or one line naming the
// search when it hides every picture. It reads the app model and updates at most once per
// event-loop turn, keeping each row by its picture's id, so an open rename and the scroll
// position survive a running batch. When the keyboard cursor moves to another picture, that
// row is scrolled into view by the least movement. Row thumbnails come from the window's
// thumbnail cache, asked when a row's thumbnail is painted, so only rows in view start decodes
// (off the main thread); each picture the cache stores repaints them. The rows are one Tab stop
// with the focus ring (the head's buttons and the cursor row's status mark are the only others).
#pragma once

#include "BrevixUI/QueueRow/RowDensity.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
struct BatchItem;
class DefaultsStore;
class NoMatchLine;
class QueueListHead;
class QueueRow;
class RenameBar;
class QVBoxLayout;
class ScrollIfInteractive;
class ThumbnailCache;

class QueueList : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidePadding = 24;
    static constexpr int headTop = 16;
    static constexpr int rowsBottom = 16;
    static constexpr int renameBarBelow = 12;
    static constexpr int noMatchPadding = 24;

    QueueList(AppModel& model, ThumbnailCache& thumbnails, DefaultsStore& store, RowDensity density, bool interactive,
              QWidget* parent = nullptr);

    // The main window's rename flag: the bar shows while it is set and pictures are selected.
    void setRenaming(bool renaming);
    // Asked by a menu's "Rename N Pictures…": the owner sets its flag (and calls setRenaming).
    std::function<void()> onRenameSelection;

    void setDensity(RowDensity density);

    // Brings the list up to date now instead of on the next turn of the event loop.
    void refreshNow();

    QueueListHead* head() const { return m_head; }
    NoMatchLine* noMatchLine() const { return m_noMatch; }
    QWidget* renameBarSlot() const { return m_renameSlot; }
    RenameBar* renameBar() const { return m_renameBar; }
    ScrollIfInteractive* scroller() const { return m_scroller; }
    // The rows in the order shown.
    QList<QueueRow*> rows() const;
    QueueRow* row(int id) const { return m_rows.value(id); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();
    void refresh();
    void keyboardPictureMoved();
    void followKeyboardCursor();
    void showMenu(int id, const QPoint& at);
    void toggle(int id);
    QImage thumbnailOf(const BatchItem& item) const;
    void thumbnailsChanged();

    AppModel& m_model;
    QPointer<ThumbnailCache> m_thumbnails;
    DefaultsStore& m_store;
    RowDensity m_density;
    bool m_renaming = false;
    bool m_refreshPending = false;
    QWidget* m_renameSlot;
    RenameBar* m_renameBar;
    QueueListHead* m_head;
    ScrollIfInteractive* m_scroller;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rowsLayout;
    NoMatchLine* m_noMatch;
    QHash<int, QueueRow*> m_rows;
    QList<int> m_order;
};

// The list for the main window's stage, interactive, its density following the "rowDensity"
// preference live. `thumbnails` is the window's cache; without one the list keeps its own.
QWidget* makeQueueListView(AppModel& model, DefaultsStore& store, ThumbnailCache* thumbnails, QWidget* parent);
