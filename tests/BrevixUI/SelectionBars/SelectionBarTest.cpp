/*
 * Follows the selection bar from numbers to pixels. Host values become a list of items, layout
 * gives each item a frame, and fit moves buttons into a More menu when the room is too small; the
 * widget then turns that result into real buttons. The plan tests call those functions directly
 * with measured fonts, while the widget tests click, resize and hover. Order is significant
 * throughout, because items are addressed by position and dividers take up positions too.
 */
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SelectionBars/SelectionBar.h"
#include "BrevixUI/SelectionBars/SelectionBarButton.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QMenu>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using P = SelectionBarPart;

// Parts and captions run in parallel, one entry for each item including dividers; prominent holds
// only the emphasised parts, so it is normally shorter.
struct Row
{
    QList<P> parts;
    QStringList captions;
    QList<P> prominent;
};

// Actions that note which one ran.
SelectionBarActions noting(QStringList& pressed)
{
    // The label is captured by value but the list by reference, so the list has to outlive any bar
    // holding these closures.
    const auto note = [&pressed](const char* what) { return [&pressed, what] { pressed.append(what); }; };
    // The closures are matched to actions by position, so this order must stay in step with the
    // fields of SelectionBarActions.
    return {note("all"), note("rename"), note("save"), note("remove"), note("reveal"), note("deselect")};
}

// Flattens the items into lists so that a whole row can be compared in one expectation.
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

// Whether the host offers select-all or rename decides which items exist, where dividers are
// needed and which button is prominent.
TEST(SelectionBarPlan, ItemsFollowTheClosuresTheHostGives)
{
    // Values read as selected count, savable count, whether all are selected, whether select-all
    // is offered and whether rename is offered. So {3, 2, false, true, false} is three selected,
    // two savable and no Rename.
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
    // Dividers have empty captions but keep their places, which is why "Select all" is found at
    // index 2 below.
    EXPECT_EQ(rowOf({3, 2, false, true, true}).captions,
              (QStringList{"3 selected", "", "Select all", "", "Rename…", "Save 2", "Remove", "Show in File Manager",
                           "", "Deselect"}));
    EXPECT_EQ(rowOf({3, 2, true, true, true}).captions[2], "Deselect all");
}

