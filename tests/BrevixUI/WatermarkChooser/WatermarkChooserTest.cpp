// The watermark chooser: the pop-up's menu from the rows and the title (a mark no saved one
// matches adds "Custom" as a selected last item), what its items call, and the actions row and
// setup button around it.
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/WatermarkChooser/WatermarkActionsRow.h"
#include "BrevixUI/WatermarkChooser/WatermarkPopupButton.h"
#include "BrevixUI/WatermarkChooser/WatermarkSetupButton.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixed ids, so that the picks and calls recorded by the tests can be compared with known values.
const QUuid studioID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
const QUuid proofID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));

// The order is relied on below: Studio is `first()` and Proof is `at(1)`, and the menus list them
// in this order.
QList<SavedWatermark> library()
{
    return {SavedWatermark(studioID, QStringLiteral("Studio"), Watermark(), QStringLiteral("1.0")),
            SavedWatermark(proofID, QStringLiteral("Proof"), Watermark(), QStringLiteral("1.0"))};
}

// A separator becomes "---" and keeps its place, so a position in this list is the same as a
// position in `menu.items`, which is what `selected` counts.
QStringList texts(const WatermarkPopupMenu& menu)
{
    QStringList out;
    for (const WatermarkPopupItem& item : menu.items)
        out.append(item.kind == WatermarkPopupItem::Kind::separator ? QStringLiteral("---") : item.text);
    return out;
}

// Separators are left out here, so the positions differ from those of `selected`. With the two
// saved marks they are None 0, the heading 1, Studio 2, Proof 3 and "New watermark…" 4; Proof is 4
// when separators are counted.
QList<QAction*> items(QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            out.append(action);
    return out;
}

}

TEST(WatermarkPopupMenu, TheRowsTheTitleAndTheSelection)
{
    struct Case
    {
        const char* what;
        std::optional<QUuid> picked;
        // Tells apart the two cases without a picked id: no mark at all selects "None", while a
        // mark without a saved match selects "Custom".
        bool hasMark;
        QString title;
        QStringList texts;
        int selected;
    };
    const Case cases[] = {
        {"nothing on", std::nullopt, false, "None",
         {"None", "---", "Your watermarks", "Studio", "Proof", "---", "New watermark…"}, 0},
        {"the second saved one", proofID, true, "Proof",
         {"None", "---", "Your watermarks", "Studio", "Proof", "---", "New watermark…"}, 4},
        {"a mark no saved one matches", std::nullopt, true, "Custom",
         {"None", "---", "Your watermarks", "Studio", "Proof", "---", "New watermark…", "Custom"}, 7},
    };
    for (const Case& c : cases) {
        const WatermarkPopupMenu menu =
            WatermarkPopupMenu::make(WatermarkPopup::rows(library(), c.picked, c.hasMark), c.title);
        EXPECT_EQ(texts(menu), c.texts) << c.what;
        EXPECT_EQ(menu.selected, c.selected) << c.what;
        EXPECT_FALSE(menu.items.at(2).enabled) << "the heading is never chosen";
    }
    // With nothing saved, the heading and its separator are dropped together, and "None" at 0
    // stays selected.
    const WatermarkPopupMenu empty = WatermarkPopupMenu::make(WatermarkPopup::rows({}, std::nullopt, false), "None");
    EXPECT_EQ(texts(empty), (QStringList{"None", "---", "New watermark…"}));
    EXPECT_EQ(empty.selected, 0);
}

