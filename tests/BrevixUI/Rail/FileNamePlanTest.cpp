// The File name group's plan: the styles on offer and the example name, which is the name the
// save writes, with outputs too.
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/Rail/FileNamePlan.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the options, so one comparison covers which labels there are and where they
// stand.
QStringList labels(const QList<RailOption<NamingRule::Style>>& options)
{
    QStringList words;
    for (const auto& option : options)
        words.append(option.label);
    return words;
}

// Fills the affix even for a style that does not use it, which lets a case show that the style
// ignores it.
NamingRule ruleOf(NamingRule::Style style, const QString& affix, const QString& find = {},
                  const QString& replacement = {})
{
    NamingRule rule;
    rule.style = style;
    rule.affix = affix;
    rule.find = find;
    rule.replacement = replacement;
    return rule;
}

}

TEST(FileNamePlan, ReplaceIsOfferedOnlyWhileTheRuleIsFindAndReplace)
{
    using Style = NamingRule::Style;
    for (Style style : {Style::original, Style::suffix, Style::prefix})
        EXPECT_EQ(labels(FileNamePlan::namingStyleOptions(style)), QStringList({"Original", "Suffix", "Prefix"}));
    // Replace comes last, so the other three keep the indexes 0 to 2 whether it is offered or not.
    const auto four = FileNamePlan::namingStyleOptions(Style::findReplace);
    EXPECT_EQ(labels(four), QStringList({"Original", "Suffix", "Prefix", "Replace"}));
    EXPECT_EQ(four[0].tip, "Keeps the name");
    EXPECT_EQ(four[1].tip, "Adds text to the end");
    EXPECT_EQ(four[2].tip, "Adds text to the front");
    EXPECT_EQ(four[3].tip, "Swaps text inside the name");
    EXPECT_EQ(four[3].value, Style::findReplace);

    EXPECT_TRUE(FileNamePlan::showsAffix(Style::suffix) && FileNamePlan::showsAffix(Style::prefix));
    EXPECT_FALSE(FileNamePlan::showsAffix(Style::original) || FileNamePlan::showsAffix(Style::findReplace));
    // Ends in a space because the example name follows it directly.
    EXPECT_EQ(FileNamePlan::leadIn, QString::fromUtf8("hero-shot.png \u2192 "));
}

TEST(FileNamePlan, TheExampleFollowsTheRuleAndTheFormat)
{
    using Style = NamingRule::Style;
    struct Case
    {
        NamingRule rule;
        OutputFormat format;
        QString name;
    };
    // The rule works on "hero-shot" and the format gives the ending, so JPEG with the suffix
    // "-web" makes "hero-shot-web.jpg". The original style ignores its affix, and an empty find
    // text replaces nothing. Dots are dropped only at the front of the finished name: "..web" as a
    // prefix loses them, while those of "/../up" as a suffix stay.
    const Case cases[] = {
        {ruleOf(Style::suffix, "-web"), OutputFormat::jpeg, "hero-shot-web.jpg"},
        {ruleOf(Style::prefix, "-web"), OutputFormat::jpeg, "-webhero-shot.jpg"},
        {ruleOf(Style::prefix, "web-"), OutputFormat::webp, "web-hero-shot.webp"},
        {ruleOf(Style::original, "-web"), OutputFormat::png, "hero-shot.png"},
        {ruleOf(Style::findReplace, "", "shot", "photo"), OutputFormat::avif, "hero-photo.avif"},
        {ruleOf(Style::findReplace, "", "", "photo"), OutputFormat::heic, "hero-shot.heic"},
        {ruleOf(Style::suffix, ""), OutputFormat::jxl, "hero-shot.jxl"},
        // What the save writes: a "/" never makes a folder, leading dots never hide the file.
        {ruleOf(Style::suffix, "a/b"), OutputFormat::jpeg, "hero-shota:b.jpg"},
        {ruleOf(Style::suffix, "/../up"), OutputFormat::jpeg, "hero-shot:..:up.jpg"},
        {ruleOf(Style::prefix, "..web"), OutputFormat::jpeg, "webhero-shot.jpg"},
    };
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.naming = c.rule;
        settings.format = c.format;
        // No output is selected here, so the name comes from the rule and the batch's own format.
        EXPECT_EQ(FileNamePlan::namingExample(settings, std::nullopt), c.name) << c.rule.affix.toStdString();
    }
}

TEST(FileNamePlan, WithOutputsTheExampleIsTheSelectedOutputsFile)
{
    CompressionSettings settings;
    settings.naming = ruleOf(NamingRule::Style::suffix, "-web");
    settings.outputs = OutputRows::starters();
    // Index 2 is the thumb output. It has to be on, since the example shows a file the save would
    // write.
    settings.outputs[2].isOn = true;
    // The save drops a suffix rule for the outputs' own endings: not "hero-shot-web.webp".
    EXPECT_EQ(FileNamePlan::namingExample(settings, QStringLiteral("thumb")), "hero-shot-thumb.webp");
    settings.naming.style = NamingRule::Style::prefix;
    // A prefix does not compete with the output's ending, so both appear: "-web" in front and
    // "-thumb" behind.
    EXPECT_EQ(FileNamePlan::namingExample(settings, QStringLiteral("thumb")), "-webhero-shot-thumb.webp");

    settings.saveInto = SaveLayout::folderEach;
    // With a folder for each output the folder tells the files apart, so the output's ending is
    // left out: "Web/-webhero-shot.jpg", without a second "-web" before the dot.
    EXPECT_EQ(FileNamePlan::namingExample(settings, QStringLiteral("web")), "Web/-webhero-shot.jpg");

    // Every output off: nothing is saved, so the rule's name in the edited output's format.
    for (OutputSpec& output : settings.outputs)
        output.isOn = false;
    // The layout is still one folder for each output, yet no folder appears. Of the thumb output
    // only its format is left, as the "webp" ending.
    EXPECT_EQ(FileNamePlan::namingExample(settings, QStringLiteral("thumb")), "-webhero-shot.webp");
}
