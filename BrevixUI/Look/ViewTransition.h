// A view coming in or going away over its parent: fading, growing from a slightly smaller size
// about its centre, or rising from below its parent's bottom edge, in any mix. A view coming in
// takes clicks and keys at its resting place from the first frame: a plain fade draws the view
// itself through an opacity effect; widgets cannot be scaled or moved cheaply, so a move is
// played by a picture of the view in a layer over the parent (mouse transparent) while the view
// under it is drawn fully transparent. Going away, the picture plays the move while the view is
// already gone. With reduced motion the move is a plain fade; without a timing nothing moves.
#pragma once

#include "BrevixUI/Look/Motion.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QAbstractAnimation;

struct ViewMotion
{
    bool fades = true;
    double scaleFrom = 1;          // the size at the start of the way in, about the centre
    bool risesFromBottom = false;  // starts just below the parent's bottom edge
    MotionSpec timing;

    bool operator==(const ViewMotion&) const = default;
};

// Where the view is drawn and how opaque, part of the way in (0 away, 1 in place).
struct ViewFrame
{
    QRectF rect;
    double opacity = 1;
};

namespace ViewTransition {

// The motion in effect: with reduced motion a plain fade on the same timing.
ViewMotion effective(const ViewMotion& wanted, bool reduceMotion);
// The frame at `progress` for a view resting at `rest` in a parent `parentHeight` high.
ViewFrame frameAt(const ViewMotion& motion, const QRectF& rest, double parentHeight, double progress);

// Plays `view` (placed and shown by its owner) coming in. Gives the running animation, or
// nullptr when nothing moves (no timing).
QAbstractAnimation* enter(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env);
// Whether `view` is still coming in (drawn through the move's effect).
bool entering(const QWidget* view);
// Leaves a picture of `view` going away over its parent; the caller removes the view itself.
QAbstractAnimation* leave(QWidget* view, const ViewMotion& wanted, const EnvironmentValues& env);

}

// The layer that plays one move: a picture of the view, drawn at its frame for the progress.
class ViewTransitionLayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)

public:
    static constexpr const char* objectNameText = "viewTransition";

    ViewTransitionLayer(QWidget* view, const ViewMotion& motion, double progress);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    const ViewMotion& motion() const { return m_motion; }
    ViewFrame frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewMotion m_motion;
    QPixmap m_picture;
    QRectF m_rest;
    double m_progress;
};
