#include "BrevixUI/Look/KeyboardHome.h"

#include "BrevixUI/Look/KeyboardReturn.h"

#include <QApplication>
#include <QFocusEvent>

KeyboardHome::KeyboardHome(QWidget* window, BatchView batchView)
    : QObject(window), m_window(window), m_batchView(std::move(batchView))
{
    setObjectName(QStringLiteral("keyboardHome"));
    qApp->installEventFilter(this);
    // Where the keys go as the window is active again is decided here, from where they were.
    KeyboardReturn::decidesItsOwnActivation(window);
}

KeyboardHome::~KeyboardHome()
{
    qApp->removeEventFilter(this);
}

KeyboardHome* KeyboardHome::of(const QWidget* inside)
{
    for (const QWidget* at = inside; at; at = at->parentWidget())
        if (auto* home = at->findChild<KeyboardHome*>(QString(), Qt::FindDirectChildrenOnly))
            return home;
    return nullptr;
}

bool KeyboardHome::returnFrom(const QWidget* inside)
{
    KeyboardHome* home = of(inside);
    return home && home->returnToBatch();
}

bool KeyboardHome::returnToBatch()
{
    emit leaving();
    QWidget* batch = m_batchView ? m_batchView() : nullptr;
    if (!batch || !batch->isVisible() || !batch->isEnabled())
        return false;
    m_pending = false;
    // In a window that is not active this only names the widget that gets the keyboard when the
    // window is activated.
    if (batch->window()->focusWidget() != batch || !batch->hasFocus())
        batch->setFocus(Qt::OtherFocusReason);
    return true;
}

void KeyboardHome::returnToBatchSoon()
{
    if (!returnToBatch())
        m_pending = true;
}

void KeyboardHome::batchViewChanged(bool goHome)
{
    const QWidget* focus = m_window->window()->focusWidget();
    const bool leftNowhere = !focus || !focus->isVisible();
    if (goHome || m_pending || leftNowhere)
        returnToBatch();
}

bool KeyboardHome::inWindow(const QWidget* widget) const
{
    return widget && widget->window() == m_window->window();
}

bool KeyboardHome::inBatchView(const QWidget* widget) const
{
    QWidget* batch = m_batchView ? m_batchView() : nullptr;
    return batch && (widget == batch || batch->isAncestorOf(widget));
}

void KeyboardHome::focusIn(QWidget* widget, Qt::FocusReason reason)
{
    if (!inWindow(widget))
        return;
    switch (reason) {
    case Qt::ActiveWindowFocusReason: {
        // The window is active again. Another window of ours closed (Settings, History), or a
        // panel or alert that a control opened: the keys go back to that control (or to what
        // stands in its place now), also when Qt picked another widget meanwhile. After a panel
        // or alert while the batch, or no control, had the keys (Open…, Save), after a drop, or
        // when what had the keys has gone, they go home.
        const bool afterModal = m_modalShown;
        m_modalShown = false;
        QWidget* window = m_window->window();
        QWidget* back = m_pending ? nullptr : KeyboardReturn::returning(window);
        const bool control = back && back != window && !inBatchView(back);
        if (back && (control || !afterModal) && (back == window || (back->isVisible() && back->isEnabled()))) {
            if (back != widget)
                KeyboardReturn::giveBack(window);
            break;
        }
        if (!inBatchView(widget))
            returnToBatchSoon(); // the batch may still be on its way (files handed over at start)
        break;
    }
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason: {
        // Qt moved the keyboard on because the widget that had it went (hidden, deleted or
        // disabled): it goes home instead. A Tab press is the user's choice.
        const bool went = m_leftByGoing;
        m_leftByGoing = false;
        if (went && !inBatchView(widget))
            returnToBatch();
        else if (!went)
            m_pending = false;
        break;
    }
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        m_pending = false; // the user chose
        break;
    default:
        break;
    }
}

bool KeyboardHome::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched->isWidgetType() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            const auto* left = static_cast<QWidget*>(watched);
            m_leftByGoing = inWindow(left) && (!left->isVisible() || !left->isEnabled());
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::Show:
        if (watched->isWidgetType()) {
            const auto* shown = static_cast<QWidget*>(watched);
            const QWidget* owner = shown->parentWidget();
            if (shown->isWindow() && shown->isModal() && (!owner || inWindow(owner)))
                m_modalShown = true;
        }
        break;
    default:
        break;
    }
    return false;
}
