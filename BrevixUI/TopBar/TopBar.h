// The strip across the top of the main window: an empty lead-in, the wordmark, Undo and Redo,
// and at the trailing end "Clear all" (while the batch has pictures), "?" for the feature
// catalogue and the lock for the privacy note; the search field lies beneath the row, its padded
// box centred. It is a view of the app model (TopBarPlan, recomputed at most once a turn) and
// keeps only its two popover flags. The search field is the caller's widget: the strip adopts it
// and gives it the field's box grown by its glow margin. Main thread.
#pragma once

#include "BrevixUI/TopBar/StripButtons.h"
#include "BrevixUI/TopBar/StripPopovers.h"
#include "BrevixUI/TopBar/TopBarPlan.h"
#include "DesignKit/ViewPattern/KeyedWidgets.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppModel;
class DefaultsStore;
class PlanRefresh;

class TopBar : public QWidget {
    Q_OBJECT

public:
    static const QString accessibleGroupName;
    static const QString searchProbeText;

    TopBar(AppModel& model, DefaultsStore& store, QWidget* searchField, QWidget* parent = nullptr);
    ~TopBar() override;

    // An empty widget of the search field's size (its box and glow margin), for a strip built
    // without the field.
    static QWidget* fieldPlaceholder();

    const TopBars::Plan& plan() const { return m_plan; }
    TopBars::Geometry partsGeometry() const;
    StripButton* button(TopBars::Control control) const { return m_buttons.widget(control); }
    QWidget* wordmark() const { return m_wordmark; }
    QWidget* searchField() const { return m_searchField; }

    bool helpShown() const { return m_helpShown; }
    bool lockShown() const { return m_lockShown; }
    void setHelpShown(bool shown);
    void setLockShown(bool shown);
    StripPopover* helpPopover() const { return m_helpPopover; }
    StripPopover* lockPopover() const { return m_lockPopover; }

    // Reads the model now instead of at the next turn (tests, proofs).
    void refreshNow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void relayout();
    void placeParts();
    void followUndoManager();
    void press(TopBars::Control control);
    StripButton* make(const TopBars::Button& button);
    // Opens (`make` gives the popover, parented by its opener) or closes one popover and its flag.
    void showPopover(bool& flag, QPointer<StripPopover>& popover, bool shown,
                     const std::function<StripPopover*()>& make, const std::function<void()>& onClosed);

    AppModel& m_model;
    DefaultsStore& m_store;
    QWidget* m_searchField;
    QWidget* m_wordmark;
    PlanRefresh* m_refresh;
    TopBars::Plan m_plan;
    bool m_planned = false;
    KeyedWidgets<TopBars::Control, StripButton> m_buttons;
    QList<QMetaObject::Connection> m_undoConnections;
    bool m_helpShown = false;
    bool m_lockShown = false;
    QPointer<StripPopover> m_helpPopover;
    QPointer<StripPopover> m_lockPopover;
};
