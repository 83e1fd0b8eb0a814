// The self-drawn straighten slider: a 2-high track, a level tick at the centre and a white knob,
// all growing with the text size as the words beside them do, dragged from the press (a press on
// the knob holds it where it is, a press on the track brings it there), reset by a double-click,
// stepped by Left and Right. A drag and a run of key presses (joined while less than 0.9 s apart)
// each report one start and one end. One accessible element "Straighten" valued by the spoken
// angle. A drag that brings the angle to level, and a double-click away from level, play the
// haptic tick (when the preference allows it).
// Main thread.
#pragma once

#include "BrevixUI/CropBar/TurnPlan.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class DefaultsStore;

class StraightenSliderView : public QWidget {
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<double()> value;
        std::function<void(double)> setValue;
        std::function<void(bool)> onEditingChanged;
        std::function<void()> onReset;
    };

    StraightenSliderView(Hooks hooks, DefaultsStore& store, QWidget* parent = nullptr);

    // One arrow press: -1 left, +1 right.
    void keyStep(int direction);
    // An assistive adjustment: a step without a start or an end report.
    void adjust(int direction);
    bool isDragging() const { return m_dragging; }
    bool inKeyRun() const { return m_keyRun.isActive(); }
    void setKeyRunInterval(int ms) { m_keyRun.setInterval(ms); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dragTo(double x);
    void refreshSpoken();

    Hooks m_hooks;
    DefaultsStore& m_store;
    bool m_dragging = false;
    double m_grab = 0; // the press's distance from the knob's centre, kept while dragging
    QTimer m_keyRun;
    StraightenSlider::Measures m_measures;
};
