#pragma once
// The summary block laid over the bottom edge of a photo stage: the eyebrow, the big number, the
// explanation line and, while a batch runs, the progress bar. White inks over a dark scrim, never
// hit by the pointer. It computes nothing about the batch: the window hands it a mode whose texts
// are ready to draw. It paints its plan (HeroBlockPlan) and nothing else.
//
// While working, the percentage, the line and the bar ease into a new mode over 0.2 s, and so
// does a picture line's whole number area; with reduced motion every change shows at once.

#include "BrevixUI/Hero/HeroBackdrop.h"
#include "BrevixUI/Hero/HeroBlockImages.h"
#include "BrevixUI/Hero/HeroBlockPlan.h"
#include "BrevixUI/Stage/HeroBlockMode.h"

#include <QRegion>
#include <QWidget>

#include <optional>

class DefaultsStore;
class QPainter;
class QVariantAnimation;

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
    // Where pictures lie under the block, in its coordinates: the scrim darkens only them (and
    // what lies behind the block's own words), never the bare mat beside them. None: all of it.
    void setScrimArea(const std::optional<QRegion>& area);
    const std::optional<QRegion>& scrimArea() const { return m_scrimArea; }
    // Where the block's words wrap and how far a line too long for that runs (HeroBlock::WordsEdge).
    void setWordsEdge(const HeroBlock::WordsEdge& edge);
    // What the scrim covers now, in the block's coordinates.
    QRegion scrimCovers() const;
    // The block's height at `width` in its full form, whatever form it has now.
    int fullHeightForWidth(int width) const;

    // Texts other than the big numbers follow the "textScalePercent" preference of `store` (and
    // the process-wide override) from now on; without a store they follow the override alone.
    void followTextScale(DefaultsStore& store);

    // What a screen reader says for the block in its current mode. When the block carries a
    // design-contract tag, the tag's text follows it.
    QString summaryText() const;

    // The block laid out at its present width, and at another.
    const HeroBlock::Plan& plan() const;
    HeroBlock::Plan planForWidth(double width) const;
    // How far the present change has eased in (1 when nothing moves).
    double motionProgress() const { return m_progress; }
    // What a frame of the present change paints again: the moving parts where they were and
    // where they go, with room for their glyphs' reach; the whole block when nothing moves. The
    // rest of the block is the same in every frame, and under it the pictures are not drawn again.
    QRegion easingArea() const;
    // What a change from the plan `from` to the present one paints again: the parts that differ,
    // where they were and where they are; the whole block for another scrim or size.
    QRegion changeArea(const HeroBlock::Plan& from) const;
    // The same between any two plans of a block of `bounds`.
    static QRegion changeArea(const HeroBlock::Plan& from, const HeroBlock::Plan& to, const QRect& bounds);

    // The window's pixels under the moving parts of the present change (the pictures and the
    // scrim), taken at its first frame painted in the window and held for its later frames;
    // backdropDropped says when they are let go: at the change's end, at any other change of the
    // block, its size or place, or through dropBackdrop (the pictures under them changed).
    // `backdropArea` is where they lie, in the block's coordinates.
    bool holdsBackdrop() const;
    QRegion backdropArea() const;
    void dropBackdrop();
    // Paints `area` (in the block's coordinates, through `painter`) as a frame of the block over
    // the pictures would, from the held pixels instead of the pictures and the scrim.
    void paintOverBackdrop(QPainter& painter, const QRegion& area);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

signals:
    void backdropDropped();
    // A frame of the present change asks for `area` (the block's coordinates) to be painted again:
    // whatever covers the block there must paint it.
    void easingFrame(const QRegion& area);

private:
    void paintParts(QPainter& painter, const QRegion& painted);
    void keepBackdrop(QPainter& painter, const QRegion& painted);
    // The present change is over, or another takes its place.
    void endEase();
    // Paints `area` again, with the plan kept if it still fits its inputs; without one, the
    // whole block from a plan made afresh.
    void changed(bool relayout, const std::optional<QRegion>& area = std::nullopt);
    void refreshProbeText();
    // Lets the plan and what it decides go: the next ask lays the block out again, measuring only
    // the texts the plan let go did not place.
    void letPlanGo() const;
    double textScalePercent() const;
    HeroBlock::Inputs inputs(double width) const;

    HeroBlock::Mode m_mode = HeroBlock::NoWin{};
    bool m_showsDiagnosis = true;
    bool m_compact = false;
    std::optional<QRegion> m_scrimArea;
    HeroBlock::WordsEdge m_wordsEdge;
    mutable std::optional<std::pair<HeroBlock::Inputs, int>> m_fullHeight;
    DefaultsStore* m_store = nullptr;
    // Read from the store once for each change of the preference or the override: the plan's
    // inputs are taken on every frame of an ease.
    mutable std::optional<double> m_textScalePercent;

    mutable std::optional<HeroBlock::Plan> m_plan;
    // The plan last let go, until the next is made from it: most of its texts stay.
    mutable std::optional<HeroBlock::Plan> m_letGo;
    mutable HeroBlock::Inputs m_planInputs;
    // The plan eased away from while a change moves.
    std::optional<HeroBlock::Plan> m_from;
    HeroBlock::MovingParts m_moving;
    // What each frame of the present change paints again, once worked out.
    mutable std::optional<QRegion> m_easingArea;
    double m_progress = 1;
    QVariantAnimation* m_motion = nullptr;
    HeroBlockImages m_images;
    HeroBackdrop m_backdrop;
};
