#pragma once
// The small coloured dot that stands for a verdict: the accent's brand colour where savings are
// available, "warning" where there is nothing to gain, "danger" where the file cannot be read.
// On a picture it wants a backdrop: 18 pt across, wider than its own 8 pt box, and a widget
// cannot paint past its box, so the host paints it (paintBackdrop) and the pip keeps its size.

#include "BrevixCore/Input/Diagnosis.h"

#include <QWidget>

class QPainter;
struct ThemedColor;

class DiagnosisPip : public QWidget {
    Q_OBJECT

public:
    static constexpr double dotSize = 8;
    static constexpr double backdropSize = 18;

    DiagnosisPip(Diagnosis::Verdict verdict, bool onMedia, QWidget* parent = nullptr);

    Diagnosis::Verdict verdict() const { return m_verdict; }
    bool onMedia() const { return m_onMedia; }
    void setVerdict(Diagnosis::Verdict verdict);

    static QColor colour(Diagnosis::Verdict verdict, const ThemedColor& colours);
    static QString spokenLabel(Diagnosis::Verdict verdict);
    // The backdrop centred on `centre`: an "onMedia" disc of 18 pt under a 16 pt disc of the
    // verdict's colour at 0.45 opacity. The host calls it before its pip paints.
    static void paintBackdrop(QPainter& painter, QPointF centre, Diagnosis::Verdict verdict, const ThemedColor& colours);

    QSize sizeHint() const override { return QSize(int(dotSize), int(dotSize)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Diagnosis::Verdict m_verdict;
    bool m_onMedia;
};
