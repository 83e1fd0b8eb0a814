#pragma once
// A thin scroll indicator laid over the bottom edge of content that scrolls sideways (or the
// trailing edge of content that scrolls down), taking no room from it, so the content's geometry
// holds whether it scrolls or not: a list's rows keep the columns of its head. A capsule thumb shows
// while the content scrolls or the pointer moves over it (the owner calls reveal()), lingers a
// second and fades away; while shown its thumb can be dragged. A press beside the thumb, and every
// press while it is faded, goes through to the content under it. The owner keeps the scroll origin:
// the bar only reports where it was dragged to.

#include <QColor>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

class QAbstractScrollArea;

class OverlayScrollBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double shown READ shown WRITE setShown)

public:
    static constexpr double thickness = 12;  // the band it takes presses in, over the content
    static constexpr double thumbThin = 5;   // the thumb at rest
    static constexpr double thumbWide = 8;   // the thumb under the pointer or dragged
    static constexpr double edgeInset = 2;   // from the band's bottom and ends
    static constexpr double thumbShortest = 24;
    static constexpr int lingerMs = 1000;
    static constexpr int fadeMs = 200;

    explicit OverlayScrollBar(QWidget* parent, Qt::Orientation along = Qt::Horizontal);

    // Replaces a scroll area's stock vertical bar (with its arrows and its reserved width) by an
    // overlay bar along the viewport's trailing edge, fed from and driving the area's own range,
    // so the wheel, the keys and ensureVisible work as before. `surface` as for setSurface().
    static OverlayScrollBar* overScrollArea(QAbstractScrollArea* area, const QString& surface);

    // Called with the origin the bar was dragged or paged to.
    std::function<void(double origin)> onScroll;

    // The content's whole length, the visible length and the present origin along the bar; a bar
    // whose content fits hides.
    void setExtent(double content, double visible, double origin);
    // Lays the bar along the bottom (sideways) or the right edge (down) of `area`, in parent
    // coordinates.
    void place(const QRectF& area);
    // The colour token of the surface it lies on: light ink on a dark one, dark on a light one.
    void setSurface(const QString& token);
    // Shows the thumb for a while (the content scrolled or the pointer moved over it).
    void reveal();
    // Held, the thumb stays in view for as long as the content outgrows the area, from the moment
    // it does, and never fades: a panel whose list scrolls says so at first sight.
    void setHeld(bool held);
    bool held() const { return m_held; }

    Qt::Orientation orientation() const { return m_along; }
    bool scrolls() const;
    QRectF thumbRect() const;
    double shown() const { return m_shown; }
    void setShown(double shown);
    QTimer& lingerTimer() { return m_linger; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fadeTo(double target);
    void fadeOutUnlessHeld();
    double largest() const { return std::max(m_content - m_visible, 0.0); }
    double along(QPointF point) const { return m_along == Qt::Horizontal ? point.x() : point.y(); }
    double length() const { return m_along == Qt::Horizontal ? width() : height(); }

    double m_content = 0;
    double m_visible = 0;
    double m_origin = 0;
    double m_shown = 0;
    bool m_hovered = false;
    bool m_held = false;
    Qt::Orientation m_along;
    std::optional<double> m_dragFrom; // where the press was, along the bar, while dragging the thumb
    double m_dragOrigin = 0;
    QString m_surface = QStringLiteral("photoMat");
    QTimer m_linger;
    QPropertyAnimation m_fade;
};
