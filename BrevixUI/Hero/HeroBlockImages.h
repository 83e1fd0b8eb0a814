#pragma once
// The summary block's big numbers, drawn once and then copied. Above 64 device pixels the toolkit
// keeps no glyphs and fills every glyph's outline on every paint; while a batch runs the block
// eases into each new figure at the frame rate, so those outlines were most of its paint. The
// smaller texts of a part easing in or out are copied the same way while they fade.
//
// A run's image holds its ink exactly as a direct draw would lay it on the same fraction of a
// device pixel, so a copy at a whole device pixel gives the same pixels; only a part easing in or
// out (its opacity below 1) is copied faded, within a step of rounding of the direct draw. A few
// recent images are held (the figure before, the one now), each for its text, face, size, ink,
// device ratio and place within a pixel. Main thread only.
//
// The scrim stays a gradient filled on each paint: a copy of it blended over the pictures rounds
// otherwise than the gradient's own fill does, a step or two off on most of its pixels.

#include "BrevixUI/Hero/HeroBlockPlan.h"
#include "DesignKit/Look/UIFont.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

class HeroBlockImages
{
public:
    // Draws the run from its image, made now when none is held, and says true; false (nothing
    // drawn) for a run the toolkit draws cheaply itself (small text drawn whole), or a painter
    // that turns or shears.
    bool drawRun(QPainter& painter, const HeroBlock::Run& run, double textScalePercent, double opacity);

    // How many images were made so far: copies count nothing.
    int madeImages() const { return m_made; }
    // Smaller glyphs come from the toolkit's own cache.
    static constexpr double smallestCachedPixels = 64;

private:
    struct RunImage
    {
        QString text;
        QFont face;          // the loaded font
        double magnification = 1;
        quint64 ink = 0;     // 16 bits a channel, as the pen takes it
        double scale = 1;    // device pixels a point
        double fractionX = 0;
        double fractionY = 0; // where the baseline lies within its device pixel
        QImage image;
        QPoint offset;       // the image's top-left corner from the baseline's whole device pixel
        std::uint64_t used = 0;
    };

    static constexpr std::size_t keptRuns = 12;

    // The face of a run's font at a text size, made once: every frame of a change draws the same
    // few runs, and making a face anew (its family parsed, its fields set) was a tenth of a frame.
    const UIFont& face(const HeroBlock::Font& font, double textScalePercent);
    struct MadeFace
    {
        HeroBlock::Font font;
        double textScalePercent = 100;
        UIFont face;
    };
    static constexpr std::size_t keptFaces = 8;
    std::vector<MadeFace> m_faces;

    std::vector<RunImage> m_runs;
    std::uint64_t m_use = 0;
    int m_made = 0;
};
