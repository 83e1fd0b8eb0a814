/*
 * Fixes the sizes and type styles of the two densities, and the contrast arithmetic for pairs of
 * colours. Colours go in as text, so the contrast tests cover the parsing as well as the ratio. An
 * unreadable colour gives no ratio, a failed verdict or white ink, depending on the call.
 */
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Metrics/DKMetrics.h"

#include <gtest/gtest.h>

TEST(DKMetrics, ContentAndChromePairs)
{
    const DKMetrics content(DKDensity::content), chrome(DKDensity::chrome);
    EXPECT_EQ(DKMetrics().density, DKDensity::content);
    EXPECT_EQ(content.controlHeight(), 44);
    EXPECT_EQ(chrome.controlHeight(), 26);
    EXPECT_EQ(content.stackGap(), 12);
    EXPECT_EQ(chrome.stackGap(), 6);
    EXPECT_EQ(content.containerPadding(), 20);
    EXPECT_EQ(chrome.containerPadding(), 12);
    EXPECT_EQ(content.controlHeightCompact(), 32);
    // The compact height equals the full one in chrome, while content drops from 44 to 32.
    EXPECT_EQ(chrome.controlHeightCompact(), 26);
    for (const DKMetrics& m : {content, chrome})
        EXPECT_EQ(m.controlCompact(), m.caption());

    EXPECT_EQ(content.money(), Tokens::Content::moneySm);
    EXPECT_EQ(chrome.money(), Tokens::Chrome::heading);
    EXPECT_EQ(content.title(), Tokens::Content::title2);
    EXPECT_EQ(chrome.title(), Tokens::Chrome::hero);
    EXPECT_EQ(content.micro(), Tokens::Content::caption);
    EXPECT_EQ(content.heading(), Tokens::Content::headline);
    EXPECT_EQ(content.body(), Tokens::Content::body);
    EXPECT_EQ(content.control(), Tokens::Content::callout);
    EXPECT_EQ(chrome.control(), Tokens::Chrome::ui);
    EXPECT_EQ(chrome.body(), Tokens::Chrome::ui);
}

TEST(WCAG, ContrastRatios)
{
    struct Case
    {
        const char* a;
        const char* b;
        double ratio;
    };
    // The order of the two colours makes no difference, and equal colours give 1, the lowest
    // ratio. Space around a colour and a missing # are accepted.
    const Case cases[] = {
        {"#FFFFFF", "#000000", 21},
        {"#000000", "#FFFFFF", 21},
        {"#47474C", "#47474C", 1},
        {"#777777", "#FFFFFF", 4.478},
        {"#77777700", "#FFFFFFAB", 4.478}, // alpha is ignored
        {" #777777", "FFFFFF", 4.478},
    };
    for (const auto& c : cases) {
        const auto ratio = WCAG::contrast(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // An assertion, because the next line dereferences the optional.
        ASSERT_TRUE(ratio) << c.a << " " << c.b;
        EXPECT_NEAR(*ratio, c.ratio, 0.001) << c.a << " " << c.b;
    }
    EXPECT_FALSE(WCAG::contrast(u"#777777", u"white"));
    EXPECT_FALSE(WCAG::contrast(u"", u"#FFFFFF"));
}

TEST(WCAG, AAVerdictsAndBestInk)
{
    // The last argument selects large text. The pair's 4.478 falls just short of the 4.5 needed
    // for normal text but clears the 3 for large.
    EXPECT_FALSE(WCAG::passesAA(u"#777777", u"#FFFFFF", false));
    EXPECT_TRUE(WCAG::passesAA(u"#777777", u"#FFFFFF", true));
    EXPECT_TRUE(WCAG::passesAA(u"#000000", u"#FFFFFF", false));
    EXPECT_FALSE(WCAG::passesAA(u"#000000", u"nothing", true));

    EXPECT_EQ(WCAG::bestOn(u"#47474C"), "#FFFFFF");
    EXPECT_EQ(WCAG::bestOn(u"#A9A9B3"), "#0B0B0C");
    EXPECT_EQ(WCAG::bestOn(u"#FFFFFF"), "#0B0B0C");
    EXPECT_EQ(WCAG::bestOn(u"not a colour"), "#FFFFFF");
    // A is a valid hex digit, so only the length makes this string unreadable.
    EXPECT_EQ(WCAG::bestOn(QString(10000, 'A')), "#FFFFFF");
}
