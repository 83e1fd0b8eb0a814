/*
 * Holds pointer requests by id, picks a winner and sets its cursor on a window through replaceable
 * functions. claim and release change the stored requests and then call refresh, which compares
 * the winner with the last pointer set and with the one really in effect. The windows are held by
 * QPointer, so a destroyed one reads as null.
 */
#include "BrevixUI/Pointer/PointerArbiter.h"

#include "DesignKit/MainThread.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

void setOnWindow(QWidget* window, const QCursor& cursor)
{
    if (!window)
        return;
    if (cursor.shape() == Qt::ArrowCursor)
        window->unsetCursor();
    else
        window->setCursor(cursor);
}

std::optional<QCursor> cursorOfWindow(QWidget* window)
{
    if (!window)
        return std::nullopt;
    return window->cursor(); // the arrow once unset
}

bool anyButtonDown()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

}

// Construction and a test's reset share one path, so both start from the same state.
PointerArbiter::PointerArbiter()
{
    reset();
}

PointerArbiter& PointerArbiter::shared()
{
    DesignKit::requireMainThread("PointerArbiter");
    static PointerArbiter arbiter;
    return arbiter;
}

void PointerArbiter::reset()
{
    m_claims.clear();
    m_counter = 0;
    m_shown.reset();
    m_shownWindow = nullptr;
    m_setter = setOnWindow;
    m_current = cursorOfWindow;
    m_buttonsDown = anyButtonDown;
}

void PointerArbiter::setSetter(Setter setter)
{
    m_setter = setter ? std::move(setter) : Setter(setOnWindow);
}

void PointerArbiter::setCurrent(Current current)
{
    m_current = current ? std::move(current) : Current(cursorOfWindow);
}

void PointerArbiter::setButtonsDown(ButtonsDown buttonsDown)
{
    m_buttonsDown = buttonsDown ? std::move(buttonsDown) : ButtonsDown(anyButtonDown);
}

bool PointerArbiter::samePointer(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    if (a.shape() != Qt::BitmapCursor)
        return true;
    // Copies of one pixmap share a cache key, but two pixmaps drawn separately do not, even with
    // equal pixels. A drawn pointer must therefore be kept and reused to count as the same.
    return a.pixmap().cacheKey() == b.pixmap().cacheKey() && a.hotSpot() == b.hotSpot();
}

void PointerArbiter::claim(const QUuid& id, qint64 depth, const QCursor& cursor, QWidget* window)
{
    DesignKit::requireMainThread("PointerArbiter::claim");
    // A renewed claim gets a new order too: of two at equal depth with orders 5 and 6 the second
    // wins, until the first is renewed as 7.
    ++m_counter;
    m_claims.insert(id, Claim{depth, cursor, m_counter, window});
    refresh();
}

void PointerArbiter::release(const QUuid& id)
{
    DesignKit::requireMainThread("PointerArbiter::release");
    if (m_claims.remove(id))
        refresh();
}

std::optional<PointerArbiter::Claim> PointerArbiter::winner() const
{
    std::optional<Claim> best;
    for (const Claim& claim : m_claims) {
        // Orders are unique, so the map's walk order never decides.
        if (!best || best->depth < claim.depth || (best->depth == claim.depth && best->order < claim.order))
            best = claim;
    }
    return best;
}

std::optional<QCursor> PointerArbiter::topCursor() const
{
    const std::optional<Claim> top = winner();
    if (!top)
        return std::nullopt;
    return top->cursor;
}

void PointerArbiter::refresh()
{
    DesignKit::requireMainThread("PointerArbiter::refresh");
    // The claims are already stored by now; only showing the winner waits for a later refresh.
    if (m_buttonsDown())
        return;
    const std::optional<Claim> top = winner();
    const QCursor cursor = top ? top->cursor : QCursor(Qt::ArrowCursor);
    // The arrow goes where the last pointer was set, so that window stops showing it.
    QWidget* window = top && top->window ? top->window.data() : m_shownWindow.data();
    // The record alone is not enough, since other code may have changed the window's cursor. In
    // that case the pointer is set again.
    if (m_shown && samePointer(*m_shown, cursor) && window == m_shownWindow) {
        const std::optional<QCursor> now = m_current(window);
        if (now && samePointer(*now, cursor))
            return;
    }
    // A pointer moving to another window leaves the arrow behind in the one it left.
    if (m_shownWindow && window != m_shownWindow)
        m_setter(m_shownWindow.data(), QCursor(Qt::ArrowCursor));
    m_shown = cursor;
    // Recorded for the arrow as well, so the next refresh can tell whether the pointer changes
    // windows.
    m_shownWindow = window;
    m_setter(window, cursor);
}
