/*
 * Checks the list of features that the app describes to its users: what it holds, how it is
 * grouped, how versions are ordered, how it is searched and how it becomes release notes. Many
 * tests read the shared list from Feature::all(); those that need a certain build or version ask
 * Feature::catalogue() for a list of their own. Version order, accents and letter case are tried
 * on small made-up entries, since the real list has one version throughout. Counts, ids and some
 * wording are compared exactly, so adding, moving or rewording a feature can mean changing the
 * expected values here.
 */
#include "BrevixUI/Features/Feature.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

// Fills just the fields that the version and search tests look at. Group, summary and how-to text
// keep their defaults, so a match can come from the name or the places alone.
Feature entry(QString id, QString since, QString name = {}, QStringList at = {})
{
    Feature feature;
    feature.id = std::move(id);
    feature.name = std::move(name);
    feature.at = std::move(at);
    feature.since = std::move(since);
    return feature;
}

// Keeps the list's order, so comparing the result checks the order of the features as well as
// which ones are there.
QStringList ids(const QList<Feature>& features)
{
    QStringList list;
    for (const Feature& feature : features)
        list << feature.id;
    return list;
}

// Returns the ids of the matching features in list order. Without a second argument it searches
// the real catalogue.
QStringList matching(const QString& search, const QList<Feature>& features = Feature::all())
{
    QStringList list;
    for (const Feature& feature : features)
        if (feature.matches(search))
            list << feature.id;
    return list;
}

}

