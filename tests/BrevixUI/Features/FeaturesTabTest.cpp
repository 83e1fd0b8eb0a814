/*
 * Checks the feature list at two levels: plans that work out the place of each text, chip, key cap
 * and divider without a widget, and the tab whose rows take clicks, keys and hover. The plan tests
 * compare exact distances for a given width and text scale, so a changed padding shows up here.
 * The tab tests share a fixture that loads three made-up features before each test. The tab keeps
 * the ids of open rows, and opening one changes both its plan and the height of its row. Searching
 * is done outside the tab, which is simply handed the features that are left.
 */
#include "BrevixUI/Features/FeaturesTab.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"

#include "DesignKit/Symbols/SymbolTable.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shared by the plan tests, and the same as the width that the fixture gives the tab.
constexpr double width = 680;

// The name is made from the id and the other texts are fixed, so rows differ only in what a test
// passes in. Leaving out the keys means no shortcut at all, not an empty one.
Feature sample(QString id, Feature::Group group, QStringList at = {}, std::optional<QStringList> keys = std::nullopt)
{
    Feature feature;
    feature.id = id;
    feature.group = group;
    feature.name = QStringLiteral("Name of ") + id;
    feature.summary = QStringLiteral("What it does.");
    feature.how = QStringLiteral("How to use it, in a sentence or two.");
    feature.at = std::move(at);
    feature.shortcut = std::move(keys);
    feature.since = QStringLiteral("1.0");
    return feature;
}

// Text is placed by its baseline, but the paddings are measured from the top of the line, which
// lies one ascent higher.
double top(const FeaturePieces::Text& text)
{
    return text.baseline.y() - text.font.ascent();
}

QStringList search(const QString& text)
{
    QStringList ids;
    for (const Feature& feature : Feature::all())
        if (feature.matches(text))
            ids << feature.id;
    return ids;
}

// Does the search for the tab and the plans: the features that match, in catalogue order. search()
// above gives just their ids.
QList<Feature> kept(const QString& text)
{
    QList<Feature> list;
    for (const Feature& feature : Feature::all())
        if (feature.matches(text))
            list << feature;
    return list;
}

}

TEST(FeaturesTabPlan, HeadingsOnlyForGroupsWithRows)
{
    // The empty second argument is the set of open ids, so every row is closed here.
    const FeaturesTabPlan all = FeaturesTabPlan::make(Feature::all(), {}, width, 1);
    QStringList titles;
    for (const auto& heading : all.headings)
        titles << heading.text.text;
    // Headings are shown in capitals, while the group titles themselves are in mixed case.
    EXPECT_EQ(titles, (QStringList{"COMPRESSING", "SEEING THE RESULT", "FILES AND NAMES", "WORKING ON ITS OWN",
                                   "GOOD TO KNOW"}));
    EXPECT_EQ(all.rows.size(), Feature::all().size());
    EXPECT_DOUBLE_EQ(top(all.headings[0].text), 8);
    // 20 above every later heading, 6 below each, 8 below every row.
    const double lastCompressing = all.rows[10].rect.bottom();
    // Row 10 is the last of the 11 compressing features. The 8 below that row and the 20 above a
    // heading are added together, so the gap is 28.
    EXPECT_DOUBLE_EQ(top(all.headings[1].text), lastCompressing + 8 + 20);
    EXPECT_DOUBLE_EQ(all.rows[0].rect.top(), 8 + all.headings[0].text.font.height() + 6);
    // Nothing is added at the end beyond the 8 that follows each row.
    EXPECT_DOUBLE_EQ(all.height, all.rows.last().rect.bottom() + 8);

    // A search that leaves one group: its heading alone, and it gets the first group's 8.
    const FeaturesTabPlan toolbar = FeaturesTabPlan::make(kept("toolbar"), {}, width, 1);
    ASSERT_EQ(toolbar.headings.size(), 1);
    EXPECT_EQ(toolbar.headings[0].text.text, "SEEING THE RESULT");
    EXPECT_DOUBLE_EQ(top(toolbar.headings[0].text), 8);
    EXPECT_EQ(toolbar.rows.size(), 3);

    // With no features there is no group to head. A search that finds nothing ends up here.
    EXPECT_TRUE(FeaturesTabPlan::make({}, {}, width, 1).headings.isEmpty());
}

