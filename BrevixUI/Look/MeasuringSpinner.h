#pragma once
// The small indeterminate spinner: the split preview's bar shows it while a picture's saving is
// measured: an arc turning once a second in a 32 x 32 frame, white over the picture and the
// secondary text colour when docked (the activity panel shows it docked while files are
// compressed). With reduced motion the arc stands still. Its ring (16 across at 100 %) and frame
// grow with the text beside it (setGrowth). Spoken as "Measuring the saving".

#include <QTimer>
#include <QWidget>

class MeasuringSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit MeasuringSpinner(bool docked, QWidget* parent = nullptr);

    // The ring's diameter when the words have grown by `growth` (1 at 100 %).
    static double diameterAt(double growth);
    // Grows the ring and its frame, which keeps its 8 of room around the ring.
    void setGrowth(double growth);

    QSize sizeHint() const override;
    bool isTurning() const { return m_turn.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_docked;
    double m_growth = 1;
    int m_step = 0;
    QTimer m_turn;
};
