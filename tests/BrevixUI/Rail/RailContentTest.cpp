// The rail over a model: its scope switch and groups follow the model and the stored layout, the
// foot follows the batch, and On drop stores and hands over only real changes.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/Rail/QualitySection.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/SizeSection.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailScopeSwitch.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/SettingsRail/RailFoot.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/SaveButton.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/WatermarkChooser/WatermarkSetupButton.h"
#include "Platform/Defaults/DefaultsKeys.h"

#include "BrevixUI/Look/OverlayScrollBar.h"
#include "support/widgets/KeyboardFocus.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

namespace {

// Ids start at 1 while list positions start at 0: the picture with id 2 is items[1] and is called
// photo-2.jpg.
QList<BatchItem> batchOf(int count)
{
    QList<BatchItem> items;
    for (int i = 1; i <= count; ++i)
        items.append(QueueItems::item(i, QStringLiteral("photo-%1.jpg").arg(i)));
    return items;
}

// Reads the group headings in column order. The cast passes over rules, count lines and the scope
// switch.
QStringList groupTitles(const RailContent& rail)
{
    QStringList titles;
    for (QWidget* widget : rail.columnWidgets()) {
        if (auto* group = qobject_cast<RailGroup*>(widget))
            titles.append(group->title());
    }
    return titles;
}

}

class RailContentTest : public QueueFixture
{
protected:
    // Makes a model without user presets or saved watermarks; the default settings apply unless a
    // test hands in its own.
    std::unique_ptr<AppModel> modelOf(const QList<BatchItem>& items, const CompressionSettings& settings = {})
    {
        return std::make_unique<AppModel>(items, settings, QList<CustomPreset>(), watchStore, QList<SavedWatermark>(),
                                          false, services());
    }

