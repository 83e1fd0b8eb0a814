#pragma once
// How the activity panel's compressing block and its newest-result rows come and go. A block
// comes in by sliding down out of the top edge of its place while fading in (its room opening
// with it) and leaves the same way back; rows that stay glide to their new places while a new
// row slides in above them and the one pushed out slides up and fades. Pure: the panel asks for
// the frame at the progress of its one short animation. With reduced motion a block only fades
// (its room there at once), and the rows change at once.

#include "BrevixUI/ActivityPanel/ActivityPlan.h"

#include <QList>

namespace ActivityMotion {

// Both moves take 0.2 s and ease out.
inline constexpr int durationMs = 200;

struct BlockFrame
{
    double height = 0;  // the room the block takes in the column
    double offset = 0;  // how far above its resting place its content is drawn
    double opacity = 1;
    bool operator==(const BlockFrame&) const = default;
};

// `progress`: 0 away, 1 in place. `slides`: false with reduced motion (a fade in its full room).
BlockFrame block(double fullHeight, double progress, bool slides);

struct RowFrame
{
    ActivityPlan::RecentLine line;
    double top = 0; // from the top of the rows' room
    double opacity = 1;
};

struct RowsFrame
{
    QList<RowFrame> rows; // the rows drawn, those leaving last
    double height = 0;    // the rows' room
};

// The rows part of the way (`t` 0 to 1) from `from` to `to`, matched by the entries' ids; the room
// eases from the old count of rows to the new one.
RowsFrame rows(const QList<ActivityPlan::RecentLine>& from, const QList<ActivityPlan::RecentLine>& to,
               double rowHeight, double t);

}
