#pragma once
// The work line: a 2-point "borderStrong" track with the settled share in the brand colour from
// its leading edge, easing to a new share over 0.12 s (at once under reduced motion); spoken as
// "Compressing" with its percent. The main window sets it through its "fraction" property.

#include <QWidget>

class WorkLineView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double shown READ shown WRITE setShown)
    Q_PROPERTY(double fraction READ fraction WRITE setFraction)

public:
    explicit WorkLineView(QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    double shown() const { return m_shown; }
    void setShown(double shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    double m_shown = 0;
};
