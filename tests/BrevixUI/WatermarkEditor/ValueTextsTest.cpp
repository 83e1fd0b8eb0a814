// The value texts: rounding half away from zero, the minus and times signs, no signed zero.
#include "BrevixUI/WatermarkEditor/ValueTexts.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    QString (*text)(double);
    double value;
    const char* expected;
};

}

TEST(ValueTexts, RoundHalfAwayFromZeroAndSignTheirUnits)
{
    using namespace ValueTexts;
    // Percent rounds to whole steps, half percent to steps of 0.5 and times to quarters. So 0.185
    // is 18.5 and gives 19%, 0.0025 is half of one step and gives 0.5%, and 1.125 is 4.5 quarters
    // and gives 1.25. An angle of -0.4 rounds to zero and must lose its minus, while -0.5 goes out
    // to -1.
    const Case cases[] = {
        {percentText, 0.18, "18%"},
        {percentText, 0.7, "70%"},
        {percentText, 0.185, "19%"},
        {percentText, 0.6, "60%"},
        {halfPercentText, 0.035, "3.5%"},
        {halfPercentText, 0.0025, "0.5%"},
        {halfPercentText, 0.04, "4%"},
        {halfPercentText, 0, "0%"},
        {halfPercentText, 0.12, "12%"},
        {degreeText, -30, "\u221230\u00B0"},
        {degreeText, 15, "15\u00B0"},
        {degreeText, -0.4, "0\u00B0"},
        {degreeText, -0.5, "\u22121\u00B0"},
        {degreeText, 0.5, "1\u00B0"},
        {timesText, 2, "2\u00D7"},
        {timesText, 2.5, "2.5\u00D7"},
        {timesText, 2.25, "2.25\u00D7"},
        {timesText, 1.1, "1\u00D7"},
        {timesText, 1.125, "1.25\u00D7"},
    };
    // The streamed value names the row that failed, and the later rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(c.text(c.value), QString::fromUtf8(c.expected)) << c.value;
}
