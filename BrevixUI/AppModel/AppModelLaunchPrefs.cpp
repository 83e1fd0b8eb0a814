// The preferences that act on the live batch: compress-on-drop, the quality-headroom test and the
// pool size go to the engine; the recipe defaults of new drops are folded into the batch settings.
// The application calls these at launch and whenever the Settings window closes.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixUI/Preferences/DropPrefs.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <limits>

bool AppModel::compressOnDropPreference(const DefaultsStore& store)
{
    const QVariant value = store.value(DefaultsKeys::compressOnDrop);
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

bool AppModel::compressOnDropPreference() const
{
    return compressOnDropPreference(defaults());
}

QFuture<void> AppModel::pushCompressOnDrop(bool on)
{
    MainThread::require("AppModel::pushCompressOnDrop");
    setPushedOnDrop(on);
    return m_engine->setCompressesOnDrop(on);
}

QFuture<void> AppModel::pushMeasuresHeadroom(bool on)
{
    MainThread::require("AppModel::pushMeasuresHeadroom");
    return m_engine->setMeasuresHeadroom(on);
}

void AppModel::applyImagesAtOnce()
{
    MainThread::require("AppModel::applyImagesAtOnce");
    // 0 (automatic) leaves the pool as it is: the size last fixed in this run holds until the
    // next launch. Anything above the engine's limit is held to it there; the narrowing here only
    // keeps a huge stored number from wrapping.
    const qint64 wanted = defaults().integerValue(DefaultsKeys::imagesAtOnce);
    if (wanted < 1)
        return;
    const int size = int(std::min<qint64>(wanted, std::numeric_limits<int>::max()));
    afterEngine(m_engine->setPoolSize(size), [] {});
}

AppModel::RecipeDefaults AppModel::recipeDefaultsNow() const
{
    const DefaultsStore& store = defaults();
    RecipeDefaults now;
    now.naming = DropPrefs::naming(store);
    now.colour = DropPrefs::colourHandling(store);
    now.metadata = DropPrefs::metadataKeep(store);
    now.progressiveJPEG = DropPrefs::progressiveJPEG(store);
    now.reducePNGColours = DropPrefs::reducePNGColours(store);
    now.chroma = DropPrefs::chromaSubsampling(store);
    now.sharpenAfterResize = DropPrefs::sharpenAfterResize(store);
    return now;
}

void AppModel::applyRecipeDefaults()
{
    MainThread::require("AppModel::applyRecipeDefaults");
    const RecipeDefaults now = recipeDefaultsNow();
    const std::optional<RecipeDefaults> previous = m_recipeDefaultsOnOpen;
    setRecipeDefaultsOnOpen(std::nullopt);

    // Only what changed while Settings was open overwrites the batch (everything at launch), so
    // the user's own edits of the batch survive opening and closing Settings.
    auto changed = [&previous, &now](auto RecipeDefaults::*field) {
        return !previous || (*previous).*field != now.*field;
    };
    CompressionSettings folded = m_settings;
    if (changed(&RecipeDefaults::naming)) {
        folded.naming.style = now.naming.style; // the batch's find and replacement texts stay
        folded.naming.affix = now.naming.affix;
    }
    if (changed(&RecipeDefaults::colour))
        folded.colour = now.colour;
    if (changed(&RecipeDefaults::metadata))
        folded.metadata = policy(now.metadata);
    if (changed(&RecipeDefaults::progressiveJPEG))
        folded.progressiveJPEG = now.progressiveJPEG;
    if (changed(&RecipeDefaults::reducePNGColours))
        folded.reducePNGColours = now.reducePNGColours;
    if (changed(&RecipeDefaults::chroma))
        folded.chromaSubsampling = now.chroma;
    if (changed(&RecipeDefaults::sharpenAfterResize))
        folded.sharpenAfterResize = now.sharpenAfterResize;
    // No undo step: these are preferences, not edits of the batch.
    if (folded != m_settings)
        applySettings(folded);
}
