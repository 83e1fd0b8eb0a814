// Every preference key the application uses, and the defaults registered for them. A key whose
// default is "none" has no registered value: reading it gives nothing until something is stored.
#pragma once

#include <QLatin1String>
#include <QStringList>
#include <QVariantMap>

namespace DefaultsKeys {

// The text is the identity: the store looks it up exactly, letter case included, so changing one
// leaves a value stored under the old text unread. A key added here also belongs in allKeys(), and
// in registeredDefaults() if it has a default.
inline constexpr QLatin1String settingsPane{"settingsPane"};
inline constexpr QLatin1String appearance{"appearance"};
inline constexpr QLatin1String useSystemAccent{"useSystemAccent"};
inline constexpr QLatin1String accent{"accent"};
// A number stored as text still reads through the store: " 110 " gives 110 from integerValue(),
// while text that is no number gives 0, not the registered default.
inline constexpr QLatin1String textScalePercent{"textScalePercent"};
inline constexpr QLatin1String showsHoverLabels{"showsHoverLabels"};
inline constexpr QLatin1String trackpadFeedback{"trackpadFeedback"};
inline constexpr QLatin1String layout{"layout"};
inline constexpr QLatin1String sheetDensity{"sheetDensity"};
inline constexpr QLatin1String rowDensity{"rowDensity"};
inline constexpr QLatin1String showsOverlays{"showsOverlays"};
inline constexpr QLatin1String showsHeroNumber{"showsHeroNumber"};
inline constexpr QLatin1String dropMotion{"dropMotion"};
inline constexpr QLatin1String cropOverlay{"cropOverlay"};
inline constexpr QLatin1String liveSizesWhenOpened{"liveSizesWhenOpened"};
inline constexpr QLatin1String gridSizes{"gridSizes"};
inline constexpr QLatin1String sortKey{"sortKey"};
inline constexpr QLatin1String sortReversed{"sortReversed"};
// boolValue() gives false for a key with neither a stored value nor a default; hasStoredValue()
// tells that apart from a stored false.
inline constexpr QLatin1String hasOpenedOnce{"hasOpenedOnce"};
inline constexpr QLatin1String whatsNewSeenVersion{"whatsNewSeenVersion"};
inline constexpr QLatin1String compressOnDrop{"compressOnDrop"};
inline constexpr QLatin1String measuresQualityHeadroom{"measuresQualityHeadroom"};
inline constexpr QLatin1String imagesAtOnce{"imagesAtOnce"};
inline constexpr QLatin1String startingPreset{"startingPreset"};
inline constexpr QLatin1String lastRecipe{"lastRecipe"};
inline constexpr QLatin1String lookInsideSubfolders{"lookInsideSubfolders"};
inline constexpr QLatin1String keepFolderStructure{"keepFolderStructure"};
inline constexpr QLatin1String naming{"naming"};
inline constexpr QLatin1String suffix{"suffix"};
inline constexpr QLatin1String colourHandling{"colourHandling"};
inline constexpr QLatin1String metadataKeep{"metadataKeep"};
inline constexpr QLatin1String chromaSubsampling{"chromaSubsampling"};
inline constexpr QLatin1String progressiveJPEG{"progressiveJPEG"};
inline constexpr QLatin1String sharpenAfterResize{"sharpenAfterResize"};
inline constexpr QLatin1String reducePNGColours{"reducePNGColours"};
// Related keys are still separate writes: the store locks and signals for each by itself, so an
// observer of the first can run before the second is stored.
inline constexpr QLatin1String saveLocationMode{"saveLocationMode"};
inline constexpr QLatin1String saveLocationPath{"saveLocationPath"};
inline constexpr QLatin1String saveLocationBookmark{"saveLocationBookmark"};
inline constexpr QLatin1String recentSaveFolders{"recentSaveFolders"};
inline constexpr QLatin1String notifyWhenFinished{"notifyWhenFinished"};
inline constexpr QLatin1String notifyOnlyWhenAway{"notifyOnlyWhenAway"};
inline constexpr QLatin1String playSound{"playSound"};
inline constexpr QLatin1String notifyOnWatchRun{"notifyOnWatchRun"};
inline constexpr QLatin1String automaticPaused{"automaticPaused"};
inline constexpr QLatin1String clipboardWatching{"clipboardWatching"};
inline constexpr QLatin1String clipboardPresetID{"clipboardPresetID"};
inline constexpr QLatin1String clipboardFloorBytes{"clipboardFloorBytes"};
inline constexpr QLatin1String watchWaitUntilStable{"watchWaitUntilStable"};
inline constexpr QLatin1String watchAfterwards{"watchAfterwards"};
// The store reads and sets a list or dictionary as a whole, so changing one entry takes a read and
// then a set; its lock covers each alone, not the pair.
inline constexpr QLatin1String customPresets{"customPresets"};
inline constexpr QLatin1String sessionHistory{"sessionHistory"};
// Observers match the whole key, so storing watermarksMigrated does not call an observer of
// watermarks.
inline constexpr QLatin1String watermarks{"watermarks"};
inline constexpr QLatin1String watermarksMigrated{"watermarksMigrated"};
// The plural belongs to this key alone; the three below begin with "watchFolder", so a search for
// "watchFolders" finds none of them.
inline constexpr QLatin1String watchFolders{"watchFolders"};
inline constexpr QLatin1String watchFolderWatermarks{"watchFolderWatermarks"};
inline constexpr QLatin1String watchFolderFailedAttempts{"watchFolderFailedAttempts"};
inline constexpr QLatin1String watchFolderFinishedSinceMark{"watchFolderFinishedSinceMark"};

// Key to default value, for every key whose default is not none.
QVariantMap registeredDefaults();

// Every key above, in the order the application's documentation lists them.
QStringList allKeys();

}
