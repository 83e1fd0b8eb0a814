// The deck's rules: read-out texts, what shows with and without the owner's actions, the overlay
// cycle and what it writes, the size menu per layout, and DeckRow's sizing and placement.
#include "BrevixUI/Deck/DeckPlan.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST(DeckReadout, TextsForCountsMatchesAndZoom)
{
    const struct {
        DeckReadout readout;
        std::optional<QString> text;
    } cases[] = {
        {DeckReadout::count(1, 999), QStringLiteral("1 image \u00B7 999 bytes")},
        {DeckReadout::count(0, 0), QStringLiteral("0 images \u00B7 0 bytes")},
        {DeckReadout::count(2, 999'500), QStringLiteral("2 images \u00B7 1.00 MB")},
        {DeckReadout::count(12, 3'400'000), QStringLiteral("12 images \u00B7 3.40 MB")},
        {DeckReadout::matches(3, 40), QStringLiteral("3 of 40 match")},
        {DeckReadout::matches(1, 1), QStringLiteral("1 of 1 match")},
        {DeckReadout::zoom(QStringLiteral("150%")), QStringLiteral("150%")},
        {DeckReadout::nothing(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.readout.text(), c.text) << c.text.value_or("none").toStdString();
    // The largest byte count still reads as megabytes, without overflow.
    EXPECT_TRUE(DeckReadout::count(5, std::numeric_limits<qint64>::max()).text()->endsWith(" MB"));
}

TEST(DeckReadout, EqualityLooksOnlyAtTheCaseValues)
{
    EXPECT_EQ(DeckReadout::zoom("Fit"), DeckReadout::zoom("Fit"));
    EXPECT_NE(DeckReadout::zoom("Fit"), DeckReadout::zoom("100%"));
    EXPECT_NE(DeckReadout::count(0, 0), DeckReadout::nothing());
    EXPECT_EQ(DeckReadout::nothing(), DeckReadout::nothing());
}

TEST(DeckPlan, SummaryAndWhatTheActionsLeaveOut)
{
    DeckInputs in;
    in.hasSelect = true;
    in.trailing = DeckReadout::count(12, 3'400'000);
    in.showsTagsBound = true;
    in.showsNumber = true;
    DeckPlan plan = planDeck(in);
    EXPECT_EQ(plan.summary, "Auto Select 12 images \u00B7 3.40 MB");
    EXPECT_TRUE(plan.readoutText);
    EXPECT_TRUE(plan.overlay);

    in.hasActions = true;
    plan = planDeck(in);
    EXPECT_EQ(plan.summary, "Auto Select");
    EXPECT_FALSE(plan.readoutText);
    EXPECT_FALSE(plan.overlay);
    // A zoom still shows its menu beside the actions.
    in.trailing = DeckReadout::zoom("Fit");
    plan = planDeck(in);
    EXPECT_EQ(plan.zoomLabel, "Fit");

    DeckInputs empty;
    empty.isEmpty = true;
    empty.isSelecting = true;
    plan = planDeck(empty);
    EXPECT_FALSE(plan.controlsEnabled);
    EXPECT_FALSE(plan.selectWord) << "no onSelect, no button";
    EXPECT_EQ(plan.summary, "Auto");
}

TEST(DeckSizeMenu, FollowsTheLayout)
{
    const DeckSizeMenu grid = deckSizeMenu(MainWindowLayout::grid, ContactSheet::Density::three, RowDensity::large);
    EXPECT_EQ(grid.label, "3");
    EXPECT_EQ(grid.tip, "How many images across");
    EXPECT_EQ(grid.entries, (QStringList{"Auto", "2", "3", "4"}));
    const DeckSizeMenu list = deckSizeMenu(MainWindowLayout::list, ContactSheet::Density::three, RowDensity::large);
    EXPECT_EQ(list.label, "Large");
    EXPECT_EQ(list.tip, "How big the thumbnails are");
    EXPECT_EQ(list.entries, (QStringList{"Compact", "Medium", "Large"}));
}

TEST(DeckOverlay, ThreeClicksFromEverythingShownComeBack)
{
    using namespace DeckOverlay;
    bool tags = true;
    std::optional<bool> number = true;
    QStringList writes;
    const QList<State> expected{State::numberHidden, State::everythingHidden, State::everythingShown};
    for (State want : expected) {
        const Write w = next(state(tags, number), true);
        // The number is written before the labels.
        ASSERT_TRUE(w.showsNumber);
        writes << QStringLiteral("number=%1").arg(*w.showsNumber) << QStringLiteral("tags=%1").arg(w.showsTags);
        number = w.showsNumber;
        tags = w.showsTags;
        EXPECT_EQ(state(tags, number), want);
    }
    EXPECT_EQ(writes, (QStringList{"number=0", "tags=1", "number=0", "tags=0", "number=1", "tags=1"}));
    EXPECT_EQ(symbol(State::numberHidden), "eye.half.closed");
    EXPECT_EQ(tip(State::everythingShown, true), "Hide the number");
    EXPECT_EQ(tip(State::numberHidden, true), "Hide the labels too");
    EXPECT_EQ(spokenValue(State::everythingHidden), "Everything hidden");
    // Hidden labels win over whatever the number holds.
    EXPECT_EQ(state(false, true), State::everythingHidden);
}

TEST(DeckOverlay, WithoutANumberItTogglesShownAndHidden)
{
    using namespace DeckOverlay;
    EXPECT_EQ(state(true, std::nullopt), State::everythingShown);
    EXPECT_EQ(next(State::everythingShown, false), (Write{std::nullopt, false}));
    EXPECT_EQ(next(State::everythingHidden, false), (Write{std::nullopt, true}));
}

TEST(DeckRow, SizingFillsOnlyWhatIsNotProposed)
{
    const QList<QSizeF> kids{{100, 28}, {0, 0}, {80, 44}};
    EXPECT_EQ(DeckRow::sizeThatFits(std::nullopt, std::nullopt, kids, 12), QSizeF(204, 44));
    EXPECT_EQ(DeckRow::sizeThatFits(500, std::nullopt, kids, 12), QSizeF(500, 44));
    EXPECT_EQ(DeckRow::sizeThatFits(std::nullopt, std::nullopt, {}, 12), QSizeF(0, 0));
}

TEST(DeckRow, MiddleCentredButNeverNearerThanTheGapToTheLeadingGroup)
{
    const QRectF bounds(16, 0, 800, 44);
    // Room to centre: the middle is centred in the whole strip.
    DeckRow::Placement p = DeckRow::place(bounds, QSizeF(200, 28), QSizeF(300, 32), 44, 12);
    EXPECT_DOUBLE_EQ(p.middle.left(), 16 + 400 - 150);
    EXPECT_DOUBLE_EQ(p.middle.top(), 6);
    EXPECT_DOUBLE_EQ(p.leading.top(), 8);
    EXPECT_DOUBLE_EQ(p.trailingProposal, 816 - (566 + 12));
    EXPECT_DOUBLE_EQ(p.trailing.right(), 816);

    // Centring would come within 12 of the leading group: it starts at its width plus 12.
    p = DeckRow::place(bounds, QSizeF(300, 28), QSizeF(300, 32), 44, 12);
    EXPECT_DOUBLE_EQ(p.middle.left(), 16 + 300 + 12);

    // No middle: the trailing group gets the width from 12 after the leading group.
    p = DeckRow::place(bounds, QSizeF(200, 28), QSizeF(0, 0), 44, 12);
    EXPECT_DOUBLE_EQ(p.trailingProposal, 800 - (200 + 12));

    // Too narrow: the trailing group is offered nothing, never a negative width.
    p = DeckRow::place(QRectF(0, 0, 250, 44), QSizeF(200, 28), QSizeF(100, 28), 44, 12);
    EXPECT_DOUBLE_EQ(p.trailingProposal, 0);
    EXPECT_DOUBLE_EQ(p.trailing.right(), 250);
}

// The crop bar laid over the strip: in the middle while that keeps the gap to the words on both
// sides, else pushed towards the roomier side, and nowhere when the room between is too narrow.
TEST(DeckRow, TheCentreKeepsTheGapToBothSidesOrHasNoPlace)
{
    // A strip from 16 to 816 (its middle at 416), 44 high; a bar 300 x 40; a gap of 12.
    const QRectF bounds(16, 0, 800, 44);
    struct Case
    {
        const char* what;
        double leadingEnd;
        double trailingStart;
        std::optional<double> left;
    };
    const Case cases[] = {
        {"room on both sides: centred", 200, 700, 266},
        {"the leading words reach past the middle's left: pushed right", 300, 800, 312},
        {"the trailing words reach past the middle's right: pushed left", 100, 560, 248},
        {"exactly the bar and two gaps between them", 100, 424, 112},
        {"a point narrower than that: no place", 100, 423, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QRectF> at = DeckRow::centre(bounds, c.leadingEnd, c.trailingStart, QSizeF(300, 40), 12);
        ASSERT_EQ(at.has_value(), c.left.has_value());
        if (at) {
            EXPECT_DOUBLE_EQ(at->left(), *c.left);
            EXPECT_DOUBLE_EQ(at->top(), 2);
            EXPECT_EQ(at->size(), QSizeF(300, 40));
        }
    }
}