TEST(SelectionBarPlan, CountAndSaveCaptionsAndTheDisabledSave)
{
    EXPECT_EQ(SelectionBars::countText(1), "1 selected");
    EXPECT_EQ(SelectionBars::countText(0), "0 selected");
    // The Save caption follows the savable number alone, even when 250 exceeds the 3 selected;
    // zero keeps the button in the row but disables it.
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
        // The override comes before the fonts are made, since their sizes are read from the scale
        // at that point.
        TextScale::setHarnessOverride(percent);
        const SelectionBarFonts fonts{TextScale::appFont(13, Tokens::FontWeight::semibold, true, store),
                                      TextScale::appFont(13, Tokens::FontWeight::medium, false, store),
                                      TextScale::appFont(13, Tokens::FontWeight::semibold, false, store)};
        QList<SelectionBarItem> row = SelectionBars::items({3, 2, false, true, true});
        // Layout writes a frame into each item as well as returning the total size, so the list
        // can't be const and the frames mean nothing before this call.
        const QSizeF size = SelectionBars::layout(row, fonts);
        EXPECT_EQ(row.first().frame.left(), 0);
        EXPECT_DOUBLE_EQ(row.last().frame.right(), size.width());
        for (qsizetype i = 1; i < row.size(); ++i) {
            EXPECT_DOUBLE_EQ(row[i].frame.left() - row[i - 1].frame.right(), 2);
            EXPECT_DOUBLE_EQ(row[i].frame.center().y(), size.height() / 2);
            if (row[i].part == P::divider) {
                // Dividers keep this size at 200 percent too, while the text around them grows.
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
    // Clears the override so that tests run later in the same process don't inherit the 200
    // percent.
    TextScale::setHarnessOverride(std::nullopt);
}

// Clicks all six buttons in row order. With nothing savable, the log must show the other five in
// that order and no "save".
TEST(SelectionBar, EachButtonRunsItsClosureAndSaveZeroRunsNothing)
{
    MemoryDefaultsStore store;
    QStringList pressed;
    SelectionBar bar(3, 0, false, noting(pressed), store);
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
    // The empty second closure stands for a host without Rename: that button isn't made, its
    // lookup gives null, and Save becomes prominent.
    SelectionBar bar(3, 0, false, {[&] { ++selectAll; }, {}, [] {}, [] {}, [] {}, [] {}}, store);
    EXPECT_FALSE(bar.button(P::rename));
    EXPECT_TRUE(bar.button(P::save)->prominent());
    SelectionBarButton* all = bar.button(P::selectAll);
    // Reduced motion has to be set before hovering starts; otherwise the plate would ease in and
    // not yet be at 1 on the next check.
    DesignEnvironment::setReduceMotion(all, true);
    all->setHovering(true);
    EXPECT_EQ(all->fillAmount(), 1); // at once under reduced motion

    // New numbers must update the existing buttons in place. The same pointer, still hovering,
    // shows that none was rebuilt under the user's pointer.
    bar.setValues(4, 1, true);
    EXPECT_EQ(bar.button(P::selectAll), all);
    EXPECT_EQ(all->text(), "Deselect all");
    EXPECT_TRUE(all->isHovering());
    EXPECT_EQ(bar.button(P::save)->text(), "Save 1");
    EXPECT_TRUE(bar.button(P::save)->isEnabled());
    EXPECT_EQ(bar.accessibleName(), "4 selected");
    // Without Rename the row is count, divider, select all, divider, Save, which puts Save at
    // index 4. The plan holds fractions while widgets sit on whole pixels, hence the rounding.
    EXPECT_EQ(bar.button(P::save)->geometry().left(), qRound(bar.plan()[4].frame.left()));
    all->click();
    EXPECT_EQ(selectAll, 1);
}

TEST(SelectionBarButton, HoverPlateEasesInOverATenthOfASecond)
{
    MemoryDefaultsStore store;
    SelectionBarButton button("Remove", false, {}, store);
    button.setHovering(true);
    // Read straight after the hover begins, so a plate that jumped to full would fail here.
    EXPECT_LT(button.fillAmount(), 1);
    // Waits up to two seconds for the value to arrive, so a slow machine doesn't fail the test;
    // the exact duration isn't measured.
    QTRY_COMPARE_WITH_TIMEOUT(button.fillAmount(), 1.0, 2000);
    button.setHovering(false);
    QTRY_COMPARE_WITH_TIMEOUT(button.fillAmount(), 0.0, 2000);
}

}

namespace {

// Builds the fonts straight from the percentage, without touching the scale override, so there is
// nothing to restore. At 200 the text size is 26 and the last value, rounded to a whole number, is
// 18.
SelectionBarFonts fontsAt(double percent)
{
    const double s = percent / 100;
    return {UIFont(13 * s, Tokens::FontWeight::semibold, true), UIFont(13 * s, Tokens::FontWeight::medium),
            UIFont(13 * s, Tokens::FontWeight::semibold), std::round(9 * s)};
}

// Reduces items to their parts, keeping order, so that rows and menus can be compared or searched.
QList<P> partsOf(const QList<SelectionBarItem>& items)
{
    QList<P> parts;
    for (const SelectionBarItem& item : items)
        parts.append(item.part);
    return parts;
}

}

// A room narrower than the row: buttons leave it from the trailing end (Save after Select all, the
// prominent one last) for the More button that ends it, with the dividers that no longer stand between two parts; the
// count always stays; every button is either in the row or in the menu; and the row fits its room.
// The widths are measured, so a language's longer words fold sooner and still fit.
TEST(SelectionBarPlan, ANarrowRoomFoldsTheTrailingButtonsIntoMoreAndEveryActionStaysInReach)
{
    const QList<P> buttons{P::selectAll, P::rename, P::save, P::remove, P::reveal, P::deselect};
    QList<SelectionBarItem> english = SelectionBars::items({1, 1, false, true, true});
    QList<SelectionBarItem> longer = english;
    // One word for each item by index, with empty strings at the dividers' places; the list must
    // keep the length and order of the English row.
    const QStringList words{"1 ausgewählt", "", "Alle auswählen", "", "Umbenennen…", "1 sichern", "Entfernen",
                            "Im Dateimanager zeigen", "", "Auswahl aufheben"};
    for (qsizetype i = 0; i < longer.size(); ++i)
        longer[i].caption = words[i];
    for (const QList<SelectionBarItem>& items : {english, longer}) {
        for (const double percent : {100.0, 200.0}) {
            const SelectionBarFonts fonts = fontsAt(percent);
            // Layout works on a copy because it writes frames into the list it is given.
            QList<SelectionBarItem> whole = items;
            const double full = SelectionBars::layout(whole, fonts).width();
            SCOPED_TRACE(items[0].caption.toStdString() + " at " + std::to_string(int(percent)));
            // A room exactly as wide as the row still counts as enough, so nothing folds.
            EXPECT_EQ(SelectionBars::fit(items, fonts, full).folded.size(), 0);
            bool prominentFolded = false;
            // Starts one unit short of the full width and narrows in steps of 37, which samples
            // rooms from nearly whole down to almost none.
            for (double room = full - 1; room > 0; room -= 37) {
                const SelectionBarFit fitted = SelectionBars::fit(items, fonts, room);
                const QList<P> row = partsOf(fitted.row);
                const QList<P> menu = partsOf(fitted.folded);
                ASSERT_FALSE(menu.isEmpty());
                EXPECT_EQ(row.first(), P::count);
                EXPECT_EQ(row.last(), P::more);
                // The two lookups add up as 0 or 1 each: a sum of 0 means the action was lost, and
                // 2 means it is offered twice.
                for (const P part : buttons)
                    EXPECT_EQ(row.contains(part) + menu.contains(part), 1) << int(part);
                // A divider is rejected beside another divider, at the end of the row or directly
                // before More, where it would separate nothing.
                for (qsizetype i = 1; i < row.size(); ++i)
                    EXPECT_FALSE(row[i] == P::divider && (row[i - 1] == P::divider || i + 1 == row.size() || row[i + 1] == P::more));
                // The menu fills in its order, the prominent one only once every other is in.
                const QList<P> leaving{P::deselect, P::reveal, P::remove, P::selectAll, P::save, P::rename};
                // Whatever number has folded must be that many from the front of the leaving
                // order: three folded means deselect, reveal and remove. Sets are compared, so the
                // menu's own order isn't tested here.
                EXPECT_EQ(QSet<P>(menu.begin(), menu.end()), QSet<P>(leaving.begin(), leaving.begin() + menu.size()));
                if (menu.contains(P::rename))
                    prominentFolded = true;
                EXPECT_TRUE(!menu.contains(P::rename) || menu.size() == 6);
                // Once all six buttons have folded, only the count and More are left. Nothing more
                // can go, so that row alone is allowed to exceed its room.
                const bool fits = fitted.size.width() <= room;
                EXPECT_TRUE(fits || menu.size() == 6) << "the row is wider than its room with buttons left to fold";
                for (qsizetype i = 1; i < fitted.row.size(); ++i)
                    EXPECT_DOUBLE_EQ(fitted.row[i].frame.left() - fitted.row[i - 1].frame.right(), 2);
            }
            // Makes sure the loop got narrow enough to fold Rename; without this, the rule about
            // it leaving last could pass without being tried.
            EXPECT_TRUE(prominentFolded);
        }
    }
    // Just short of the whole row: only Deselect goes, and its divider with it.
    const SelectionBarFonts fonts = fontsAt(100);
    QList<SelectionBarItem> whole = english;
    const SelectionBarFit fitted = SelectionBars::fit(english, fonts, SelectionBars::layout(whole, fonts).width() - 1);
    // One unit too little costs one button, even though More itself needs space: the row loses
    // Deselect and its divider and gains More, going from ten items to nine.
    EXPECT_EQ(partsOf(fitted.folded), QList<P>{P::deselect});
    EXPECT_EQ(partsOf(fitted.row), (QList<P>{P::count, P::divider, P::selectAll, P::divider, P::rename, P::save,
                                             P::remove, P::reveal, P::more}));
}

// The bar given a narrow room: the folded buttons hide, More shows at the row's end, and its menu
// runs each of them (a disabled one stays disabled there); given room again, they come back.
TEST(SelectionBar, FoldedButtonsHideAndTheirMenuRunsThem)
{
    // Three selected and none savable, so Save is disabled from the start, whether it ends up in
    // the row or in the menu.
    MemoryDefaultsStore store;
    QStringList pressed;
    SelectionBar bar(3, 0, false, noting(pressed), store);
    bar.show();
    EXPECT_FALSE(bar.moreButton()->isVisible());
    const double full = bar.fullWidth();
    // The widget's width is a whole number, so the fractional row width is rounded up and the last
    // button isn't cut.
    EXPECT_EQ(bar.width(), int(std::ceil(full)));
    bar.setRoom(full * 0.6);
    // The extra 1 allows for that same rounding up.
    EXPECT_LE(bar.width(), full * 0.6 + 1);
    ASSERT_FALSE(bar.folded().isEmpty());
    EXPECT_TRUE(bar.moreButton()->isVisible());
    EXPECT_EQ(bar.moreButton()->text(), "More");
    EXPECT_EQ(bar.moreButton()->accessibleName(), "More actions");
    // More is placed after Rename, the last button to fold, which is still in the row at this
    // width.
    EXPECT_GE(bar.moreButton()->geometry().left(), bar.button(P::rename)->geometry().right());
    for (const SelectionBarItem& item : bar.folded())
        EXPECT_FALSE(bar.button(item.part)->isVisible()) << item.caption.toStdString();
    QMenu* menu = bar.openMoreMenu();
    ASSERT_TRUE(menu);
    QStringList titles;
    // Triggers each action itself instead of clicking in the menu, a disabled one included. The
    // log checked below then shows which closures ran.
    for (QAction* action : menu->actions()) {
        titles << action->text();
        EXPECT_EQ(action->isEnabled(), action->text() != "Save 0");
        action->trigger();
    }
    menu->close();
    QStringList folded;
    for (const SelectionBarItem& item : bar.folded())
        folded << item.caption;
    // The menu lists the folded items under their row captions and in the same order.
    EXPECT_EQ(titles, folded);
    EXPECT_TRUE(pressed.contains("deselect"));
    EXPECT_TRUE(pressed.contains("reveal"));
    EXPECT_FALSE(pressed.contains("save"));

    // Exactly the full width is enough to bring the buttons back, matching the limit in the plan
    // test.
    bar.setRoom(full);
    EXPECT_TRUE(bar.folded().isEmpty());
    EXPECT_FALSE(bar.moreButton()->isVisible());
    EXPECT_TRUE(bar.button(P::deselect)->isVisible());
}
