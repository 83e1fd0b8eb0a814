/*
 * Turns pointer and pinch input on the crop stage into crops, angles and pixel boxes, which it
 * reports through callbacks. press() picks a corner, an edge or the stage; move() feeds that drag,
 * and release() ends it. Edits go through author() or setShownAngle(), which change what is shown
 * at once and queue the value until the owner's echo arrives through committedCropChanged() or
 * straightenChanged(). Gestures share one open/close count, so overlapping ones are reported as
 * one. Geometry is taken afresh from layout() as input arrives, so an edit already counts for the
 * next event.
 */
#include "BrevixUI/CropStage/CropInteraction.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"

#include <algorithm>
#include <cmath>

namespace CropStage {

namespace {

constexpr double pi = 3.141592653589793;

double bearing(QPointF point, const QRectF& frame)
{
    // Degrees about the frame's centre. With y pointing down, a growing angle is a clockwise turn
    // on screen.
    return std::atan2(point.y() - frame.center().y(), point.x() - frame.center().x()) * 180 / pi;
}

double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

double clampScale(double value) { return std::clamp(value, CropChoice::minimumScale, 1.0); }

bool positive(QSizeF size) { return size.width() > 0 && size.height() > 0; }

// The owner's values as the stage can draw them: a crop that is not a number is held to the
// crop's ranges, an angle that is not one is level. Anything finite is taken as it is.
CropChoice drawable(const CropChoice& crop)
{
    if (std::isfinite(crop.anchorX) && std::isfinite(crop.anchorY) && std::isfinite(crop.scale))
        return crop;
    return CropChoice::clamped(crop.anchorX, crop.anchorY, crop.fit, crop.scale);
}

double drawable(double angle) { return std::isfinite(angle) ? angle : 0; }

// Edges a corner moves: top-left, top-right, bottom-left, bottom-right.
constexpr int cornerEdges[4] = {FrameEdges::top | FrameEdges::left, FrameEdges::top | FrameEdges::right,
                                FrameEdges::bottom | FrameEdges::left, FrameEdges::bottom | FrameEdges::right};
// Indexed like edgeHandleRect(): 0 top, 1 right, 2 bottom, 3 left. The two orders must stay in
// step.
constexpr int edgeEdges[4] = {FrameEdges::top, FrameEdges::right, FrameEdges::bottom, FrameEdges::left};

}

QRectF cornerHandleRect(const QRectF& f, int corner)
{
    // Corners count 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, so odd means right and
    // below 2 means top.
    const bool right = corner % 2 == 1;
    const bool top = corner < 2;
    // Each 36-point square reaches 8 points outside the frame and 28 inside: with the right edge
    // at 500, it spans 472 to 508.
    return {right ? f.right() - 28 : f.left() - 8, top ? f.top() - 8 : f.bottom() - 28, 36, 36};
}

QRectF rotationZoneRect(const QRectF& f, int corner)
{
    const bool right = corner % 2 == 1;
    const bool top = corner < 2;
    // Lies wholly outside the frame and touches its corner. It shares an 8 by 8 patch with the
    // corner handle, which is why handles are tested before zones.
    return {right ? f.right() : f.left() - 40, top ? f.top() - 40 : f.bottom(), 40, 40};
}

QRectF edgeHandleRect(const QRectF& f, int edge)
{
    const QPointF c = f.center();
    switch (edge) {
    case 0:
        return {c.x() - 19, f.top() - 11, 38, 22};
    case 1:
        return {f.right() - 11, c.y() - 19, 22, 38};
    case 2:
        return {c.x() - 19, f.bottom() - 11, 38, 22};
    default:
        return {f.left() - 11, c.y() - 19, 22, 38};
    }
}

bool hits(const QRectF& rect, QPointF p)
{
    // The right and bottom sides are excluded, so a point on a line shared by two touching
    // rectangles hits only one.
    return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() && p.y() < rect.bottom();
}

std::optional<int> cornerHandleAt(const QRectF& frame, QPointF point)
{
    // On a frame too small to keep the handles apart, the lowest index wins.
    for (int k = 0; k < 4; ++k)
        if (hits(cornerHandleRect(frame, k), point))
            return k;
    return std::nullopt;
}

std::optional<int> rotationZoneAt(const QRectF& frame, QPointF point)
{
    for (int k = 0; k < 4; ++k)
        if (hits(rotationZoneRect(frame, k), point))
            return k;
    return std::nullopt;
}

std::optional<int> edgeHandleAt(const QRectF& frame, QPointF point)
{
    for (int k = 0; k < 4; ++k)
        if (hits(edgeHandleRect(frame, k), point))
            return k;
    return std::nullopt;
}

StageCursor cursorKind(std::optional<StageCursor> held, bool panning, std::optional<QPointF> hover, bool fill,
                       bool lockAspect, const QRectF& frame)
{
    // A gesture in progress decides the cursor ahead of the hover point, so it does not flicker
    // when the pointer leaves the handle.
    if (held)
        return *held;
    if (panning)
        return StageCursor::closedHand;
    const StageCursor base = fill ? StageCursor::openHand : StageCursor::arrow;
    if (!hover)
        return base;
    if (fill)
        if (const auto corner = cornerHandleAt(frame, *hover))
            return (*corner == 0 || *corner == 3) ? StageCursor::diagonalNWSE : StageCursor::diagonalNESW;
    if (rotationZoneAt(frame, *hover))
        return StageCursor::rotate;
    if (fill && !lockAspect)
        if (const auto edge = edgeHandleAt(frame, *hover))
            return (*edge == 0 || *edge == 2) ? StageCursor::upDown : StageCursor::leftRight;
    return base;
}

Interaction::Interaction(Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
{
}

// ---- Inputs ----

void Interaction::committedCropChanged(const CropChoice& given)
{
    const CropChoice committed = drawable(given);
    if (m_committed == committed)
        return;
    m_committed = committed;
    // Settled before the live crop is compared. With A, B and C sent, the echo of A must not
    // replace the C on screen.
    if (m_authored.settle(committed))
        return; // our own value: the live crop may already be newer
    // The crop was changed elsewhere, so it replaces the live one and the frame returns to its
    // full fill.
    if (committed != m_inputs.crop) {
        m_inputs.crop = committed;
        m_inputs.frameFill = 1;
    }
}

void Interaction::straightenChanged(double given)
{
    const double angle = drawable(given);
    if (angle == m_straighten)
        return;
    m_straighten = angle;
    // An angle that was not sent from here empties the queue, and shownAngle() falls back to the
    // value just stored.
    m_authoredAngles.settle(angle);
}

void Interaction::fixedBoxChanged(std::optional<PixelBox> box)
{
    if (box == m_inputs.fixedBox)
        return;
    m_inputs.fixedBox = box;
    // The owner has caught up with the draft. Dropping it changes nothing on screen, since both
    // boxes are equal.
    if (m_inputs.draftBox && m_inputs.draftBox == box) {
        m_inputs.draftBox.reset();
    } else if (!m_inputs.freeFrame) {
        // Some other box was chosen, so the draft no longer applies. While an edge drag holds a
        // free frame, the draft stays and the drag goes on.
        m_inputs.draftBox.reset();
        m_inputs.frameFill = 1;
    }
}

void Interaction::reset(const CropChoice& given, double angle, std::optional<PixelBox> box)
{
    // Running gestures end first, so their closing callbacks go out before the new values are in
    // place. The queues are emptied next, so that no earlier edit is taken for an echo.
    release();
    pinchEnded();
    m_authored = {};
    m_authoredAngles = {};
    const CropChoice committed = drawable(given);
    m_committed = committed;
    m_straighten = drawable(angle);
    m_inputs.crop = committed;
    m_inputs.fixedBox = box;
    m_inputs.draftBox.reset();
    m_inputs.freeFrame.reset();
    m_inputs.frameFill = 1;
}

// ---- Brackets ----

void Interaction::open()
{
    // Counts gestures: a pinch begun during a drag takes the count from 1 to 2 and back without a
    // report. Only the first opening and the last closing reach the owner.
    if (m_open++ == 0 && m_callbacks.onGesture)
        m_callbacks.onGesture(true);
}

void Interaction::close()
{
    if (m_open == 0)
        return;
    if (--m_open == 0 && m_callbacks.onGesture)
        m_callbacks.onGesture(false);
}

void Interaction::hold(std::optional<StageCursor> cursor)
{
    if (m_callbacks.onHoldCursor)
        m_callbacks.onHoldCursor(cursor);
}

// ---- Events ----

void Interaction::hover(std::optional<QPointF> point) { m_hover = point; }

void Interaction::press(QPointF point)
{
    // A second press without a release ends the earlier drag, so its bracket is closed before the
    // handle and start point are overwritten.
    if (m_drag != Drag::none)
        release();
    const QRectF frame = layout().frame;
    m_start = point;
    m_moved = false;
    // Handles exist only in fill mode; on a fit crop the press goes straight to the stage drag.
    if (fill()) {
        if (const auto corner = cornerHandleAt(frame, point)) {
            m_drag = Drag::corner;
            m_handle = *corner;
            // A lock switched in the rail while the corner is held takes effect from the next drag.
            m_cornerLocks = m_lockAspect;
            return;
        }
        if (!m_lockAspect)
            if (const auto edge = edgeHandleAt(frame, point)) {
                m_drag = Drag::edge;
                m_handle = *edge;
                return;
            }
    }
    // The stage drag has no minimum distance: the press is its first change.
    m_drag = Drag::stage;
    stageDragChanged(point, {0, 0});
}

void Interaction::move(QPointF point)
{
    // Kept current during drags too, so the cursor is right for the pointer's place as soon as the
    // drag ends.
    m_hover = point;
    switch (m_drag) {
    case Drag::none:
        return;
    case Drag::stage:
        stageDragChanged(point, point - m_start);
        return;
    case Drag::corner:
    case Drag::edge:
        // A handle drag starts after one point of travel, so a plain click resizes nothing. Once
        // passed, the threshold stays passed, even if the pointer returns to its start.
        if (!m_moved && std::hypot(point.x() - m_start.x(), point.y() - m_start.y()) < 1)
            return;
        m_moved = true;
        if (m_drag == Drag::corner)
            cornerDragChanged(point, m_handle);
        else
            edgeDragChanged(point, m_handle);
        return;
    }
}

void Interaction::release()
{
    const Drag drag = m_drag;
    // Cleared before the end handlers run, so a callback that calls release() again finds no drag
    // to end.
    m_drag = Drag::none;
    m_cornerLocks.reset();
    if (drag == Drag::stage)
        stageDragEnded();
    else if (drag == Drag::corner || drag == Drag::edge)
        handleDragEnded();
}

// ---- Stage drag: rotation or pan ----

void Interaction::stageDragChanged(QPointF location, QPointF translation)
{
    const QRectF frame = layout().frame;
    // Rotation or pan is settled once, from the press point, and holds for the whole drag. Without
    // a straighten callback, a press in a rotation zone pans instead.
    if (!m_pressCrop && !m_pressBearing && m_callbacks.onStraighten) {
        const bool onHandle = fill() && cornerHandleAt(frame, m_start);
        if (!onHandle && rotationZoneAt(frame, m_start)) {
            // The bearing and the angle at the press are kept together: later steps add the
            // pointer's turn to that angle.
            m_pressBearing = std::pair{bearing(m_start, frame), shownAngle()};
            m_held = StageCursor::rotate;
            m_stageDragOpen = true;
            open();
            hold(StageCursor::rotate);
        }
    }
    if (m_pressBearing)
        rotationStep(location);
    else
        panStep(translation);
}

void Interaction::panStep(QPointF translation)
{
    if (!fill())
        return; // the whole picture cannot be moved
    if (!m_pressCrop) {
        // Steps start from the crop at the press and use the total translation, so rounding does
        // not build up and dragging back returns to the start.
        m_pressCrop = m_inputs.crop;
        m_isPanning = true;
        m_stageDragOpen = true;
        open();
        hold(StageCursor::closedHand);
    }
    const CropChoice start = *m_pressCrop;
    const Layout now = layout();
    const double W = now.straightened.width();
    const double H = now.straightened.height();
    CropChoice result = start;
    if (W > 0 && H > 0 && now.frame.width() > 0 && start.fit == CropChoice::Fit::fill) {
        const QRectF c = start.rect(int(W), int(H), now.box.width(), now.box.height());
        if (c.width() > 0) {
            const double p = now.frame.width() / c.width();
            // The picture follows the pointer, so the anchor moves against it. At 0.4 points per
            // pixel, 40 points to the right are 100 pixels, which lowers the anchor of a
            // 4000-pixel picture by 0.025.
            const CropChoice moved{clamp01(start.anchorX - translation.x() / p / W),
                                   clamp01(start.anchorY - translation.y() / p / H), CropChoice::Fit::fill,
                                   clampScale(start.scale)};
            result = settled(moved, now.straightened, now.box);
            result.fit = CropChoice::Fit::fill;
        }
    }
    author(result);
}

void Interaction::rotationStep(QPointF location)
{
    double d = bearing(location, layout().frame) - m_pressBearing->first;
    // Takes the short way round where the bearing jumps: from 170 to -170 the difference is -340,
    // which becomes 20.
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    setShownAngle(m_pressBearing->second + d);
}

void Interaction::stageDragEnded()
{
    if (!m_pressBearing) {
        m_pressCrop.reset();
        m_isPanning = false;
    } else {
        m_pressBearing.reset();
        m_held.reset();
    }
    hold(std::nullopt);
    // Only a drag that began something ends it: a click on a fit crop reports nothing.
    if (m_stageDragOpen) {
        m_stageDragOpen = false;
        close();
    }
}

// ---- Pinch ----

void Interaction::pinchChanged(double m)
{
    // The scale at the pinch's start is kept, because m is applied to that scale and not to the
    // last step's: from 0.8, an m of 2 gives 0.4.
    const double s0 = m_pinchScale.value_or(m_inputs.crop.scale);
    if (!m_pinchScale) {
        m_pinchScale = s0;
        open();
    }
    double scale = clampScale(std::isfinite(s0) ? s0 : CropChoice::minimumScale);
    CropChoice next{clamp01(m_inputs.crop.anchorX), clamp01(m_inputs.crop.anchorY), m_inputs.crop.fit, scale};
    if (std::isfinite(m) && m > 0 && fill()) {
        next.scale = clampScale(scale / m);
        const Layout now = layout();
        if (positive(now.straightened)) {
            next = settled(next, now.straightened, now.box);
            next.fit = CropChoice::Fit::fill;
        }
    }
    author(next);
}

void Interaction::pinchEnded()
{
    // Without a pinch in progress nothing is closed, so reset() can call this at any time.
    if (!m_pinchScale)
        return;
    m_pinchScale.reset();
    close();
}

// ---- Handles ----

void Interaction::cornerDragChanged(QPointF q, int corner)
{
    // An empty held cursor means this drag has not opened its bracket yet, so the test has to come
    // before the assignment.
    if (!m_held)
        open();
    m_held = (corner == 0 || corner == 3) ? StageCursor::diagonalNWSE : StageCursor::diagonalNESW;
    hold(m_held);
    if (!m_cornerLocks.value_or(m_lockAspect)) {
        dragEdges(cornerEdges[corner], q);
        return;
    }
    const Layout now = layout();
    const QRectF f = now.frame;
    if (!(f.width() > 0) || !(f.height() > 0))
        return;
    // Relative to the frame as it now stands, not as it was at the press. Once the fill has grown
    // to meet the pointer, the same position gives a factor of about 1.
    const std::optional<double> g = cornerFactor(q - f.topLeft(), f.width(), f.height());
    if (!g || !std::isfinite(*g))
        return;
    const auto [fillNow, scale] = scaleJointly(*g, m_inputs.frameFill, m_inputs.crop.scale);
    // Set before author(), which puts the fill back to 1 for a centred, whole crop; set
    // afterwards, it would undo that.
    m_inputs.frameFill = fillNow;
    CropChoice next{clamp01(m_inputs.crop.anchorX), clamp01(m_inputs.crop.anchorY), m_inputs.crop.fit,
                    clampScale(scale)};
    if (positive(now.straightened)) {
        const CropChoice::Fit fit = next.fit;
        next = settled(next, now.straightened, now.box);
        next.fit = fit;
    }
    author(next);
    if (!m_boxFollowsFrame || now.straightened.width() < 1 || now.straightened.height() < 1 || now.box.width() <= 0
        || now.box.height() <= 0)
        return;
    // Reads the crop just authored, so the box reported is the pixel size of the region now in the
    // frame. An unchanged box is not reported again.
    const QRectF r = m_inputs.crop.rect(int(now.straightened.width()), int(now.straightened.height()),
                                        now.box.width(), now.box.height());
    const PixelBox box{int(std::round(r.width())), int(std::round(r.height()))};
    if (box.width < 1 || box.height < 1 || m_inputs.draftBox == box)
        return;
    m_inputs.draftBox = box;
    if (m_callbacks.onResizeBox)
        m_callbacks.onResizeBox(box.width, box.height);
}

void Interaction::edgeDragChanged(QPointF q, int edge)
{
    if (!m_held)
        open();
    m_held = (edge == 1 || edge == 3) ? StageCursor::leftRight : StageCursor::upDown;
    hold(m_held);
    dragEdges(edgeEdges[edge], q);
}

void Interaction::dragEdges(int edges, QPointF q)
{
    if (!fill())
        return;
    const Layout now = layout();
    // Held from the drag's first change to its end, so pointer positions are measured against one
    // placement of the picture while the crop keeps changing.
    if (!m_pressPicture)
        m_pressPicture = positive(now.straightened) && now.frame.width() > 0 ? now.picture : now.frame;
    const std::optional<Resize> r = resizeFrame(FrameEdges{edges}, now.frame, *m_pressPicture,
                                                frameArea(m_inputs.stage, m_inputs.footRoom), now.straightened.width(),
                                                now.straightened.height(), q);
    if (!r)
        return; // this position cannot be made; a later one may
    // The frame and the draft box are in place before any callback runs, and the owner hears of
    // the box before the crop that was computed for it.
    m_inputs.freeFrame = r->frame;
    if (m_inputs.draftBox != r->box) {
        m_inputs.draftBox = r->box;
        if (m_callbacks.onResizeBox)
            m_callbacks.onResizeBox(r->box.width, r->box.height);
    }
    author(r->crop);
}

void Interaction::handleDragEnded()
{
    // Read before the held cursor is cleared: it alone tells whether the drag moved far enough to
    // open a bracket.
    const bool began = m_held.has_value();
    m_held.reset();
    hold(std::nullopt);
    m_pressPicture.reset();
    if (m_inputs.freeFrame) {
        // Without the free frame, the frame is again fitted from the box's aspect. The callback
        // gets true when that change may be animated.
        m_inputs.freeFrame.reset();
        m_inputs.frameFill = 1;
        if (m_callbacks.onFrameReleased)
            m_callbacks.onFrameReleased(!m_reducedMotion);
    }
    if (began)
        close();
}

// ---- Live edits ----

void Interaction::author(const CropChoice& proposed)
{
    if (proposed == m_inputs.crop)
        return;
    m_inputs.crop = proposed;
    // Recorded before the callback, since an owner that answers from inside it must find the value
    // pending; otherwise its echo would count as a change made elsewhere.
    m_authored.record(proposed);
    if (proposed.anchorX == 0.5 && proposed.anchorY == 0.5 && proposed.scale == 1)
        m_inputs.frameFill = 1;
    if (m_callbacks.onChange)
        m_callbacks.onChange(proposed);
}

void Interaction::setShownAngle(double angle)
{
    const double a = Straighten::clamped(angle);
    if (a == shownAngle())
        return;
    // An angle already shown has returned above, so this fires on arriving at level and not while
    // resting there.
    if (a == 0 && m_callbacks.onLevel)
        m_callbacks.onLevel();
    m_authoredAngles.record(a);
    if (m_callbacks.onStraighten)
        m_callbacks.onStraighten(a);
}

// ---- What the stage shows ----

double Interaction::shownAngle() const { return m_authoredAngles.latest().value_or(m_straighten); }

Inputs Interaction::inputs() const
{
    // The angle is filled in on a copy, because the pending queue and the owner's value decide it,
    // not the stored inputs.
    Inputs in = m_inputs;
    in.angle = shownAngle();
    return in;
}

Layout Interaction::layout() const { return CropStage::layout(inputs()); }

StageCursor Interaction::cursor() const
{
    return cursorKind(m_held, m_isPanning, m_hover, fill(), m_lockAspect, layout().frame);
}

}
