/*
 * Exercises the rename bar at two levels: first the plain state and text helpers, which need no
 * widget, then a shown RenameBar driven through its editors and buttons. A NamingRule carries
 * style, affix, find and replacement from the bar to the host. In the widget tests the fixture
 * plays that host: one callback answers preview questions with a made-up name, the other records
 * what is applied, and both leave their rules in lists to read back. A test calls make() before it
 * touches the bar.
 */
#include "BrevixUI/AffixField/AffixField.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/SelectionBars/RenameBar.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using S = NamingRule::Style;

// An affix counts as a default only if it is the one belonging to the style being left; then, or
// when it is empty, the new style's own default replaces it. Other text stays as it is.
TEST(RenameBarState, SwitchingSwapsADefaultAffixAndKeepsATypedOne)
{
    struct Case
    {
        S from;
        QString affix;
        QList<S> steps;
        QStringList affixes; // after each step
    };
    // In the first row "-web" is suffix's default, so prefix turns it into "web-" and suffix turns
    // it back. In the second, "-small" is no default and survives all three switches. Original and
    // find-and-replace use "-web" as their default, as the fourth to sixth rows show.
    const Case cases[] = {
        {S::suffix, "-web", {S::prefix, S::suffix}, {"web-", "-web"}},
        {S::suffix, "-small", {S::prefix, S::suffix, S::original}, {"-small", "-small", "-small"}},
        {S::suffix, "", {S::prefix}, {"web-"}},
        {S::prefix, "", {S::findReplace}, {"-web"}},
        {S::prefix, "web-", {S::original, S::prefix}, {"-web", "web-"}},
        {S::prefix, "web-", {S::findReplace}, {"-web"}},
        // Another style's default is the user's text here: "web-" under suffix stays.
        {S::suffix, "web-", {S::prefix}, {"web-"}},
    };
    for (const Case& c : cases) {
        RenameBarState state(c.from, c.affix);
        // The constructor's style and affix take effect only on reset; without this call each case
        // would start from suffix and "-web".
        state.reset();
        QStringList seen;
        for (S step : c.steps) {
            state.switchStyle(step);
            EXPECT_EQ(state.style(), step);
            seen.append(state.affix());
        }
        EXPECT_EQ(seen, c.affixes) << c.affix.toStdString();
    }
}

TEST(RenameBarState, StartsAsTheTableSaysResetKeepsFindAndTheRuleCarriesEverythingAsTyped)
{
    RenameBarState state(S::prefix, "x-");
    // Before the first appearance: suffix and "-web", whatever the host's start.
    EXPECT_EQ(state.style(), S::suffix);
    EXPECT_EQ(state.affix(), "-web");
    EXPECT_EQ(state.find(), "IMG_");
    EXPECT_TRUE(state.replacement().isEmpty());

    // Slashes, dots, control characters and a very long text reach the rule unchanged.
    const QString hostile = QStringLiteral("../a/b\t\x01") + QString(5000, QChar('z'));
    state.setAffix(hostile);
    state.setFind("/");
    state.setReplacement("..");
    // The affix was typed, so the switch leaves it alone, and the rule still carries it although
    // the style is now find and replace.
    state.switchStyle(S::findReplace);
    const NamingRule rule = state.rule();
    EXPECT_EQ(rule.style, S::findReplace);
    EXPECT_EQ(rule.affix, hostile);
    EXPECT_EQ(rule.find, "/");
    EXPECT_EQ(rule.replacement, "..");

    // Only style and affix go back to the constructor's values. Find and replacement keep what was
    // set above.
    state.reset();
    EXPECT_EQ(state.style(), S::prefix);
    EXPECT_EQ(state.affix(), "x-");
    EXPECT_EQ(state.find(), "/");
    EXPECT_EQ(state.replacement(), "..");
}

