/*
 * Runs each pair of installed flag and feed address through the factory twice, once to build an
 * updater and once only to ask, and expects both answers to agree. The maker passed in records
 * every feed it receives, so a refused row that still reached it would show.
 */
#include "BrevixUI/App/UpdaterFactory.h"

#include <gtest/gtest.h>

namespace {

struct NoUpdater : AppUpdater
{
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool canCheckForUpdates() const override { return false; }
    void checkForUpdates() override {}
};

TEST(UpdaterFactory, OnlyAnInstalledApplicationWithAnHttpsFeedGetsOne)
{
    QList<QUrl> made;
    const UpdaterFactory::Maker make = [&made](const QUrl& feed) {
        made.append(feed);
        return std::make_unique<NoUpdater>();
    };
    const std::tuple<bool, QString, bool> cases[] = {
        {true, "https://updates.example/appcast.xml", true},
        {false, "https://updates.example/appcast.xml", false}, // run from a build folder
        {true, "", false},                                     // no feed configured
        {true, "http://updates.example/appcast.xml", false},   // never over plain HTTP
        {true, "https:///appcast.xml", false},
    };
    for (const auto& [installed, feed, expected] : cases) {
        EXPECT_EQ(UpdaterFactory::makeUpdater(installed, feed, make) != nullptr, expected) << feed.toStdString();
        // What the feature catalogue asks before it lists updates gives the same answer.
        EXPECT_EQ(UpdaterFactory::accepts(installed, feed, true), expected) << feed.toStdString();
    }
    // Five rows ran, yet the list holds one entry: only the first row reached the maker, and
    // asking through accepts never calls it.
    EXPECT_EQ(made, QList<QUrl>{QUrl("https://updates.example/appcast.xml")});
    // An empty maker yields no updater even for a good feed.
    EXPECT_EQ(UpdaterFactory::makeUpdater(true, "https://updates.example/appcast.xml", {}), nullptr);
    EXPECT_FALSE(UpdaterFactory::accepts(true, "https://updates.example/appcast.xml", false));
}

}
