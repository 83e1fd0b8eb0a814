// The own-settings markers: their label grows with the text size and keeps its spaces, the dot
// does not, and each is spoken as one element.
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QImage>

#include <gtest/gtest.h>

TEST(OwnSettingsMarkers, TheLabelGrowsWithTheTextSizeAndKeepsItsSpaces)
{
    MemoryDefaultsStore store;
    OwnSettingsTag tag(store);
    OwnSettingsChip chip(store);
    OwnSettingsDot dot;
    EXPECT_EQ(tag.font().pixelSize(), 11);
    const QSize small = tag.sizeHint();
    // Changed after the widgets were built: they must follow the store without being made again.
    // 200 percent of 11 is 22.
    store.setDouble("textScalePercent", 200);
    EXPECT_EQ(tag.font().pixelSize(), 22);
    EXPECT_EQ(chip.font().pixelSize(), 22);
    const UIFont big = tag.font();
    // The text is measured in the enlarged font, and the sum is rounded up so that a fractional
    // advance does not cost the label its last pixel.
    EXPECT_EQ(tag.sizeHint().width(), int(std::ceil(6 + 22 + 4 + big.advance("Own") + 8)));
    EXPECT_GT(tag.sizeHint().height(), small.height());
    // The dot takes no store and stays 8 by 8 at the larger text size.
    EXPECT_EQ(dot.sizeHint(), QSize(8, 8));
    for (QWidget* marker : std::initializer_list<QWidget*>{&tag, &chip, &dot})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(marker)->text(QAccessible::Name), "Own settings");
}

TEST(OwnSettingsMarkers, TheDotKeepsTheDarkInkInTheLightAppearance)
{
    OwnSettingsDot dot;
    // Theme and scheme are set before rendering, so that the dot is painted with the light
    // appearance in force.
    DesignEnvironment::setDesignKitTheme(&dot, Snapshotter::proofTheme());
    DesignEnvironment::setColorScheme(&dot, ColorScheme::light);
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    dot.render(&picture);
    const QColor centre = picture.pixelColor(4, 4);
    // The expected ink is asked for with true although the scheme is light; that difference is the
    // point of this test.
    const QColor ink = Snapshotter::proofTheme().accentInk(true);
    EXPECT_NEAR(centre.red(), ink.red(), 2);
    EXPECT_NEAR(centre.green(), ink.green(), 2);
    EXPECT_NEAR(centre.blue(), ink.blue(), 2);
}
