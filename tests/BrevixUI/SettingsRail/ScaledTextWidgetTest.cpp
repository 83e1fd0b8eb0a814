// Where a painted line of text sits in its box: centred while the box holds the font, and in a
// box shorter than the font (large text in a fixed-height row or badge) neither the tails below
// the letters nor the capitals above them are cut while both can fit.
#include "BrevixUI/SettingsRail/ScaledTextWidget.h"
#include "DesignKit/Look/UIFont.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

TEST(ScaledTextWidget, BaselineIsCentredUntilTheBoxIsShorterThanTheFont)
{
    struct Case
    {
        double size;   // pixels
        double height; // the box
    };
    // A 13-point name in a 32-high row, a 26-point one (twice the text) in the same row, an
    // 11-point badge 20 high, and 22 points (twice) in the same badge.
    for (const Case c : {Case{13, 32}, Case{26, 32}, Case{11, 20}, Case{22, 20}}) {
        SCOPED_TRACE(c.size);
        const UIFont font(c.size);
        const double capitals = QFontMetricsF(font.loadedFont()).capHeight() / font.magnification();
        const double centred = (c.height - font.height()) / 2 + font.ascent();
        const double baseline = ScaledTextWidget::baseline(font, c.height);
        if (font.height() <= c.height) {
            EXPECT_DOUBLE_EQ(baseline, centred);
            continue;
        }
        EXPECT_LE(baseline, centred) << "room is given up above the letters";
        EXPECT_GE(baseline, std::min(capitals, centred) - 1e-9) << "the capitals are cut";
        if (capitals + font.descent() <= c.height) {
            EXPECT_LE(baseline + font.descent(), c.height + 1e-9) << "the tails are cut";
        }
    }
}
