/*
 * Tests what the What's New page says for a given version, where it puts things, and that its
 * button sends a signal. Most tests build a WhatsNewTabPlan from a version and a small catalogue
 * and read its texts and rectangles without any widget. The helpers hold the width, scale and
 * button size fixed, so results differ only by version and catalogue. The last test builds the
 * WhatsNewTab widget and clicks its button.
 */
#include "BrevixUI/Features/WhatsNewTab.h"

#include "BrevixUI/Pointer/Tip.h"

#include "DesignKit/Controls/Button.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Features differ only in what the plan reacts to: since selects the cards, at feeds the chip and
// keys feeds the key caps. Leaving out keys means no shortcut at all.
Feature sample(QString id, QString since, QStringList at = {}, std::optional<QStringList> keys = std::nullopt)
{
    Feature feature;
    feature.id = std::move(id);
    feature.name = QStringLiteral("Name");
    feature.summary = QStringLiteral("Summary.");
    feature.how = QStringLiteral("How it works.");
    feature.at = std::move(at);
    feature.shortcut = std::move(keys);
    feature.since = std::move(since);
    return feature;
}

// Stands in for measuring a real button: every title gets the same size, so the layout sums below
// do not depend on a control's style.
const auto buttonSize = [](const QString&) { return QSizeF(180, 36); };

WhatsNewTabPlan plan(const QString& version, const QList<Feature>& catalogue)
{
    return WhatsNewTabPlan::make(version, catalogue, 680, 1, buttonSize);
}

// Keeps the order of the cards, so comparing the result checks their order as well as which ones
// are there.
QStringList ids(const WhatsNewTabPlan& plan)
{
    QStringList list;
    for (const auto& card : plan.cards)
        list << card.id;
    return list;
}

const QString firstExplanation = QStringLiteral(
    "This is the first release, so all of it is new. Everything the app does is listed on the Features tab, with the "
    "shortcut for each.");
const QString laterExplanation = QStringLiteral("Everything below is already in the app. Nothing to install.");

// Puts the wrapped lines back together with single spaces, so the comparison does not depend on
// where the lines break.
QString joined(const TextBlock& block)
{
    QStringList lines;
    for (const auto& line : block.lines)
        lines << line.text;
    return lines.join(u' ');
}

}

