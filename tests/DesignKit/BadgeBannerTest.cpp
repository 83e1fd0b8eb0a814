/*
 * Checks the colours, wording and measured layout of badges and banners, mostly without showing a
 * widget. Badge colours are worked out from a tone, a theme and a light or dark mode, and the
 * plans turn density and text into fonts, positions and sizes. The last test ties the plan to the
 * real banner widget through its height and its accessible name.
 */
#include "DesignKit/Controls/Badge.h"
#include "DesignKit/Controls/Banner.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace {

QString hexOf(const QColor& color)
{
    // HexRgb leaves out the alpha, and the upper case matches the way the expected values are
    // written.
    return color.name(QColor::HexRgb).toUpper();
}

const Tokens::Accent& accentNamed(const QString& name)
{
    for (const Tokens::Accent& accent : Tokens::allAccents())
        if (accent.name == name)
            return accent;
    // A name that is not in the list ends the test with an exception, so no test compares against
    // the wrong accent.
    throw std::runtime_error("no accent");
}

}

TEST(BadgeTone, NamesGoBothWaysAndNothingElseReads)
{
    ASSERT_EQ(BadgeTone::all().size(), 10);
    for (DKBadgeTone tone : BadgeTone::all())
        EXPECT_EQ(BadgeTone::fromName(BadgeTone::name(tone)), tone);
    EXPECT_EQ(BadgeTone::name(DKBadgeTone::cyan), "cyan");
    // Names are matched exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* other : {"", "Blue", "blue ", "red"})
        EXPECT_FALSE(BadgeTone::fromName(other).has_value()) << other;
}

TEST(BadgeColors, TokenTonesPickTheBetterInkOnTheirOwnHex)
{
    const Theme& forma = Theme::defaultTheme();
    const BadgeColors light = badgeColors(DKBadgeTone::neutral, forma, false);
    EXPECT_EQ(hexOf(light.fill), "#47474C");
    EXPECT_EQ(hexOf(light.onFill), "#FFFFFF");
    const BadgeColors dark = badgeColors(DKBadgeTone::neutral, forma, true);
    EXPECT_EQ(hexOf(dark.fill), "#A9A9B3");
    EXPECT_EQ(hexOf(dark.onFill), "#0B0B0C");

    Theme yellow = forma;
    // The ink is chosen from the fill actually in use: once this bright yellow replaces the token,
    // the text on it has to be the near-black one.
    yellow.palette.dark["warning"] = "#FACC15";
    EXPECT_EQ(hexOf(badgeColors(DKBadgeTone::warning, yellow, true).onFill), "#0B0B0C");

    Theme missing = forma;
    // A token missing from the palette gives the fault pink for both fill and text, so the gap
    // shows up on screen as a solid patch and does not stop the program.
    missing.palette.dark.remove("danger");
    const BadgeColors pink = badgeColors(DKBadgeTone::danger, missing, true);
    EXPECT_EQ(pink.fill, Color::faultPink());
    EXPECT_EQ(pink.onFill, Color::faultPink());
}

TEST(BadgeColors, ColourTonesUseTheirOwnAccentWhateverTheThemes)
{
    Theme violet = Theme::defaultTheme();
    // The theme's accent and its override for text on the brand colour are both changed, so a blue
    // badge that read either of them would fail the checks below.
    violet.accent = accentNamed("violet");
    violet.onBrandDark = "#000000";
    const Tokens::Accent& blue = accentNamed("blue");
    const BadgeColors dark = badgeColors(DKBadgeTone::blue, violet, true);
    EXPECT_EQ(dark.fill, Color::hex(blue.brand).value());
    EXPECT_EQ(dark.onFill, Color::hex(blue.onBrand).value()); // the theme's override plays no part
    EXPECT_EQ(dark.ink, Color::hex(blue.darkInk).value());
    EXPECT_EQ(badgeColors(DKBadgeTone::blue, violet, false).ink, Color::hex(blue.lightInk).value());

    const QColor quiet = dark.background(DKBadgeEmphasis::quiet);
    // The mask removes the alpha byte, so only red, green and blue are compared: the quiet
    // background is the ink colour itself at an opacity of 0.14.
    EXPECT_EQ(quiet.rgb() & 0xFFFFFF, dark.ink.rgb() & 0xFFFFFF);
    EXPECT_NEAR(quiet.alphaF(), 0.14, 0.01);
    EXPECT_EQ(dark.background(DKBadgeEmphasis::bold), dark.fill);
    EXPECT_EQ(dark.text(DKBadgeEmphasis::quiet), dark.ink);
}

