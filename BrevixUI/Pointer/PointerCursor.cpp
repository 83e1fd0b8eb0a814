/*
 * Turns a view's hover events into claims and releases at the shared PointerArbiter, all under
 * this request's one id. The request is a child object of its view, which is how attach and of
 * find it again and how it dies with the view. m_inside remembers whether the pointer is over the
 * view, so that setCursor renews a claim only then.
 */
#include "BrevixUI/Pointer/PointerCursor.h"

#include "BrevixUI/Pointer/PointerArbiter.h"
#include "DesignKit/MainThread.h"

#include <QEvent>
#include <QWidget>

// The view must not be null. A second call keeps the existing request with its id and hover state
// and replaces only the cursor.
PointerCursor* PointerCursor::attach(QWidget* view, std::optional<QCursor> cursor)
{
    DesignKit::requireMainThread("PointerCursor");
    PointerCursor* request = of(view);
    if (!request)
        request = new PointerCursor(view);
    request->setCursor(std::move(cursor));
    return request;
}

// Looks at direct children only, otherwise a request on a nested widget would pass for this view's
// own.
PointerCursor* PointerCursor::of(const QWidget* view)
{
    return view ? view->findChild<PointerCursor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The view's own request does not count: a button whose panel and window both carry one has depth
// 2. updateClaim asks afresh each time, so a changed parent counts from the next claim.
qint64 PointerCursor::depthAt(const QWidget* view)
{
    qint64 depth = 0;
    for (const QWidget* around = view ? view->parentWidget() : nullptr; around; around = around->parentWidget())
        if (of(around))
            ++depth;
    return depth;
}

PointerCursor::PointerCursor(QWidget* view)
    : QObject(view), m_view(view)
{
    // Hover events reach every hovering widget up the chain, so nested requests all stay current.
    view->setAttribute(Qt::WA_Hover);
    view->installEventFilter(this);
}

PointerCursor::~PointerCursor()
{
    // The view is going away with the pointer maybe still over it.
    if (m_inside)
        PointerArbiter::shared().release(m_id);
}

void PointerCursor::setCursor(std::optional<QCursor> cursor)
{
    // Compared before m_cursor is overwritten. When the first test finds no difference and cursor
    // is set, m_cursor is set too and can be dereferenced.
    const bool changed = m_cursor.has_value() != cursor.has_value()
        || (cursor && !PointerArbiter::samePointer(*m_cursor, *cursor));
    m_cursor = std::move(cursor);
    if (changed && m_inside)
        updateClaim();
}

void PointerCursor::updateClaim()
{
    if (m_cursor)
        PointerArbiter::shared().claim(m_id, depthAt(m_view), *m_cursor, m_view->window());
    else
        PointerArbiter::shared().release(m_id);
}

// Hide can arrive when the pointer was never inside, so the release may name an id without a
// claim.
void PointerCursor::leave()
{
    m_inside = false;
    PointerArbiter::shared().release(m_id);
}

bool PointerCursor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            m_inside = true;
            updateClaim();
            break;
        case QEvent::HoverLeave:
        case QEvent::Hide:
            leave();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