    // A window `size` large with a text field and, after it, the rail over `model`; the rail.
    RailContent* railAfterAField(QWidget& window, QLineEdit*& field, AppModel& model, QSize size)
    {
        // Created before the rail, because Qt's Tab order follows the order of creation by
        // default. Tab from this field therefore enters the rail at its start. Field and rail are
        // children of the window and are deleted with it.
        field = new QLineEdit(&window);
        auto* rail = new RailContent(model, *defaults, true, std::nullopt, &window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(rail);
        window.resize(size);
        // Brings the rail up to date with the model before the first key is pressed.
        rail->syncNow();
        return rail;
    }
};

TEST_F(RailContentTest, StoredLayoutAndOverrideDecideTheFileNameGroup)
{
    const auto model = modelOf(batchOf(2));
    struct Case
    {
        QVariant stored;
        std::optional<MainWindowLayout> override;
        bool showsFileName;
    };
    // An override beats the stored word in both directions. Without one, the word "list" hides the
    // group, while a missing value, an unknown word or a number such as 42 all read as grid.
    const Case cases[] = {
        {QVariant(), std::nullopt, true},
        {QStringLiteral("list"), std::nullopt, false},
        {QStringLiteral("grid"), MainWindowLayout::list, false},
        {QStringLiteral("list"), MainWindowLayout::grid, true},
        {QStringLiteral("tiles"), std::nullopt, true}, // unknown words read grid
        {42, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // A missing setting is tested by removing the key, not by storing an invalid value, and
        // this also clears what the previous case left.
        if (c.stored.isValid())
            defaults->setValue(DefaultsKeys::layout, c.stored);
        else
            defaults->remove(DefaultsKeys::layout);
        // A new rail for each case, so that the layout is read at the start and not through a
        // later change.
        RailContent rail(*model, *defaults, false, c.override);
        EXPECT_EQ(groupTitles(rail).contains("File name"), c.showsFileName) << c.stored.toString().toStdString();
    }
}

// A redraw should take away what no longer belongs and leave the rest in place, so that widgets
// keep their state, such as the focus.
TEST_F(RailContentTest, ALaterLayoutChangeRedrawsOnTheNextTurnKeepingTheOtherWidgets)
{
    const auto model = modelOf(batchOf(2));
    RailContent rail(*model, *defaults, true, std::nullopt);
    // Kept to compare by address after the change: an equal but newly made group would fail the
    // check.
    QWidget* format = rail.element("format");
    ASSERT_NE(format, nullptr);
    defaults->setString(DefaultsKeys::layout, QStringLiteral("list"));
    // The redraw comes on a later turn of the event loop, so the test waits for it and does not
    // call syncNow.
    EXPECT_TRUE(waitFor([&] { return rail.element("filename") == nullptr; }));
    EXPECT_EQ(rail.element("format"), format);
    EXPECT_EQ(rail.columnWidgets().indexOf(rail.element("watermark")),
              rail.columnWidgets().indexOf(rail.element("rule.size")) + 1);
}

TEST_F(RailContentTest, APngOutputTitlesQualityEffort)
{
    CompressionSettings settings;
    settings.format = OutputFormat::png;
    const auto model = modelOf(batchOf(1), settings);
    RailContent rail(*model, *defaults, false, std::nullopt);
    auto* quality = qobject_cast<RailGroup*>(rail.element("quality"));
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->title(), "Effort");
    // The heading's object name stays the same under the title "Effort", so a search by name finds
    // the group for any format.
    EXPECT_EQ(quality->heading()->objectName(), "rail.group.quality");
}

// Follows the switch from absent, to all pictures, to one picture, and then to withheld by extra
// outputs.
TEST_F(RailContentTest, TheSwitchChoosesTheScopeAndItsGroups)
{
    const auto model = modelOf(batchOf(12));
    RailContent rail(*model, *defaults, true, std::nullopt);
    // No picture is in view yet, so there is nothing to switch to.
    EXPECT_EQ(rail.element("scope"), nullptr);

    model->setPreviewItemID(3);
    rail.syncNow();
    auto* scope = qobject_cast<RailScopeSwitch*>(rail.element("scope"));
    ASSERT_NE(scope, nullptr);
    // The number is the size of the batch, 12, not the number of the picture in view.
    EXPECT_EQ(scope->allSegment()->text(), "All 12 pictures");
    EXPECT_TRUE(scope->allSegment()->isChosen());
    EXPECT_NE(rail.element("preset"), nullptr);

    QTest::mouseClick(scope->pictureSegment(), Qt::LeftButton);
    // The click changes the model at once; the rail's groups follow at the syncNow below.
    EXPECT_EQ(model->railScope(), RailScope::picture);
    rail.syncNow();
    EXPECT_EQ(rail.element("scope"), scope); // the same switch, now on this picture
    EXPECT_TRUE(scope->pictureSegment()->isChosen());
    EXPECT_FALSE(scope->nameLine()->isHidden());
    EXPECT_EQ(scope->nameLine()->fileName(), "photo-3.jpg");
    EXPECT_EQ(groupTitles(rail), QStringList({"Format", "Quality", "Size", "Watermark"}));
    // Picture 3 has no settings of its own, so there is nothing to give back to the batch.
    EXPECT_EQ(rail.element("usebatch"), nullptr);

    // Extra outputs put the picture scope on hold: no switch, the batch groups, the scope kept.
    CompressionSettings withOutputs = model->settings();
    OutputSpec web;
    web.id = QStringLiteral("web");
    web.name = QStringLiteral("Web");
    withOutputs.outputs = {web};
    // One extra output is enough to withdraw the picture scope.
    model->applySettings(withOutputs);
    rail.syncNow();
    EXPECT_EQ(rail.element("scope"), nullptr);
    EXPECT_NE(rail.element("preset"), nullptr);
    // The rail shows the batch groups while the model still holds the picture scope. Code that
    // needs to know what is being edited should not go by railScope alone.
    EXPECT_EQ(model->railScope(), RailScope::picture);
}

// A group of choices must act as one stop for Tab, with the arrow keys moving inside it, so that
// crossing the rail does not take a press for every segment.
TEST_F(RailContentTest, TabMeetsEachChoiceOnceAndRightChangesIt)
{
    const auto model = modelOf(batchOf(3));
    model->setPreviewItemID(2); // the scope switch shows
    QWidget window;
    QLineEdit* before = nullptr;
    RailContent* rail = railAfterAField(window, before, *model, QSize(420, 1400));
    ASSERT_TRUE(giveKeyboardFocus(window, before));

    // Every stop Tab meets in the rail, in order, once round.
    QList<QWidget*> stops;
    // Ends when the focus is lost, leaves the rail or meets a widget for the second time. The
    // limit of 200 is there only to stop an endless walk.
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        if (!at || !rail->isAncestorOf(at) || stops.contains(at))
            break;
        stops.append(at);
    }
    // Generic over the pointer type, so it serves both the segments and the segmented views.
    const auto count = [&stops](auto* control) { return stops.count(control); };
    auto* scope = qobject_cast<RailScopeSwitch*>(rail->element("scope"));
    ASSERT_NE(scope, nullptr);
    // The sum is tested because either segment may be the one that takes Tab; together they must
    // give exactly one stop.
    EXPECT_EQ(count(scope->allSegment()) + count(scope->pictureSegment()), 1);
    const QList<RailSegmentedView*> choices = rail->findChildren<RailSegmentedView*>();
    ASSERT_FALSE(choices.isEmpty());
    for (RailSegmentedView* choice : choices) {
        // Choices that are hidden at present get no stop, so counting them would fail the test
        // wrongly.
        if (choice->isVisibleTo(rail)) {
            EXPECT_EQ(count(choice), 1) << choice->label().toStdString();
        }
    }

