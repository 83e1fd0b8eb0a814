#pragma once
// Gives one window five keys of its own: Escape, Return (and the keypad's Enter), Space and the
// four arrows. An application event filter, installed while the host widget is shown and removed
// when it is hidden, looks at every key the application delivers, keeps only those meant for the
// host's window with no window-modal dialog or popup over it, and asks one of the host's
// closures whether it wants the key. A closure that answers true has consumed the key: nobody
// else sees it, and no menu shortcut fires for it. A closure that answers false, and every key
// that is not claimed, goes on along the normal path unchanged.
//
// The four groups, tried in order (Ctrl, Alt and Meta are the command modifiers; Caps Lock, the
// keypad flag and the group switch are ignored):
//   Return / keypad Enter, no modifiers: onReturn, unless a text field or button has the focus.
//   Space, no modifiers, first press only: onSpace, unless a text field or button has the focus.
//   Arrows, Shift allowed: onArrow(move, Shift held), unless a text field or a control that
//     moves with arrows has the focus (a slider, a list, a tab bar, or a widget whose
//     "ownsArrowKeys" property is true: it also keeps Space and Return).
//   Escape, no modifiers: in a text field, fieldFirst decides whether the field alone gets it;
//     otherwise handle.
//
// A menu of the window's menu bar that Escape closes takes that Escape only: it closes as a
// click elsewhere closes it, and the keyboard goes back to where it was before the menu. (Qt
// would leave the bar holding the keyboard to walk its titles, so that the next Escape, the
// arrows and the letters went to the bar.) That holds for a menu opened from the keys as well
// (Alt and its letter, F10, the bar's own arrows). While the bar itself holds the keyboard (a
// lone Alt gave it), every key is the bar's.
//
// Qt asks twice for each key press (the shortcut override, then the key press) and hands an
// ignored key to every parent again through the application filters; the verdict is made once,
// at the first sight of a press, and kept for its other deliveries. Main thread; allocates
// nothing per event.

#include "BrevixUI/AppModel/TileMove.h"
#include "BrevixUI/WindowInput/WhileShownFilter.h"

#include <QEvent>
#include <QPointer>

#include <functional>

class QKeyEvent;

class SelectionEscape final : public WhileShownFilter
{
    Q_OBJECT
public:
    struct Closures {
        std::function<bool()> handle;     // Escape outside text fields; true = consumed
        std::function<bool()> fieldFirst; // Escape in a text field; true = only the field gets it
        std::function<bool()> onReturn;
        std::function<bool()> onSpace;
        std::function<bool(TileMove, bool extend)> onArrow;
    };

    // Follows the host's showing and hiding; the host's window is the one whose keys are taken.
    // Until the first update every closure answers false.
    explicit SelectionEscape(QWidget* host);

    // Copies all five closures in (none left over from an earlier update); an unset one answers
    // false.
    void update(Closures closures);

protected:
    bool applicationEvent(QObject* watched, QEvent* event) override;

private:
    enum class Verdict { pass, consume, fieldOnly };
    // One key press as Qt delivers it several times over.
    struct Press {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        bool autoRepeat = false;
        bool operator==(const Press&) const = default;
    };

    bool keyEvent(QObject* watched, QKeyEvent* event);
    bool closesMenuOfTheBar(QObject* watched, const QKeyEvent& event) const;
    Verdict decide(QObject* watched, const QKeyEvent& event) const;

    Closures m_closures;
    // What had the keyboard when the window's menu bar took it (a menu opened from the keys).
    QPointer<QWidget> m_beforeBar;
    bool m_remembered = false;
    Press m_press;
    Verdict m_verdict = Verdict::pass;
};
