/*
 * Checks the layout plan of the release notes and the view that paints it. The plan turns
 * releases, a width-bound column and a text scale into lines, dots and dividers that can be
 * measured without a window. The view is then rendered in both colour schemes, and the images are
 * saved if a folder is set in the environment.
 */
#include "BrevixUI/Signals/WhatsNewPlan.h"
#include "BrevixUI/Signals/WhatsNewView.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace {

const QList<WhatsNew::Release> releases{
    {"1.3", {"Crops remember their aspect.", "A much longer line that has to wrap because it cannot fit in the column of the view at all."}},
    {"1.2", {"Watch folders."}},
    {"1.1", {"First release."}},
};

TEST(WhatsNewPlanTest, DividesSectionsOnlyBetweenThem)
{
    const WhatsNewPlan plan = WhatsNewPlan::make(releases, 100);
    // Three releases have two gaps between them; a single release, further down, has none.
    ASSERT_EQ(plan.dividers.size(), 2);
    for (const QRectF& divider : plan.dividers) {
        EXPECT_EQ(divider.height(), 1);
        EXPECT_EQ(divider.left(), 32);
        EXPECT_EQ(divider.width(), 520 - 64);
    }
    // One dot for each feature, 2 + 1 + 1, however many lines its text wraps to.
    EXPECT_EQ(plan.dots.size(), 4);
    EXPECT_EQ(plan.dots[0].size(), QSizeF(5, 5));
    EXPECT_EQ(plan.lines[0].text, "What's new");
    EXPECT_EQ(plan.lines[1].text, "Version 1.3");
    EXPECT_EQ(plan.lines[1].font.pixelSize(), 11);
    EXPECT_EQ(WhatsNewPlan::make({releases[0]}, 100).dividers.size(), 0);
    // The long line wraps, one 22 px line under the other, inside the column.
    const auto second = std::find_if(plan.lines.begin(), plan.lines.end(),
                                      [](const auto& l) { return l.text.startsWith("A much"); });
    // Stops here if the line is missing, as the next step reads the element after it.
    ASSERT_NE(second, plan.lines.end());
    const auto next = second + 1;
    EXPECT_DOUBLE_EQ(next->baseline.y() - second->baseline.y(), 22);
    EXPECT_LE(32 + 5 + 12 + second->font.advance(second->text), 520 - 32);
}

TEST(WhatsNewPlanTest, ScalesItsTextsWithTheTextScale)
{
    const WhatsNewPlan plan = WhatsNewPlan::make(releases, 150);
    // 150 percent: the 11 px version line becomes 16.5, so sizes are not rounded to whole pixels.
    EXPECT_EQ(plan.lines[0].font.pixelSize(), 33);
    EXPECT_EQ(plan.lines[1].font.pixelSize(), 16.5);
    EXPECT_GT(plan.height, WhatsNewPlan::make(releases, 100).height);
}

TEST(WhatsNewViewTest, RendersAt2xInBothSchemes)
{
    MemoryDefaultsStore defaults;
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        WhatsNewView view(defaults, releases);
        DesignEnvironment::setColorScheme(&view, scheme);
        view.resize(520, 560);
        // Twice the pixels with a ratio of 2: the view still paints in 520 by 560 units.
        QImage image(QSize(520, 560) * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        view.render(&image);
        EXPECT_EQ(image.width(), 1040);
        const QColor canvas = DesignEnvironment::values(&view).colors()("canvas");
        // Two units from the corner, well inside the margin, where only the background is painted.
        EXPECT_EQ(image.pixelColor(4, 4), canvas);
        if (!qEnvironmentVariableIsEmpty("TESSARY_SNAPSHOT_DIR"))
            image.save(QDir(qEnvironmentVariable("TESSARY_SNAPSHOT_DIR"))
                           .filePath(scheme == ColorScheme::dark ? "whatsnew-dark.png" : "whatsnew-light.png"));
    }
}

}
