#pragma once
// A pinch from the wheel: Ctrl+wheel zooms by 1.1 a notch (a touchpad's fraction of a notch pro
// rata), and a burst of such events is one pinch with one start location, which ends 0.3 s after
// the last event or when Ctrl is let go. Plain code: the owner runs the timer and calls end().
// Each event's factor is kept within 0.5…2, so no single event of any size or sign jumps far.

#include <QPointF>

#include <optional>

class WheelPinch
{
public:
    static constexpr double notchFactor = 1.1;
    static constexpr int burstEndMs = 300;

    // One Ctrl+wheel event: `notches` is the vertical angle delta ÷ 120 (positive zooms in).
    // Gives the pinch's cumulative magnification so far.
    double wheel(double notches, QPointF at);
    // One native zoom gesture event with its incremental value (0.1 means 10 % larger).
    double gesture(double delta, QPointF at);

    bool isActive() const { return m_start.has_value(); }
    QPointF startLocation() const { return m_start.value_or(QPointF()); }
    double magnification() const { return m_magnification; }
    // Gives whether a burst was in progress.
    bool end();

private:
    double apply(double factor, QPointF at);

    std::optional<QPointF> m_start;
    double m_magnification = 1;
};
