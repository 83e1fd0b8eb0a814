/*
 * Checks how a stored percentage becomes a font size: it is held between 100 and 200, and an
 * override, while set, takes its place. Preferences go through an in-memory store that starts
 * empty, which counts as 100. The last test follows a label whose font has to change by itself
 * when the store or the override does.
 */
#include "BrevixUI/Look/TextScale.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>
#include <limits>

namespace {

// The override is process-wide: every test leaves it cleared.
struct ClearOverride
{
    ~ClearOverride() { TextScale::setHarnessOverride(std::nullopt); }
};

}

TEST(TextScale, StoredPercentagesAreClamped)
{
    // NaN compares false with both bounds, so a bare clamp would let it through; it has to give
    // 100, while each infinity goes to its nearer bound.
    const struct
    {
        double stored;
        double effective;
    } cases[] = {
        {100, 100}, {175, 175}, {130, 130}, {50, 100}, {0, 100}, {-5, 100}, {300, 200},
        {200, 200}, {std::nan(""), 100}, {std::numeric_limits<double>::infinity(), 200},
        {-std::numeric_limits<double>::infinity(), 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextScale::effectivePercent(c.stored), c.effective) << c.stored;
}

TEST(TextScale, FontsGrowWithThePreference)
{
    MemoryDefaultsStore store;
    EXPECT_EQ(TextScale::appFont(13, Tokens::FontWeight::regular, false, store).pixelSize(), 13);
    store.setDouble("textScalePercent", 175);
    // 13 x 1.75 = 22.75: the size keeps its fraction.
    EXPECT_EQ(TextScale::appFont(13, Tokens::FontWeight::regular, false, store).pixelSize(), 22.75);
    store.setDouble("textScalePercent", std::nan(""));
    EXPECT_EQ(TextScale::appFont(13, Tokens::FontWeight::regular, false, store).pixelSize(), 13);
    // A hand-edited file: texts and huge numbers.
    store.setString("textScalePercent", "large");
    EXPECT_EQ(TextScale::appFont(13, Tokens::FontWeight::regular, false, store).pixelSize(), 13);
    // Text that reads as a number counts, 13 x 1.5 = 19.5, whereas "large" falls back to 100.
    store.setString("textScalePercent", "150");
    EXPECT_EQ(TextScale::appFont(13, Tokens::FontWeight::regular, false, store).pixelSize(), 19.5);
    store.setDouble("textScalePercent", 1e300);
    EXPECT_EQ(TextScale::appFont(13, Tokens::FontWeight::regular, false, store).pixelSize(), 26);
}

TEST(TextScale, HarnessOverrideBeatsThePreferenceUntilCleared)
{
    ClearOverride clear;
    MemoryDefaultsStore store;
    store.setDouble("textScalePercent", 125);
    TextScale::setHarnessOverride(200);
    EXPECT_EQ(TextScale::appFont(10, Tokens::FontWeight::regular, false, store).pixelSize(), 20);
    TextScale::setHarnessOverride(std::nullopt);
    // The preference was kept under the override: 10 x 1.25 = 12.5.
    EXPECT_EQ(TextScale::appFont(10, Tokens::FontWeight::regular, false, store).pixelSize(), 12.5);
}

TEST(TextScale, WidgetFontsFollowLive)
{
    ClearOverride clear;
    // Made before the parent that owns the label, so that it outlives the label following it.
    MemoryDefaultsStore store;
    QWidget parent;
    QFont huge = parent.font();
    huge.setPixelSize(40);
    parent.setFont(huge);
    auto* label = new QLabel(&parent);
    AppFont::apply(label, 12, store, Tokens::FontWeight::medium);
    EXPECT_EQ(label->font().pixelSize(), 12); // replaces the inherited font
    EXPECT_EQ(label->font().family(), "Noto Sans");
    EXPECT_EQ(label->font().weight(), QFont::Medium);

    store.setDouble("textScalePercent", 150);
    // 12 x 1.5 = 18 as soon as setDouble() returns, with no second apply() and no turn of the
    // event loop.
    EXPECT_EQ(label->font().pixelSize(), 18);
    TextScale::setHarnessOverride(200);
    EXPECT_EQ(label->font().pixelSize(), 24);
}
