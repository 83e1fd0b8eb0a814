// The row as a widget: what each control writes, the chevron, the preset menu and the cut lines;
// and the notice that grows instead of cutting.
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"

#include "BrevixUI/Look/MenuHeading.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/PopUpChoice.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatchFoldersList/RowParts.h"
#include "BrevixUI/WatchFoldersList/WatchFolderNotice.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Drives a folder row through its own controls and checks what it reports to its owner: changed
// folders arrive in `written`, remove requests are counted in `removes`. The fixture plays the
// owner, so a test hands a folder back with `setFolder` to accept or refuse a change. Later tests
// lay the row out at several text sizes and widths and compare geometry, shown text and painted
// glyphs. The notice tests at the end need no row and work on its computed plan and its heights.
class WatchFolderRowTest : public ::testing::Test {
protected:
    // Shared with each row the tests make: writing the text size here reaches a row that is
    // already built.
    MemoryDefaultsStore store;
    QList<WatchFolder> written;
    WatchFolder folder = [] {
        WatchFolder folder;
        folder.id = QUuid::createUuid();
        folder.folder = QStringLiteral("/home/a/Client work/Inbox");
        folder.destination = QStringLiteral("/home/a/Client work/Compressed");
        // No control of the row edits this field. A write that rebuilt the folder from the visible
        // values, instead of copying it whole, would lose the bookmark and fail the comparisons.
        folder.folderBookmark = QByteArray("kept");
        return folder;
    }();
    // Takes `folder` as it stands at the call, so a test edits it first. The callbacks capture the
    // fixture, which outlives the rows because they are local to the test bodies. The row comes
    // back closed and not yet shown.
    std::unique_ptr<WatchFolderRow> make(const QList<CustomPreset>& presets = {})
    {
        auto row = std::make_unique<WatchFolderRow>(folder, presets, store,
                                                    [this](const WatchFolder& changed) { written << changed; },
                                                    [this] { ++removes; });
        row->resize(528, row->sizeHint().height());
        return row;
    }
    int removes = 0;
};

TEST_F(WatchFolderRowTest, ClosedItIsOneLineWithNamedControls)
{
    auto row = make();
    EXPECT_FALSE(row->isOpen());
    EXPECT_EQ(row->sizeHint().height(), WatchFolderRow::lineHeight);
    EXPECT_EQ(row->enabledSwitch()->accessibleName(), QStringLiteral("Watch Inbox"));
    EXPECT_EQ(row->disclosureButton()->accessibleName(), QStringLiteral("Settings for Inbox"));
    EXPECT_EQ(row->removeButton()->accessibleName(), QStringLiteral("Stop watching Inbox"));
    EXPECT_EQ(row->nameLine()->text(), QStringLiteral("Inbox"));
    EXPECT_EQ(row->subtitleLine()->text(), QStringLiteral("in Client work → Compressed"));
    EXPECT_TRUE(noSilentControlHere(row.get()));
    // At twice the text size the two lines no longer fit in 44: the line grows instead of cutting them.
    row->show();
    store.setInteger(QStringLiteral("textScalePercent"), 200);
    // Delivers the pending layout requests now, so the size hint is read after the relayout and
    // without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Both lines at their full height plus 2 between them is the least that cuts neither.
    EXPECT_GE(row->sizeHint().height(), row->nameLine()->sizeHint().height() + 2 + row->subtitleLine()->sizeHint().height());
    EXPECT_GT(row->sizeHint().height(), WatchFolderRow::lineHeight);

    // Removing is only reported to the owner; it must not also arrive as a changed folder.
    row->removeButton()->click();
    EXPECT_EQ(removes, 1);
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(WatchFolderRowTest, TheChevronTurnsDownWhileOpenAndTheSectionShows)
{
    // Without motion the chevron reaches its end position within the click, so the turn can be
    // compared right after it.
    DesignEnvironment::setReduceMotion(nullptr, true);
    auto row = make();
    row->show();
    row->disclosureButton()->click();
    EXPECT_TRUE(row->isOpen());
    EXPECT_TRUE(row->openSection()->isVisible());
    EXPECT_EQ(row->disclosureButton()->turn(), 90);
    EXPECT_GT(row->sizeHint().height(), WatchFolderRow::lineHeight + 100);
    row->disclosureButton()->click();
    EXPECT_EQ(row->disclosureButton()->turn(), 0);
    EXPECT_FALSE(row->openSection()->isVisible());
    // Takes the override back, both for the animated part below and so that it does not carry over
    // into other tests.
    DesignEnvironment::setReduceMotion(nullptr, std::nullopt);

    // With motion the turn eases there over 0.12 s.
    row->disclosureButton()->click();
    // Read before the event loop has run again: a value below 90 shows that the turn did not jump.
    // The wait then allows a full second for it to arrive.
    EXPECT_LT(row->disclosureButton()->turn(), 90);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->disclosureButton()->turn() == 90; }, 1000));
    // Opening and closing is a matter of the view, not a change of the folder.
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(WatchFolderRowTest, EachControlWritesTheWholeFolderChangedInItsOneField)
{
    auto row = make();
    row->setOpen(true);

    row->enabledSwitch()->click();
    ASSERT_EQ(written.size(), 1);
    WatchFolder expected = folder;
    expected.isEnabled = false;
    EXPECT_EQ(written.last(), expected);
    // The owner kept the old value: the switch shows it again.
    row->setFolder(folder);
    EXPECT_TRUE(row->enabledSwitch()->isOn());
    // A new folder value refreshes the controls but must not fold the section shut.
    EXPECT_TRUE(row->isOpen());

    row->waitSwitch()->click();
    expected = folder;
    expected.waitUntilStable = false;
    EXPECT_EQ(written.last(), expected);

    QComboBox* afterwards = row->afterwardsMenu();
    EXPECT_EQ(afterwards->itemText(0), QStringLiteral("Leave the original in place"));
    EXPECT_EQ(afterwards->itemText(1), QStringLiteral("Move it to a “Done” folder"));
    // Qt emits `activated` only for a user's choice, not when the index is set from code, so the
    // test emits it itself.
    emit afterwards->activated(1);
    // The owner never handed back the folder from the wait switch's write. This write must
    // therefore start from the folder the row was last given: the `waitUntilStable = false` of the
    // write before must not show up in it.
    expected = folder;
    expected.afterwards = WatchFolder::Afterwards::moveToDone;
    EXPECT_EQ(written.last(), expected);
    // Three controls, three writes: the `setFolder` call in between wrote nothing.
    EXPECT_EQ(written.size(), 3);
}