TEST(WhatsNewTabPlan, FirstLaterAndNothingNew)
{
    const QList<Feature> first{sample("a", "1.0"), sample("b", "1.0"), sample("c", "1.0")};
    const QList<Feature> later{sample("a", "1.0"), sample("b", "1.1"), sample("c", "1.0"), sample("d", "1.1")};
    struct Case {
        const char* version;
        QList<Feature> catalogue;
        const char* headline;
        bool first;
        QStringList cards;
    };
    // A version that is not the first release gets a card for each feature whose since equals it,
    // in catalogue order: "1.1" over later gives b and d. The headline counts those cards and has
    // its own singular.
    const Case cases[] = {
        {"1.0", first, "Welcome", true, {}},
        {"2.0", first, "Welcome", true, {}},   // one version in the catalogue: always the first
        {"1.1", later, "2 new things", false, {"b", "d"}},
        {"1.0", later, "Welcome", true, {}},   // the oldest version is the first release
        {"1.2", later, "Nothing new", false, {}},
        {"1.1.0", later, "Nothing new", false, {}}, // versions are texts here
        {"1.1", {sample("a", "1.0"), sample("b", "1.1")}, "1 new thing", false, {"b"}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share the same checks.
        SCOPED_TRACE(std::string(c.version) + " " + c.headline);
        const WhatsNewTabPlan p = plan(QString::fromUtf8(c.version), c.catalogue);
        EXPECT_EQ(p.versionLine.text, QStringLiteral("VERSION ") + c.version);
        EXPECT_EQ(p.headline.text, c.headline);
        EXPECT_EQ(joined(p.explanation), c.first ? firstExplanation : laterExplanation);
        // Only the first release offers the button; other versions show cards or nothing new.
        EXPECT_EQ(p.button.has_value(), c.first);
        if (c.first) {
            // The title counts the whole catalogue, not just the features of this version: "1.0"
            // over later says 4.
            EXPECT_EQ(p.buttonTitle, QStringLiteral("See all %1 features").arg(c.catalogue.size()));
        }
        EXPECT_EQ(ids(p), c.cards);
    }
}

TEST(WhatsNewTabPlan, TheRealCatalogueWelcomes)
{
    const WhatsNewTabPlan p = plan(WhatsNew::currentVersion(), Feature::all());
    // The version and the count of 52 are written out, so this test has to be updated whenever the
    // app's version or the number of features changes.
    EXPECT_EQ(p.versionLine.text, "VERSION 0.1.0");
    EXPECT_EQ(p.headline.text, "Welcome");
    EXPECT_EQ(p.buttonTitle, "See all 52 features");
    EXPECT_TRUE(p.cards.isEmpty());
    // The head block: 8 above, 6 between, the button 12 further, 20 below.
    EXPECT_DOUBLE_EQ(p.versionLine.baseline.y() - p.versionLine.font.ascent(), 8);
    EXPECT_DOUBLE_EQ(p.headline.font.pixelSize(), 40);
    // The button sits 6 + 12 = 18 below the explanation. With the explanation at 100 and 40 high,
    // its top is at 158.
    EXPECT_DOUBLE_EQ(p.button->top(), p.explanationAt.y() + p.explanation.height + 6 + 12);
    EXPECT_EQ(p.button->size(), QSizeF(180, 36));
    // With no cards, the page ends 20 below the button.
    EXPECT_DOUBLE_EQ(p.height, p.button->bottom() + 20);
}

TEST(WhatsNewTabPlan, CardsShowChipAndCapsOnlyWhenThereAreAny)
{
    // The "old" entry is needed: without it 1.1 would be the catalogue's only version, count as
    // the first release and show no cards.
    const QList<Feature> catalogue{sample("old", "1.0"), sample("both", "1.1", {"Sidebar", "Quality"}, QStringList{"Ctrl", "K"}),
                                   sample("place", "1.1", {"Crop"}), sample("keys", "1.1", {}, QStringList{"Ctrl", "Z"}),
                                   sample("neither", "1.1")};
    const WhatsNewTabPlan p = plan("1.1", catalogue);
    ASSERT_EQ(p.cards.size(), 4);
    const auto& both = p.cards[0];
    // The chip is optional and the caps are indexed, so both are checked before they are read.
    ASSERT_TRUE(both.chip);
    ASSERT_EQ(both.caps.size(), 2);
    // Side by side, 6 apart, centred on one line.
    EXPECT_DOUBLE_EQ(both.caps[0].rect.left(), both.chip->rect.right() + 6);
    EXPECT_DOUBLE_EQ(both.caps[0].rect.center().y(), both.chip->rect.center().y());
    EXPECT_TRUE(p.cards[1].chip && p.cards[1].caps.isEmpty());
    EXPECT_TRUE(!p.cards[2].chip && p.cards[2].caps.size() == 2);
    const auto& neither = p.cards[3];
    EXPECT_FALSE(neither.chip);
    EXPECT_TRUE(neither.caps.isEmpty());
    // Without chip and caps the card ends 16 below its text; no room is kept for an empty row.
    EXPECT_DOUBLE_EQ(neither.rect.bottom(), neither.howAt.y() + neither.how.height + 16);
    // Padding 16, the dot 7 down and the column 12 after it, cards 8 apart.
    EXPECT_EQ(both.dot, QRectF(16, both.rect.top() + 16 + 7, 8, 8));
    EXPECT_DOUBLE_EQ(both.nameAt.x(), 16 + 8 + 12);
    EXPECT_DOUBLE_EQ(both.name.font.pixelSize(), 17);
    EXPECT_EQ(joined(both.how), "How it works.");
    EXPECT_DOUBLE_EQ(p.cards[1].rect.top(), both.rect.bottom() + 8);
    // Cards take the full width of 680 that the plan() helper passes in.
    EXPECT_DOUBLE_EQ(both.rect.width(), 680);
}

TEST(WhatsNewTabView, TheButtonAsksForTheFeaturesTab)
{
    MemoryDefaultsStore store;
    WhatsNewTab tab(store, QStringLiteral("1.0"), {sample("a", "1.0"), sample("b", "1.0")});
    QSignalSpy seeAll(&tab, &WhatsNewTab::seeAllFeatures);
    ASSERT_TRUE(tab.seeAllButton());
    // The tab itself is never shown, so isVisible() would be false in any case; isHidden() reads
    // the button's own state.
    EXPECT_FALSE(tab.seeAllButton()->isHidden());
    EXPECT_EQ(tab.seeAllButton()->text(), "See all 2 features");
    EXPECT_EQ(tab.seeAllButton()->kind(), DKButton::Kind::primary);
    EXPECT_TRUE(Tip::of(tab.seeAllButton())->content().exemption);
    QTest::mouseClick(tab.seeAllButton(), Qt::LeftButton);
    EXPECT_EQ(seeAll.count(), 1);

    WhatsNewTab later(store, QStringLiteral("1.1"), {sample("a", "1.0"), sample("b", "1.1")});
    // Both are accepted for a later version: no button at all, or one that is hidden.
    EXPECT_TRUE(!later.seeAllButton() || later.seeAllButton()->isHidden());
    EXPECT_EQ(later.plan().cards.size(), 1);
}