    // Right on the scope switch and on the format choice changes each.
    scope->allSegment()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(scope->allSegment(), Qt::Key_Right);
    EXPECT_EQ(model->railScope(), RailScope::picture);
    // Back to the batch before the format is tried, because the check below reads the batch's
    // settings and the picture scope shows the picture's own groups.
    model->setRailScope(RailScope::batch);
    rail->syncNow();
    auto* format = rail->findChild<RailSegmentedView*>();
    const OutputFormat was = model->settings().format;
    // The first segmented view found is just a starting value; the label picks the right one, and
    // the assertion after the loop confirms it.
    for (RailSegmentedView* choice : rail->findChildren<RailSegmentedView*>())
        if (choice->label() == QLatin1String("Format"))
            format = choice;
    ASSERT_EQ(format->label(), "Format");
    format->setFocus(Qt::TabFocusReason);
    // On the last choice the test goes Left, so it does not depend on Right wrapping round. With
    // three choices and index 2 selected, Left leads to index 1.
    QTest::keyClick(format, format->selectedIndex() == format->choiceCount() - 1 ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_NE(model->settings().format, was);
}

// Keyboard only in a window as short as a 1280 x 720 screen leaves, at the smallest and the
// largest text: every control Tab or Backtab gives the keyboard to, from outside the rail or from
// within it, is scrolled wholly into the rail's view.
TEST_F(RailContentTest, EveryControlTabReachesIsScrolledWhollyIntoView)
{
    const auto model = modelOf(batchOf(3));
    for (const double percent : {100.0, 200.0}) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Names the text size and the key in a failure message, since all four rounds run the
            // same checks.
            SCOPED_TRACE(std::to_string(int(percent)) + (key == Qt::Key_Tab ? " % Tab" : " % Backtab"));
            // Stored before the rail is made, so that the rail is laid out at this text size from
            // the start.
            defaults->setDouble(TextScale::key, percent);
            QWidget window;
            QLineEdit* before = nullptr;
            // The rail's width depends on the text size, so the window and the fixed width below
            // are both derived from it.
            const int width = BrevixTokens::Metrics::railWidthAt(percent);
            RailContent* rail = railAfterAField(window, before, *model, QSize(width + 200, 610));
            rail->setFixedWidth(width);
            ASSERT_TRUE(giveKeyboardFocus(window, before));
            auto* area = rail->findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            // Backtab enters from the end: the view starts at the top.
            if (key == Qt::Key_Tab)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());

