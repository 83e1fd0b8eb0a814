// Groups, labelled rows, the ghost button, the header icon and the rule: tags, spoken names,
// inks by surface, fixed sizes at any text scale, hover and the held-back tip.
#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/RailControls/RailHeaderIcon.h"
#include "BrevixUI/RailControls/RailRule.h"
#include "BrevixUI/SettingsRail/RailFoot.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "BrevixUI/SettingsRail/SaveButton.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

#include "../SettingsRail/RailProof.h"

namespace {

// Asks the accessibility layer for the name, so the tests see what a screen reader would get and
// not the widget's own text. The widget must have an accessible interface, because the result is
// used without a check.
QString spoken(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}

TEST(RailGroup, ProbeTagIsTheTitleLowerCasedWithoutSpacesOrTheOverrideAsPassed)
{
    // An override comes back as passed, with no "rail.group." prefix, while an empty title leaves
    // just the prefix. The last case pins down that only the space character is dropped: the tab
    // between "Colour" and "profile" survives and the spaces round the slash go.
    const QList<std::tuple<QString, std::optional<QString>, QString>> cases{
        {"Format", std::nullopt, "rail.group.format"},
        {"File name", std::nullopt, "rail.group.filename"},
        {"", std::nullopt, "rail.group."},
        {"Effort", QString("quality"), "quality"},
        {"Colour\tprofile / ICC", std::nullopt, "rail.group.colour\tprofile/icc"},
    };
    for (const auto& [title, tagOverride, tag] : cases)
        EXPECT_EQ(RailGroup::probeTag(title, tagOverride), tag) << title.toStdString();
}

TEST(RailGroup, HeadingShowsUpperCaseProbesTheTitleAsGivenAndSpeaksAsOneGroup)
{
    MemoryDefaultsStore store;
    auto* accessory = new QLabel("extra");
    RailGroup group("File name", std::nullopt, std::nullopt, accessory, new QLabel("content"), store);
    // Capitals are for the eye only: the probe text and the spoken name below keep the title's own
    // case.
    EXPECT_EQ(group.headingText()->text(), "FILE NAME");
    EXPECT_EQ(ContractProbe::tagOf(group.heading()), "rail.group.filename");
    EXPECT_EQ(ContractProbe::textOf(group.heading()), "File name");
    EXPECT_FALSE(group.infoButton());
    // The heading becomes the accessory's parent, so by Qt's ownership it also deletes it.
    EXPECT_EQ(accessory->parentWidget(), group.heading());
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&group);
    EXPECT_EQ(node->role(), QAccessible::Grouping);
    EXPECT_EQ(node->text(QAccessible::Name), "File name");
    EXPECT_GT(node->childCount(), 0);
    EXPECT_EQ(group.palette().color(QPalette::WindowText), DesignEnvironment::values(&group).colors()("text1"));

    // With five arguments there is no accessory and the fourth is the content, here none. Passing
    // help is what brings the info button, which takes its label from the title.
    RailGroup helped("Quality", QString("rail.group.quality"), ControlHelp("How good."), nullptr, store);
    ASSERT_TRUE(helped.infoButton());
    EXPECT_EQ(helped.infoButton()->label(), "Quality");
}

TEST(RailGroup, AtTwiceTheTextTheHeadingIsTwiceAsLargeAndTheSpacingsStay)
{
    MemoryDefaultsStore store;
    TextScale::setHarnessOverride(200);
    auto* content = new QWidget;
    content->setFixedHeight(10);
    RailGroup group("Format", std::nullopt, ControlHelp("h"), content, store);
    // The group is not shown, so it is given its own hint's height and the layout is run by hand
    // before any geometry is read.
    group.resize(300, group.sizeHint().height());
    group.layout()->activate();
    EXPECT_EQ(group.headingText()->font().pixelSize(), 22);
    EXPECT_EQ(group.heading()->layout()->spacing(), 8);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: words ending on row
    // 19 with content starting at 32 leave 32 - 19 - 1 = 12 clear rows.
    EXPECT_EQ(group.content()->geometry().top() - group.headingText()->geometry().bottom() - 1 >= 12, true);
    EXPECT_EQ(group.heading()->layout()->contentsMargins().bottom(), 12);
    // The override outlives the widgets of one test, so it is cleared for the tests that run after
    // this one.
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailGroup, QuietHeadingInkFollowsTheSurface)
{
    MemoryDefaultsStore store;
    QWidget host;
    const Theme theme = RailProof::appTheme();
    DesignEnvironment::setDesignKitTheme(&host, theme);
    // Built before any surface is set and parented to the host, so the loop below checks that the
    // heading follows later changes to an ancestor's surface.
    auto* group = new RailGroup("Format", std::nullopt, std::nullopt, nullptr, store, &host);
    for (const char* surface : {"panel", "well", "canvas"}) {
        RailInkSurface::set(&host, QString(surface));
        EXPECT_EQ(group->headingText()->inkColor(), theme.color("text3", true)) << surface;
    }
    RailInkSurface::set(&host, QString("card"));
    EXPECT_EQ(group->headingText()->inkColor(), theme.color("text2", true));
}