TEST(BadgePlan, OneLineOfMicroMediumTextPadded)
{
    for (auto [density, size] : {std::pair{DKDensity::content, 11.0}, std::pair{DKDensity::chrome, 10.0}}) {
        const BadgePlan plan = planBadge(DKMetrics(density), "Beta");
        EXPECT_EQ(plan.font.pixelSize(), size);
        EXPECT_EQ(plan.font.loadedFont().weight(), QFont::Medium);
        // The padding adds 16 to the width and 4 to the height in both densities; only the font
        // size changes.
        EXPECT_DOUBLE_EQ(plan.size.width(), plan.font.advance("Beta") + 16);
        EXPECT_DOUBLE_EQ(plan.size.height(), plan.font.height() + 4);
    }
}

TEST(BannerPlan, SizesAndPaddingFollowTheDensity)
{
    struct Case
    {
        DKDensity density;
        double tag, title, message, padding;
    };
    for (const Case& c : {Case{DKDensity::content, 11, 17, 13, 20}, Case{DKDensity::chrome, 10, 15, 10, 12}}) {
        const BannerPlan plan = planBanner(DKMetrics(c.density), DKBannerTone::positive, "Title", "Message", 400);
        EXPECT_EQ(plan.tag, "GOOD");
        EXPECT_EQ(plan.tagFont.pixelSize(), c.tag);
        EXPECT_EQ(plan.title.font.pixelSize(), c.title);
        ASSERT_TRUE(plan.message);
        EXPECT_EQ(plan.message->font.pixelSize(), c.message);
        EXPECT_EQ(plan.titleTopLeft.y(), c.padding);
        // With a padding of 20 the title starts at y 20, and the smaller tag has its baseline at
        // 23 plus its ascent.
        EXPECT_DOUBLE_EQ(plan.tagBaseline.y(), c.padding + 3 + plan.tagFont.ascent());
        EXPECT_DOUBLE_EQ(plan.titleTopLeft.x(), c.padding + plan.tagFont.advance("GOOD") + 12);
        EXPECT_DOUBLE_EQ(plan.messageTopLeft.y(), c.padding + plan.title.height + 4);
        // The height is built from the top down: padding, title, a gap of 4, message, padding. A
        // change to any of these must show up in the total.
        EXPECT_DOUBLE_EQ(plan.size.height(), plan.messageTopLeft.y() + plan.message->height + c.padding);
        EXPECT_EQ(plan.size.width(), 400);
    }
}

TEST(BannerPlan, LongTextsWrapAndTheBannerGrows)
{
    const QString longTitle = QString("A title that goes on ").repeated(8);
    const BannerPlan narrow = planBanner(DKMetrics(), DKBannerTone::critical, longTitle, std::nullopt, 240);
    const BannerPlan wide = planBanner(DKMetrics(), DKBannerTone::critical, longTitle, std::nullopt, 2000);
    EXPECT_GT(narrow.title.lines.size(), 3);
    EXPECT_EQ(wide.title.lines.size(), 1);
    EXPECT_GT(narrow.size.height(), wide.size.height());
    // At a width of 240 with 20 of padding on the right, no line may reach past x 220; the extra
    // 0.5 allows for rounding in the text measurements.
    for (const TextBlock::Line& line : narrow.title.lines)
        EXPECT_LE(narrow.titleTopLeft.x() + line.width, 240 - 20 + 0.5);
    EXPECT_FALSE(narrow.message.has_value());
}

TEST(Banner, ToneWordsColoursAndTheOneAccessibleLabel)
{
    const ThemedColor colors(Theme::defaultTheme(), true);
    EXPECT_EQ(BannerTone::tagWord(DKBannerTone::info), "NOTE");
    EXPECT_EQ(BannerTone::tagWord(DKBannerTone::warning), "CHECK");
    EXPECT_EQ(BannerTone::tagWord(DKBannerTone::critical), "FIX");
    EXPECT_EQ(BannerTone::color(DKBannerTone::info, colors), colors.accent());
    EXPECT_EQ(BannerTone::color(DKBannerTone::critical, colors), colors("danger"));

    EXPECT_EQ(bannerAccessibleLabel(DKBannerTone::positive, "Title", std::nullopt), "GOOD: Title");
    // A missing message and an empty one differ: without a message the label ends after the title,
    // while an empty one still brings the full stop and space.
    EXPECT_EQ(bannerAccessibleLabel(DKBannerTone::info, "Title", QString()), "NOTE: Title. ");
    EXPECT_EQ(bannerAccessibleLabel(DKBannerTone::warning, "Title", "Look."), "CHECK: Title. Look.");

    DKBanner banner(DKBannerTone::info, "Title", QString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&banner);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "NOTE: Title. ");
    // The banner has no accessible children, so assistive tools meet it as one element with one
    // label.
    EXPECT_EQ(accessible->childCount(), 0);
    // The planned height can be a fraction while a widget's height is whole, so it is rounded up:
    // 80.2 would need 81, or the bottom would be cut.
    EXPECT_EQ(banner.heightForWidth(300), int(std::ceil(planBanner(DKMetrics(), DKBannerTone::info, "Title",
                                                                   QString(), 300).size.height())));
}