            int stops = 0;
            for (int i = 0; i < 200; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                // Lets pending layout and scrolling finish before the position is measured.
                QCoreApplication::processEvents();
                QWidget* at = QApplication::focusWidget();
                // Reaching the field again means the round through the rail is complete.
                if (at == before)
                    break;
                if (!at || !area->widget()->isAncestorOf(at))
                    continue; // the foot's buttons stand outside the scrolled column
                ++stops;
                // The control's rectangle in the viewport's coordinates. In a view 500 high, a
                // control at 480 with a height of 30 ends at 510 and fails, although part of it
                // can be seen.
                const QRect shown(at->mapTo(area->viewport(), QPoint(0, 0)), at->size());
                EXPECT_TRUE(area->viewport()->rect().contains(shown))
                    << at->metaObject()->className() << " " << at->objectName().toStdString() << " at "
                    << shown.y() << "+" << shown.height() << " in a view " << area->viewport()->height() << " high";
            }
            // Without a minimum the test would pass even if Tab met no control in the column at
            // all.
            EXPECT_GE(stops, 10);
        }
    }
    // Removes the stored text size so that it does not outlast the test.
    defaults->remove(TextScale::key);
}

// Owning just the shape counts as having own settings, even though format, quality, size and
// watermark all come from the batch.
TEST_F(RailContentTest, UseBatchSettingsShowsForAPictureThatOnlyOwnsItsShape)
{
    QList<BatchItem> items = batchOf(2);
    // Index 1 is the picture with id 2, the one viewed second below.
    items[1].ownsShape = true;
    const auto model = modelOf(items);
    model->setRailScope(RailScope::picture);
    RailContent rail(*model, *defaults, false, std::nullopt);

    model->setPreviewItemID(1);
    rail.syncNow();
    EXPECT_EQ(rail.element("usebatch"), nullptr);
    model->setPreviewItemID(2);
    rail.syncNow();
    ASSERT_NE(rail.element("usebatch"), nullptr);
    // The rail element is a container around the button, so the button is looked up inside it.
    auto* button = rail.element("usebatch")->findChild<RailUseBatchSettings*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "rail.scope.usebatch");
}

TEST_F(RailContentTest, CountLinesComeFromTheModelsOwnSettings)
{
    const auto model = modelOf(batchOf(3));
    PictureSettings own;
    own.format = OutputFormat::webp;
    // The map is keyed by picture id: picture 2 gets its own format and nothing else, hence "1
    // picture" in the line.
    model->ownSettings().setHeldOwnSettings({{2, own}});
    RailContent rail(*model, *defaults, false, std::nullopt);
    auto* line = qobject_cast<RailOwnCount*>(rail.element("count.format"));
    ASSERT_NE(line, nullptr);
    // The wording comes from the model, unlike in the plan's tests, where the text is given.
    EXPECT_EQ(line->line(), QStringLiteral("\u00b7 1 picture has its own format"));
    EXPECT_EQ(rail.columnWidgets().indexOf(line), rail.columnWidgets().indexOf(rail.element("format")) + 1);
}

TEST_F(RailContentTest, TheFootShowsCancelWhileTheBatchWorks)
{
    const QList<BatchItem> items = batchOf(2);
    const auto model = modelOf(items);
    RailContent rail(*model, *defaults, false, std::nullopt);
    EXPECT_FALSE(rail.foot()->isWorking());
    EXPECT_EQ(rail.foot()->saveButton()->text(), model->saving().primaryActionTitle());
    // The second argument marks the batch as working. The foot follows on a later turn, so the
    // test waits for it.
    model->setSnapshot(QueueItems::snapshotOf(items, true));
    EXPECT_TRUE(waitFor([&] { return rail.foot()->isWorking(); }));
    EXPECT_NE(rail.foot()->cancelButton(), nullptr);
}

