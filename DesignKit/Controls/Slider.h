// DKSlider: a double between two bounds on the stock horizontal slider in the Fusion style,
// tinted with the accent ink of the scheme, under an optional label. The slider writes the value
// (valueWritten) only when the user moves it; the caller's value is shown, never clamped or
// rounded. Keyboard and accessibility are the stock slider's own (named by the label), with the
// design kit's focus ring around its frame.
#pragma once

#include "DesignKit/Controls/SliderPlan.h"

#include <QWidget>

class QSlider;

class DKSlider : public QWidget {
    Q_OBJECT

public:
    DKSlider(std::optional<QString> label, double value, double lower, double upper, QWidget* parent = nullptr);

    std::optional<QString> label() const { return m_label; }
    void setLabel(std::optional<QString> label);
    double value() const { return m_value; }
    // The caller's value: shown, and kept as it is even outside the range.
    void setValue(double value);
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    void setRange(double lower, double upper);

    QSlider* slider() const { return m_slider; }
    SliderPlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueWritten(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();
    void placeSlider();
    void userMoved(int position);

    std::optional<QString> m_label;
    double m_value;
    double m_lower;
    double m_upper;
    QSlider* m_slider;
};
