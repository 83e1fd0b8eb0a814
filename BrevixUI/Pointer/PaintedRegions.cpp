/*
 * Watches a view's hover events and turns them into pointer claims and tip calls for the
 * rectangles the view hands over. The region list says what is there now, while m_states keeps, by
 * id, what must outlast an update: the claim's id, whether the mouse is inside, and the tip host.
 * setRegions brings the two into line, hover tests a mouse position against each region, and the
 * claims go to the shared PointerArbiter. The object is a child of its view and is destroyed with
 * it.
 */
#include "BrevixUI/Pointer/PaintedRegions.h"

#include "BrevixUI/Pointer/PointerArbiter.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/TipAnchors.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "BrevixUI/Preferences/HoverLabelPrefs.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QHoverEvent>
#include <QSet>
#include <QWidget>

// A view has one of these at most when it is made here: a second call returns the first object and
// leaves its store as it was.
PaintedRegions* PaintedRegions::attach(QWidget* view, DefaultsStore& store)
{
    DesignKit::requireMainThread("PaintedRegions");
    if (PaintedRegions* existing = of(view))
        return existing;
    return new PaintedRegions(view, store);
}

PaintedRegions* PaintedRegions::of(const QWidget* view)
{
    // Direct children only, or the regions of a nested view would be taken for this view's own.
    return view ? view->findChild<PaintedRegions*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

PaintedRegions::PaintedRegions(QWidget* view, DefaultsStore& store)
    : QObject(view), m_view(view), m_store(store)
{
    // Qt sends hover events only to widgets with this attribute; the filter below lives on them.
    view->setAttribute(Qt::WA_Hover);
    view->installEventFilter(this);
    m_store.observe(HoverLabelPrefs::key, this, [this] {
        for (const PaintedRegion& region : m_regions)
            applyTip(region, m_states[region.id]);
    });
}

PaintedRegions::~PaintedRegions()
{
    // Claims are made only while inside, so the other states have nothing to give back.
    for (const State& state : std::as_const(m_states))
        if (state.inside)
            PointerArbiter::shared().release(state.claim);
}

qint64 PaintedRegions::baseDepth() const
{
    // Regions sit inside their view: one deeper than a request the view itself makes.
    return PointerCursor::depthAt(m_view) + (PointerCursor::of(m_view) ? 1 : 0);
}

void PaintedRegions::setRegions(const QList<PaintedRegion>& regions)
{
    DesignKit::requireMainThread("PaintedRegions::setRegions");
    QSet<QString> kept;
    for (const PaintedRegion& region : regions)
        kept.insert(region.id);
    // Erasing returns the next entry, so the iterator is advanced by hand only for the ones kept.
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // A region gone from the plan is like a view removed under the mouse.
        if (it->inside)
            PointerArbiter::shared().release(it->claim);
        delete it->tip;
        it = m_states.erase(it);
    }
    // The old list is needed below to tell whether a pointer changed. The new one is in place
    // before the tips are updated, because they look up their rectangles in it.
    const QList<PaintedRegion> previous = m_regions;
    m_regions = regions;
    for (const PaintedRegion& region : m_regions) {
        State& state = m_states[region.id];
        applyTip(region, state);
        const auto before = std::find_if(previous.begin(), previous.end(),
                                         [&](const PaintedRegion& old) { return old.id == region.id; });
        // The order of the tests protects the last one: both cursors are read only once both are
        // known to exist.
        const bool cursorChanged = before == previous.end() || before->cursor.has_value() != region.cursor.has_value()
            || (region.cursor && !PointerArbiter::samePointer(*before->cursor, *region.cursor));
        // This changes the pointer under a mouse that stays still. An unchanged one is not claimed
        // again, since that would give it a newer order and let it overtake equals.
        if (state.inside && cursorChanged)
            updateClaim(region, state);
    }
}

void PaintedRegions::applyTip(const PaintedRegion& region, State& state)
{
    if (!region.tip) {
        delete state.tip;
        state.tip = nullptr;
        return;
    }
    if (!state.tip) {
        // The id is captured and not the region, because the list is replaced on each update. The
        // lookup therefore finds the present rectangle, or an empty one when the region is gone.
        const QString id = region.id;
        auto rectOf = [this, id]() -> QRectF {
            for (const PaintedRegion& r : m_regions)
                if (r.id == id)
                    return r.rect;
            return {};
        };
        state.tip = new TipHost(
            this, [this, rectOf] { return TipAnchors::of(m_view, rectOf()); },
            [this] { return TipAnchors::inActiveWindow(m_view); }, [this] { return TipAnchors::textScale(m_store); });
    }
    const TipContent& tip = *region.tip;
    state.tip->update(tip.text, tip.shortcut, HoverLabelPrefs::isEnabled(m_store) && !tip.suppressed, tip.exemption);
}

// In a view at depth 3 with a pointer of its own, a region of depth 1 claims at 3 + 1 + 1 = 5.
void PaintedRegions::updateClaim(const PaintedRegion& region, State& state)
{
    if (region.cursor)
        PointerArbiter::shared().claim(state.claim, baseDepth() + region.depth, *region.cursor, m_view->window());
    else
        PointerArbiter::shared().release(state.claim);
}

// No position means the mouse has left the view, so every region still inside is exited.
// Overlapping regions can be inside together; the arbiter settles which pointer shows.
void PaintedRegions::hover(std::optional<QPointF> position)
{
    for (const PaintedRegion& region : m_regions) {
        State& state = m_states[region.id];
        const bool inside = position && region.rect.contains(*position);
        if (inside) {
            const bool entering = !state.inside;
            state.inside = true;
            updateClaim(region, state); // every movement renews the claim
            if (entering && state.tip)
                state.tip->entered();
        } else if (state.inside) {
            state.inside = false;
            PointerArbiter::shared().release(state.claim);
            if (state.tip)
                state.tip->exited();
        }
    }
}

bool PaintedRegions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            hover(static_cast<QHoverEvent*>(event)->position());
            break;
        case QEvent::HoverLeave:
        // A view hidden under the mouse counts as left, so its claims do not linger.
        case QEvent::Hide:
            hover(std::nullopt);
            break;
        default:
            break;
        }
    }
    // The event is only observed here and still reaches the view.
    return QObject::eventFilter(watched, event);
}

TipHost* PaintedRegions::tipHost(const QString& id) const
{
    const auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : it->tip;
}

bool PaintedRegions::isInside(const QString& id) const
{
    const auto it = m_states.find(id);
    return it != m_states.end() && it->inside;
}
