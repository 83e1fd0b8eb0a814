#pragma once
// The drop motion drawn behind the drop invitation while files are held over the empty window:
// Tiles (six tiles of the grid to come show one after another), Breath (the window's edges glow
// and breathe) or Fan (three cards fan out above the words). Everything scales with the width
// (s = max(0.33, width / 900)); colours come from the theme's brand and tokens.
//
// Changes of `active` are animated with each element's stagger when the scene is on screen and
// `animates` is on, and take effect at once otherwise (a proof, reduced motion). Breath swings its
// glow between 0.55 and 1 while active: for as long as it is active when `repeats`, else once;
// under reduced motion it holds at 1.

#include "BrevixUI/MainWindow/DropMotionSlot.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>

class DropMotionScene : public DropMotionSlot
{
    Q_OBJECT

public:
    DropMotionScene(bool repeats, bool animates, QWidget* parent = nullptr);

    void setState(DropMotion motion, bool active) override;

    // s for a width.
    static double scaleFor(double width);
    // How far each tile (0 … 5) or card (0 … 2) has come towards shown, 0 … 1.
    double shownFraction(int index) const;
    // The glow's opacity now.
    double glowOpacity() const;

    static constexpr int tileMs = 260;
    static constexpr int tileStaggerMs = 40;
    static constexpr int cardMs = 460;
    static constexpr int cardStaggerMs = 40;
    static constexpr int glowMs = 200;
    static constexpr int breathMs = 800;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool animating() const;
    void startBreathing();
    void tick();
    int durationMs() const;
    int delayMs(int index) const;

    void paintTiles(QPainter& painter, double s) const;
    void paintGlow(QPainter& painter, double s) const;
    void paintCards(QPainter& painter, double s) const;

    bool m_repeats;
    bool m_animates;
    // Each element's progress when the last change began, and where it heads.
    std::array<double, 6> m_from{};
    double m_target = 0;
    double m_glowFrom = 0;
    bool m_breathing = false;
    QElapsedTimer m_since;      // since the last change of `active`
    QElapsedTimer m_breathSince; // since breathing began
    QTimer m_frame;
};
