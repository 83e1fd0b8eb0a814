// The crop editor's row of controls (CropBarPlan), docked in the window's chrome (theme tokens,
// no background) or floating over the picture. It keeps no copy of the framing: each control
// reads the owner's crop when it acts, and everything else goes to the owner's hooks. The guide
// menu writes the "cropOverlay" preference itself. Escape presses Apply, except while the search
// field has focus. Each control is one Tab stop; the turn control and the menus opened from the
// keyboard take the keys with them (the panel's first button, the menu's ticked row), and Escape
// in them gives the keys back to their control. Tagged "crop.bar". Main thread.
#pragma once

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixUI/CropBar/CropBarPlan.h"
#include "BrevixUI/CropBar/TurnPanelView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CropBarButton;
class DefaultsStore;
class QHBoxLayout;
class RailPopover;
class QShortcut;

struct CropBarHooks
{
    std::function<CropChoice()> crop;
    std::function<void(const CropChoice&)> setCrop;
    std::function<int()> batchCount;
    std::function<Orientation()> orientation;
    std::function<void(Orientation)> onTurn;
    std::function<double()> straighten;
    std::function<void(double)> onStraighten;
    std::function<void(bool)> onStraightenGesture; // optional
    std::function<void()> onBack;
    std::function<std::optional<SizeShape>()> ownShape;      // optional
    std::function<void(SizeShape)> onPickOwnShape;           // empty: no shape menu
    std::function<void(const CropChoice&)> onApplyToAll;
    std::function<void()> onClose;
    std::function<bool()> searchIsFocused;                   // optional: never focused
};

class CropBar : public QWidget {
    Q_OBJECT

public:
    CropBar(CropBarHooks hooks, bool docked, DefaultsStore& store, QWidget* parent = nullptr);
    ~CropBar() override;

    // Reads the owner's values again: the plan's items, the turn panel's orientation and angle.
    void refresh();
    const QList<CropBarItem>& items() const { return m_items; }
    CropBarButton* button(CropBarPart part) const;
    // The control's effect, as a click gives it (menus: the row's index).
    void trigger(CropBarPart part);
    void pickShape(int row);
    void pickGuide(int row);
    bool isTurning() const { return m_turning; }
    void setTurning(bool turning);
    TurnPanelView* turnPanel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    CropBarValues values() const;
    void openMenu(CropBarPart part);

    CropBarHooks m_hooks;
    bool m_docked;
    DefaultsStore& m_store;
    QList<CropBarItem> m_items;
    QHBoxLayout* m_row = nullptr;
    QList<QWidget*> m_widgets;
    QShortcut* m_escape = nullptr;
    bool m_turning = false;
    QPointer<RailPopover> m_popup;
    QPointer<TurnPanelView> m_panel;
};
