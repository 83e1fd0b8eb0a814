#pragma once
// The summary block laid over the bottom edge of a photo stage: the eyebrow, the big number, the
// explanation line and, while a batch runs, the progress bar. White inks over a dark scrim, never
// hit by the pointer. It computes nothing about the batch: the window hands it a mode whose texts
// are ready to draw.

#include "BrevixUI/Stage/HeroBlockMode.h"

#include <QWidget>

class HeroBlockView : public QWidget
{
    Q_OBJECT

public:
    explicit HeroBlockView(QWidget* parent = nullptr);

    void setMode(const HeroBlock::Mode& mode);
    const HeroBlock::Mode& mode() const { return m_mode; }
    void setShowsDiagnosis(bool shows);
    bool showsDiagnosis() const { return m_showsDiagnosis; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // What a screen reader says for the block in its current mode.
    QString summaryText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HeroBlock::Mode m_mode = HeroBlock::NoWin{};
    bool m_showsDiagnosis = true;
    bool m_compact = false;
};