TEST_F(RailContentTest, TheFootFollowsTheTickedPicturesTheQueueShows)
{
    QList<BatchItem> items;
    // These pictures are ready, with a size of 1000 brought down to 400, which is why the button
    // speaks of saving and not of compressing.
    for (int i = 1; i <= 3; ++i)
        items.append(QueueItems::item(i, QStringLiteral("photo-%1.jpg").arg(i), 1000, ItemStatus::ready(), 400));
    // The one name that the search "beach" matches; the three others are hidden by it.
    items.append(QueueItems::item(4, QStringLiteral("beach.jpg"), 1000, ItemStatus::ready(), 400));
    const auto model = modelOf(items);
    RailContent rail(*model, *defaults, false, std::nullopt);
    ASSERT_EQ(rail.foot()->saveButton()->text(), "Save images");

    struct Case
    {
        QSet<int> ticked;
        QString search;
        QString title;
        QString spoken;
    };
    // The ticks that count are those the search leaves in view. With 1 and 4 ticked and "beach"
    // typed, only 4 remains, so one image is saved. With 1 and 2 ticked, none remains, and the
    // button falls back to all 4 pictures, not just the one shown.
    const Case cases[] = {
        {{1, 2}, {}, "Save selected", "Save 2 images"},
        {{3}, {}, "Save selected", "Save 1 image"},
        {{}, {}, "Save images", "Save 4 images"},
        // A tick the search hides is out of scope: the button acts on what is shown.
        {{1, 4}, "beach", "Save selected", "Save 1 image"},
        {{1, 2}, "beach", "Save images", "Save 4 images"},
    };
    for (const Case& c : cases) {
        // All cases share one model, so both the search and the ticks are set each time, empty
        // ones included; otherwise the previous case would carry over.
        model->queue().setSearchText(c.search);
        model->setSelection(c.ticked);
        const SaveButton* save = rail.foot()->saveButton();
        // The visible text leaves out the number and the accessible name gives it, so both must
        // settle before the case passes.
        EXPECT_TRUE(waitFor([&] { return save->text() == c.title && save->accessibleName() == c.spoken; }))
            << c.spoken.toStdString() << " / " << save->accessibleName().toStdString();
    }
}

TEST_F(RailContentTest, TheFootFollowsASelectionEmptiedWhileAMenuIsOpen)
{
    QList<BatchItem> items;
    // Made without a status or a result, unlike the pictures in the test above, so the button
    // offers to compress.
    for (int i = 1; i <= 3; ++i)
        items.append(QueueItems::item(i, QStringLiteral("photo-%1.jpg").arg(i)));
    const auto model = modelOf(items);
    model->setSelection({1, 2});
    RailContent rail(*model, *defaults, false, std::nullopt);
    rail.show();
    ASSERT_EQ(rail.foot()->saveButton()->text(), "Compress selected");

    // The menu runs its own event loop: the foot is redrawn inside it, before the menu closes.
    QMenu menu;
    menu.addAction(QStringLiteral("Rename"));
    QString seenWhileOpen;
    // This timer cannot fire until menu.exec below starts its own event loop, so the selection is
    // cleared while the menu is open.
    QTimer::singleShot(0, &menu, [&] {
        model->selecting().clearSelection();
        // Leaves the rail 20 ms inside the menu's loop to redraw its foot before the text is read.
        QTimer::singleShot(20, &menu, [&] {
            seenWhileOpen = rail.foot()->saveButton()->text();
            // Ends exec; without it the test would stay in the menu's loop.
            menu.close();
        });
    });
    menu.exec(QPoint(0, 0));
    // Uses the text caught inside the menu, as a check after closing could not tell whether the
    // redraw had waited for the menu.
    EXPECT_EQ(seenWhileOpen, "Compress images");
    EXPECT_EQ(rail.foot()->saveButton()->accessibleName(), "Compress 3 images");
}

