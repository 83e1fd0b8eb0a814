#pragma once
// How far the drop motion is through its changes, on its scene's clock (milliseconds): each tile
// or card eases out from where it is towards shown or hidden after its own delay in the stagger
// (the same stagger going and coming, so a motion switched off mid-entrance leaves as it came),
// and Breath's glow fades between nothing and its resting 0.55 while breathing up to 1 on top.
//
// A change that is not animated (the scene is off screen, its owner asked for none, or motion is
// reduced) takes effect at once. Breathing swings 0.55 → 1 over 0.8 s and back for as long as it
// runs when it repeats, else once, and holds at 1 with reduced motion. Plain values: the scene
// asks `moving()` to know whether its clock is needed. Main thread.

#include "BrevixUI/DropMotionScene/DropMotionLayout.h"
#include "BrevixUI/Look/EasedValue.h"
#include "BrevixUI/Preferences/DropMotion.h"

#include <QtGlobal>

#include <array>

class DropMotionTimeline
{
public:
    static constexpr int tileMs = 260;
    static constexpr int cardMs = 460;
    static constexpr int staggerMs = 40;
    static constexpr int glowMs = 200;
    static constexpr int breathMs = 800;
    static constexpr double glowRest = 0.55;

    DropMotion motion() const { return m_motion; }
    bool isActive() const { return m_active; }

    // Another motion: its marks stand at once where `active` puts them.
    void setMotion(DropMotion motion);
    // Shows or hides the marks: each heads from where it is now, staggered, or arrives at once.
    void setActive(bool active, qint64 now, bool animated);
    // Breath begins to breathe (it must be active), from its resting glow.
    void breathe(qint64 now, bool repeats, bool reduceMotion);
    void stopBreathing() { m_breathing = false; }
    bool isBreathing() const { return m_breathing; }

    // Tile or card `index`: 0 hidden … 1 shown.
    double shown(int index, qint64 now) const;
    // The glow's opacity, 0 … 1.
    double glowOpacity(qint64 now) const;
    // Whether anything is still on its way (or breathing), so the scene must keep drawing.
    bool moving(qint64 now) const;

private:
    double breathLift(qint64 now) const;

    DropMotion m_motion = DropMotion::tiles;
    bool m_active = false;
    std::array<EasedValue, DropMotionLayout::tileCount> m_marks{};
    EasedValue m_glow;
    bool m_breathing = false;
    bool m_breathRepeats = false;
    bool m_breathHeld = false;
    qint64 m_breathStart = 0;
};
