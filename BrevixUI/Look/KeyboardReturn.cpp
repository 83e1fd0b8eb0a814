#include "BrevixUI/Look/KeyboardReturn.h"

#include "BrevixUI/Look/ReadingOrder.h"
#include "DesignKit/MainThread.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <utility>

namespace {

const char* const placeProperty = "keyboardPlace";

bool takesKeys(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
        && !widget->focusProxy();
}

// Whether `widget` can still hold the keys it had (a view that takes them by a click only too).
bool canHold(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// `widget`, or its first Tab stop when it takes no keys itself; none when neither is on screen.
QWidget* stopOf(QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return nullptr;
    if (takesKeys(widget))
        return widget;
    const QList<QWidget*> stops = ReadingOrder::tabStops(widget);
    return stops.isEmpty() ? nullptr : stops.first();
}

// A control on screen in `place`, searched in `root` and what it holds.
QWidget* standingIn(QWidget* root, const QString& place)
{
    if (place.isEmpty() || !root->isVisible())
        return nullptr;
    if (takesKeys(root) && KeyboardReturn::place(root) == place)
        return root;
    for (QWidget* stop : ReadingOrder::tabStops(root))
        if (KeyboardReturn::place(stop) == place)
            return stop;
    return nullptr;
}

// What one window's keys are doing.
struct Keys
{
    QPointer<QWidget> holder; // the widget that had them last (the window itself included)
    QMetaObject::Connection holderDeleted;
    QMetaObject::Connection windowDeleted;
    QPointer<QWidget> handedTo;
    QString awaited; // the place of a control that went with the keys, until one stands in it
};

class Tracker : public QObject
{
public:
    using QObject::QObject;

    static Tracker* instance;

    Keys& keys(QWidget* window)
    {
        auto found = m_windows.find(window);
        if (found != m_windows.end())
            return found->second;
        Keys& fresh = m_windows[window];
        fresh.windowDeleted = connect(window, &QObject::destroyed, this, [this, window] { m_windows.erase(window); });
        note(window, window->focusWidget());
        return fresh;
    }

    QWidget* returning(QWidget* window)
    {
        Keys& k = keys(window);
        if (QWidget* handed = stopOf(k.handedTo))
            return handed;
        if (k.awaited.isEmpty() && k.holder && (k.holder == window || canHold(k.holder)))
            return k.holder;
        return standingIn(window, k.awaited);
    }

    bool giveBack(QWidget* window)
    {
        Keys& k = keys(window);
        QWidget* to = returning(window);
        if (!to)
            return false;
        // The control that had the keys takes them as the window's activation gives them; one
        // that stands in for it or was handed them takes them as Tab would bring them (its ring
        // shows, a view scrolls it into sight).
        const bool same = to == k.holder && k.awaited.isEmpty() && !k.handedTo;
        give(window, to, same ? Qt::ActiveWindowFocusReason : Qt::TabFocusReason);
        return true;
    }

    void handOn(QWidget* window, const QString& fromPlace, QWidget* to)
    {
        if (!window || !to || fromPlace.isEmpty())
            return;
        Keys& k = keys(window);
        const bool holds = (k.holder && KeyboardReturn::place(k.holder) == fromPlace) || k.awaited == fromPlace;
        if (!holds)
            return;
        k.awaited.clear();
        k.handedTo = to;
        settle(window);
    }

    void setOwnActivation(QWidget* inside) { m_ownActivation.append(inside); }

    bool decidesItself(const QWidget* window) const
    {
        for (const QPointer<QWidget>& inside : m_ownActivation)
            if (inside && inside->window() == window)
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            // From the user's next key or click on, the keys are where the user finds them.
            if (event->spontaneous()) {
                for (auto& [window, k] : m_windows) {
                    k.awaited.clear();
                    k.handedTo.clear();
                }
                m_qtMovesOn = false;
            }
            break;
        case QEvent::FocusOut:
            focusOut(widget, static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusIn:
            focusIn(widget, static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::WindowDeactivate:
            if (widget->isWindow())
                note(widget, widget->focusWidget());
            break;
        case QEvent::Show:
            if (!widget->isWindow())
                shown(widget);
            break;
        case QEvent::Hide:
            hidden(widget, event->spontaneous());
            break;
        case QEvent::EnabledChange:
            // Switched off while it works (an import being read), on again once done.
            if (!widget->isEnabled())
                went(widget);
            else if (!widget->isWindow() && widget->isVisible())
                shown(widget);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void note(QWidget* window, QWidget* holder)
    {
        Keys& k = keys(window);
        disconnect(k.holderDeleted);
        k.holder = holder;
        // Deleted with the keys (a plan update while a panel is open, or the window not active):
        // its place waits for a stand-in from that moment, not from when the window looks again.
        if (holder && holder != window)
            if (const QString at = KeyboardReturn::place(holder); !at.isEmpty())
                k.holderDeleted = connect(holder, &QObject::destroyed, this, [this, window, at] {
                    if (auto found = m_windows.find(window); found != m_windows.end())
                        found->second.awaited = at;
                });
    }

    // The widget that had the keys of its window went from the screen, or was switched off.
    void went(QWidget* widget)
    {
        if (widget->isWindow())
            return;
        auto found = m_windows.find(widget->window());
        if (found == m_windows.end() || found->second.holder != widget)
            return;
        if (const QString at = KeyboardReturn::place(widget); !at.isEmpty())
            found->second.awaited = at;
    }

    void give(QWidget* window, QWidget* to, Qt::FocusReason reason)
    {
        Keys& k = keys(window);
        k.awaited.clear();
        k.handedTo.clear();
        note(window, to);
        m_giving = true;
        to->setFocus(reason);
        m_giving = false;
        note(window, window->focusWidget());
    }

    // Gives the keys to what was handed them, or to a stand-in, once one is on screen.
    void settle(QWidget* window)
    {
        if (m_giving)
            return;
        Keys& k = keys(window);
        if (QWidget* handed = stopOf(k.handedTo)) {
            give(window, handed, Qt::TabFocusReason);
            return;
        }
        if (QWidget* standIn = standingIn(window, k.awaited))
            give(window, standIn, Qt::TabFocusReason);
    }

    void focusOut(QWidget* widget, Qt::FocusReason reason)
    {
        m_qtMovesOn = false;
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || widget->isWindow())
            return;
        // Hidden or switched off with the keys: Qt moves them on to the next stop; the place
        // waits for what stands in it.
        if (!widget->isVisible() || !widget->isEnabled()) {
            if (const QString at = KeyboardReturn::place(widget); !at.isEmpty())
                keys(widget->window()).awaited = at;
            m_qtMovesOn = true;
        }
    }

    void focusIn(QWidget* widget, Qt::FocusReason reason)
    {
        QWidget* window = widget->window();
        Keys& k = keys(window);
        const bool movedOn = std::exchange(m_qtMovesOn, false);
        if (m_giving)
            return;
        // Another rule has given the keys on from inside this change (a window's home): the
        // change that ended there has been followed already.
        if (window->focusWidget() != widget)
            return;
        switch (reason) {
        case Qt::ActiveWindowFocusReason:
            // A window with a rule of its own asks where the keys were, and gives them on itself:
            // Qt's pick is not noted over them.
            if (decidesItself(window) || giveBack(window))
                return;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            if (movedOn)
                break;
            [[fallthrough]];
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::MenuBarFocusReason:
            k.awaited.clear();
            k.handedTo.clear();
            break;
        default:
            break;
        }
        note(window, widget);
        settle(window);
    }

    void shown(QWidget* widget)
    {
        QWidget* window = widget->window();
        auto found = m_windows.find(window);
        if (found == m_windows.end() || m_giving)
            return;
        Keys& k = found->second;
        if (k.handedTo && (widget == k.handedTo || widget->isAncestorOf(k.handedTo) || k.handedTo->isAncestorOf(widget))) {
            settle(window);
            return;
        }
        if (!k.awaited.isEmpty())
            if (QWidget* standIn = standingIn(widget, k.awaited))
                give(window, standIn, Qt::TabFocusReason);
    }

    void hidden(QWidget* widget, bool spontaneous)
    {
        if (!widget->isWindow()) {
            // Hidden with its minimised window, it comes back with it: nothing went.
            if (!spontaneous)
                went(widget);
            return;
        }
        // A pop-over closed: Qt gives the keys back to the window's focus widget, when it still
        // has one.
        if (widget->windowType() == Qt::Popup) {
            if (QWidget* owner = widget->parentWidget(); owner && m_windows.count(owner->window()))
                settle(owner->window());
        } else if (!spontaneous) {
            // Closed (not minimised): opened again, it starts afresh.
            if (auto found = m_windows.find(widget); found != m_windows.end()) {
                disconnect(found->second.holderDeleted);
                disconnect(found->second.windowDeleted);
                m_windows.erase(found);
            }
        }
    }

    QList<QPointer<QWidget>> m_ownActivation;
    // Keyed by window; a node map, so that a window's entry stays where it is while focus changes
    // made from inside a change add others.
    std::unordered_map<QWidget*, Keys> m_windows;
    bool m_qtMovesOn = false; // the widget with the keys went: the next focus-in is Qt's move
    bool m_giving = false;
};

Tracker* Tracker::instance = nullptr;

Tracker* tracker()
{
    KeyboardReturn::install();
    return Tracker::instance;
}

}

namespace KeyboardReturn {

void install()
{
    static QPointer<Tracker> installed;
    if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    DesignKit::requireMainThread("KeyboardReturn::install");
    installed = new Tracker(qApp);
    Tracker::instance = installed;
    qApp->installEventFilter(installed);
}

void setPlace(QWidget* control, const QString& place)
{
    control->setProperty(placeProperty, place);
}

QString place(const QWidget* control)
{
    const QVariant given = control->property(placeProperty);
    return given.isValid() ? given.toString() : control->objectName();
}

void handOn(QWidget* window, const QString& fromPlace, QWidget* to)
{
    DesignKit::requireMainThread("KeyboardReturn::handOn");
    if (Tracker* keys = tracker())
        keys->handOn(window, fromPlace, to);
}

void handOn(const QWidget* from, QWidget* to)
{
    if (from)
        handOn(from->window(), place(from), to);
}

QWidget* returning(QWidget* window)
{
    DesignKit::requireMainThread("KeyboardReturn::returning");
    Tracker* keys = tracker();
    return keys ? keys->returning(window) : window->focusWidget();
}

bool giveBack(QWidget* window)
{
    DesignKit::requireMainThread("KeyboardReturn::giveBack");
    Tracker* keys = tracker();
    return keys && keys->giveBack(window);
}

void decidesItsOwnActivation(QWidget* inside)
{
    if (Tracker* keys = tracker())
        keys->setOwnActivation(inside);
}

}
