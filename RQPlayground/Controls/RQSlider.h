// A slider over a range of numbers: the platform slider tinted accentInk, or, where the
// environment's proof-render flag is on, one drawn from shapes (a 4-point track, the accent fill
// to the knob's centre, a 16-point knob) that a drag anywhere in it moves. The value belongs to
// the caller: valueChanged reports the user's moves, setValue never animates or clamps.
#pragma once

#include "RQPlayground/Controls/RQSliderGeometry.h"

#include <QWidget>

class QSlider;

class RQSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr double controlHeight = 22;
    static constexpr int nativeSteps = 10000;

    RQSlider(double value, double lower, double upper, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    RQSliderGeometry geometry() const { return {double(width()), m_lower, m_upper}; }
    bool drawn() const;
    QSlider* nativeSlider() const { return m_native; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void followMode();
    void dragTo(double x);
    void syncNative();

    double m_value;
    double m_lower;
    double m_upper;
    QSlider* m_native;
    bool m_syncing = false;
};
