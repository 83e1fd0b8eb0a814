#pragma once
// What the pointer does on the crop stage, as plain state fed plain events (press, move, release,
// pinch steps, hover) so that it runs and is tested without a window: the hit regions and the
// cursor they ask for, panning the crop, turning the picture by dragging outside a corner,
// pinching, and the corner and edge handles. It keeps the live crop and angle, reports every
// change through callbacks, and tells its own values coming back from the owner apart from
// changes made elsewhere.
//
// A pan and a pinch may run at once, but the owner's gesture brackets do not nest: the stage
// counts its open gestures and reports only the outer begin and end, and never an end when
// nothing was begun.

#include "BrevixUI/CropStage/Authored.h"
#include "BrevixUI/CropStage/CropStageLayout.h"

#include <functional>
#include <optional>

namespace CropStage {

enum class StageCursor { arrow, openHand, closedHand, diagonalNWSE, diagonalNESW, leftRight, upDown, rotate };

// Hit regions in stage points around the frame. Corners: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right; edges: 0 top, 1 right, 2 bottom, 3 left.
QRectF cornerHandleRect(const QRectF& frame, int corner);
QRectF rotationZoneRect(const QRectF& frame, int corner);
QRectF edgeHandleRect(const QRectF& frame, int edge);
// Minimum edges inclusive, maximum edges exclusive.
bool hits(const QRectF& rect, QPointF point);

std::optional<int> cornerHandleAt(const QRectF& frame, QPointF point);
std::optional<int> rotationZoneAt(const QRectF& frame, QPointF point);
std::optional<int> edgeHandleAt(const QRectF& frame, QPointF point);

// The cursor the stage asks for: a held cursor, the closed hand while panning, else by hover:
// corner handles, then rotation zones, then edge handles (the handle wins their overlap).
StageCursor cursorKind(std::optional<StageCursor> held, bool panning, std::optional<QPointF> hover, bool fill,
                       bool lockAspect, const QRectF& frame);

class Interaction
{
public:
    struct Callbacks
    {
        std::function<void(const CropChoice&)> onChange;
        std::function<void(double)> onStraighten; // none: no rotation by drag
        std::function<void(int, int)> onResizeBox;
        std::function<void(bool)> onGesture;
        std::function<void()> onLevel;                                  // the angle arrived at level
        std::function<void(std::optional<StageCursor>)> onHoldCursor;   // none: restore
        std::function<void(bool animated)> onFrameReleased;             // a free frame eases back
    };

    explicit Interaction(Callbacks callbacks = {});

    // ---- Inputs from the owner ----
    void setStageSize(QSizeF size) { m_inputs.stage = size; }
    void setFootRoom(double room) { m_inputs.footRoom = room; }
    void setPictureSize(std::optional<QSizeF> size) { m_inputs.pictureSize = size; }
    void setLockAspect(bool on) { m_lockAspect = on; }
    void setBoxFollowsFrame(bool on) { m_boxFollowsFrame = on; }
    void setReducedMotion(bool on) { m_reducedMotion = on; }
    // The owner's values; each acts only when it differs from the last one given.
    void committedCropChanged(const CropChoice& committed);
    void straightenChanged(double angle);
    void fixedBoxChanged(std::optional<PixelBox> box);
    // A new picture: everything starts again from the owner's values. Open gestures are ended.
    void reset(const CropChoice& committed, double angle, std::optional<PixelBox> box);

    // ---- Plain events, stage points ----
    void hover(std::optional<QPointF> point);
    void press(QPointF point);
    void move(QPointF point);
    void release();
    // A magnification since the pinch began; any value is safe.
    void pinchChanged(double magnification);
    void pinchEnded();

    // ---- Live edits ----
    void author(const CropChoice& proposed);
    void setShownAngle(double angle);

    // ---- What the stage shows ----
    Layout layout() const;
    // The values the layout is made from (the shown angle in place).
    Inputs inputs() const;
    const CropChoice& crop() const { return m_inputs.crop; }
    double shownAngle() const;
    double frameFill() const { return m_inputs.frameFill; }
    const std::optional<QRectF>& freeFrame() const { return m_inputs.freeFrame; }
    const std::optional<PixelBox>& draftBox() const { return m_inputs.draftBox; }
    const std::optional<PixelBox>& fixedBox() const { return m_inputs.fixedBox; }
    bool lockAspect() const { return m_lockAspect; }
    bool isPanning() const { return m_isPanning; }
    bool isDragging() const { return m_drag != Drag::none; }
    bool isPinching() const { return m_pinchScale.has_value(); }
    int openGestures() const { return m_open; }
    StageCursor cursor() const;
    const QList<CropChoice>& authored() const { return m_authored.pending(); }
    const QList<double>& authoredAngles() const { return m_authoredAngles.pending(); }

private:
    enum class Drag { none, stage, corner, edge };

    void open();
    void close();
    void stageDragChanged(QPointF location, QPointF translation);
    void panStep(QPointF translation);
    void rotationStep(QPointF location);
    void cornerDragChanged(QPointF q, int corner);
    void edgeDragChanged(QPointF q, int edge);
    void dragEdges(int edges, QPointF q);
    void stageDragEnded();
    void handleDragEnded();
    void hold(std::optional<StageCursor> cursor);
    bool fill() const { return m_inputs.crop.fit == CropChoice::Fit::fill; }

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_lockAspect = true;
    std::optional<bool> m_cornerLocks; // the lock as it stood when the held corner was pressed
    bool m_boxFollowsFrame = false;
    bool m_reducedMotion = false;
    double m_straighten = 0;
    std::optional<CropChoice> m_committed;

    int m_open = 0;
    Drag m_drag = Drag::none;
    int m_handle = 0;
    QPointF m_start;
    bool m_moved = false; // a handle drag starts after 1 pt of movement
    QRectF m_dragFrame;   // the frame when the handle was pressed
    std::optional<QRectF> m_pressPicture;
    std::optional<CropChoice> m_pressCrop;
    bool m_isPanning = false;
    bool m_stageDragOpen = false;
    std::optional<double> m_pinchScale;
    std::optional<QPointF> m_hover;
    std::optional<StageCursor> m_held;
    std::optional<std::pair<double, double>> m_pressBearing; // pointer bearing, shown angle
    Authored<CropChoice> m_authored;
    Authored<double> m_authoredAngles;
};

}
