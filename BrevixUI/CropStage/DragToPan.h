#pragma once
// A hand tool for content that scrolls sideways: dragging a scroll area's viewport left or right
// scrolls it, held between the document's start and end, with the open and closed hand. Hover,
// the wheel and clicks pass through untouched; a press only becomes a pan once it has moved the
// platform's drag distance sideways, and a press that became a pan does not click on release.
//
// It watches the viewport's own events, so it serves scroll areas that draw in their viewport
// (item views, custom canvases); a widget placed inside the viewport takes its presses itself.
// A widget that paints its own sideways content and keeps its scroll origin itself is served the
// same way through OwnScroll; it keeps its own cursor outside a pan.

#include <QObject>
#include <QPointF>

#include <functional>

class QAbstractScrollArea;
class QWidget;

class DragToPan : public QObject
{
    Q_OBJECT
public:
    // Installs one on the scroll area (again: the one it has).
    static DragToPan* install(QAbstractScrollArea* area);

    // The scroll origin after a sideways movement: content follows the hand, from 0 to
    // document − viewport (0 for a document no wider than the viewport).
    static double pannedOrigin(double origin, double translation, double documentWidth, double viewportWidth);

    bool isPanning() const { return m_panning; }

    // The scroll origin of a widget that scrolls itself: read, the furthest it goes (0 or less:
    // nothing to pan, so every press stays a click), and set.
    struct OwnScroll
    {
        std::function<double()> origin;
        std::function<double()> largest;
        std::function<void(double)> setOrigin;
    };
    // Installs one on the widget (again: the one it has).
    static DragToPan* install(QWidget* canvas, OwnScroll scroll);

signals:
    // A press became a pan (true), or the pan ended (false).
    void panningChanged(bool panning);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DragToPan(QAbstractScrollArea* area);
    DragToPan(QWidget* canvas, OwnScroll scroll);
    void finish();

    QAbstractScrollArea* m_area;
    // Kept apart from the area: while the area is being destroyed its viewport still sends
    // events, and asking the half-destroyed area for it is undefined.
    QObject* m_viewport;
    OwnScroll m_own; // set for a widget that scrolls itself; m_area is then null
    bool m_pressed = false;
    bool m_panning = false;
    QPointF m_press;
    QPointF m_last;
};