TEST_F(WatchFolderRowTest, ThePresetMenuChoosesEachWebOnItsOwnAndCustomWritesNothing)
{
    // A quality that matches no preset, which is what makes the menu offer "Custom".
    folder.settings.quality = 0.123;
    auto row = make();
    QComboBox* menu = row->presetMenu();
    EXPECT_EQ(menu->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(menu->currentData().toString(), WatchFolderRowTexts::customID);

    // Choosing "Custom" again names no settings to apply, so there is nothing to write.
    emit menu->activated(menu->currentIndex());
    EXPECT_TRUE(written.isEmpty());

    // The k-th Web preset, found afresh: the menu changes once "Custom" goes.
    const auto webEntry = [menu](int k) {
        for (int i = 0; i < menu->count(); ++i) {
            // The order of the conditions matters: `k` is counted down only at an entry that has
            // both the title and an id. For k = 1 the first match lowers it to 0 and is passed
            // over, and the second is returned.
            if (menu->itemText(i).startsWith(QStringLiteral("Web · ")) && !menu->itemData(i).toString().isEmpty()
                && k-- == 0)
                return i;
        }
        return -1;
    };
    // There are two Web presets, at 0 and 1; a third would be found here and needs adding to the
    // loop and the expected ids.
    ASSERT_EQ(webEntry(2), -1);
    QStringList chosen;
    for (const int k : {0, 1}) {
        ASSERT_NE(webEntry(k), -1);
        emit menu->activated(webEntry(k));
        chosen << WatchFolderRowTexts::presetID(written.last().settings, {});
        // Plays the owner accepting the change, after which the menu must show the chosen preset.
        row->setFolder(written.last());
        EXPECT_EQ(menu->currentData().toString(), chosen.last());
        // Once the settings match a preset, "Custom" is gone.
        EXPECT_EQ(menu->findText(QStringLiteral("Custom")), -1);
    }
    EXPECT_EQ(chosen, (QStringList{"web", "web-webp"}));
}

// Opened, the pop-up shows each group's title as the menu's flat, quiet heading (as the rail's
// preset menu does), never as a dimmed command; the presets under it are the choices, the
// folder's own ticked.
TEST_F(WatchFolderRowTest, ThePresetMenusGroupTitlesAreHeadingsAndOnlyPresetsAreChoices)
{
    CompressionSettings mine;
    mine.quality = 0.42;
    const QList<CustomPreset> presets{{QStringLiteral("MINE"), QStringLiteral("Catalogue"), mine, QStringLiteral("1.0")}};
    // The same settings as the custom preset, so the row has to recognise them as "MINE", the one
    // entry expected to be ticked.
    folder.settings = mine;
    auto row = make(presets);
    auto* choice = qobject_cast<PopUpChoice*>(row->presetMenu());
    ASSERT_NE(choice, nullptr);
    // The caller owns the menu that `makeMenu` returns. It is inspected without being popped up.
    const std::unique_ptr<QMenu> menu(choice->makeMenu());
    const QList<WatchFolderRowTexts::MenuEntry> entries = WatchFolderRowTexts::presetMenu(QStringLiteral("MINE"), presets);
    QList<QAction*> shown = menu->actions();
    // Separators are actions too but have no counterpart in `entries`. With them dropped, index i
    // means the same item in both lists, and the size check keeps `shown[i]` in range.
    shown.removeIf([](const QAction* action) { return action->isSeparator(); });
    ASSERT_EQ(shown.size(), entries.size());
    int headings = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].title.toStdString());
        const QAction* action = shown[i];
        EXPECT_EQ(action->text(), entries[i].title);
        EXPECT_EQ(MenuHeading::is(action), entries[i].isHeading);
        EXPECT_EQ(action->isEnabled(), !entries[i].isHeading);
        EXPECT_EQ(action->isCheckable(), !entries[i].isHeading);
        EXPECT_EQ(action->isChecked(), entries[i].tag == QLatin1String("MINE"));
        headings += entries[i].isHeading;
    }
    // Without this the loop would pass just as well on a menu that had no headings at all.
    EXPECT_GE(headings, 2) << "your presets and the built-in groups";
}

