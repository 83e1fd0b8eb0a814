/*
 * Checks how a watch folder's preset id becomes settings: the user's presets are asked first, then
 * the built-in ones, and an unknown id gives nothing rather than defaults.
 */
#include "BrevixUI/Preferences/WatchFoldersList.h"

#include "BrevixCore/Presets/Preset.h"

#include <gtest/gtest.h>

TEST(WatchFoldersList, AUserPresetWinsOverABuiltInOneOfTheSameIDAndAnUnknownIDGivesNone)
{
    const Preset builtIn = Preset::builtIn().first();
    CompressionSettings expected;
    builtIn.apply(expected);
    EXPECT_EQ(WatchFoldersList::settings(builtIn.id, {}), expected);

    CompressionSettings own;
    own.quality = 0.123;
    // Both share the built-in id; the first in the list wins.
    const QList<CustomPreset> presets{CustomPreset{builtIn.id, QStringLiteral("Mine"), own},
                                      CustomPreset{builtIn.id, QStringLiteral("Later"), CompressionSettings()}};
    EXPECT_EQ(WatchFoldersList::settings(builtIn.id, presets), own);
    EXPECT_EQ(WatchFoldersList::settings(QStringLiteral("no-such-preset"), presets), std::nullopt);
}