TEST(FeaturesTabPlan, ARowOpensToItsHowText)
{
    const Feature plain = sample("plain", Feature::Group::seeing, {"Sidebar", "Quality"});
    // The same feature is planned closed and open, so the differences below come from opening
    // alone.
    const FeatureRowPlan closed = FeatureRowPlan::make(plain, false, width, 1);
    const FeatureRowPlan open = FeatureRowPlan::make(plain, true, width, 1);
    EXPECT_FALSE(closed.divider);
    EXPECT_TRUE(closed.how.lines.isEmpty());
    EXPECT_FALSE(closed.chevron.turned);
    ASSERT_TRUE(open.divider);
    EXPECT_TRUE(open.chevron.turned);
    // The symbol stays the same when the row opens. Only the flag for turning it changes.
    EXPECT_EQ(open.chevron.symbol, "chevron.right");
    // Divider 12 under the chip, how-to text 12 under the divider, 16 under everything.
    EXPECT_DOUBLE_EQ(open.divider->top(), open.chip->rect.bottom() + 2 + 12);
    EXPECT_DOUBLE_EQ(open.howAt.y(), open.divider->bottom() + 12);
    // Positions inside a row are measured from its own top, so the lowest text's bottom plus the
    // 16 is the whole height.
    EXPECT_DOUBLE_EQ(open.rect.height(), open.howAt.y() + open.how.height + 16);
    EXPECT_EQ(open.how.lines.first().text.left(6), "How to");
    // The name 12 in and 16 down; the chip 8 under the summary.
    EXPECT_EQ(closed.nameAt, QPointF(12, 16));
    EXPECT_DOUBLE_EQ(closed.chip->rect.top(), closed.summaryAt.y() + closed.summary.height + 2 + 8);
}

TEST(FeaturesTabPlan, ChipsCapsAndTheChevronsPlace)
{
    const FeatureRowPlan nowhere = FeatureRowPlan::make(sample("a", Feature::Group::seeing), false, width, 1);
    const FeatureRowPlan somewhere = FeatureRowPlan::make(sample("b", Feature::Group::seeing, {"Crop"}), false, width, 1);
    EXPECT_FALSE(nowhere.chip);
    // No chip, and no gap kept for one.
    EXPECT_DOUBLE_EQ(somewhere.rect.height() - nowhere.rect.height(), 2 + 8 + somewhere.chip->rect.height());

    // One word: its symbol and the word; three: two chevrons between them.
    ASSERT_EQ(somewhere.chip->glyphs.size(), 1);
    EXPECT_EQ(somewhere.chip->glyphs[0].symbol, "crop");
    // The phrase is chosen to leave one feature, which has three places. Rewording that feature's
    // text in the catalogue can break this search.
    const FeaturesTabPlan straighten = FeaturesTabPlan::make(kept("level a tilted"), {}, width, 1);
    ASSERT_EQ(straighten.rows.size(), 1);
    // Dereferences an optional chip, which a feature without a place does not have, as "nowhere"
    // shows above.
    const FeaturePieces::Chip& three = *straighten.rows[0].chip;
    ASSERT_EQ(three.glyphs.size(), 3);
    EXPECT_EQ(three.glyphs[1].symbol, "chevron.right");
    EXPECT_EQ(three.words.size(), 3);
    EXPECT_DOUBLE_EQ(three.glyphs[0].rect.left(), three.rect.left() + 6);
    // The chip ends 8 after its last word. "Turn or flip" is that word in the catalogue and is
    // measured here again, so the two texts must stay the same.
    EXPECT_DOUBLE_EQ(three.rect.right(), three.words.last().baseline.x() + three.words.last().font.advance("Turn or flip") + 8);

    // The chevron keeps its place at the trailing end with or without caps.
    const FeatureRowPlan keyed = FeatureRowPlan::make(sample("c", Feature::Group::seeing, {}, QStringList{"Ctrl", "F"}),
                                                      false, width, 1);
    EXPECT_EQ(keyed.chevron.rect, nowhere.chevron.rect);
    EXPECT_DOUBLE_EQ(nowhere.chevron.rect.right(), width - 12);
    EXPECT_DOUBLE_EQ(nowhere.chevron.rect.top(), 16 + 4);
    ASSERT_EQ(keyed.caps.size(), 2);
    EXPECT_DOUBLE_EQ(keyed.caps[0].rect.top(), 16 + 3);
    EXPECT_DOUBLE_EQ(keyed.caps[1].rect.left(), keyed.caps[0].rect.right() + 3);
    // Caps are placed from the trailing end: the last one stops 12 short of the chevron, and the
    // others stand before it with gaps of 3. More caps therefore reach further left and do not
    // push the chevron away.
    EXPECT_DOUBLE_EQ(keyed.caps[1].rect.right(), keyed.chevron.rect.left() - 12);
    EXPECT_TRUE(nowhere.caps.isEmpty());
}

