#pragma once
// The summary block's design proof: a 980 x 420 stage over a neutral gradient (light blue-grey at
// the top to slate at the bottom) with the block laid over its bottom edge, full width, showing
// one mode with the diagnosis dot, not compact, without controls; and the nine sample modes that
// between them show every state of the block. The snapshot run renders one proof per sample.
//
// The block is shown only while "showsOverlays" and "showsHeroNumber" are on in the store given
// (on when no store is given), as on the main window's stage.

#include "BrevixUI/Stage/HeroBlockMode.h"

#include <QList>
#include <QString>
#include <QWidget>

class DefaultsStore;
class HeroBlockView;

class HeroProof : public QWidget
{
    Q_OBJECT

public:
    static constexpr int proofWidth = 980;
    static constexpr int proofHeight = 420;

    explicit HeroProof(const HeroBlock::Mode& mode, DefaultsStore* store = nullptr, QWidget* parent = nullptr);

    HeroBlockView* block() const { return m_block; }
    QSize sizeHint() const override { return {proofWidth, proofHeight}; }

    struct Sample
    {
        QString scene; // "hero-saved" … "hero-batch-line"
        HeroBlock::Mode mode;
    };
    // The nine samples: saved, changed since saved, queued, working, keep, nowin, a converted
    // picture, a picture's original alone, and the batch summed up as one line while measuring.
    static const QList<Sample>& samples();
    // The sample of a scene name; nowin for a name that is none of them.
    static HeroBlock::Mode sample(const QString& scene);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBlock();

    HeroBlockView* m_block;
};