TEST(RenameBarState, ButtonWordsAndTheExample)
{
    // The visible title picks singular or plural but leaves the number out, so the spoken name has
    // to carry it. Zero takes the plural.
    EXPECT_EQ(RenameBars::buttonTitle(1), "Rename file");
    EXPECT_EQ(RenameBars::buttonSpokenName(1), "Rename 1 file");
    EXPECT_EQ(RenameBars::buttonTitle(4), "Rename files");
    EXPECT_EQ(RenameBars::buttonSpokenName(4), "Rename 4 files");
    EXPECT_EQ(RenameBars::buttonTitle(0), "Rename files");

    // Only the first source name is paired with the first preview: "b.png" plays no part in the
    // example.
    const RenameBars::Example suffix = RenameBars::example(S::suffix, {"a.png", "b.png"}, {"a-web.jpg"});
    EXPECT_EQ(suffix.source, "a.png");
    EXPECT_EQ(suffix.result, "a-web.jpg");
    EXPECT_FALSE(suffix.note);
    // A preview is passed in, yet the result stays empty: in this style the note takes its place.
    const RenameBars::Example original = RenameBars::example(S::original, {"a.png"}, {"a.jpg"});
    EXPECT_FALSE(original.result);
    EXPECT_EQ(original.note, "names unchanged");
    const RenameBars::Example empty = RenameBars::example(S::prefix, {}, {});
    EXPECT_FALSE(empty.source);
    EXPECT_FALSE(empty.result);

    QStringList labels;
    for (const RenameBarOption& option : RenameBars::options())
        labels.append(option.label);
    // The order matters beyond the words: the style control selects by position, so index 1 is
    // "Add suffix" in the widget test below.
    EXPECT_EQ(labels, (QStringList{"Original", "Add suffix", "Add prefix", "Find & replace"}));
}

// Holds the bar together with the store and the two recording lists that its callbacks write to.
class RenameBarTest : public ::testing::Test
{
protected:
    void make(qint64 count, QStringList names, S style = S::suffix, QString affix = "-web")
    {
        bar = std::make_unique<RenameBar>(
            count, names,
            [this](const NamingRule& rule) {
                // The answer ignores the style and the names given and depends on the affix alone,
                // so a result shown in the bar reveals which affix was last asked about.
                asked.append(rule);
                return QStringList{"hero-shot" + rule.affix + ".jpg"};
            },
            [this](const NamingRule& rule) { applied.append(rule); }, style, affix, store);
        bar->resize(1312, bar->sizeHint().height());
        // Showing counts as an appearance, which puts the given style and affix in force.
        bar->show();
    }

    // The store and lists are declared before the bar so that they are destroyed after it; the
    // bar's callbacks append to these lists through the captured fixture.
    MemoryDefaultsStore store;
    QList<NamingRule> asked;
    QList<NamingRule> applied;
    std::unique_ptr<RenameBar> bar;
};

TEST_F(RenameBarTest, EveryKeystrokeAsksThePreviewAndReturnAppliesOnce)
{
    make(6, {"hero-shot.png", "team-photo.png"});
    EXPECT_EQ(bar->affixField()->plan().countText, "6 files");
    QLineEdit* editor = bar->affixField()->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "-web");
    // Moves the cursor to the end without selecting, so the typed keys extend "-web" rather than
    // replace it.
    editor->end(false);
    // Drops the questions asked while the bar was built and shown, so the two counted next are one
    // for each typed character.
    asked.clear();
    QTest::keyClicks(editor, "-2");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().affix, "-web-2");
    EXPECT_EQ(bar->affixField()->plan().resultText, "hero-shot-web-2.jpg");
    EXPECT_EQ(bar->affixField()->plan().sourceText, "hero-shot.png → ");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.first().affix, "-web-2");
    EXPECT_EQ(applied.first().style, S::suffix);
    EXPECT_TRUE(noSilentControlHere(bar.get()));
}

