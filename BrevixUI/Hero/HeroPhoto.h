#pragma once
// The photo stage: the pictures (the grid, or the crop stage or split preview of one picture) on
// the dark "photoMat" backdrop, the summary block laid along the bottom edge, and, when given, a
// row of controls over the bottom above the block, 16 pt up. Everything is clipped to the stage.
//
// The block shows while HeroPhotoPlan says so, reading "showsOverlays" and "showsHeroNumber" from
// the store as they change. Stepping aside (and a change of the compact form) fades or resizes
// it over 0.2 s, ease-out; everything else, and everything under reduced motion, applies at once.
// A hidden block keeps its place, so the pictures never move. The block takes no clicks: they
// reach the pictures under it. It carries the design-contract tag "hero" with its spoken summary.
// Main thread.

#include "BrevixUI/Hero/HeroBlockPlan.h"
#include "BrevixUI/Hero/HeroPhotoPlan.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class DefaultsStore;
class HeroBlockView;
class HeroEaseLayer;
class QGraphicsOpacityEffect;

class HeroPhoto : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* probeTag = "hero";

    explicit HeroPhoto(DefaultsStore& store, QWidget* parent = nullptr);

    // The pictures, filling the stage under everything else; replaces (and deletes) the earlier.
    void setMedia(QWidget* media);
    // The controls above the block; none removes them (and deletes the earlier).
    void setChrome(QWidget* chrome);
    // The first inputs apply at once; later ones fade or resize as HeroPhotoPlan::animates says.
    void setInputs(const HeroPhotoPlan::Inputs& inputs);

    const HeroPhotoPlan::Inputs& inputs() const { return m_inputs; }
    HeroPhotoPlan::Preferences preferences() const;
    // Where the block is heading: shown (opacity 1) or not (opacity 0).
    bool blockVisible() const;
    double blockOpacity() const;
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }
    bool isResizing() const { return m_resize.state() == QAbstractAnimation::Running; }

    // How far up from the stage's foot the block reaches, with a gap of `footGap` above it. Media
    // with a "footRoom" property (the crop stage, whose frame must stay clear of the block; the
    // grid, whose chips must) are given it. The block keeps its room while it steps aside, so
    // that the pointer moving over the pictures never moves them; a block the stage or the
    // preferences hide for good keeps none.
    static constexpr double footGap = 8;
    double footRoom() const { return m_footRoom; }
    // Media with a "leastClearRoom" property (the grid: how far down its bottom row's chips
    // reach) get the block's compact form while the full one would cover them; the pictures keep
    // their places whatever the block's form. Media with a "wordsArea" property (the grid) are
    // told where the block's words lie while it shows, and keep their own marks out of there.
    // Media with
    // a "pictureArea" property (the grid's tiles) have the block's scrim laid over that area only;
    // with a "footTileRight" property (the grid's), the block's words wrap inside the tile under
    // them.
    bool blockIsCompact() const;

    QWidget* media() const { return m_media; }
    QWidget* chrome() const { return m_chrome; }
    HeroBlockView* block() const { return m_block; }

signals:
    void footRoomChanged(double room);

private slots:
    void mediaPixelsChanged(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replace(QPointer<QWidget>& slot, QWidget* widget);
    void relayout();
    QRect blockTarget() const;
    void placeBlock(bool animated);
    void tellMediaTheFootRoom();
    void tellMediaTheWords();
    bool compactForRoom() const;
    void shapeScrim();
    // Where the block's words wrap (the tile under them) and how far a line that cannot wrap
    // runs (the pictures' end along its last line), in the block's coordinates.
    HeroBlock::WordsEdge wordsEdge() const;
    void applyOpacity(bool animated);
    void setBlockOpacity(double opacity);
    void retag();
    void stack();
    bool layerAllowed() const;
    void placeLayer();

    DefaultsStore& m_store;
    HeroPhotoPlan::Inputs m_inputs;
    bool m_hasInputs = false;
    QPointer<QWidget> m_media;
    QPointer<QWidget> m_chrome;
    // The block sits in a holder that carries the fade, leaving the block free for its own effects.
    QWidget* m_holder = nullptr;
    HeroBlockView* m_block = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    // Over the block's moving parts while a change eases in over media that say their changes.
    HeroEaseLayer* m_layer = nullptr;
    bool m_mediaSaysChanges = false;
    QVariantAnimation m_fade;
    QVariantAnimation m_resize;
    double m_footRoom = 0;
};
