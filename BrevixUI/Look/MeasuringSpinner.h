#pragma once
// The small indeterminate spinner: the split preview's bar shows it while a picture's saving is
// measured: an arc turning once a second in a 32 x 32 frame, white over the picture and the
// secondary text colour when docked (the activity panel shows it docked while files are
// compressed). With reduced motion the arc stands still. Spoken as
// "Measuring the saving".

#include <QTimer>
#include <QWidget>

class MeasuringSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit MeasuringSpinner(bool docked, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {32, 32}; }
    bool isTurning() const { return m_turn.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_docked;
    int m_step = 0;
    QTimer m_turn;
};
