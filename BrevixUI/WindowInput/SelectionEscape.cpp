#include "BrevixUI/WindowInput/SelectionEscape.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/TextKeysFirst.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace {

constexpr Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr Qt::KeyboardModifiers anyModifier = commandModifiers | Qt::ShiftModifier;

bool ask(const std::function<bool()>& closure)
{
    return closure && closure();
}

// A painted choice control (segments, pills) says so with this property: it moves with the
// arrows and presses with Space and Return itself.
bool ownsKeys(const QWidget* focus)
{
    return focus && focus->property("ownsArrowKeys").toBool();
}

// A focused button keeps Space and Return, as a text field keeps them.
bool keepsReturnAndSpace(const QWidget* focus)
{
    return TextKeysFirst::isEditableText(focus) || qobject_cast<const QAbstractButton*>(focus) || ownsKeys(focus);
}

// Controls that move with the arrows themselves.
bool keepsArrows(const QWidget* focus)
{
    return TextKeysFirst::isEditableText(focus) || qobject_cast<const QAbstractSlider*>(focus)
        || qobject_cast<const QAbstractItemView*>(focus) || qobject_cast<const QTabBar*>(focus) || ownsKeys(focus);
}

}

SelectionEscape::SelectionEscape(QWidget* host)
    : WhileShownFilter(host)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
        if (qobject_cast<QMenuBar*>(now) && before && !qobject_cast<QMenuBar*>(before) && view()
            && before->window() == view()->window())
            m_beforeBar = before;
    });
}

void SelectionEscape::update(Closures closures)
{
    m_closures = std::move(closures);
}

bool SelectionEscape::applicationEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (closesMenuOfTheBar(watched, *static_cast<QKeyEvent*>(event)))
            return true;
        return keyEvent(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
        return keyEvent(watched, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        m_remembered = false; // the press is over; its verdict is not reused
        return false;
    default:
        return false;
    }
}

bool SelectionEscape::closesMenuOfTheBar(QObject* watched, const QKeyEvent& event) const
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event.key() != Qt::Key_Escape || (event.modifiers() & anyModifier) || !view())
        return false;
    const QMenuBar* bar = view()->window()->findChild<QMenuBar*>();
    if (!bar || !bar->actions().contains(menu->menuAction()))
        return false;
    // Closed as a click elsewhere closes it: the keyboard goes back to where it was. A menu
    // opened from the keys left the bar holding them; they go back to what had them before.
    menu->hide();
    if (bar->window()->focusWidget() == bar && m_beforeBar)
        m_beforeBar->setFocus(Qt::PopupFocusReason);
    return true;
}

bool SelectionEscape::keyEvent(QObject* watched, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return false; // costs nothing for every other key of the application
    }

    const Press press{event->key(), event->modifiers() & anyModifier, event->timestamp(), event->isAutoRepeat()};
    if (!m_remembered || !(press == m_press)) {
        m_press = press;
        m_remembered = true;
        m_verdict = decide(watched, *event);
    }

    switch (m_verdict) {
    case Verdict::pass:
        return false;
    case Verdict::consume:
        event->accept(); // at the shortcut override: no menu shortcut fires for the key
        return true;
    case Verdict::fieldOnly:
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // keep menu shortcuts off the key and deliver it as a key press
            return true;
        }
        // The field gets the press (through its window first); its parents never do.
        return watched->isWidgetType() && watched != QApplication::focusWidget();
    }
    return false;
}

SelectionEscape::Verdict SelectionEscape::decide(QObject* watched, const QKeyEvent& event) const
{
    // The menu bar with the keyboard (after a lone Alt) moves along its titles and opens them.
    if (qobject_cast<const QMenuBar*>(QApplication::focusWidget()))
        return Verdict::pass;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool plain = !(modifiers & anyModifier);
    const int key = event.key();
    const auto answer = [](bool consumed) { return consumed ? Verdict::consume : Verdict::pass; };

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!plain || !isThisWindow(watched) || keepsReturnAndSpace(QApplication::focusWidget()))
            return Verdict::pass;
        return answer(ask(m_closures.onReturn));
    }
    if (key == Qt::Key_Space) {
        if (!plain || !isThisWindow(watched) || keepsReturnAndSpace(QApplication::focusWidget())
            || event.isAutoRepeat())
            return Verdict::pass;
        return answer(ask(m_closures.onSpace));
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        if ((modifiers & commandModifiers) || !isThisWindow(watched) || keepsArrows(QApplication::focusWidget()))
            return Verdict::pass;
        const TileMove move = key == Qt::Key_Left ? TileMove::left
                            : key == Qt::Key_Right ? TileMove::right
                            : key == Qt::Key_Down  ? TileMove::down
                                                   : TileMove::up;
        const bool extend = modifiers & Qt::ShiftModifier;
        return answer(m_closures.onArrow && m_closures.onArrow(move, extend));
    }
    // Escape
    if (!plain || !isThisWindow(watched))
        return Verdict::pass;
    if (TextKeysFirst::isEditableText(QApplication::focusWidget()))
        return ask(m_closures.fieldFirst) ? Verdict::fieldOnly : Verdict::pass;
    return answer(ask(m_closures.handle));
}