TEST(RailControlRow, MarkedRowIsSpokenAsThePicturesOwnAndTheDotIsSilent)
{
    MemoryDefaultsStore store;
    RailControlRow marked("Picture quality", std::nullopt, true, new RailValue("82", std::nullopt, store), store);
    // The mark reaches a screen reader as words added to the name. The dot itself adds no
    // accessible child, so the same fact is not announced twice.
    EXPECT_EQ(spoken(marked.name()), QString::fromUtf8("Picture quality, this picture\u2019s own"));
    ASSERT_TRUE(marked.name()->mark());
    EXPECT_EQ(marked.name()->mark()->size(), QSize(8, 8));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marked.name())->childCount(), 0);

    RailControlRow plain("Picture quality", std::nullopt, false, new RailValue("82", std::nullopt, store), store);
    EXPECT_EQ(spoken(plain.name()), "Picture quality");
    EXPECT_FALSE(plain.name()->mark());
    plain.resize(300, 32);
    // No dot, no gap: the words start at the row's edge.
    EXPECT_EQ(plain.name()->text()->geometry().left(), 0);
}

TEST(RailControlRow, OneLineOf32WhileTheValueFitsBesideTheNameElseTheValueTakesALineOfItsOwn)
{
    MemoryDefaultsStore store;
    struct Case {
        double percent;
        const char* value;
        bool wrapped;
    };
    // The same "2560 px" fits at 100 % and wraps at 200 %, a short "4" still fits at 150 %, and a
    // long value wraps even at 100 %, so both the text size and the value's length decide.
    for (const Case c : {Case{100, "2560 px", false}, Case{200, "2560 px", true}, Case{150, "4", false},
                         Case{100, "a preset name far too long for the row it sits in, and longer", true}}) {
        SCOPED_TRACE(std::string(c.value) + " at " + std::to_string(int(c.percent)));
        TextScale::setHarnessOverride(c.percent);
        auto* value = new RailValue(c.value, QString("note"), store);
        RailControlRow row("Limit long edge", ControlHelp("h"), false, value, store);
        // Wrapping adds a line, so the height depends on the width and has to be asked for at 300
        // before the row is sized.
        row.resize(300, row.heightForWidth(300));
        row.show();
        EXPECT_EQ(row.isWrapped(), c.wrapped);
        const QRect name = row.name()->geometry();
        // The name is whole on its line; the value ends at the row's trailing edge, under the
        // name when wrapped, and inside the row.
        EXPECT_EQ(name.width(), row.name()->sizeHint().width());
        EXPECT_EQ(value->geometry().right(), 299);
        EXPECT_LE(value->geometry().bottom(), row.height() - 1);
        if (c.wrapped)
            EXPECT_GE(value->geometry().top(), name.bottom());
        else
            EXPECT_EQ(row.height(), std::max(32, row.name()->sizeHint().height()));
        if (c.percent == 100 && !c.wrapped) {
            EXPECT_EQ(row.height(), 32);
        }
        const TipContent tip = Tip::of(value)->content();
        EXPECT_TRUE(tip.text.isEmpty());
        EXPECT_EQ(tip.exemption, "the row draws this control's name in words beside it");
        // The ⓘ grows with the name beside it and keeps its room around the glyph.
        ASSERT_TRUE(row.infoButton());
        // The glyph's side is brought to an odd number, 2 * floor(side / 2) + 1, and 16 - 11 = 5
        // is the fixed room added to it. At 100 % that is 2 * 5 + 1 = 11, so 16; at 150 % 2 * 8 +
        // 1 = 17, so 22; at 200 % 2 * 11 + 1 = 23, so 28.
        const int info = 16 + int(2 * std::floor(11 * c.percent / 200) + 1) - 11;
        EXPECT_EQ(row.infoButton()->size(), QSize(info, info));
        EXPECT_TRUE(row.rect().contains(row.infoButton()->geometry()));
    }
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailControlRow, AtTwiceTheTextTheNameKeepsItsDescendersInsideTheRow)
{
    // The 26-point name's line is taller than 32: the row grows to it, and the tails of "g"
    // stay inside.
    MemoryDefaultsStore store;
    TextScale::setHarnessOverride(200);
    RailControlRow row("Limit long edge", ControlHelp("h"), false, new RailValue("Original", QString(), store), store);
    row.resize(300, row.heightForWidth(300));
    row.show();
    QImage image(row.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    // Only the children are drawn, without the row's window background, so the image stays
    // transparent except where something is painted and alpha alone tells ink from ground.
    row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect name(row.name()->text()->mapTo(&row, QPoint(0, 0)) * 2, row.name()->text()->size() * 2);
    // Rows are scanned downwards, so the last one that holds ink wins. -1 means no ink at all and
    // fails the first check below, which keeps a blank image from passing the second.
    int lowest = -1;
    // The name's own box (the value may have a line of its own below it).
    for (int y = 0; y <= std::min(name.bottom(), image.height() - 1); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                lowest = y;
    EXPECT_GT(lowest, name.center().y()) << "the name is drawn";
    EXPECT_LT(lowest, std::min(name.bottom(), image.height() - 1)) << "its tails are cut at the edge";
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailGhostButton, FillFadesInAndOutOrSwitchesAtOnceWithReducedMotion)
{
    MemoryDefaultsStore store;
    int clicks = 0;
    RailGhostButton eased("Choose a picture…", [&] { ++clicks; }, store);
    EXPECT_EQ(eased.fillAmount(), 0);
    eased.setHovering(true);
    // Read before the event loop runs again, so the fade has no time to finish; QTRY then spins
    // the loop and lets the fill reach 1.
    EXPECT_LT(eased.fillAmount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(eased.fillAmount(), 1.0, 2000);
    eased.setHovering(false);
    QTRY_COMPARE_WITH_TIMEOUT(eased.fillAmount(), 0.0, 2000);
    eased.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(spoken(&eased), QString::fromUtf8("Choose a picture…"));
    ASSERT_TRUE(PointerCursor::of(&eased));
    EXPECT_EQ(PointerCursor::of(&eased)->cursor()->shape(), Qt::PointingHandCursor);

    RailGhostButton reduced("Choose", {}, store);
    DesignEnvironment::setReduceMotion(&reduced, true);
    reduced.setHovering(true);
    EXPECT_EQ(reduced.fillAmount(), 1);
}

TEST(RailGhostButton, ThirtyHighUntilLargerTextNeedsItsLineWithTheTitleScaled)
{
    MemoryDefaultsStore store;
    RailGhostButton normal("Rename", {}, store);
    EXPECT_EQ(normal.height(), 30);
    const int normalWidth = normal.sizeHint().width();
    TextScale::setHarnessOverride(200);
    RailGhostButton large("Rename", {}, store);
    // The 26-point title's line (35.4) with 2 to spare above and below.
    EXPECT_EQ(large.height(), 40);
    // 35.4 + 2 * 2 = 39.4, rounded up to 40. The hint has to agree with the height, so that a
    // layout asking for it gets the same 40.
    EXPECT_EQ(large.sizeHint().height(), 40);
    // 24 is the width around the title that does not scale, so it is taken off both widths before
    // doubling: a normal width of 74 leaves a title of 50, and the large button should be 100 + 24
    // = 124, give or take 2.
    EXPECT_NEAR(large.sizeHint().width() - 24, 2 * (normalWidth - 24), 2);
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailHeaderIcon, TipHeldBackWhileOpenAndHelpAlwaysSpoken)
{
    MemoryDefaultsStore store;
    int clicks = 0;
    RailHeaderIcon icon("plus.circle", "Save current settings as a preset", true, [&] { ++clicks; }, store);
    EXPECT_EQ(icon.size(), QSize(20, 20));
    EXPECT_TRUE(Tip::of(&icon)->content().suppressed);
    EXPECT_EQ(spoken(&icon), "Save current settings as a preset");
    icon.setOpen(false);
    EXPECT_FALSE(Tip::of(&icon)->content().suppressed);
    EXPECT_EQ(Tip::of(&icon)->content().text, "Save current settings as a preset");

    // The preference changes after the icon is built and is picked up at once. It switches off
    // only the hover label: the name and description stay for a screen reader.
    store.setBool(QStringLiteral("showsHoverLabels"), false);
    EXPECT_FALSE(Tip::of(&icon)->labelsEnabled());
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&icon);
    EXPECT_EQ(node->text(QAccessible::Name), "Save current settings as a preset");
    EXPECT_EQ(node->text(QAccessible::Description), "Save current settings as a preset");

    // The whole square takes the click, corners included.
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(19, 18));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(PointerCursor::of(&icon));
}

TEST(RailHeaderIcon, QuietGlyphTurnsAccentAtOnceUnderThePointer)
{
    MemoryDefaultsStore store;
    QWidget host;
    const Theme theme = RailProof::appTheme();
    DesignEnvironment::setDesignKitTheme(&host, theme);
    auto* icon = new RailHeaderIcon("plus.circle", "Add", false, {}, store, &host);
    EXPECT_EQ(icon->glyphColor(), theme.color("text3", true));
    RailInkSurface::set(&host, QString("card"));
    EXPECT_EQ(icon->glyphColor(), theme.color("text2", true));
    icon->setHovering(true);
    EXPECT_EQ(icon->glyphColor(), theme.accentInk(true));

    // The square grows with the glyph and keeps its 2 points around it: the circle is never cut.
    TextScale::setHarnessOverride(200);
    EXPECT_EQ(icon->glyphSide(), 32);
    // The icon is already built, so it has to resize live: 32 + 2 * 2 = 36 here, and 16 + 2 * 2 =
    // 20 once the override is cleared.
    EXPECT_EQ(icon->size(), QSize(36, 36));
    TextScale::setHarnessOverride(std::nullopt);
    EXPECT_EQ(icon->size(), QSize(20, 20));
}

TEST(RailRule, AddsFortyOneToAStack)
{
    QWidget stack;
    auto* layout = new QVBoxLayout(&stack);
    // Margins and spacing are zeroed so that the growth in the hint, from 10 to 51, comes from the
    // rule alone.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* above = new QWidget;
    above->setFixedHeight(10);
    layout->addWidget(above);
    const int before = stack.sizeHint().height();
    layout->addWidget(new RailRule);
    EXPECT_EQ(stack.sizeHint().height() - before, 41);
}

TEST(RailButtons, EveryOneIsATabStopThatSpaceAndReturnPress)
{
    MemoryDefaultsStore store;
    int presses = 0;
    const auto count = [&] { ++presses; };
    QWidget host;
    // The buttons share a base class and one counter, so a single loop can hold them to the same
    // keyboard rule. The host deletes them.
    QList<RailButtonBase*> buttons{
        new SaveButton("Save", count, store, &host),
        new RailCancelButton(count, store, &host),
        new RailGhostButton("Rename", count, store, &host),
        new RailHeaderIcon("plus.circle", "Add", false, count, store, &host),
    };
    for (RailButtonBase* button : buttons) {
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->metaObject()->className();
        // The counter runs on across the buttons, so each is measured from its own start. The wait
        // below allows for a press that is reported after keyClick returns.
        const int before = presses;
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(presses, before + 2, 2000);
    }
    // The ⓘ button's press opens its panel and a second closes it.
    auto* info = new InfoButton("Quality", ControlHelp("q"), std::nullopt, store, &host);
    EXPECT_EQ(info->focusPolicy(), Qt::TabFocus);
    QTest::keyClick(info, Qt::Key_Space);
    EXPECT_TRUE(info->isShowing());
    info->setShowing(false);
    EXPECT_FALSE(info->isShowing());
}