TEST_F(RenameBarTest, FindAndReplaceShowsItsFieldsAndReturnInFindAppliesThem)
{
    make(3, {"IMG_1.png"});
    bar->switchStyle(S::findReplace);
    EXPECT_TRUE(bar->findReplaceBox()->isVisible());
    EXPECT_FALSE(bar->affixField()->isVisible());
    // Find starts with real text equal to its placeholder, while replace starts empty and shows
    // only a placeholder. A rule applied untouched would therefore carry an empty replacement.
    EXPECT_EQ(bar->findField()->editor()->text(), "IMG_");
    EXPECT_EQ(bar->findField()->editor()->placeholderText(), "IMG_");
    EXPECT_TRUE(bar->replaceField()->editor()->text().isEmpty());
    EXPECT_EQ(bar->replaceField()->editor()->placeholderText(), "shoot-");
    EXPECT_EQ(bar->findField()->width(), 120);
    QTest::keyClicks(bar->replaceField()->editor(), "shoot-");
    QTest::keyClick(bar->findField()->editor(), Qt::Key_Return);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.first().style, S::findReplace);
    EXPECT_EQ(applied.first().find, "IMG_");
    EXPECT_EQ(applied.first().replacement, "shoot-");
    // The affix travels in the rule even though the user was editing other fields.
    EXPECT_EQ(applied.first().affix, "-web");
}

TEST_F(RenameBarTest, OriginalShowsNamesUnchangedAndTheButtonStillApplies)
{
    make(1, {"New name.jpg"}, S::original, "");
    EXPECT_TRUE(bar->unchangedField()->isVisible());
    EXPECT_FALSE(bar->unchangedField()->editor());
    EXPECT_FALSE(bar->affixField()->isVisible());
    EXPECT_TRUE(bar->unchangedField()->plan().countText.startsWith("names unchanged"));
    EXPECT_TRUE(asked.isEmpty()); // no example result in this style, so no question either
    EXPECT_EQ(bar->renameButton()->text(), "Rename file");
    EXPECT_EQ(bar->renameButton()->accessibleName(), "Rename 1 file");
    bar->renameButton()->click();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.first().style, S::original);
}

TEST_F(RenameBarTest, EachAppearanceBringsBackTheHostsStyleAndAffix)
{
    make(2, {"a.png", "b.png"});
    bar->switchStyle(S::prefix);
    // Gives the bar a typed affix on top of a changed style, so the hide and show that follow have
    // both to undo.
    bar->affixField()->editor()->setText("x");
    bar->hide();
    bar->show();
    EXPECT_EQ(bar->state().style(), S::suffix);
    EXPECT_EQ(bar->state().affix(), "-web");
    EXPECT_EQ(bar->styleControl()->selectedIndex(), 1);

    bar->setPictures(4, {"c.png"});
    EXPECT_EQ(bar->renameButton()->accessibleName(), "Rename 4 files");
    EXPECT_EQ(bar->affixField()->plan().countText, "4 files");
}

TEST_F(RenameBarTest, AWellCardPaddedSixteenAndTwelveWithTheStyleControlFirst)
{
    make(6, {"hero-shot.png"});
    EXPECT_EQ(RailInkSurface::of(bar->affixField()), "well");
    EXPECT_EQ(bar->styleControl()->geometry().left(), 16);
    // QRect's right() is left + width - 1, so 1 is added to get the true edge before comparing it
    // with the 16 of padding.
    EXPECT_EQ(bar->renameButton()->geometry().right() + 1, bar->width() - 16);
    // As tall as its tallest control, the segmented one, with 12 above and below.
    EXPECT_EQ(bar->sizeHint().height(), 12 + bar->styleControl()->sizeHint().height() + 12);
    EXPECT_EQ(bar->styleControl()->geometry().top(), 12);
    EXPECT_EQ(bar->styleControl()->accessibleName(), "Rename");
    // The same 1 corrects right() here; the remaining 12 is the gap between the two controls.
    EXPECT_EQ(bar->affixField()->geometry().left(), bar->styleControl()->geometry().right() + 1 + 12);
}

}
