// The History window's content: 520 points wide and at least 560 tall on "canvas". With entries:
// the total saved (its per cent, then the bytes saved and the file count), the Clear button at
// its top trailing corner, a rule and the list of finished batches, newest first; without: a
// clock and "Nothing saved yet." alone.
//
// The shown entries are the window's own: removing a row takes it out at once (the total
// follows) and then tells `onRemove`; Clear asks first, in a window-modal question whose default
// is Cancel, and runs `onClear` only on "Clear History". The list takes the keyboard: Up and Down
// move between rows, the Menu key or Shift+F10 opens the row's menu ("Remove from History"), as a
// right-click does. Texts are plain, one line each, destinations elided in the middle; fonts
// follow the text scale, colours the window's theme and scheme. Main thread.
#pragma once

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixUI/HistoryWindow/HistoryPlan.h"
#include "BrevixUI/ShortFileMenu/MenuPlan.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class DefaultsStore;
class HistoryList;
class QMenu;
class RailGhostButton;
class ScrollIfInteractive;

class HistoryWindow : public QWidget
{
public:
    static constexpr int width = 520;
    static constexpr int minimumHeight = 560;

    HistoryWindow(QList<SessionHistory::Entry> entries, std::function<void()> onClear,
                  std::function<void(const QUuid&)> onRemove, DefaultsStore& store, QWidget* parent = nullptr);

    const QList<SessionHistory::Entry>& entries() const { return m_entries; }
    // The plan as drawn now.
    HistoryPlan::Plan plan() const;

    // Takes every entry with that id out of the window, then tells onRemove.
    void remove(const QUuid& id);
    // The date text of a row.
    static QString dateText(const QDateTime& finishedAt, const QDateTime& now);

    // Asks whether to clear; the question stays open (window-modal) until answered.
    void askToClear();
    bool confirmingClear() const { return m_question != nullptr; }
    QMessageBox* clearQuestion() const { return m_question; }

    // The row menu of one entry, as its rows.
    QList<MenuRow> rowMenu(const QUuid& id);
    // How a row's menu is shown; by default it runs at `at` until closed. Tests replace it.
    std::function<void(QMenu& menu, const QPoint& at)> showMenu;

    RailGhostButton* clearButton() const { return m_clear; }
    HistoryList* list() const { return m_list; }
    ScrollIfInteractive* scroller() const { return m_scroller; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place();
    void openMenu(int row, const QPoint& at);
    double scale() const;
    int headerHeight() const;

    DefaultsStore& m_store;
    QList<SessionHistory::Entry> m_entries;
    std::function<void()> m_onClear;
    std::function<void(const QUuid&)> m_onRemove;
    HistoryPlan::Plan m_plan;
    RailGhostButton* m_clear;
    HistoryList* m_list;
    ScrollIfInteractive* m_scroller;
    QPointer<QMessageBox> m_question;
};

// The rows, painted; one Tab stop whose current row the arrows move. Tab or Backtab bringing the
// keys rings the current row (the design's focus ring along its inside edge), and the ring follows
// the row the arrows move to; the keys handed to the list as the window opens show none.
class HistoryList : public QWidget
{
public:
    HistoryList(DefaultsStore& store, QWidget* parent = nullptr);

    void setRows(QList<HistoryPlan::Row> rows);
    const QList<HistoryPlan::Row>& rows() const { return m_rows; }
    // The row the keyboard is on; -1 for none.
    int current() const { return m_current; }
    void setCurrent(int row);
    int rowHeight() const;
    QRect rowRect(int row) const;
    int rowAt(const QPoint& point) const;
    // Whether the current row shows the focus ring now.
    bool ringed() const { return m_ringed; }

    // Asked to open the menu of a row at a global position.
    std::function<void(int row, const QPoint& at)> onMenu;
    // Told when the current row changes, to keep it in view.
    std::function<void(int row)> onCurrent;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double scale() const;
    void openMenuOfCurrent();

    DefaultsStore& m_store;
    QList<HistoryPlan::Row> m_rows;
    int m_current = -1;
    bool m_ringed = false;
};