TEST(FeatureCatalogue, CountsGroupsAndUpdatesFollowTheBuild)
{
    for (const bool withUpdater : {true, false}) {
        const QList<Feature> all = Feature::catalogue(withUpdater, QStringLiteral("0.1.0"));
        SCOPED_TRACE(withUpdater);
        // The groups below add up to this: 11 + 21 + 6 + 8 + 7 = 53 with the updater, and one
        // fewer without it, where the last group has 6.
        EXPECT_EQ(all.size(), withUpdater ? 53 : 52);
        std::map<Feature::Group, int> perGroup;
        QSet<QString> seen;
        // Lower-case words joined by single hyphens, such as "quick-look". Digits, capitals and a
        // hyphen at either end are refused.
        const QRegularExpression idForm(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
        for (const Feature& feature : all) {
            ++perGroup[feature.group];
            EXPECT_TRUE(idForm.match(feature.id).hasMatch()) << feature.id.toStdString();
            // Must come before the id is added to the set, or every id would count as its own
            // duplicate.
            EXPECT_FALSE(seen.contains(feature.id)) << feature.id.toStdString();
            seen << feature.id;
            EXPECT_FALSE(feature.name.isEmpty() || feature.summary.isEmpty() || feature.how.isEmpty());
        }
        EXPECT_EQ(perGroup[Feature::Group::compressing], 11);
        EXPECT_EQ(perGroup[Feature::Group::seeing], 21);
        EXPECT_EQ(perGroup[Feature::Group::files], 6);
        EXPECT_EQ(perGroup[Feature::Group::automatic], 8);
        EXPECT_EQ(perGroup[Feature::Group::goodToKnow], withUpdater ? 7 : 6);
        EXPECT_EQ(seen.contains(QStringLiteral("updates")), withUpdater);
        EXPECT_FALSE(seen.contains(QStringLiteral("trackpad-feedback")));
    }
}

TEST(FeatureCatalogue, ShortcutsPlacesAndVersions)
{
    const QList<Feature>& all = Feature::all();
    // No updater is set up in tests, as in a default build.
    EXPECT_EQ(all, Feature::catalogue(false, AppIdentity::version()));
    QStringList withCaps;
    QStringList nowhere;
    for (const Feature& feature : all) {
        // The shortcut is optional, and this asks whether there is one at all, not whether its
        // list has keys in it.
        if (feature.shortcut)
            withCaps << feature.id;
        if (feature.at.isEmpty())
            nowhere << feature.id;
        // Every entry carries the running version. That is why, further down, there is a single
        // version and it introduced the whole list.
        EXPECT_EQ(feature.since, AppIdentity::version());
    }
    // Collected in catalogue order, so moving one of these features breaks the check just as
    // adding a shortcut does.
    EXPECT_EQ(withCaps, (QStringList{"drop", "find", "paste", "zoom", "undo", "history"}));
    EXPECT_EQ(nowhere, (QStringList{"originals-safe", "crash-report"}));
    EXPECT_EQ(all.first().shortcut, (QStringList{"Ctrl", "O"}));
    EXPECT_EQ(all.first().summary, "Drop files or a whole folder onto the window.");
    EXPECT_EQ(Feature::sinceVersions(), QStringList{AppIdentity::version()});
    EXPECT_EQ(Feature::introduced(AppIdentity::version()), all);
}

TEST(FeatureCatalogue, SpeaksTheWordsOfThisDesktop)
{
    // Words for another platform's keys, file browser, menus and hardware have no place here.
    const QStringList foreign{"⌘", "⌥", "⌃", "Finder", "Mac", "Control-click", "Shortcuts app", "menu-bar",
                              "Force Touch", "trackpad", "Tessary menu", "Desktop, where"};
    // Both builds are gone through, so the wording of the updater's own entry is checked too.
    for (const bool withUpdater : {true, false})
        for (const Feature& feature : Feature::catalogue(withUpdater, QStringLiteral("0.1.0"))) {
            QStringList texts{feature.name, feature.summary, feature.how};
            // Everything the user can read goes into one text. The id is left out, so
            // "finder-service" may keep its id while its place reads "File manager".
            texts << feature.at << feature.shortcut.value_or(QStringList());
            for (const QString& word : foreign)
                EXPECT_FALSE(texts.join(u' ').contains(word)) << feature.id.toStdString() << ": " << word.toStdString();
        }
    const QList<Feature> all = Feature::catalogue(true, QStringLiteral("0.1.0"));
    // Dereferences the result without a test for the end, so it may be called only with ids that
    // the list holds. The list above is made with the updater so that "updates" is among them.
    const auto find = [&all](const char* id) {
        return *std::find_if(all.begin(), all.end(), [id](const Feature& f) { return f.id == QLatin1String(id); });
    };
    EXPECT_EQ(find("updates").at, QStringList{"Help menu"});
    EXPECT_EQ(find("pause").at, QStringList{"Tray icon"});
    EXPECT_EQ(find("finder-service").at, QStringList{"File manager"});
    EXPECT_EQ(find("shortcuts").at, QStringList{"Command line"});
    EXPECT_EQ(find("shortcuts").name, "Use it from the command line");
    EXPECT_TRUE(find("clipboard").how.contains("Wayland"));
    EXPECT_TRUE(find("watch-folder").how.contains("tray icon"));
}

TEST(FeatureGroup, TitlesAreExact)
{
    const QStringList titles{"Compressing", "Seeing the result", "Files and names", "Working on its own", "Good to know"};
    // An ASSERT, because the loop uses one index for both lists and would read past the end of a
    // shorter one.
    ASSERT_EQ(Feature::allGroups().size(), titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(Feature::title(Feature::allGroups()[i]), titles[i]);
        // The way back from title to group must lead to the same group, so titles have to be
        // unique.
        EXPECT_EQ(Feature::groupTitled(titles[i]), Feature::allGroups()[i]);
    }
    // The lookup neither trims nor ignores case: a changed capital, a space at the end or the
    // group's name in code finds nothing.
    for (const char* other : {"compressing", "Good to Know", "Good to know ", "goodToKnow", ""})
        EXPECT_EQ(Feature::groupTitled(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(FeatureVersions, NewestFirstByNumbers)
{
    const QList<Feature> catalogue{entry("a", "1.0"), entry("b", "1.10"), entry("c", "1.9"), entry("d", "2"),
                                   entry("e", "1.0")};
    // Parts are compared as numbers, so 1.10 comes before 1.9 because 10 is greater than 9; as
    // text it would be the other way round. The two entries with 1.0 give one version.
    EXPECT_EQ(Feature::sinceVersions(catalogue), (QStringList{"2", "1.10", "1.9", "1.0"}));
    // The first release is the oldest version in the list. 3.0, which no entry has, does not count
    // as one while the list holds several versions.
    EXPECT_TRUE(Feature::isFirstRelease("1.0", catalogue));
    EXPECT_FALSE(Feature::isFirstRelease("1.9", catalogue));
    EXPECT_FALSE(Feature::isFirstRelease("3.0", catalogue));
    EXPECT_EQ(ids(Feature::introduced("1.0", catalogue)), (QStringList{"a", "e"}));
    EXPECT_TRUE(Feature::introduced("1.1", catalogue).isEmpty());

    // With a single version in the list there is nothing older to compare with, so whatever
    // version is asked about counts as the first release, even an empty text.
    const QList<Feature> one{entry("a", "1.0"), entry("b", "1.0")};
    for (const char* version : {"1.0", "2.0", "", "anything"})
        EXPECT_TRUE(Feature::isFirstRelease(version, one)) << version;

    // 1.0 and 1 are two texts with equal numbers.
    const QStringList twins = Feature::sinceVersions({entry("a", "1.0"), entry("b", "1")});
    // Duplicates are found by text and order by number. "1.0" and "1" therefore both stay in the
    // list, although they compare as equal because a missing part counts as 0.
    EXPECT_EQ(twins.size(), 2);
    EXPECT_EQ(Feature::compareVersions(twins[0], twins[1]), 0);
}

TEST(FeatureVersions, PartsThatAreNoNumberCountAsZero)
{
    struct Case { const char* a; const char* b; int order; };
    // Some rows decide between readings. "1..2" equals "1.2", so an empty part is dropped; read as
    // 0 it would give 1.0.2, which is lower. A single sign is accepted but two are not, hence "-1"
    // is below 0 and "+-1" equals it. A space makes a part no number, because parts are not
    // trimmed. A number too large for 64 bits becomes 0, while the largest and smallest that fit
    // keep their value.
    const Case cases[] = {
        {"1..2", "1.2", 0},
        {"1.x", "1", 0},
        {"2", "1.99", 1},
        {"1.10", "1.9", 1},
        {"+3", "3", 0},
        {"-1", "0", -1},
        {"+-1", "0", 0},
        {" 1", "0", 0},
        {"1 ", "0", 0},
        {"99999999999999999999", "0", 0},  // beyond 64 bits
        {"9223372036854775807", "1", 1},
        {"-9223372036854775808", "0", -1},
        {"١", "0", 0},                     // not ASCII digits
        {"", "0.0.0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Feature::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order) << c.a << " " << c.b;
        // Swapping the two sides must flip the sign. An order that fails this could sort the same
        // list differently from one time to the next.
        EXPECT_EQ(Feature::compareVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.order) << c.b << " " << c.a;
    }
}

TEST(FeatureSearch, WhatIsSearchedAndHow)
{
    const qsizetype everything = Feature::all().size();
    EXPECT_EQ(matching(QString()).size(), everything);
    // A search of nothing but blanks counts as empty. The no-break space and the em space are
    // trimmed just like the plain space and the tab.
    EXPECT_EQ(matching(QStringLiteral(" \t\u00a0\u2003 ")).size(), everything);
    // Blanks at the ends are trimmed and case is ignored. The words come from the feature's texts;
    // its id is "quick-look".
    EXPECT_TRUE(matching(QStringLiteral(" QUICK PREVIEW\t")).contains("quick-look"));
    // A line break is not trimmed, and no text holds one.
    EXPECT_TRUE(matching(QStringLiteral("quick look\n")).isEmpty());
    // Neither the group's title nor the id is searched.
    EXPECT_TRUE(matching(QStringLiteral("Good to know")).isEmpty());
    EXPECT_TRUE(matching(QStringLiteral("hover-labels")).isEmpty());
    // Location words are.
    EXPECT_EQ(matching(QStringLiteral("toolbar")), (QStringList{"rotate-flip", "straighten", "crop-overlay"}));
    // Across the seam between the name and the summary.
    EXPECT_TRUE(matching(QStringLiteral("in drop files")).contains("drop"));
}

TEST(FeatureSearch, CaseAndComposition)
{
    Feature cafe = entry("cafe", "1.0", QStringLiteral("Café crème"), {QStringLiteral("İzmir")});
    // Set just so that the search for "ctrl" below has something to miss.
    cafe.shortcut = QStringList{"Ctrl", "K"};
    // The feature's text and the search are brought to the same form before they are compared. "e"
    // with a separate accent becomes é on both sides, and İ becomes i with a dot above on both, so
    // a plain "i" does not meet it.
    struct Case { QString search; bool found; };
    const Case cases[] = {
        {QStringLiteral("cafe\u0301"), true},   // decomposed meets precomposed
        {QStringLiteral("CAFÉ"), true},
        {QStringLiteral("cafe"), false},        // accents are not folded
        {QStringLiteral("e\u0301 cr"), true},
        {QStringLiteral("İZMIR"), true},         // full lower-casing on both sides
        {QStringLiteral("\u0130zmir"), true},
        {QStringLiteral("ctrl"), false},        // caps are not searched
        {QStringLiteral("1.0"), false},         // nor is the version
        {QStringLiteral("izmir"), false},       // İ lower-cases to i and a dot above
    };
    for (const Case& c : cases)
        EXPECT_EQ(cafe.matches(c.search), c.found) << c.search.toStdString();
}

TEST(FeatureSearch, AnyTextFiltersSafely)
{
    QString huge(200000, u'x');
    // The lone surrogate is built from a QChar, since a string literal may not hold one.
    // QStringLiteral takes its length from the literal, so the text with a zero character in it is
    // not cut short there.
    const QString odd[] = {
        QStringLiteral("\u0301"),                      // a lone combining mark
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),    // right to left
        QStringLiteral("\U0001F600 \U0001F469\u200D\U0001F4BB"),
        QString(QChar(0xd800)),                        // half a surrogate pair
        QStringLiteral("\u202e\u0000x"),
        huge,
    };
    // Nothing may match, which is not the same as everything: a text that shrank to nothing on its
    // way would count as an empty search and list the whole catalogue.
    for (const QString& search : odd)
        EXPECT_TRUE(matching(search).isEmpty());
}

TEST(FeatureCatalogue, OneListWhenFirstUsesRace)
{
    // Given its full size before the threads start. Each thread writes its own slot and the vector
    // does not grow, so no lock is needed.
    std::vector<const QList<Feature>*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Feature::all(); });
    // The slots may be read only after all threads are joined.
    for (std::thread& thread : threads)
        thread.join();
    for (const QList<Feature>* list : seen)
        EXPECT_EQ(list, seen.front());
    EXPECT_EQ(seen.front()->size(), 52);
}

TEST(FeatureReleases, TheLaunchTellsTheCatalogueOnce)
{
    const QList<WhatsNew::Release> releases = Feature::releases();
    // Releases follow the versions in the catalogue, and there is one of those. Each feature gives
    // one line, its summary.
    ASSERT_EQ(releases.size(), 1);
    EXPECT_EQ(releases[0].version, "0.1.0");
    EXPECT_EQ(releases[0].lines.size(), Feature::all().size());
    EXPECT_EQ(releases[0].lines.first(), Feature::all().first().summary);

    MemoryDefaultsStore fresh;
    // Nothing was seen before, so this counts as a new installation: there is no news to show, but
    // the version is recorded for the next launch.
    EXPECT_TRUE(WhatsNew::onLaunch(fresh, WhatsNew::currentVersion(), releases).isEmpty());
    EXPECT_EQ(fresh.stringValue(DefaultsKeys::whatsNewSeenVersion), "0.1.0");

    MemoryDefaultsStore earlier;
    earlier.setString(DefaultsKeys::whatsNewSeenVersion, QStringLiteral("0.0.9"));
    // An older seen version brings up the release. The same call records the current version,
    // which is why the next launch, on the same store, has nothing to tell.
    EXPECT_EQ(WhatsNew::onLaunch(earlier, WhatsNew::currentVersion(), releases), releases);
    EXPECT_TRUE(WhatsNew::onLaunch(earlier, WhatsNew::currentVersion(), releases).isEmpty());
}
