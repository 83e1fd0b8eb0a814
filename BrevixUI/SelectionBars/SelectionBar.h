// The one-line strip of actions on a multi-selection: "3 selected", then Select all (or Deselect
// all), Rename…, Save N, Remove, Show in File Manager and Deselect, with thin dividers
// (SelectionBarPlan). It keeps nothing but its buttons' hover; each press goes to the host's
// closure. Without onSelectAll or onRename that button and its divider are left out. The bar
// draws no background and takes its fitting size; its host places it. Spoken as one container
// named like the count; tagged "selbar" for the contract check. Main thread.
#pragma once

#include "BrevixUI/SelectionBars/SelectionBarPlan.h"

#include <QHash>
#include <QWidget>

#include <functional>

class DefaultsStore;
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
    // The button of a part; none for the count, the dividers and parts left out.
    SelectionBarButton* button(SelectionBarPart part) const { return m_buttons.value(part); }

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
    QList<SelectionBarItem> m_items;
    QSizeF m_size;
    QHash<SelectionBarPart, SelectionBarButton*> m_buttons;
};