TEST(FeaturePieces, KeyCaps)
{
    const QList<FeaturePieces::Cap> caps = FeaturePieces::caps({"O", "Ctrl"}, QPointF(0, 0), 1);
    // One narrow character still gets its 18 wide frame, then 6 either side.
    EXPECT_DOUBLE_EQ(caps[0].textFrame.width(), 18);
    // 18 for the frame and 6 on each side make 30. The frame's width is a minimum, which "Ctrl"
    // exceeds.
    EXPECT_DOUBLE_EQ(caps[0].rect.width(), 30);
    // The baseline's x is where the letter starts. Half its advance further on is its middle,
    // which must be the middle of the frame and not merely near it.
    EXPECT_DOUBLE_EQ(caps[0].text.baseline.x() + caps[0].text.font.advance("O") / 2, caps[0].textFrame.center().x());
    EXPECT_GT(caps[1].textFrame.width(), 18);
    EXPECT_DOUBLE_EQ(caps[0].rect.height(), caps[0].text.font.height() + 6);
}

TEST(FeaturePieces, LocationSymbols)
{
    // The words are compared exactly, and one that is not known gets the plain circle instead of
    // failing.
    const std::pair<const char*, const char*> cases[] = {
        {"Top of the window", "rectangle.topthird.inset.filled"},
        {"Sidebar", "sidebar.right"},
        {"File manager", "folder"},
        {"Help menu", "menubar.rectangle"},
        {"Tray icon", "menubar.dock.rectangle"},
        {"Command line", "bolt"},
        {"sidebar", "circle"},  // case counts
        {"Finder", "circle"},
        {"", "circle"},
    };
    for (const auto& [word, symbol] : cases)
        EXPECT_EQ(FeaturePieces::locationSymbol(QString::fromUtf8(word)), symbol) << word;

    // Every symbol the catalogue can draw is in the table and its file is there.
    QStringList symbols{"chevron.right", "circle"};
    // Made with the updater, so that its "Help menu" place is covered too. Only the first place of
    // a feature has a symbol of its own; the chevrons between places are added to the list above.
    for (const Feature& feature : Feature::catalogue(true, QStringLiteral("1.0")))
        if (!feature.at.isEmpty())
            symbols << FeaturePieces::locationSymbol(feature.at.first());
    for (const QString& symbol : symbols)
        EXPECT_TRUE(SymbolTable::filePath(symbol)) << symbol.toStdString();
}

TEST(FeaturesTabPlan, TextGrowsWithTheTextScaleAndPaddingsDoNot)
{
    const Feature feature = sample("a", Feature::Group::seeing, {"Sidebar"}, QStringList{"Ctrl", "O"});
    const FeatureRowPlan normal = FeatureRowPlan::make(feature, false, width, 1);
    const FeatureRowPlan doubled = FeatureRowPlan::make(feature, false, width, 2);
    // Twice the normal 15, and the summary goes from 13 to 26. The name still starts at the same
    // point, because the paddings are not scaled.
    EXPECT_DOUBLE_EQ(doubled.name.font.pixelSize(), 30);
    EXPECT_DOUBLE_EQ(doubled.summary.font.pixelSize(), 26);
    EXPECT_EQ(doubled.nameAt, normal.nameAt);
    EXPECT_DOUBLE_EQ(doubled.chevron.rect.width(), 20);
    // The wider chevron keeps its distance of 12 from the trailing end, so it grows towards the
    // left.
    EXPECT_DOUBLE_EQ(doubled.chevron.rect.right(), width - 12);
}

// Each test gets a fresh store and tab. The store is declared first because the tab is built with
// it and goes on following it, so it must be destroyed last.
class FeaturesTabView : public ::testing::Test {
protected:
    MemoryDefaultsStore store;
    FeaturesTab tab{store};
    QList<Feature> features{sample("one", Feature::Group::compressing, {"Sidebar"}),
                            sample("two", Feature::Group::compressing, {}, QStringList{"Ctrl", "F"}),
                            sample("three", Feature::Group::goodToKnow)};

    void SetUp() override
    {
        tab.resize(680, 10);
        tab.setFeatures(features);
    }
};

