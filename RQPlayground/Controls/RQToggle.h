// An on/off switch with a title: the whole row flips it; a click springs the knob across (an
// ease-out of 0.2 s with reduce motion), a change made elsewhere is drawn at once. A check box
// underneath, so assistive technology sees a toggle with the title and its state.
#pragma once

#include <QCheckBox>
#include <QRectF>
#include <QVariantAnimation>

class RQToggle : public QCheckBox {
    Q_OBJECT

public:
    static constexpr double trackWidth = 44;
    static constexpr double trackHeight = 26;
    static constexpr double knob = 22;
    // Above, below and after the switch, room for the knob's shadow and the glow to spread
    // into (a widget cannot draw outside itself).
    static constexpr double shadowRoom = 10;

    RQToggle(const QString& title, bool isOn, bool hugging = false, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    // Drawn without animation.
    void setOn(bool on) { setChecked(on); }
    bool hugging() const { return m_hugging; }
    // 0 drawn off, 1 drawn on; a spring passes beyond 1 on its way.
    double progress() const { return m_progress; }
    const QVariantAnimation& motion() const { return m_motion; }

    QFont titleFont() const;
    QRectF trackRect() const;
    QRectF knobRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
    bool event(QEvent* event) override;

private:
    double titleWidth() const;
    void follow(bool on);

    bool m_hugging;
    bool m_clicked = false;
    double m_progress;
    QVariantAnimation m_motion;
};
