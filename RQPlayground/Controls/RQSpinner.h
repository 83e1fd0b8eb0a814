// A small ring that says work is in progress: three quarters of a circle (0.12 to 0.88 of its
// length) in accentInk, turning clockwise once every 0.9 s from the moment it is first shown.
#pragma once

#include <QVariantAnimation>
#include <QWidget>

class RQSpinner : public QWidget {
    Q_OBJECT

public:
    static constexpr double diameter = 16;
    static constexpr int turnMs = 900;

    explicit RQSpinner(QWidget* parent = nullptr);

    bool spinning() const { return m_turn.state() == QAbstractAnimation::Running; }
    // Degrees clockwise.
    double angle() const { return m_angle; }

    QSize sizeHint() const override { return {int(diameter), int(diameter)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double m_angle = 0;
    QVariantAnimation m_turn;
};
