#pragma once
// Painting the summary block's plan: texts, the format tags, the saving pill, the progress bar and
// the scrim. No layout happens here; every position comes from the plan. `opacity` multiplies
// whatever the part already carries (a part easing in or out). With `images`, the big numbers
// are copied from images drawn once (HeroBlockImages).

#include "BrevixUI/Hero/HeroBlockPlan.h"

class HeroBlockImages;
class QPainter;

namespace HeroBlockPaint {

void run(QPainter& painter, const HeroBlock::Run& run, double textScalePercent, double opacity = 1,
         HeroBlockImages* images = nullptr);
void formatTags(QPainter& painter, const HeroBlock::FormatTags& tags, double textScalePercent, double opacity = 1,
                HeroBlockImages* images = nullptr);
void pill(QPainter& painter, const HeroBlock::Pill& pill, double textScalePercent, double opacity = 1,
          HeroBlockImages* images = nullptr);
void numberArea(QPainter& painter, const HeroBlock::NumberArea& area, double textScalePercent, double opacity = 1,
                HeroBlockImages* images = nullptr);
void explanation(QPainter& painter, const HeroBlock::Explanation& line, double textScalePercent, double opacity = 1,
                 HeroBlockImages* images = nullptr);
// The track, and over it the filled part at `fraction` of the track's width.
void bar(QPainter& painter, const HeroBlock::ProgressBar& bar, double fraction);
// Black from the bottom edge of `rect` (location 0) to its top (location 1).
void scrim(QPainter& painter, const QRectF& rect, const QList<HeroBlock::ScrimStop>& stops);

}