TEST(WatermarkPopupWidget, ItemsCallTheLatestCallbacksAndEveryUpdatePutsTheModelsTickBack)
{
    MemoryDefaultsStore store;
    QList<std::optional<QUuid>> picks;
    int news = 0;
    // Built without callbacks on purpose; the `setRows` that follows brings them with the same
    // rows, and the items must call those.
    WatermarkPopupButton popup(WatermarkPopup::rows(library(), proofID, true), "Proof", {}, {}, store);
    popup.setRows(WatermarkPopup::rows(library(), proofID, true), "Proof",
                  [&](const std::optional<QUuid>& id) { picks.append(id); }, [&] { ++news; });
    EXPECT_EQ(popup.objectName(), "rail.watermark.picker");
    EXPECT_EQ(popup.accessibleName(), "Watermark");
    // A `QPointer` turns null when its menu is deleted, which is how the end of the test sees that
    // the menu was replaced.
    QPointer<QMenu> first = popup.menu();
    const QList<QAction*> actions = items(first);
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(actions.at(3)->isChecked()); // Proof
    actions.at(0)->trigger();                 // None
    actions.at(3)->trigger();                 // Proof again: reported again
    actions.at(4)->trigger();                 // New watermark…
    actions.at(1)->trigger();                 // the heading: nothing
    // Four triggers leave two picks: none for "None" and Proof's id for the repeated choice. "New
    // watermark…" goes to its own counter and the heading adds to neither.
    EXPECT_EQ(picks, (QList<std::optional<QUuid>>{std::nullopt, proofID}));
    EXPECT_EQ(news, 1);
    // Whatever was chosen, the menu opens again with the one tick of the watermark in use:
    // "New watermark…" never ticks itself, and choosing Proof again does not untick it.
    EXPECT_FALSE(actions.at(4)->isCheckable());
    // Reads the actions of the first menu through plain pointers, so it may be called only while
    // that menu lives, that is before the rows change to "Custom" below.
    const auto ticked = [&actions] {
        QStringList texts;
        for (QAction* action : actions)
            if (action->isChecked())
                texts << action->text();
        return texts;
    };
    // Emitted by hand to stand for the menu opening, without a window on screen. Triggering Proof
    // while it was ticked must not have left it unticked.
    emit first->aboutToShow();
    EXPECT_EQ(ticked(), QStringList{"Proof"});

    // An update that changes no item keeps the menu (a running batch updates the rail with every
    // snapshot), yet puts its ticks back to the model's; the latest callbacks answer.
    actions.at(0)->setChecked(true); // None, as a click ticks it
    int latest = 0;
    // The same rows and title with a new pick callback: the menu object stays, and the trigger
    // below reaches the new callback, not the one that fills `picks`.
    popup.setRows(WatermarkPopup::rows(library(), proofID, true), "Proof", [&](const auto&) { ++latest; }, {});
    EXPECT_EQ(popup.menu(), first.data());
    EXPECT_EQ(ticked(), QStringList{"Proof"});
    actions.at(0)->trigger();
    EXPECT_EQ(latest, 1);

    // The mark no longer matches a saved one, so "Custom" is added as a last item. The list of
    // items differs, and the old menu goes together with the actions held above.
    popup.setRows(WatermarkPopup::rows(library(), std::nullopt, true), "Custom", [&](const auto& id) { picks.append(id); },
                  [&] { ++news; });
    EXPECT_TRUE(first.isNull()) << "other items make another menu";
    items(popup.menu()).last()->trigger(); // the "Custom" item calls nothing
    // Still the two picks from the first menu: the trigger after the callback change went to
    // `latest`, and "Custom" reported nothing.
    EXPECT_EQ(picks.size(), 2);
    EXPECT_EQ(popup.title(), "Custom");
}

TEST(WatermarkActionsRow, DisabledWithoutAPickedWatermarkAndActingOnItsIdOtherwise)
{
    MemoryDefaultsStore store;
    QList<std::pair<QString, QUuid>> calls;
    // `what` is captured by value because it is a parameter that ends when `record` returns;
    // `calls` lives as long as the test and is captured by reference.
    const auto record = [&](const char* what) { return [&calls, what](const QUuid& id) { calls.append({what, id}); }; };
    WatermarkActionsRow row(std::nullopt, record("edit"), record("duplicate"), record("delete"), store);
    EXPECT_EQ(ContractProbe::tagOf(&row), "rail.watermark.actions");
    EXPECT_FALSE(row.editButton()->isEnabled());
    // The hover is remembered while the button is disabled but not shown. Once a mark is picked it
    // appears without another pointer event, as checked after `setPicked`.
    row.deleteButton()->setHovering(true);
    EXPECT_FALSE(row.deleteButton()->showsHover());
    QTest::mouseClick(row.editButton(), Qt::LeftButton);
    EXPECT_TRUE(calls.isEmpty());

    // Puts Proof in place after construction; the three callbacks must then receive its id, not
    // the empty pick the row started with.
    row.setPicked(library().at(1));
    EXPECT_TRUE(row.deleteButton()->showsHover());
    row.editButton()->click();
    row.duplicateButton()->click();
    row.deleteButton()->click();
    EXPECT_EQ(calls, (QList<std::pair<QString, QUuid>>{{"edit", proofID}, {"duplicate", proofID}, {"delete", proofID}}));
}

TEST(WatermarkActionsRow, OnlyDuplicateSaysItsWordAndDeleteHoversInTheDangerInk)
{
    MemoryDefaultsStore store;
    WatermarkActionsRow row(library().first(), {}, {}, {}, store);
    EXPECT_EQ(Tip::of(row.duplicateButton())->content().text, "Duplicate");
    // Edit and delete still have a tip attached, but its content carries an exemption in place of
    // words to show.
    EXPECT_TRUE(Tip::of(row.editButton())->content().exemption);
    EXPECT_TRUE(Tip::of(row.deleteButton())->content().exemption);
    EXPECT_EQ(row.duplicateButton()->objectName(), "rail.watermark.duplicate");
    const QColor rest = row.deleteButton()->glyphColor();
    row.deleteButton()->setHovering(true);
    // Both buttons are hovered before their colours are compared, so the difference comes from
    // delete's own ink and not from one button being at rest.
    row.editButton()->setHovering(true);
    EXPECT_NE(row.deleteButton()->glyphColor(), rest);
    EXPECT_NE(row.deleteButton()->glyphColor(), row.editButton()->glyphColor());
}

TEST(WatermarkSetupButton, SaysWhatItDoesAndRunsItsAction)
{
    MemoryDefaultsStore store;
    int pressed = 0;
    WatermarkSetupButton button([&] { ++pressed; }, store);
    EXPECT_EQ(ContractProbe::tagOf(&button), "rail.watermark.setup");
    EXPECT_EQ(ContractProbe::textOf(&button), "Set up a watermark…");
    EXPECT_EQ(button.sizeHint().height(), 32);
    button.click();
    EXPECT_EQ(pressed, 1);
}
