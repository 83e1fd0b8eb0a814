/*
 * Checks how stored preferences reach a running model and the engine behind it. Each test writes
 * values into the fixture's defaults, calls a method of launchPreferences() and then reads the
 * result from the model, the engine or the stored values. The recipe tests turn on one pairing:
 * defaults recorded when Settings opens are compared with those found when it closes. With nothing
 * recorded, as at launch, the whole set is folded in.
 */
#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"

#include <QSignalSpy>

namespace {

class AppModelLaunchPrefsTest : public AppModelFixture
{
protected:
    // Built before a test body runs, so a preference set there is newer than the model and takes
    // effect through the call that follows it.
    std::unique_ptr<AppModel> model = liveModel();

    // What the application does around the Settings window.
    void openSettings() { model->launchPreferences().setRecipeDefaultsOnOpen(model->launchPreferences().recipeDefaultsNow()); }
    // Uses up the set recorded by openSettings(): the record is empty afterwards, so a second call
    // without opening again would fold in every default.
    void closeSettings() { model->launchPreferences().applyRecipeDefaults(); }
};

TEST_F(AppModelLaunchPrefsTest, CompressOnDropIsReadAndHandedOver)
{
    EXPECT_TRUE(model->launchPreferences().compressOnDropPreference());
    // A stored text is not read as a Boolean, so "no" leaves the fallback of true in place, the
    // same answer as for a missing value.
    defaults->setString("compressOnDrop", "no");
    EXPECT_TRUE(model->launchPreferences().compressOnDropPreference()); // not a Boolean
    defaults->setBool("compressOnDrop", false);
    EXPECT_FALSE(AppModelLaunchPrefs::compressOnDropPreference(*defaults));

    EXPECT_FALSE(model->launchPreferences().pushedOnDrop());
    QSignalSpy pushed(&model->launchPreferences(), &AppModelLaunchPrefs::pushedOnDropChanged);
    // The first push emits the signal although pushedOnDrop() tests as false before and after it.
    // Pushing false again emits nothing, which makes the count 1.
    ASSERT_TRUE(finishes(model->launchPreferences().pushCompressOnDrop(model->launchPreferences().compressOnDropPreference())));
    EXPECT_EQ(model->launchPreferences().pushedOnDrop(), false);
    EXPECT_FALSE(resultOf(model->engine()->compressesOnDrop()));
    ASSERT_TRUE(finishes(model->launchPreferences().pushCompressOnDrop(false)));
    EXPECT_EQ(pushed.count(), 1);
    ASSERT_TRUE(finishes(model->launchPreferences().pushMeasuresHeadroom(true)));
}

TEST_F(AppModelLaunchPrefsTest, ImagesAtOnceFixesThePoolOnlyWhenItAsks)
{
    auto poolSize = [this] { return resultOf(model->engine()->poolSize()); };
    // The automatic size is read from the engine instead of being written here as a number, and an
    // unset preference must leave it alone.
    const int automatic = poolSize();
    model->launchPreferences().applyImagesAtOnce();
    EXPECT_EQ(poolSize(), automatic);

    defaults->setInteger("imagesAtOnce", 4);
    model->launchPreferences().applyImagesAtOnce();
    EXPECT_EQ(poolSize(), 4);
    // Back to automatic within one run: the engine keeps the size it was given last.
    defaults->setInteger("imagesAtOnce", 0);
    model->launchPreferences().applyImagesAtOnce();
    EXPECT_EQ(poolSize(), 4);
    defaults->setString("imagesAtOnce", "many");
    model->launchPreferences().applyImagesAtOnce();
    EXPECT_EQ(poolSize(), 4);
    // The size is capped: 1000 gives a pool of 32.
    defaults->setInteger("imagesAtOnce", 1000);
    model->launchPreferences().applyImagesAtOnce();
    EXPECT_EQ(poolSize(), 32);
    // This number does not fit in 32 bits. The pool still ends at 32, and the stored value keeps
    // its full width.
    defaults->setInteger("imagesAtOnce", qint64(1) << 40);
    model->launchPreferences().applyImagesAtOnce();
    EXPECT_EQ(poolSize(), 32);
    EXPECT_EQ(defaults->integerValue("imagesAtOnce"), qint64(1) << 40); // nothing written back
}

TEST_F(AppModelLaunchPrefsTest, AtLaunchEveryRecipeDefaultIsFoldedIn)
{
    CompressionSettings start;
    // Every field set here differs from its fallback, so the checks below can tell a folded value
    // from one that was left alone.
    start.naming = {NamingRule::Style::findReplace, "-x", "IMG_", "trip-"};
    start.colour = ColourHandling::convertToSRGB;
    start.metadata = {false, false, false};
    start.progressiveJPEG = false;
    start.chromaSubsampling = ChromaSubsampling::half;
    model->applySettings(start);
    defaults->setString("naming", "prefix");
    defaults->setString("suffix", "small-");
    defaults->setString("chromaSubsampling", "4:4:4");
    defaults->setBool("sharpenAfterResize", false);

    model->launchPreferences().applyRecipeDefaults();
    const CompressionSettings& s = model->settings();
    // Style comes from "naming" and the affix from "suffix", while the find and replace texts have
    // no preference here and survive from the start settings.
    EXPECT_EQ(s.naming, (NamingRule{NamingRule::Style::prefix, "small-", "IMG_", "trip-"}));
    // Preferences that were never stored still count at launch: their fallbacks replace the start
    // values for colour, metadata and progressive JPEG.
    EXPECT_EQ(s.colour, ColourHandling::keepOriginalProfile);
    EXPECT_EQ(s.metadata, (MetadataPolicy{true, true, false}));
    EXPECT_TRUE(s.progressiveJPEG);
    EXPECT_TRUE(s.reducePNGColours);
    EXPECT_EQ(s.chromaSubsampling, ChromaSubsampling::full);
    EXPECT_FALSE(s.sharpenAfterResize);
    EXPECT_EQ(s.format, start.format);
    // Folding defaults in is not an edit of the user's, so there is no step to undo.
    EXPECT_FALSE(model->undoing().canUndo());
    EXPECT_EQ(resultOf(model->engine()->currentSettings()), s);
}

TEST_F(AppModelLaunchPrefsTest, ClosingSettingsFoldsOnlyWhatChangedWhileItWasOpen)
{
    model->launchPreferences().applyRecipeDefaults();
    // The user's own edits in the rail, away from the preferences.
    model->editSettings([](CompressionSettings& s) {
        s.colour = ColourHandling::convertToSRGB;
        s.naming.affix = "-mine";
    });
    const CompressionSettings edited = model->settings();

    openSettings();
    EXPECT_TRUE(model->launchPreferences().recipeDefaultsOnOpen());
    QSignalSpy snapshotChanged(model.get(), &AppModel::snapshotChanged);
    closeSettings();
    EXPECT_EQ(model->settings(), edited);
    EXPECT_EQ(snapshotChanged.count(), 0); // no change, so no settings follow-up either
    EXPECT_FALSE(model->launchPreferences().recipeDefaultsOnOpen());

    openSettings();
    // Metadata is the one default that differs between opening and closing, so the edited colour
    // and affix must survive although they differ from their defaults too.
    defaults->setString("metadataKeep", "everything");
    closeSettings();
    CompressionSettings expected = edited;
    expected.metadata = {true, true, true};
    EXPECT_EQ(model->settings(), expected);
}

TEST_F(AppModelLaunchPrefsTest, UnknownPreferenceTextsTakeTheFallbacksAndAreLeftAsTheyAre)
{
    defaults->setString("chromaSubsampling", "4:1:1");
    defaults->setString("metadataKeep", "some");
    defaults->setInteger("progressiveJPEG", 0);
    // Moved off automatic first, so that the check below shows the fallback being written and not
    // merely left in place.
    model->editSettings([](CompressionSettings& s) { s.chromaSubsampling = ChromaSubsampling::half; });
    model->launchPreferences().applyRecipeDefaults();
    EXPECT_EQ(model->settings().chromaSubsampling, ChromaSubsampling::automatic);
    EXPECT_EQ(model->settings().metadata, (MetadataPolicy{true, true, false}));
    EXPECT_TRUE(model->settings().progressiveJPEG);
    EXPECT_EQ(defaults->stringValue("chromaSubsampling"), "4:1:1");
    EXPECT_EQ(defaults->stringValue("metadataKeep"), "some");
}

} // namespace
