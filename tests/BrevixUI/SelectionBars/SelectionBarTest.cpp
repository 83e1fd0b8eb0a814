#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SelectionBars/SelectionBar.h"
#include "BrevixUI/SelectionBars/SelectionBarButton.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using P = SelectionBarPart;

struct Row
{
    QList<P> parts;
    QStringList captions;
    QList<P> prominent;
};

Row rowOf(const SelectionBarValues& values)
{
    Row row;
    for (const SelectionBarItem& item : SelectionBars::items(values)) {
        row.parts.append(item.part);
        row.captions.append(item.caption);
        if (item.prominent)
            row.prominent.append(item.part);
    }
    return row;
}

TEST(SelectionBarPlan, ItemsFollowTheClosuresTheHostGives)
{
    struct Case
    {
        SelectionBarValues values;
        QList<P> parts;
        QList<P> prominent;
    };
    const QList<P> everything{P::count, P::divider, P::selectAll, P::divider, P::rename, P::save,
                              P::remove, P::reveal, P::divider, P::deselect};
    const Case cases[] = {
        {{3, 2, false, true, true}, everything, {P::rename}},
        // Without Rename, Save takes the emphasis: still only one prominent button.
        {{3, 2, false, true, false},
         {P::count, P::divider, P::selectAll, P::divider, P::save, P::remove, P::reveal, P::divider, P::deselect},
         {P::save}},
        // Without select-all, one divider only before the first button.
        {{3, 2, false, false, true},
         {P::count, P::divider, P::rename, P::save, P::remove, P::reveal, P::divider, P::deselect},
         {P::rename}},
    };
    for (const Case& c : cases) {
        const Row row = rowOf(c.values);
        EXPECT_EQ(row.parts, c.parts);
        EXPECT_EQ(row.prominent, c.prominent);
    }
    EXPECT_EQ(rowOf({3, 2, false, true, true}).captions,
              (QStringList{"3 selected", "", "Select all", "", "Rename…", "Save 2", "Remove", "Show in File Manager",
                           "", "Deselect"}));
    EXPECT_EQ(rowOf({3, 2, true, true, true}).captions[2], "Deselect all");
}

TEST(SelectionBarPlan, CountAndSaveCaptionsAndTheDisabledSave)
{
    EXPECT_EQ(SelectionBars::countText(1), "1 selected");
    EXPECT_EQ(SelectionBars::countText(0), "0 selected");
    for (auto [savable, caption, enabled] : {std::tuple{1, "Save 1", true}, std::tuple{0, "Save 0", false},
                                            std::tuple{250, "Save 250", true}}) {
        const QList<SelectionBarItem> row = SelectionBars::items({3, savable, false, true, true});
        const auto save = std::find_if(row.cbegin(), row.cend(), [](const auto& i) { return i.part == P::save; });
        EXPECT_EQ(save->caption, caption);
        EXPECT_EQ(save->enabled, enabled);
    }
}

TEST(SelectionBarPlan, RowTwoApartOnOneMiddleLineWithDividersOneBySixteenAtAnyScale)
{
    MemoryDefaultsStore store;
    for (double percent : {100.0, 200.0}) {
        TextScale::setHarnessOverride(percent);
        const SelectionBarFonts fonts{TextScale::appFont(13, Tokens::FontWeight::semibold, true, store),
                                      TextScale::appFont(13, Tokens::FontWeight::medium, false, store),
                                      TextScale::appFont(13, Tokens::FontWeight::semibold, false, store)};
        QList<SelectionBarItem> row = SelectionBars::items({3, 2, false, true, true});
        const QSizeF size = SelectionBars::layout(row, fonts);
        EXPECT_EQ(row.first().frame.left(), 0);
        EXPECT_DOUBLE_EQ(row.last().frame.right(), size.width());
        for (qsizetype i = 1; i < row.size(); ++i) {
            EXPECT_DOUBLE_EQ(row[i].frame.left() - row[i - 1].frame.right(), 2);
            EXPECT_DOUBLE_EQ(row[i].frame.center().y(), size.height() / 2);
            if (row[i].part == P::divider) {
                EXPECT_EQ(row[i].frame.size(), QSizeF(5, 16));
            }
        }
        // The count's 6 of padding each side; a button's 6 and 4.
        EXPECT_DOUBLE_EQ(row[0].frame.width(), std::ceil(fonts.count.advance("3 selected")) + 12);
        EXPECT_DOUBLE_EQ(row[2].frame.height(), std::ceil(fonts.plain.height()) + 8);
        if (percent == 200) {
            EXPECT_GT(row[2].frame.height(), 16 * 2);
        }
    }
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(SelectionBar, EachButtonRunsItsClosureAndSaveZeroRunsNothing)
{
    MemoryDefaultsStore store;
    QStringList pressed;
    const auto note = [&](const char* what) { return [&pressed, what] { pressed.append(what); }; };
    SelectionBar bar(3, 0, false,
                     {note("all"), note("rename"), note("save"), note("remove"), note("reveal"), note("deselect")},
                     store);
    bar.show();
    for (P part : {P::selectAll, P::rename, P::save, P::remove, P::reveal, P::deselect})
        QTest::mouseClick(bar.button(part), Qt::LeftButton);
    EXPECT_EQ(pressed, (QStringList{"all", "rename", "remove", "reveal", "deselect"}));
    EXPECT_FALSE(bar.button(P::save)->isEnabled());

    EXPECT_EQ(ContractProbe::tagOf(&bar), "selbar");
    EXPECT_EQ(bar.accessibleName(), "3 selected");
    EXPECT_EQ(PointerCursor::of(bar.button(P::remove))->cursor()->shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(noSilentControlHere(&bar));
}

TEST(SelectionBar, NewNumbersKeepTheButtonsAndTheirHover)
{
    MemoryDefaultsStore store;
    int selectAll = 0;
    SelectionBar bar(3, 0, false, {[&] { ++selectAll; }, {}, [] {}, [] {}, [] {}, [] {}}, store);
    EXPECT_FALSE(bar.button(P::rename));
    EXPECT_TRUE(bar.button(P::save)->prominent());
    SelectionBarButton* all = bar.button(P::selectAll);
    DesignEnvironment::setReduceMotion(all, true);
    all->setHovering(true);
    EXPECT_EQ(all->fillAmount(), 1); // at once under reduced motion

    bar.setValues(4, 1, true);
    EXPECT_EQ(bar.button(P::selectAll), all);
    EXPECT_EQ(all->text(), "Deselect all");
    EXPECT_TRUE(all->isHovering());
    EXPECT_EQ(bar.button(P::save)->text(), "Save 1");
    EXPECT_TRUE(bar.button(P::save)->isEnabled());
    EXPECT_EQ(bar.accessibleName(), "4 selected");
    EXPECT_EQ(bar.button(P::save)->geometry().left(), qRound(bar.plan()[4].frame.left()));
    all->click();
    EXPECT_EQ(selectAll, 1);
}

TEST(SelectionBarButton, HoverPlateEasesInOverATenthOfASecond)
{
    MemoryDefaultsStore store;
    SelectionBarButton button("Remove", false, {}, store);
    button.setHovering(true);
    EXPECT_LT(button.fillAmount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(button.fillAmount(), 1.0, 2000);
    button.setHovering(false);
    QTRY_COMPARE_WITH_TIMEOUT(button.fillAmount(), 0.0, 2000);
}

}
