// The File name group over a real model: the style choice and its field, the example line, and
// the naming remembered for new batches while the group is on screen.
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Rail/FileNameSection.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "Platform/Defaults/DefaultsKeys.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The common start of these tests: JPEG with the suffix "-web", which makes the example
// "hero-shot-web.jpg".
CompressionSettings suffixWeb()
{
    CompressionSettings settings;
    settings.format = OutputFormat::jpeg;
    settings.naming.style = NamingRule::Style::suffix;
    settings.naming.affix = QStringLiteral("-web");
    return settings;
}

}

class FileNameSectionTest : public QueueFixture
{
protected:
    // One picture is enough, because the section shows the settings and a made-up example name,
    // not the files in the queue.
    std::unique_ptr<AppModel> modelWith(const CompressionSettings& settings)
    {
        return std::make_unique<AppModel>(QList<BatchItem>{QueueItems::item(1, "a.jpg")}, settings,
                                          QList<CustomPreset>(), watchStore, QList<SavedWatermark>(), false, services());
    }
    // Reads the store itself, so a test can tell what was remembered apart from what the section
    // shows.
    QString stored(QLatin1String key) const { return defaults->value(key).toString(); }
};

TEST_F(FileNameSectionTest, StylesShowTheFieldAndTheExampleAndAreRemembered)
{
    const auto model = modelWith(suffixWeb());
    // A marker no style would write. If building the section recorded the rule, "suffix" would
    // replace it and the check further down would fail.
    defaults->setString(DefaultsKeys::naming, "untouched");
    FileNameSection section(*model, *defaults);
    EXPECT_EQ(section.styleChoice()->words(), QStringList({"Original", "Suffix", "Prefix"}));
    EXPECT_EQ(section.styleChoice()->selectedIndex(), 1);
    EXPECT_FALSE(section.affixRow()->isHidden());
    EXPECT_EQ(section.affixField()->editor()->text(), "-web");
    // The example line has two parts: text() is the fixed lead-in and strong() the name that
    // follows it.
    EXPECT_EQ(section.example()->text(), QString::fromUtf8("hero-shot.png \u2192 "));
    EXPECT_EQ(section.example()->strong(), "hero-shot-web.jpg");
    EXPECT_EQ(stored(DefaultsKeys::naming), "untouched"); // showing the rule records nothing

    // The press writes to the model; syncNow() then brings the section in line at once instead of
    // leaving it for later.
    section.styleChoice()->pressChoice(2);
    section.syncNow();
    EXPECT_EQ(section.affixField()->editor()->text(), "-web");
    EXPECT_EQ(section.example()->strong(), "-webhero-shot.jpg");
    EXPECT_EQ(stored(DefaultsKeys::naming), "prefix");
    // The affix is remembered under the suffix key even while the style is prefix, as both styles
    // share one text.
    EXPECT_EQ(stored(DefaultsKeys::suffix), "-web");

    section.styleChoice()->pressChoice(0);
    section.syncNow();
    EXPECT_TRUE(section.affixRow()->isHidden());
    EXPECT_EQ(section.example()->strong(), "hero-shot.jpg");
    // Original hides the field but keeps its text, so going back to a suffix or a prefix finds
    // "-web" again.
    EXPECT_EQ(model->settings().naming.affix, "-web");
    EXPECT_EQ(stored(DefaultsKeys::naming), "original");

    section.styleChoice()->pressChoice(1);
    section.syncNow();
    section.affixField()->editor()->selectAll();
    // Typing replaces the selected "-web" one key at a time, and the store ends up with the last
    // text, "a/b".
    QTest::keyClicks(section.affixField()->editor(), "a/b");
    section.syncNow();
    EXPECT_EQ(model->settings().naming.affix, "a/b"); // stored as typed
    EXPECT_EQ(section.example()->strong(), "hero-shota:b.jpg"); // shown as saved
    EXPECT_EQ(stored(DefaultsKeys::suffix), "a/b");
}

TEST_F(FileNameSectionTest, ReplaceShowsOnlyWhileTheRuleIsFindAndReplace)
{
    CompressionSettings settings = suffixWeb();
    settings.naming.style = NamingRule::Style::findReplace;
    settings.naming.find = QStringLiteral("shot");
    settings.naming.replacement = QStringLiteral("photo");
    const auto model = modelWith(settings);
    FileNameSection section(*model, *defaults);
    EXPECT_EQ(section.styleChoice()->words(), QStringList({"Original", "Suffix", "Prefix", "Replace"}));
    EXPECT_EQ(section.styleChoice()->selectedIndex(), 3);
    EXPECT_TRUE(section.affixRow()->isHidden());
    EXPECT_EQ(section.example()->strong(), "hero-photo.jpg");

    // Leaving Replace takes it off the list at the next sync, so the selected index has to be
    // right for the shorter list.
    section.styleChoice()->pressChoice(1);
    section.syncNow();
    EXPECT_EQ(section.styleChoice()->words(), QStringList({"Original", "Suffix", "Prefix"}));
    EXPECT_EQ(section.styleChoice()->selectedIndex(), 1);
    EXPECT_FALSE(section.affixRow()->isHidden());
}

TEST_F(FileNameSectionTest, TheExampleUsesTheSavesRuleAndTheSelectedOutput)
{
    const auto model = modelWith(suffixWeb());
    FileNameSection section(*model, *defaults);
    model->outputRows().setSeveralOutputs(true);
    // Copied after several outputs were turned on. An earlier copy would lack the output at index
    // 2, and applying it would put the old list back.
    CompressionSettings settings = model->settings();
    settings.outputs[2].isOn = true;
    model->applySettings(settings);
    model->outputRows().setSelectedOutputID(QStringLiteral("thumb"));
    // No syncNow() here: the section has to follow the model by itself, and gets up to two seconds
    // for it.
    QTRY_COMPARE_WITH_TIMEOUT(section.example()->strong(), QStringLiteral("hero-shot-thumb.webp"), 2000);

    // The rule stays the batch's, whatever output is selected.
    section.styleChoice()->pressChoice(2);
    EXPECT_EQ(model->settings().naming.style, NamingRule::Style::prefix);
    // The prefix went into the batch's rule; the selected output keeps the ending it had.
    EXPECT_EQ(model->settings().outputs[2].suffix, "-thumb");
}

TEST_F(FileNameSectionTest, ARuleChangedElsewhereIsRememberedAndOtherChangesRecordNothing)
{
    const auto model = modelWith(suffixWeb());
    FileNameSection section(*model, *defaults);
    CompressionSettings settings = model->settings();
    settings.naming.affix = QStringLiteral("-small");
    // The section is not synced before the check, so the new affix has to reach the store as part
    // of applying it.
    model->applySettings(settings); // as a preset would
    EXPECT_EQ(stored(DefaultsKeys::suffix), "-small");

    // Other settings changes record nothing new.
    defaults->setString(DefaultsKeys::suffix, "untouched");
    // The format really changes here, from JPEG to PNG, while the naming stays "-small"; a write
    // of the naming would replace the marker.
    settings.format = OutputFormat::png;
    model->applySettings(settings);
    EXPECT_EQ(stored(DefaultsKeys::suffix), "untouched");
}
