/*
 * Checks which release notes are shown after an update. Features are grouped into releases, the
 * version last seen is compared with the running one, and a launch stores the running version for
 * next time. Versions are compared as text, never as numbers.
 */
#include "BrevixUI/Signals/WhatsNewRules.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

using namespace WhatsNew;

// Newest first: the rules take what stands before the seen version as new, so the order matters.
const QList<Release> catalogue{{"1.3", {"c"}}, {"1.2", {"b"}}, {"1.1", {"a"}}};

TEST(WhatsNewTest, BuildsReleasesFromTheCatalogueByExactVersion)
{
    // "1.10" must not collect the features of "1.1". Releases follow the version list, features
    // their own order.
    const QList<Feature> features{{"one", "1.1"}, {"ten", "1.10"}, {"two", "1.2"}, {"eleven", "1.1"}};
    EXPECT_EQ(releases({"1.10", "1.2", "1.1"}, features),
              (QList<Release>{{"1.10", {"ten"}}, {"1.2", {"two"}}, {"1.1", {"one", "eleven"}}}));
}

TEST(WhatsNewTest, DecidesByTextEquality)
{
    // A seen version the catalogue lacks, such as 0.9 or 1.10, brings up the running release
    // alone, not the whole history.
    struct Case {
        const char* name;
        QString current;
        std::optional<QString> seen;
        Decision expected;
    } cases[] = {
        {"update over two releases", "1.3", "1.1", Decision::show({catalogue[0], catalogue[1]})},
        {"same version, newer in the catalogue", "1.2", "1.2", Decision::unchanged()},
        {"seen the newest, running a patch", "1.3.1", "1.3", Decision::unchanged()},
        {"unknown version", "1.3", "0.9", Decision::show({catalogue[0]})},
        {"fresh installation", "1.3", std::nullopt, Decision::firstRun()},
        {"1.10 is not 1.1", "1.3", "1.10", Decision::show({catalogue[0]})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decide(c.current, c.seen, catalogue), c.expected) << c.name;
    EXPECT_EQ(notes(std::nullopt, catalogue), catalogue);
    EXPECT_TRUE(notes("1.1", {}).isEmpty());
}

TEST(WhatsNewTest, LaunchRecordsTheRunningVersionEveryTime)
{
    MemoryDefaultsStore defaults;
    EXPECT_TRUE(onLaunch(defaults, "1.1", catalogue).isEmpty()); // first run: nothing to tell
    EXPECT_EQ(defaults.stringValue("whatsNewSeenVersion"), "1.1");
    EXPECT_EQ(onLaunch(defaults, "1.3", catalogue), (QList<Release>{catalogue[0], catalogue[1]}));
    EXPECT_TRUE(onLaunch(defaults, "1.3", catalogue).isEmpty()); // told once per change
    EXPECT_EQ(defaults.stringValue("whatsNewSeenVersion"), "1.3");
}

TEST(WhatsNewTest, AStoredVersionThatIsNotATextCountsAsNeverRecorded)
{
    MemoryDefaultsStore defaults;
    // Turned into text, this number would read "1.1" and bring up two releases; the stored type
    // has to be checked.
    defaults.setDouble("whatsNewSeenVersion", 1.1);
    EXPECT_EQ(seenVersion(defaults), std::nullopt);
    EXPECT_TRUE(onLaunch(defaults, "1.3", catalogue).isEmpty());
    EXPECT_EQ(defaults.value("whatsNewSeenVersion").toString(), "1.3");
}

}