TEST_F(RailContentTest, WithoutAWatermarkEditorTheSetupButtonsAreDisabledWithATip)
{
    const auto model = modelOf(batchOf(2));
    RailContent rail(*model, *defaults, false, std::nullopt);
    // Called on a rail that is already built, so it has to reach the button that exists now and,
    // further down, one made later.
    rail.setWatermarkEditorAvailable(false);
    // Looks the group up at each call, because the picture's Watermark group does not exist until
    // the scope changes. Gives null if either the group or the button is missing.
    const auto setupIn = [&](const char* element) {
        QWidget* group = rail.element(element);
        return group ? group->findChild<WatermarkSetupButton*>() : nullptr;
    };

    WatermarkSetupButton* batch = setupIn("watermark");
    ASSERT_NE(batch, nullptr);
    EXPECT_FALSE(batch->isEnabled());
    EXPECT_EQ(Tip::of(batch)->content().text, WatermarkSetupButton::unavailableTip);
    // A disabled button has to explain itself to assistive technology as well, so the tip is
    // repeated as its description.
    EXPECT_EQ(batch->accessibleDescription(), WatermarkSetupButton::unavailableTip);
    QTest::mouseClick(batch, Qt::LeftButton);
    EXPECT_FALSE(model->editingWatermark()); // never the empty editor

    // The picture's own Watermark group, made later, is told too.
    model->preview().openPicture(1);
    model->setRailScope(RailScope::picture);
    rail.syncNow();
    WatermarkSetupButton* own = setupIn("picture.watermark");
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isEnabled());

    rail.setWatermarkEditorAvailable(true);
    // The same button is checked again without a sync: a change in availability has to reach
    // existing buttons directly.
    EXPECT_TRUE(own->isEnabled());
    // With the editor available the explaining tip is gone, and the button's tip content records
    // an exemption in its place.
    EXPECT_TRUE(Tip::of(own)->content().exemption.has_value());
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_TRUE(model->editingWatermark());
}

TEST_F(RailContentTest, OnDropStoresAndHandsOverOnlyChanges)
{
    const auto model = modelOf(batchOf(1));
    // Stored before the rail is made, so the rail finds an existing value and nothing has changed
    // yet.
    defaults->setBool(DefaultsKeys::compressOnDrop, false);
    RailContent rail(*model, *defaults, false, std::nullopt);
    // Gives a hand-over that should not happen the chance to show itself before the check for
    // none.
    QCoreApplication::processEvents();
    ASSERT_NE(rail.onDropSwitch(), nullptr);
    EXPECT_FALSE(rail.onDropSwitch()->isOn());
    EXPECT_EQ(model->launchPreferences().pushedOnDrop(), std::nullopt); // the value found at first show is not handed over

    QTest::mouseClick(rail.onDropSwitch(), Qt::LeftButton);
    EXPECT_TRUE(defaults->boolValue(DefaultsKeys::compressOnDrop));
    // The setting is stored during the click, while the model receives the value on a later turn.
    EXPECT_TRUE(waitFor([&] { return model->launchPreferences().pushedOnDrop() == true; }));

    // Changed in Settings: the switch follows and the engine gets it.
    defaults->setBool(DefaultsKeys::compressOnDrop, false);
    // Read without waiting: the switch follows the stored value at once, and only the hand-over to
    // the model is delayed.
    EXPECT_FALSE(rail.onDropSwitch()->isOn());
    EXPECT_TRUE(waitFor([&] { return model->launchPreferences().pushedOnDrop() == false; }));
}

// The stored word is not interpreted: even "no" is a string and not a boolean, so the switch falls
// back to on.
TEST_F(RailContentTest, ANonBooleanOnDropReadsOn)
{
    const auto model = modelOf(batchOf(1));
    defaults->setString(DefaultsKeys::compressOnDrop, QStringLiteral("no"));
    RailContent rail(*model, *defaults, false, std::nullopt);
    EXPECT_TRUE(rail.onDropSwitch()->isOn());
}

