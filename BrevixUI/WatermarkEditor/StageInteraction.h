// The layer over the stage's shown picture, with exactly its frame: it tracks whether the pointer
// is over the picture, drags a movable mark (from a movement of 1 pt, each movement sending the
// point it reached as shares of the picture, held inside it), claims the open hand over a movable
// mark and the arrow otherwise, and draws the placement dots while they show. The dots take no
// clicks. Main thread.
#pragma once

#include "BrevixUI/WatermarkEditor/StagePlan.h"

#include <QWidget>

#include <functional>

class StageInteraction : public QWidget {
    Q_OBJECT

public:
    using Drop = std::function<void(double unitX, double unitY)>;

    explicit StageInteraction(QWidget* parent = nullptr);

    void setDrop(Drop drop) { m_drop = std::move(drop); }
    // What the layer shows and allows, from the stage's mark and frame.
    void setMovable(bool movable);
    void setDots(QList<StageDot> dots);

    bool isMovable() const { return m_movable; }
    bool isDragging() const { return m_dragging; }
    bool isHovering() const { return m_hovering; }
    bool showsDots() const { return StagePlan::showsDots(m_dragging, m_hovering, m_movable); }
    // The dots as drawn now: none while they do not show.
    QList<StageDot> shownDots() const { return showsDots() ? m_dots : QList<StageDot>(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovering(bool hovering);
    void endDrag();

    Drop m_drop;
    bool m_movable = false;
    bool m_hovering = false;
    bool m_dragging = false;
    bool m_pressed = false;
    QPointF m_pressAt;
    QList<StageDot> m_dots;
};
