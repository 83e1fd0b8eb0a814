// DKStepper: a whole number stepped between two bounds: label, minus button, formatted value, plus
// button. A button press (on release inside it, never repeated while held) writes the value one
// step on (valueWritten); a button whose step is not possible is disabled and drawn faded.
//
// Keyboard: one Tab stop with the focus ring around the buttons and value; Up, Right and "+"
// increase, Down, Left and "-" decrease. Accessibility: one element named by the label, its value
// `format(value)`, with increase and decrease actions described as "Increase " and "Decrease "
// plus the label, doing nothing when their step is not possible.
#pragma once

#include "DesignKit/Controls/StepperPlan.h"

#include <QWidget>

#include <functional>

class DKStepper : public QWidget {
    Q_OBJECT

public:
    using Format = std::function<QString(std::int64_t)>;

    DKStepper(const QString& label, std::int64_t value, std::int64_t min, std::int64_t max, std::int64_t step,
              Format format, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    std::int64_t value() const { return m_value; }
    // The caller's value, shown as it is even outside the bounds.
    void setValue(std::int64_t value);
    void setBounds(std::int64_t min, std::int64_t max, std::int64_t step);
    QString formattedValue() const;

    StepperPlan plan() const;
    // One step down or up, as the buttons and the accessible actions do; false when not possible.
    bool decrease();
    bool increase();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueWritten(std::int64_t value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Button { none, minus, plus };
    Button buttonAt(QPointF point) const;
    void write(std::int64_t value);
    void paintButton(QPainter& painter, const QRectF& box, const QString& sign, bool enabled, const StepperPlan& plan,
                     const ThemedColor& colors) const;

    QString m_label;
    std::int64_t m_value;
    std::int64_t m_min;
    std::int64_t m_max;
    std::int64_t m_step;
    Format m_format;
    Button m_pressed = Button::none;
};
