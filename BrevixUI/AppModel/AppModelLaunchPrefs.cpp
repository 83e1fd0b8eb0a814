// The preferences that act on the live batch: compress-on-drop, the quality-headroom test and the
// pool size go to the engine; the recipe defaults of new drops are folded into the batch settings.
// The application calls these at launch and whenever the Settings window closes.

#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixUI/Preferences/DropPrefs.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <limits>

bool AppModelLaunchPrefs::compressOnDropPreference(const DefaultsStore& store)
{
    const QVariant value = store.value(DefaultsKeys::compressOnDrop);
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

bool AppModelLaunchPrefs::compressOnDropPreference() const
{
    return compressOnDropPreference(model().defaults());
}

QFuture<void> AppModelLaunchPrefs::pushCompressOnDrop(bool on)
{
    MainThread::require("AppModelLaunchPrefs::pushCompressOnDrop");
    setPushedOnDrop(on);
    return model().engine()->setCompressesOnDrop(on);
}

QFuture<void> AppModelLaunchPrefs::pushMeasuresHeadroom(bool on)
{
    MainThread::require("AppModelLaunchPrefs::pushMeasuresHeadroom");
    return model().engine()->setMeasuresHeadroom(on);
}

void AppModelLaunchPrefs::applyImagesAtOnce()
{
    MainThread::require("AppModelLaunchPrefs::applyImagesAtOnce");
    // 0 (automatic) leaves the pool as it is: the size last fixed in this run holds until the
    // next launch. Anything above the engine's limit is held to it there; the narrowing here only
    // keeps a huge stored number from wrapping.
    const qint64 wanted = model().defaults().integerValue(DefaultsKeys::imagesAtOnce);
    if (wanted < 1)
        return;
    const int size = int(std::min<qint64>(wanted, std::numeric_limits<int>::max()));
    model().afterEngine(model().engine()->setPoolSize(size), [] {});
}

AppModelLaunchPrefs::RecipeDefaults AppModelLaunchPrefs::recipeDefaultsNow() const
{
    const DefaultsStore& store = model().defaults();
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

void AppModelLaunchPrefs::applyRecipeDefaults()
{
    MainThread::require("AppModelLaunchPrefs::applyRecipeDefaults");
    const RecipeDefaults now = recipeDefaultsNow();
    const std::optional<RecipeDefaults> previous = m_recipeDefaultsOnOpen;
    setRecipeDefaultsOnOpen(std::nullopt);

    // Only what changed while Settings was open overwrites the batch (everything at launch), so
    // the user's own edits of the batch survive opening and closing Settings.
    auto changed = [&previous, &now](auto RecipeDefaults::*field) {
        return !previous || (*previous).*field != now.*field;
    };
    CompressionSettings folded = model().settings();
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
    if (folded != model().settings())
        model().applySettings(folded);
}

void AppModelLaunchPrefs::setPushedOnDrop(std::optional<bool> value)
{
    assign(m_pushedOnDrop, std::move(value), &AppModelLaunchPrefs::pushedOnDropChanged);
}

void AppModelLaunchPrefs::setRecipeDefaultsOnOpen(std::optional<RecipeDefaults> value)
{
    assign(m_recipeDefaultsOnOpen, std::move(value), &AppModelLaunchPrefs::recipeDefaultsOnOpenChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelLaunchPrefs.cpp"
