/*
 * Watches every event of the application to learn whether Alt is held and whether the open menus
 * came from the keys, and answers from those flags whether a bar or menu underlines its letters.
 * The filter only records and never consumes an event. Each change of a flag repaints the visible
 * bars and menus, which then ask shown() again.
 */
#include "BrevixUI/Look/AltMnemonics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

AltMnemonics* watcher = nullptr;

bool isAlt(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Alt || key.key() == Qt::Key_AltGr;
}

}

void AltMnemonics::install()
{
    // Needs the application to exist: an earlier call installs nothing, and shown() goes on
    // answering true for every widget.
    if (watcher || !qApp)
        return;
    watcher = new AltMnemonics;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

bool AltMnemonics::shown(const QWidget* widget)
{
    if (!watcher)
        return true;
    if (watcher->m_altHeld)
        return true;
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
        return bar->hasFocus() || (watcher->m_keyboardMenus && bar->activeAction());
    if (qobject_cast<const QMenu*>(widget))
        return watcher->m_keyboardMenus;
    return true;
}

bool AltMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    // When a shortcut takes the key, no KeyPress follows, so ShortcutOverride alone must be enough
    // to record the press. Repeats do no harm, as setAltHeld() ignores a value it already has.
    case QEvent::ShortcutOverride: {
        // The same press comes as ShortcutOverride and KeyPress, to each widget up the chain.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        m_lastPressWasKey = true;
        if (isAlt(key))
            setAltHeld(true);
        break;
    }
    case QEvent::KeyRelease:
        if (isAlt(static_cast<const QKeyEvent&>(*event)))
            setAltHeld(false);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_lastPressWasKey = false;
        break;
    case QEvent::WindowDeactivate:
        // Alt released in another window never reaches us.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            setAltHeld(false);
        break;
    case QEvent::Show:
        // A submenu opening while the flag is set changes nothing, even if the pointer opened it;
        // the underlines stay until the last menu has gone.
        if (qobject_cast<QMenu*>(watched) && m_lastPressWasKey && !m_keyboardMenus) {
            m_keyboardMenus = true;
            redraw();
        }
        break;
    case QEvent::Hide:
        if (m_keyboardMenus && qobject_cast<QMenu*>(watched)) {
            // The menu hiding may be the last one open; look once it has gone.
            QMetaObject::invokeMethod(this, [this] {
                // Moving from one menu of the bar to the next hides the first and shows the
                // second; by now the second is the active popup and the flag stays. Several hides
                // may each queue this call, and the first to clear the flag leaves the others
                // nothing to do.
                if (m_keyboardMenus && !qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    m_keyboardMenus = false;
                    redraw();
                }
            }, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // shown() reads the bar's focus directly and no flag changes here, so the bar must be
        // repainted on its own.
        if (qobject_cast<QMenuBar*>(watched))
            static_cast<QWidget*>(watched)->update();
        break;
    default:
        break;
    }
    return false;
}

void AltMnemonics::setAltHeld(bool held)
{
    if (m_altHeld == held)
        return;
    m_altHeld = held;
    redraw();
}

void AltMnemonics::redraw()
{
    for (QWidget* widget : QApplication::allWidgets())
        if ((qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget)) && widget->isVisible())
            widget->update();
}
