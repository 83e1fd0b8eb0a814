// The one-line strip of actions on a multi-selection: "3 selected", then Select all (or Deselect
// all), Rename…, Save N, Remove, Show in File Manager and Deselect, with thin dividers
// (SelectionBarPlan). It keeps nothing but its buttons' hover; each press goes to the host's
// closure. Without onSelectAll or onRename that button and its divider are left out. The bar
// draws no background and takes its fitting size; its host places it, and may give it a room
// narrower than the whole row: then the trailing buttons go into a "More" menu at the row's end
// (SelectionBars::fit), so every action stays in reach at every text size. Spoken as one
// container named like the count; tagged "selbar" for the contract check. Main thread.
#pragma once

#include "BrevixUI/SelectionBars/SelectionBarPlan.h"

#include <QHash>
#include <QWidget>

#include <functional>

class DefaultsStore;
class QMenu;
class SelectionBarButton;

struct SelectionBarActions
{
    std::function<void()> onSelectAll; // empty: no select-all button
    std::function<void()> onRename;    // empty: no Rename button
    std::function<void()> onSave;
    std::function<void()> onRemove;
    std::function<void()> onReveal;
    std::function<void()> onDeselect;
};

class SelectionBar : public QWidget {
    Q_OBJECT

public:
    SelectionBar(qint64 count, qint64 savableCount, bool isAllSelected, SelectionBarActions actions,
                 DefaultsStore& store, QWidget* parent = nullptr);

    // New numbers from the host: captions change in place, so hover and focus stay.
    void setValues(qint64 count, qint64 savableCount, bool isAllSelected);

    const QList<SelectionBarItem>& plan() const { return m_items; }
    // The buttons in the More menu, in row order (none while the row fits its room).
    const QList<SelectionBarItem>& folded() const { return m_folded; }
    // The button of a part; none for the count, the dividers and parts left out.
    SelectionBarButton* button(SelectionBarPart part) const { return m_buttons.value(part); }
    SelectionBarButton* moreButton() const { return m_more; }
    // The More menu as its button opens it: one entry per folded button, enabled as it is.
    QMenu* openMoreMenu();

    // The room the host gives the row (unbounded at first); the row folds to fit it.
    void setRoom(double room);
    // The whole row's width, nothing folded.
    double fullWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void replan();
    void placeButtons();
    // Rows taller than the plan (a host's fixed height) keep the items on the middle line.
    double middleOffset() const;
    SelectionBarFonts fonts() const;

    SelectionBarValues m_values;
    SelectionBarActions m_actions;
    DefaultsStore& m_store;
    double m_room;
    QList<SelectionBarItem> m_items;
    QList<SelectionBarItem> m_folded;
    SelectionBarButton* m_more = nullptr;
    QSizeF m_size;
    QHash<SelectionBarPart, SelectionBarButton*> m_buttons;
};
