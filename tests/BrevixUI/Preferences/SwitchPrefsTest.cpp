/*
 * Checks the switches for haptics and hover labels, which are on unless a Boolean false is stored,
 * and that a snap plays its tap only while haptics are on.
 */
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/Preferences/HapticPrefs.h"
#include "BrevixUI/Preferences/HoverLabelPrefs.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

// Counts what would be played, and puts the default performer back afterwards.
struct CountedTaps
{
    // Counts the calls of the performer, which replaces the real one for as long as this object
    // lives.
    int played = 0;
    CountedTaps()
    {
        Haptics::setPerformer([this](Haptics::Pattern pattern) {
            EXPECT_EQ(pattern, Haptics::Pattern::alignment);
            ++played;
        });
    }
    // The performer is shared and captures this object, so it must be replaced before the object
    // goes.
    ~CountedTaps() { Haptics::setPerformer({}); }
};

TEST(SwitchPrefs, OnlyAStoredFalseSwitchesOff)
{
    const struct
    {
        const char* what;
        QVariant stored; // invalid: nothing stored
        bool on;
    } cases[] = {
        {"absent", QVariant(), true},
        {"true", QVariant(true), true},
        {"false", QVariant(false), false},
        {"the text false", QVariant(QStringLiteral("false")), true},
        {"the number 0", QVariant(0), true},
    };
    for (const auto& c : cases) {
        for (const QLatin1String key : {HapticPrefs::key, HoverLabelPrefs::key}) {
            MemoryDefaultsStore store;
            // The "absent" row skips the write and so reads a store without the key.
            if (c.stored.isValid()) {
                ASSERT_TRUE(store.setValue(key, c.stored));
            }
            const bool on = key == HapticPrefs::key ? HapticPrefs::isEnabled(store) : HoverLabelPrefs::isEnabled(store);
            EXPECT_EQ(on, c.on) << c.what << " under " << key.data();
        }
    }
}

// The count goes 1, 2, 2: nothing stored plays, a text plays, and a Boolean false adds nothing.
TEST(Haptics, SnappedPlaysTheAlignmentTapOnlyWhileEnabled)
{
    CountedTaps taps;
    MemoryDefaultsStore store;
    Haptics::snapped(store);
    EXPECT_EQ(taps.played, 1);

    store.setString(HapticPrefs::key, QStringLiteral("off")); // not a Boolean: still on
    Haptics::snapped(store);
    EXPECT_EQ(taps.played, 2);

    store.setBool(HapticPrefs::key, false);
    Haptics::snapped(store);
    EXPECT_EQ(taps.played, 2);
}

}