TEST_F(FeaturesTabView, ClicksOpenAndCloseRowsAndOthersStayOpen)
{
    QSignalSpy changed(&tab, &FeaturesTab::openChanged);
    // The row pointers are kept across the clicks below. Opening and closing must therefore resize
    // and move the existing rows, not replace them.
    FeatureRow* one = tab.row("one");
    FeatureRow* two = tab.row("two");
    ASSERT_TRUE(one && two);
    const int closedHeight = one->height();
    // Near the far corner, away from the texts, to show that the whole row takes the click.
    QTest::mouseClick(one, Qt::LeftButton, {}, QPoint(one->width() - 5, one->height() - 5));
    QTest::mouseClick(two, Qt::LeftButton);
    EXPECT_EQ(tab.open(), (QSet<QString>{"one", "two"}));
    EXPECT_GT(one->height(), closedHeight);
    EXPECT_TRUE(tab.plan().rows[0].chevron.turned);
    // The rows below moved down with it.
    EXPECT_EQ(two->y(), int(tab.plan().rows[1].rect.top()));
    QTest::mouseClick(one, Qt::LeftButton);
    EXPECT_EQ(tab.open(), QSet<QString>{"two"});
    EXPECT_EQ(one->height(), closedHeight);
    // One signal for each of the three clicks. The moves and new heights that follow from them
    // send none.
    EXPECT_EQ(changed.count(), 3);
    // A click never takes the keyboard.
    EXPECT_FALSE(one->hasFocus());
}

TEST_F(FeaturesTabView, OpenRowsSurviveASearchThatHidesThem)
{
    // Open rows are remembered by id and not by row. That lets the state outlive the row, which is
    // gone while the search hides it.
    tab.toggle("three");
    tab.setFeatures({features[0]});
    EXPECT_EQ(tab.row("three"), nullptr);
    EXPECT_EQ(tab.plan().headings.size(), 1);
    tab.setFeatures(features);
    ASSERT_TRUE(tab.row("three"));
    EXPECT_TRUE(tab.row("three")->isOpen());
}

TEST_F(FeaturesTabView, PressHoverAndRest)
{
    FeatureRow* row = tab.row("one");
    EXPECT_EQ(row->fillToken(), "well");
    // The three points are the position in the row, in the window and on the screen. The event is
    // sent directly, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(row->fillToken(), "rowLift");
    QTest::mousePress(row, Qt::LeftButton);
    // Pressed wins over hovered: the pointer is still inside the row at this moment.
    EXPECT_EQ(row->fillToken(), "controlRest");
    QTest::mouseRelease(row, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    // Press and release made a full click, so the row is open by now. An open row rests on the
    // same fill as a closed one.
    EXPECT_EQ(row->fillToken(), "well");
}

TEST_F(FeaturesTabView, KeyboardTipAndSpokenState)
{
    FeatureRow* row = tab.row("two");
    EXPECT_EQ(row->focusPolicy(), Qt::TabFocus);
    // Each key toggles: Space opens, Return closes, Enter opens again. The row has to end up open,
    // because the spoken state is checked as expanded further down.
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_TRUE(tab.open().contains("two"));
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_FALSE(tab.open().contains("two"));
    QTest::keyClick(row, Qt::Key_Enter);
    EXPECT_TRUE(tab.open().contains("two"));

    ASSERT_TRUE(Tip::of(row));
    // No text, but a stated exemption: the row goes without a hover label on purpose.
    EXPECT_TRUE(Tip::of(row)->content().text.isEmpty());
    EXPECT_TRUE(Tip::of(row)->content().exemption);

    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(row);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Name of two");
    EXPECT_TRUE(spoken->state().expandable);
    EXPECT_TRUE(spoken->state().expanded);
    // The press action toggles the row as a click does, and the same interface must report the new
    // state without being fetched again.
    spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(spoken->state().expanded);
}

TEST_F(FeaturesTabView, FollowsTheTextScale)
{
    const double before = tab.plan().height;
    // Nothing tells the tab to lay itself out again: it has to notice the change in the store. The
    // value is in percent, so 200 doubles the name from 15 to 30.
    store.setDouble(TextScale::key, 200);
    EXPECT_GT(tab.plan().height, before);
    EXPECT_DOUBLE_EQ(tab.plan().rows[0].name.font.pixelSize(), 30);
}

TEST(FeaturesTabSearch, AnyTextFiltersSafely)
{
    MemoryDefaultsStore store;
    FeaturesTab tab(store);
    // Unusual texts may leave the tab with an empty list, which it must accept like a full one.
    // "crop" is the ordinary case among them, so rows are also built again after an empty list.
    for (const QString& text : {QStringLiteral("\u0301"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
                                QStringLiteral("\U0001F600"), QString(5000, u'e'), QStringLiteral("crop")}) {
        tab.setFeatures(kept(text));
        EXPECT_EQ(tab.plan().rows.size(), search(text).size());
    }
}
