#pragma once
// The heights of the activity panel's parts, from the top: the header with the ring and the cells,
// the compressing block (as far as its move shows it), the clipboard's row and the two notices, the
// newest results and the foot. Zero for a part that is not there.

#include "BrevixUI/ActivityPanel/ActivityPanel.h"

struct ActivityPanel::Layout
{
    double scale = 1;
    double width = ActivityPanel::panelWidth;
    double headerRow = 0;
    double cell = 0;
    double ring = 0; // the ring's side
    double header = 0;
    double compressing = 0;
    double clipboard = 0;
    double clipboardNotice = 0;
    double refusedNotice = 0;
    double heading = 0;
    double recentRow = 0;
    double recent = 0;
    double foot = 0;
    double total = 0;
};
