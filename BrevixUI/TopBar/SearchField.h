// The rounded search field of the top strip: a magnifier, a frameless text box bound to the app
// model's search text, a clear button while searching and the funnel that opens the status
// filter (FilterPopover). The field keeps no search of its own; it edits the model and shows
// what the model holds (SearchFieldPlan), recomputed once per event-loop turn.
//
// The widget is 366 x 34: the 360 x 28 field inset by 3 on every side for the glow ring that
// shows while searching. Border, ring and clear button ease over 0.12 s, at once with reduced
// motion. With an empty batch the field is dimmed, disabled and hinted "Add pictures first".
//
// Reactions, to changes only (never when the field first shows): the batch emptied clears the
// text; a focus request focuses the text box only if the batch had pictures at the last plan;
// every focus change is written to the model's searchFocused. Escape in the text box empties a
// non-empty text (spaces count), else gives the keyboard back to the window; Return does
// nothing. A pasted line break becomes a space. Main thread.
#pragma once

#include "BrevixUI/TopBar/FixedTextWidth.h"
#include "BrevixUI/TopBar/SearchFieldPlan.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppModel;
class DefaultsStore;
class FilterPopover;
class PlanRefresh;
class QAbstractAnimation;
class QLineEdit;
class SearchClearButton;
class SearchFunnelButton;

class SearchField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double searchAmount READ searchAmount WRITE setSearchAmount)

public:
    SearchField(AppModel& model, DefaultsStore& store, QWidget* parent = nullptr);

    const SearchFieldPlan& plan() const { return m_plan; }
    QLineEdit* editor() const { return m_editor; }
    SearchClearButton* clearButton() const { return m_clear; }
    SearchFunnelButton* funnelButton() const { return m_funnel; }
    // The status filter's popover while it is open.
    FilterPopover* popover() const;
    bool funnelShown() const;

    // 0 while not searching, 1 while searching, in between as the change eases.
    double searchAmount() const { return m_searchAmount; }
    void setSearchAmount(double amount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void apply(const SearchFieldPlan& plan);
    void placeChildren();
    void focusRequested();
    void toggleFilter();
    void textEdited();
    void clearSearch();
    double symbolSide() const;
    QSizeF fieldSize() const;

    AppModel& m_model;
    DefaultsStore& m_store;
    PlanRefresh* m_refresh;
    SearchFieldPlan m_plan;
    bool m_hasPlan = false;
    QLineEdit* m_editor;
    SearchClearButton* m_clear;
    SearchFunnelButton* m_funnel;
    QPointer<FilterPopover> m_popover;
    double m_searchAmount = 0;
    QPointer<QAbstractAnimation> m_easing;
    bool m_focused = false;
    FixedTextWidth m_placeholderWidth{QString::fromLatin1(SearchFieldPlan::placeholder), &UIFont::inkWidth};
};
