// Where a scroll area goes to show the control the keyboard moved to.
#include "BrevixUI/Look/FocusScroll.h"

#include <QRect>

#include <gtest/gtest.h>

TEST(FocusScroll, ScrollsAsLittleAsShowsTheWholeControlWithRoomAroundIt)
{
    // A view 400 high over content 2000 high (scrolled 0 ... 1600); a field 40 high.
    struct Case
    {
        const char* what;
        QRect control;
        // The scroll offset before the move; the view then shows content from here to 400 further
        // down.
        int position;
        int expected;
    };
    const int m = FocusScroll::margin;
    // A control's foot is its top plus its height: 590 + 40 = 630, one more than QRect::bottom()
    // gives. The 380 high control leaves 20 of the 400, so 10 above it; the one ending at 2000
    // would need 1600 + m and stops at 1600.
    const Case cases[] = {
        {"already in view with its room: stays", QRect(0, 300, 300, 40), 200, 200},
        {"its foot below the view: its foot and the room come up", QRect(0, 590, 300, 40), 200, 630 + m - 400},
        {"its top above the view: its top and the room come down", QRect(0, 150, 300, 40), 200, 150 - m},
        {"near the content's top: no further than the top", QRect(0, 10, 300, 40), 500, 0},
        {"near the content's end: no further than the end", QRect(0, 1990, 300, 10), 0, 1600},
        {"taller than the view with room: its top shows", QRect(0, 700, 300, 380), 0, 700 - 10},
        {"taller than the view: its top shows", QRect(0, 700, 300, 900), 1500, 700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusScroll::positionShowing(c.control, 400, c.position, 1600), c.expected) << c.what;
}