TEST_F(WatchFolderRowTest, LongLinesAreCutToOneLineTheExampleInItsMiddle)
{
    // The parent folder, the folder's name and the destination are each far too long for a row 528
    // wide, so each line has to be cut somewhere.
    folder.folder = QStringLiteral("/home/a/") + QString(200, QLatin1Char('n')) + QStringLiteral("/") + QString(120, QLatin1Char('x'));
    folder.destination = QStringLiteral("/home/a/") + QString(150, QLatin1Char('d'));
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    auto row = make();
    row->setOpen(true);
    // Opening the section changed the height the row asks for, so it is sized again before its
    // lines are read.
    row->resize(528, row->sizeHint().height());
    row->show();
    const QString shown = row->exampleLine()->shownText();
    // The example loses its middle, so both the file name at its start and the fate of the
    // original at its end stay readable. The name line loses its end instead.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("hero-shot.png → ddd")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("original → Done/")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(row->nameLine()->shownText().endsWith(QChar(0x2026)));
    EXPECT_LE(row->nameLine()->width(), 528);
}

TEST_F(WatchFolderRowTest, OpenEveryPartIsWholeAndClearOfTheOthersAtEachTextSizeAndWidth)
{
    // The longest choices: originals moved to "Done", the preset with the longest name.
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    // `value()` throws when the id names no preset, so a renamed preset fails here instead of
    // quietly testing a shorter label.
    folder = WatchFolderRowTexts::choosingPreset(folder, QStringLiteral("ig-portrait"), {}).value();
    for (const double percent : TextScale::steps)
        // As wide as the row's proof gives it, and as the Settings window's Automatic pane does.
        for (const int width : {528, 488}) {
            SCOPED_TRACE(std::to_string(int(percent)) + " % at " + std::to_string(width));
            TextScale::setHarnessOverride(percent);
            // In a column as the list stacks its rows, as high as the row asks for at the width.
            QWidget column;
            auto* layout = new QVBoxLayout(&column);
            layout->setContentsMargins(0, 0, 0, 0);
            // Declared after `column` on purpose: the layout makes the row a child of the column,
            // and the row has to be destroyed first so that it leaves its parent. In the other
            // order the column would delete it and the unique_ptr would delete it again.
            auto row = make();
            layout->addWidget(row.get());
            row->setOpen(true);
            column.resize(width, column.heightForWidth(width));
            column.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            ASSERT_EQ(row->width(), width);

            // What the closed line and the open section hold: 5 and 8.
            QList<QWidget*> parts;
            // Goes exactly two levels down: the row's direct children are the holders, and their
            // direct children are the parts compared. Hidden parts take no room, and a pop-up that
            // is a window of its own does not belong to the row's area.
            for (const QWidget* holder : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                for (QWidget* part : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (part->isVisible() && !part->isWindow())
                        parts.append(part);
            // Guards the checks below against passing on too few parts; a control added to or
            // taken from the row changes this number.
            ASSERT_EQ(parts.size(), 13);
            // Parts sit in different holders, so their own positions cannot be compared; all are
            // mapped into the row's coordinates first.
            const auto inRow = [&row](const QWidget* part) { return QRect(part->mapTo(row.get(), QPoint(0, 0)), part->size()); };
            for (qsizetype i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(row->rect().contains(inRow(parts[i]))) << parts[i]->metaObject()->className();
                // Starting at i + 1 compares each pair once and no part with itself: 13 parts make
                // 78 pairs.
                for (qsizetype j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(inRow(parts[i]).intersects(inRow(parts[j])))
                        << parts[i]->metaObject()->className() << " and " << parts[j]->metaObject()->className();
            }
            // Every label of the open section whole; only the example may be cut.
            for (const ElidedLine* label : row->openSection()->findChildren<ElidedLine*>())
                EXPECT_TRUE(label == row->exampleLine() || label->shownText() == label->text())
                    << label->shownText().toStdString();
            // Ends the override for this size, so that the last one does not reach the tests that
            // follow.
            TextScale::setHarnessOverride(std::nullopt);
        }
}

// The disclosure and remove glyphs grow with the row's words (15 in a 24 square at 100 %, 30 in
// 39 at 200 %), and live: a change of the text size reaches a row already shown.
TEST_F(WatchFolderRowTest, TheRowsGlyphsGrowWithItsWords)
{
    // The glyph is 15 scaled by the text size and rounded to whole pixels: 15 × 1.5 = 22.5 gives
    // 23. In all three plans the button is 9 wider than its glyph, as in 23 + 9 = 32.
    const struct
    {
        double percent;
        double glyph;
        double button;
    } plans[] = {{100, 15, 24}, {150, 23, 32}, {200, 30, 39}};
    for (const auto& plan : plans) {
        EXPECT_EQ(SymbolButton::glyphSideAt(plan.percent), plan.glyph) << plan.percent;
        EXPECT_EQ(SymbolButton::buttonSideAt(plan.percent), plan.button) << plan.percent;
    }
    auto row = make();
    row->show();
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan.percent);
        // Set through the row's own store and not through the harness override, so the test also
        // covers the row noticing the change.
        store.setDouble(TextScale::key, plan.percent);
        row->resize(528, row->heightForWidth(528));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (SymbolButton* button : {row->disclosureButton(), row->removeButton()}) {
            EXPECT_EQ(button->size(), QSize(int(plan.button), int(plan.button)));
            QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // The log is open only around this one render, so the single entry expected below must
            // come from this button.
            PaintedTextLog::open();
            button->render(&image);
            const QList<PaintedText> drawn = PaintedTextLog::close();
            ASSERT_EQ(drawn.size(), 1);
            EXPECT_TRUE(drawn.first().glyph);
            // Measures what was painted: a button could have the right size and still draw its
            // glyph at the old one.
            EXPECT_DOUBLE_EQ(drawn.first().ink.width(), plan.glyph);
        }
    }
}

TEST(WatchFolderNoticeTest, TheGlyphGrowsWithTheSentence)
{
    for (const double percent : {100.0, 200.0}) {
        MemoryDefaultsStore store;
        store.setDouble(TextScale::key, percent);
        const WatchFolderNotice::Plan plan = WatchFolderNotice::plan(QStringLiteral("Left out."), 400, store);
        EXPECT_DOUBLE_EQ(plan.glyph.width(), 11 * percent / 100) << percent;
        // The sentence starts where the glyph and its gap end, so a glyph grown from 11 to 22
        // pushes the text 11 further right instead of running into it.
        EXPECT_DOUBLE_EQ(plan.textTopLeft.x(), WatchFolderNotice::padding + plan.glyph.width() + WatchFolderNotice::gap);
    }
}

TEST(WatchFolderNoticeTest, ALongSentenceGrowsTheNoticeAndIsNeverCut)
{
    MemoryDefaultsStore store;
    const QString sentence = WatchFolder::message(WatchFolder::Problem::overlapsAnotherWatchedFolder);
    WatchFolderNotice notice(sentence, WatchFolderNotice::Tone::danger, store);
    const int wide = notice.heightForWidth(2000);
    const int narrow = notice.heightForWidth(200);
    EXPECT_GT(narrow, wide);
    QString joined;
    for (const TextBlock::Line& line : WatchFolderNotice::plan(sentence, 200, store).text.lines)
        joined += line.text;
    // Wrapping may drop the space at a line's end, so both sides are compared without spaces. The
    // other characters must all be there and in order, which rules out an ellipsis or a lost word.
    EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString(sentence).remove(QLatin1Char(' ')));
    EXPECT_EQ(WatchFolderNotice::colorToken(WatchFolderNotice::Tone::danger), QStringLiteral("dangerInk"));
    EXPECT_EQ(WatchFolderNotice::symbol(WatchFolderNotice::Tone::warning), QStringLiteral("info.circle"));
}

}
