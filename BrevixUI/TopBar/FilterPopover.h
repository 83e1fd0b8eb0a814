// The status filter's popover, hung under the search field's funnel: the heading "SHOW" and one
// row per filter with its count (FilterChoices), 232 wide inside 8 of padding. The rows follow
// the model while the popover is open. Choosing a row sets the model's filter when it differs,
// then closes the popover. Keyboard: Up and Down move between the rows, Space, Return or Enter
// choose, Escape closes. Main thread.
#pragma once

#include "BrevixUI/Rail/RailPopover.h"
#include "BrevixUI/TopBar/FilterChoices.h"

#include <QAbstractButton>
#include <QList>

class AppModel;
class DefaultsStore;
class PlanRefresh;

// One choice: a "✓" in the accent's ink in a 14 pt column (empty when not chosen), the label in
// "text1", the count in "text3" at the trailing end; "controlRest" behind it under the pointer.
class FilterRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double checkColumn = 14;
    static constexpr double spacing = 8;
    static constexpr double paddingV = 6;
    static constexpr double paddingH = 8;
    static constexpr double radius = 4;
    static constexpr double textSize = 13;
    static constexpr double countSize = 11;

    FilterRow(DefaultsStore& store, QWidget* parent = nullptr);

    const FilterChoices::Row& row() const { return m_row; }
    void setRow(const FilterChoices::Row& row);
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DefaultsStore& m_store;
    FilterChoices::Row m_row;
    bool m_hovering = false;
};

class FilterPopover : public RailPopover {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 232;
    static constexpr int padding = 8;
    static constexpr double headingSize = 11;
    static constexpr double headingTracking = 0.6;
    static constexpr const char* heading = "SHOW";

    FilterPopover(AppModel& model, DefaultsStore& store, QWidget* parent = nullptr);

    const QList<FilterRow*>& rows() const { return m_rows; }
    // Gives the keyboard to the row of the filter in effect (the popover was opened from the keyboard).
    void focusChosenRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void choose(AppModelTypes::SearchFilter filter);
    void moveFocus(int step);

    AppModel& m_model;
    QList<FilterRow*> m_rows;
    PlanRefresh* m_refresh;
};
