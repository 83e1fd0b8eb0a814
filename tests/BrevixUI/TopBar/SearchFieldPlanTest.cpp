// The field's plan and the filter's choices, worked out from hand-made batches.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/TopBar/FilterChoices.h"
#include "BrevixUI/TopBar/SearchFieldPlan.h"

namespace {

using namespace QueueItems;
using Filter = AppModel::SearchFilter;

// The two helpers belong together: threeFinished() holds one picture for each filter besides "All
// pictures", so counts() gives {3, 1, 1, 1}, and a picture put under the wrong filter changes two
// of the numbers.
class SearchFieldPlanTest : public QueueFixture {
protected:
    // One failed without a result, one kept as already optimal, one compressed.
    static QList<BatchItem> threeFinished()
    {
        BatchItem optimal = item(2, "optimal.jpg", 100, ItemStatus::ready(), 100);
        optimal.alreadyOptimal = true;
        return {item(1, "broken.jpg", 100, ItemStatus::failed("x")), optimal,
                item(3, "small.jpg", 100, ItemStatus::ready(), 40)};
    }

    // Keeps the order of the rows, so comparing the list checks which row has which count as well
    // as the numbers.
    static QList<int> counts(const AppModel& model)
    {
        QList<int> list;
        for (const FilterChoices::Row& row : FilterChoices::rows(model))
            list.append(row.count);
        return list;
    }
};

TEST_F(SearchFieldPlanTest, TheFieldKeepsItsSizeInsideTheRingsMarginAndItsPartsEightApart)
{
    // The field's 360 by 28 plus a margin of 3 on each side for the ring: 360 + 6 and 28 + 6.
    EXPECT_EQ(SearchFieldPlan::widgetSize(), QSize(366, 34));
    SearchFieldPlan plan;
    EXPECT_EQ(plan.field(), QRectF(3, 3, 360, 28));
    EXPECT_EQ(plan.ring(), QRectF(0, 0, 366, 34));
    const double side = 13;
    // Starts 12 inside the field (3 + 12) and is centred in its height: 3 + (28 - 13) / 2 = 10.5.
    EXPECT_EQ(plan.magnifier(side), QRectF(15, 10.5, 13, 13));
    EXPECT_EQ(plan.funnel(), QRectF(335, 9, 16, 16)); // 12 inside the field's trailing edge
    // The text starts 8 after the magnifier, at 15 + 13 + 8 = 36, and ends 8 before the funnel.
    EXPECT_EQ(plan.textBox(side), QRectF(36, 3, 335 - 8 - 36, 28));
    plan.searching = true; // the clear button comes between the text and the funnel
    // One gap of 8 and its own width of 16 before the funnel: 335 - 8 - 16 = 311.
    EXPECT_EQ(plan.clear(), QRectF(311, 9, 16, 16));
    // The right() of a QRectF is x plus width, so the edge is exactly 303, without the one-pixel
    // offset of QRect.
    EXPECT_EQ(plan.textBox(side).right(), 311 - 8);
}

TEST_F(SearchFieldPlanTest, SpacesAreNoSearchAndAnEmptyBatchDimsAndHints)
{
    const auto model = modelOf({item(1, "Cat.jpg")});
    // Spaces alone count as no search, so the hint and the clear button stay away although the
    // model's text is not empty.
    model->queue().setSearchText("   ");
    SearchFieldPlan plan = SearchFieldPlan::of(*model);
    EXPECT_TRUE(plan.enabled());
    EXPECT_FALSE(plan.searching);
    EXPECT_FALSE(plan.showsClear());
    EXPECT_EQ(plan.opacity(), 1);
    EXPECT_EQ(plan.hint(), "");
    model->queue().setSearchText(" cat ");
    EXPECT_TRUE(SearchFieldPlan::of(*model).showsClear());

    const auto empty = modelOf({});
    plan = SearchFieldPlan::of(*empty);
    EXPECT_FALSE(plan.enabled());
    EXPECT_EQ(plan.opacity(), 0.4);
    EXPECT_EQ(plan.hint(), "Add pictures first");
}

TEST_F(SearchFieldPlanTest, BorderRingAndFunnelTakeTheirColoursFromSearchingAndTheFilter)
{
    for (bool dark : {true, false}) {
        const ThemedColor colors(Theme::defaultTheme(), dark);
        EXPECT_EQ(SearchFieldPlan::borderColor(colors, 0), colors("border"));
        // rgb() leaves out the alpha, so this compares the hue reached at full amount and nothing
        // about transparency.
        EXPECT_EQ(SearchFieldPlan::borderColor(colors, 1).rgb(), colors.brand().rgb());
        EXPECT_EQ(SearchFieldPlan::ringColor(colors, 0).alpha(), 0);
        // The tolerance leaves room for alpha kept in 8 bits: 0.28 * 255 = 71.4 is stored as 71,
        // which reads back as about 0.278.
        EXPECT_NEAR(SearchFieldPlan::ringColor(colors, 1).alphaF(), 0.28, 0.005);

        const auto model = modelOf({item(1, "Cat.jpg")});
        model->queue().setSearchFilter(Filter::kept); // a filter with no text: only the funnel shows it
        const SearchFieldPlan plan = SearchFieldPlan::of(*model);
        EXPECT_FALSE(plan.searching);
        EXPECT_EQ(plan.funnelColor(colors), colors.accent());
        EXPECT_EQ(plan.funnelValue(), "Kept as they are");
        model->queue().setSearchFilter(Filter::all);
        EXPECT_EQ(SearchFieldPlan::of(*model).funnelColor(colors), colors("text3"));
    }
}

TEST_F(SearchFieldPlanTest, CountsFollowTheBatchAndIgnoreTheSearch)
{
    QList<BatchItem> batch = threeFinished();
    const auto model = modelOf(batch);
    EXPECT_EQ(counts(*model), (QList<int>{3, 1, 1, 1}));
    batch.append(item(4, "waiting.jpg")); // not compressed yet: only "All pictures" grows
    model->setSnapshot(snapshotOf(batch, true));
    EXPECT_EQ(counts(*model), (QList<int>{4, 1, 1, 1}));
    model->queue().setSearchText("small");
    // Makes sure the search really narrows the list to one picture; without that, unchanged counts
    // would prove nothing.
    ASSERT_EQ(model->queue().visibleItems().size(), 1);
    EXPECT_EQ(counts(*model), (QList<int>{4, 1, 1, 1}));
}

TEST_F(SearchFieldPlanTest, RowsAreLabelledInTheFiltersOrderAndTheChosenOneSaysSo)
{
    const auto model = modelOf(threeFinished());
    // A filter other than the default is chosen, so the mark has to move off the first row to
    // pass.
    model->queue().setSearchFilter(Filter::needsAttention);
    const QList<FilterChoices::Row> rows = FilterChoices::rows(*model);
    // Stops the test here if a row is missing, since the loop below indexes four of them.
    ASSERT_EQ(rows.size(), 4);
    const QStringList labels{"All pictures", "Needs attention", "Kept as they are", "Compressed"};
    const QStringList values{"3", "1, showing", "1", "1"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].label, labels[i]);
        EXPECT_EQ(rows[i].accessibleValue(), values[i]);
        EXPECT_EQ(rows[i].chosen, i == 1);
    }
    EXPECT_EQ(rows[0].filter, Filter::all);
    EXPECT_EQ(rows[3].filter, Filter::compressed);
}

}
