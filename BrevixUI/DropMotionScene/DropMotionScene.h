#pragma once
// The drop motion drawn behind the drop invitation while files are held over the empty window:
// Tiles (six tiles of the grid to come show one after another), Breath (the window's edges glow
// and breathe) or Fan (three cards fan out above the words). Everything scales with the width
// (DropMotionLayout); colours come from the theme's brand and tokens.
//
// Changes of `active` are animated with each element's stagger when the scene is on screen and
// `animates` is on, and take effect at once otherwise (a proof, reduced motion). Breath swings its
// glow between 0.55 and 1 while active: for as long as it is active when `repeats`, else once;
// under reduced motion it holds at 1. One clock drives the drawing and runs only while something
// moves, so an idle scene (and every scene while no files are held over the window) costs nothing.
//
// Framed, the scene lies on the "canvas" colour inside a rounded rectangle (the chooser's boxes).

#include "BrevixUI/DropMotionScene/DropMotionTimeline.h"
#include "BrevixUI/MainWindow/DropMotionSlot.h"

#include <QElapsedTimer>
#include <QTimer>

class DropMotionScene : public DropMotionSlot
{
    Q_OBJECT

public:
    static constexpr double frameRadius = 8;

    DropMotionScene(bool repeats, bool animates, QWidget* parent = nullptr);

    void setState(DropMotion motion, bool active) override;
    // Whether the next changes of `active` are animated.
    void setAnimates(bool animates) { m_animates = animates; }
    bool animates() const { return m_animates; }
    void setFramed(bool framed);

    // s for a width.
    static double scaleFor(double width) { return DropMotionLayout::scale(width); }
    // How far each tile (0 … 5) or card (0 … 2) has come towards shown, 0 … 1, now.
    double shownFraction(int index) const;
    // The glow's opacity now.
    double glowOpacity() const;
    // Whether the scene's clock runs (something is on its way).
    bool clockRuns() const { return m_frame.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qint64 now() const { return m_clock.elapsed(); }
    bool reducesMotion() const;
    void startBreathing();
    void runClock();

    void paintTiles(QPainter& painter, double s, qint64 at) const;
    void paintGlow(QPainter& painter, double s, qint64 at) const;
    void paintCards(QPainter& painter, double s, qint64 at) const;

    bool m_repeats;
    bool m_animates;
    bool m_framed = false;
    DropMotionTimeline m_timeline;
    QElapsedTimer m_clock;
    QTimer m_frame;
};