TEST_F(RailContentTest, OnlyAnInteractiveRailScrolls)
{
    const auto model = modelOf(batchOf(1));
    // A rail that is not interactive has no scroll area at all, so scrollArea() can be null and
    // callers have to check it.
    RailContent still(*model, *defaults, false, std::nullopt);
    EXPECT_EQ(still.scrollArea(), nullptr);
    RailContent live(*model, *defaults, true, std::nullopt);
    ASSERT_NE(live.scrollArea(), nullptr);
    EXPECT_EQ(live.scrollArea()->widget(), live.column());
    const QMargins padding = live.column()->layout()->contentsMargins();
    EXPECT_EQ(padding, QMargins(20, 16, 20, 12));

    // Scrolled by the same thin overlay bar as the grid and the strips: no stock bar with
    // arrows, nothing taken from the column's width.
    live.resize(320, 300);
    live.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(live.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(live.scrollArea()->verticalScrollBar()->isVisible());
    // Equal widths show that the bar lies over the column and does not push it narrower.
    EXPECT_EQ(live.column()->width(), live.scrollArea()->viewport()->width());
    auto* bar = live.findChild<OverlayScrollBar*>(QStringLiteral("rail.scrollBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_TRUE(bar->isVisible()); // a 300-point rail has more to show
}

// A fresh start on Web, the quality knob clicked as a user clicks it, then Right and Left: the
// number reads 76 and 75 and the rail names the preset again, its quality the preset's 0.75
// itself. The long edge's knob the same way.
TEST_F(RailContentTest, AClickOnAKnobThenRightAndLeftNamesThePresetAgain)
{
    const auto model = modelOf(batchOf(2));
    const std::optional<Preset> web = Preset::withID(QStringLiteral("web"));
    ASSERT_TRUE(web);
    model->presets().applyPreset(*web);
    QWidget window;
    auto* rail = new RailContent(*model, *defaults, true, std::nullopt, &window);
    (new QHBoxLayout(&window))->addWidget(rail);
    window.resize(320, 1400);
    window.show();
    // Focus and key presses depend on an active window, so the test stops here if the window does
    // not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    rail->syncNow();
    // Kept for the whole test, so its title has to be updated in place while the sliders move.
    auto* menu = rail->element("preset")->findChild<RailPopUpButton*>();
    ASSERT_NE(menu, nullptr);
    const QString named = menu->title();
    EXPECT_EQ(named, web->menuTitle());

    // Finds the middle of the handle by asking the style, using the slider's present range and
    // value. A click at a guessed position could land on the groove and move the value.
    const auto knobOf = [](QSlider* slider) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    };
    auto* quality = rail->element("quality")->findChild<QualitySection*>();
    auto* size = rail->element("size")->findChild<SizeSection*>();
    ASSERT_TRUE(quality && size);
    // Each round ends with the preset's own values restored, so the long edge starts from the same
    // state as the quality did.
    for (RailSlider* slider : {quality->slider(), size->longEdgeSlider()}) {
        SCOPED_TRACE(slider->name().toStdString());
        QTest::mouseClick(slider, Qt::LeftButton, {}, knobOf(slider));
        EXPECT_TRUE(slider->hasFocus()); // the click gives it the keys
        // A press on the handle's middle should give the slider the focus and no more; even a
        // small shift would break the match with the preset.
        EXPECT_EQ(model->settings(), web->settings()) << "the click on the knob moved it";
        // One step to the right takes quality from 0.75 to 0.76, which no longer equals the
        // preset, so the title turns to "Custom".
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_TRUE(waitFor([&] { return menu->title() == "Custom"; }));
        QTest::keyClick(slider, Qt::Key_Left);
        EXPECT_TRUE(waitFor([&] { return menu->title() == named; })) << menu->title().toStdString();
        // Exact equality is intended. If a step up and down left a neighbouring fraction, the
        // number would still read 75, but the settings would no longer match the preset.
        EXPECT_EQ(model->settings().quality, 0.75);
        EXPECT_EQ(model->settings().maxLongEdge, 2560);
        EXPECT_EQ(model->presets().selectedPresetID(), web->id);
    }
}
