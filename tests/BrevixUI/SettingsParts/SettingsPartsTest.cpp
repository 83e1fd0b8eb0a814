/*
 * Checks the blocks that make up a settings pane at three levels. The plan functions turn a
 * defaults store and child sizes into fonts, rectangles and stacking positions with no widget
 * involved. The widget tests then lay out real panes, groups and rows and compare their geometry
 * with those plans, and drive the accent swatches by mouse, keyboard and accessibility interface.
 * The last test renders a pane in both schemes and samples pixels at positions taken from the
 * plans. Each test makes its own store, so a text size set in one does not reach the next.
 */
#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsParts/AccentSwatches.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsParts/PrefsText.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Theme/Theme.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "../Snapshot/DesignKitProof.h"

using namespace DesignKitProof;

namespace {

// Must stay too long for one line at 488 wide: the block test expects a note of more than one and
// a half lines' height from it.
const QString longNote = "Dropped pictures start with these settings. A preset chosen here seeds the batch once, "
                         "when the application starts; what you change in the batch afterwards stays as you left it.";

// A fixed-size stand-in control.
QWidget* box(int width, int height)
{
    // Created without a parent, so whoever receives it has to take it over.
    auto* widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

// Keeps the chosen accent outside the widget and logs what is written through the binding. The
// binding's functions capture this object's address, so it must outlive the swatches and must not
// be moved; the tests declare it before the widgets that use it.
struct AccentOwner
{
    QString value;
    QStringList writes;
    RailBinding<QString> binding()
    {
        // The getter reads the value afresh at each call, and only the setter logs. A test can
        // therefore assign value directly to imitate an outside change without adding to writes.
        return {[this] { return value; }, [this](const QString& name) {
                    value = name;
                    writes.append(name);
                }};
    }
};

}

TEST(PrefsPlan, PaneAndGroupSpacing)
{
    MemoryDefaultsStore store;
    // The list holds the heights of two groups. With a title line of height h their tops are h +
    // 20 and h + 144, and the stack ends at h + 194.
    const PrefsPanePlan pane = planPrefsPane(store, "General", {100, 50});
    EXPECT_EQ(pane.titleFont.pixelSize(), 22);
    // The first group starts 20 below the title line, the next 24 below it.
    EXPECT_DOUBLE_EQ(pane.stack.childTops[0], pane.titleHeight + 20);
    EXPECT_DOUBLE_EQ(pane.stack.childTops[1], pane.stack.childTops[0] + 100 + 24);
    EXPECT_DOUBLE_EQ(pane.stack.height, pane.stack.childTops[1] + 50);

    struct Case
    {
        QString title;
        bool divided;
        double firstChild;
    };
    // The title's line height depends on the font in use, so it is measured from a childless plan
    // instead of being written as a number.
    const double titleLine = planPrefsGroup(store, "x", false, {}).titleFont.height();
    // A divided group puts its rule at 12 to 13 and leaves 20 under it, so content starts at 33. A
    // title adds its own line and 12 more. Without rule or title the first child starts at 0.
    for (const Case& c : {Case{"", false, 0}, Case{"", true, 13 + 20}, Case{"On drop", false, titleLine + 12},
                          Case{"On drop", true, 33 + titleLine + 12}}) {
        const PrefsGroupPlan group = planPrefsGroup(store, c.title, c.divided, {32, 32});
        EXPECT_EQ(group.rule.has_value(), c.divided) << c.title.toStdString();
        if (c.divided) {
            EXPECT_DOUBLE_EQ(group.rule->top(), 12);
        }
        if (!c.title.isEmpty()) {
            EXPECT_EQ(group.title, "ON DROP");
            // The title 20 below the rule's bottom edge (13) when divided.
            EXPECT_DOUBLE_EQ(group.titleTop, c.divided ? 33 : 0);
        }
        EXPECT_DOUBLE_EQ(group.stack.childTops[0], c.firstChild) << c.title.toStdString() << c.divided;
        EXPECT_DOUBLE_EQ(group.stack.childTops[1], c.firstChild + 32 + 12);
    }
    // With no rule, title or children, no spacing may be left over in the height.
    EXPECT_DOUBLE_EQ(planPrefsGroup(store, "", false, {}).stack.height, 0);
    // Full Unicode upper-casing.
    EXPECT_EQ(planPrefsGroup(store, "straße", false, {}).title, "STRASSE");
}

TEST(PrefsPlan, RowColumnsWithAndWithoutHelpOrControl)
{
    MemoryDefaultsStore store;
    // The arguments after the label are whether there is help, the info button's size and the
    // control's size. The row is 487 wide and at least 32 high, so a 186 by 24 control lands at
    // 487 - 186 = 301 and (32 - 24) / 2 = 4.
    const PrefsRowPlan bare = planPrefsRow(store, "Theme", false, {}, QSizeF(186, 24));
    EXPECT_EQ(bare.size, QSizeF(487, 32));
    EXPECT_FALSE(bare.info);
    EXPECT_EQ(bare.control, QRectF(301, 4, 186, 24));
    // A narrow control sits flush right; a wider one keeps its width, reaching left while the
    // label's words stay 24 clear of it, else on a line of its own under the label, at most the
    // row's width.
    EXPECT_EQ(planPrefsRow(store, "Theme", false, {}, QSizeF(42, 26)).control, QRectF(445, 3, 42, 26));
    // A 400 wide control starts at 87, so the label's words have to end by 63 for the two to share
    // the line.
    const PrefsRowPlan reaching = planPrefsRow(store, "Theme", false, {}, QSizeF(400, 20));
    EXPECT_EQ(reaching.control, QRectF(87, 6, 400, 20));
    EXPECT_FALSE(reaching.controlBelow);
    EXPECT_EQ(reaching.size, QSizeF(487, 32));
    const double theme = reaching.labelLines.lines[0].width;
    // 487 - theme - 24 is the widest control that still fits beside the label, and one point more
    // sends it below. At 487 it fills the line, and 600 is cut to 487, which puts its left edge at
    // 0.
    for (const double width : {487 - theme - 24 + 1, 487.0, 600.0}) {
        const PrefsRowPlan below = planPrefsRow(store, "Theme", false, {}, QSizeF(width, 20));
        EXPECT_TRUE(below.controlBelow) << width;
        EXPECT_EQ(below.control, QRectF(487 - std::min(width, 487.0), 32 + 6, std::min(width, 487.0), 20)) << width;
        EXPECT_EQ(below.size, QSizeF(487, 32 + 6 + 20));
        // The label keeps its place on the first line.
        EXPECT_DOUBLE_EQ(below.labelTop, reaching.labelTop);
    }
    // The info button counts as the label's: a control may not reach over it.
    const PrefsRowPlan helpedWide = planPrefsRow(store, "Theme", true, QSizeF(16, 16), QSizeF(487 - theme - 24 - 6, 20));
    // Without help this control would fit with 6 to spare. The button needs a 6 gap and its own
    // 16, 22 in all, so the control has to move below.
    EXPECT_TRUE(helpedWide.controlBelow);
    EXPECT_GE(helpedWide.control.top(), helpedWide.info->bottom());
    EXPECT_EQ(planPrefsRow(store, "Accent", false, {}, planAccentSwatches("blue").size).control,
              QRectF(487 - 144, 4, 144, 24));

    const PrefsRowPlan helped = planPrefsRow(store, "Text size", true, QSizeF(16, 16), std::nullopt);
    ASSERT_TRUE(helped.info);
    // The button follows the label's words by 6 instead of sitting at a fixed column. Its top is
    // (32 - 16) / 2 = 8.
    EXPECT_DOUBLE_EQ(helped.info->left(), helped.labelFont.advance("Text size") + 6);
    EXPECT_DOUBLE_EQ(helped.info->top(), 8);
    EXPECT_EQ(helped.size, QSizeF(487, 32));

    // The stored text size is a percentage: 200 turns the pane title's 22 pixels into 44. The
    // row's width stays 487, so doubled labels are what run out of room.
    store.setDouble(TextScale::key, 200);
    const PrefsRowPlan large = planPrefsRow(store, "Use the system accent colour everywhere", true, QSizeF(16, 16),
                                            QSizeF(42, 26));
    // A label too long for its column wraps, whole, and the row grows to hold its lines.
    EXPECT_EQ(large.labelFont.pixelSize(), 30);
    EXPECT_EQ(large.label, "Use the system accent colour everywhere");
    ASSERT_GE(large.labelLines.lines.size(), 2);
    // No line may end in an ellipsis, since a label is wrapped and not cut.
    for (const TextBlock::Line& line : large.labelLines.lines)
        EXPECT_FALSE(line.text.endsWith(QChar(0x2026)));
    EXPECT_DOUBLE_EQ(large.size.height(), large.labelLines.height);
    // 277 is 24 short of 301, where the 186 wide control started above. The button has to stay
    // inside the label's column even when the label wraps.
    EXPECT_LE(large.info->right(), 277);
    EXPECT_GE(large.labelTop, 0);
    EXPECT_LE(large.control.bottom(), large.size.height());
    EXPECT_EQ(planPrefsPane(store, "General", {}).titleFont.pixelSize(), 44);
    EXPECT_EQ(prefsNoteFont(store).pixelSize(), 22);
    EXPECT_EQ(prefsFactFont(store).pixelSize(), 30);
}

TEST(PrefsPlan, SwatchesInTheirOrderRingOnlyAnExactName)
{
    const AccentSwatchesPlan plan = planAccentSwatches("blue");
    QStringList names;
    for (const AccentSwatchPlan& swatch : plan.swatches)
        names.append(swatch.name);
    // The order matters beyond looks: the arrow keys step through it, and later tests address pink
    // as index 2 and green as index 4.
    EXPECT_EQ(names, QStringList({"blue", "violet", "pink", "orange", "green", "cyan"}));
    // Each dot sits 4 inside its 24 wide ring. Dots 16 wide with gaps of 8 repeat every 24, so
    // neighbouring rings touch without overlapping.
    EXPECT_EQ(plan.swatches[0].dot, QRectF(4, 4, 16, 16));
    EXPECT_EQ(plan.swatches[1].dot.left() - plan.swatches[0].dot.right(), 8);
    EXPECT_EQ(plan.swatches[0].ring, QRectF(0, 0, 24, 24));
    // Six dots take 96, five gaps 40, and the ring's room at both ends 8, which makes 144.
    EXPECT_EQ(plan.size, QSizeF(6 * 16 + 5 * 8 + 8, 24));
    for (qsizetype i = 0; i < plan.swatches.size(); ++i)
        EXPECT_EQ(plan.swatches[i].selected, i == 0);
    // Names are matched exactly, with no trimming, case folding or fallback to a default accent.
    // An unmatched name leaves the whole strip without a ring.
    for (const QString& unknown : {QStringLiteral("Blue"), QString(), QStringLiteral(" blue"), QStringLiteral("teal")})
        for (const AccentSwatchPlan& swatch : planAccentSwatches(unknown).swatches)
            EXPECT_FALSE(swatch.selected) << unknown.toStdString();

    Tokens::Accent broken = Tokens::blueAccent();
    // Five hex digits do not form a colour, so the swatch must show the fault colour.
    broken.brand = "#12345";
    EXPECT_EQ(accentSwatchColor(broken), Color::faultPink());

    // At twice the text the dots, their spacing and the ring's room are twice as large, in whole
    // points; the ring keeps its line.
    const AccentSwatchesPlan twice = planAccentSwatches("violet", 2);
    EXPECT_EQ(twice.swatches[0].dot, QRectF(8, 8, 32, 32));
    EXPECT_EQ(twice.swatches[1].dot.left() - twice.swatches[0].dot.right(), 16);
    EXPECT_EQ(twice.swatches[1].ring, QRectF(48, 0, 48, 48));
    EXPECT_EQ(twice.size, QSizeF(2 * plan.size.width(), 48));
    EXPECT_EQ(planAccentSwatches("blue", 1.25).swatches[0].dot.width(), 20);
}

TEST(PrefsBlocks, APaneStacksGroupsRowsAndNotesAtTheirDistances)
{
    MemoryDefaultsStore store;
    PrefsPane pane("General", store);
    auto* first = new PrefsGroup("Appearance", false, store);
    auto* row = new PrefsRow("Theme", std::nullopt, box(120, 24), store);
    first->addContent(row);
    auto* note = new PrefsNote(longNote, store);
    first->addContent(note);
    auto* second = new PrefsGroup("On drop", true, store);
    auto* hidden = new PrefsRow("Hidden", std::nullopt, nullptr, store);
    second->addContent(hidden);
    // Hidden after being added, so the group has a first child that must take neither height nor
    // spacing.
    hidden->hide();
    auto* bare = new PrefsRow("Drop animation", std::nullopt, nullptr, store);
    second->addContent(bare);
    pane.addContent(first);
    pane.addContent(second);
    pane.resize(488, pane.heightForWidth(488));
    pane.show();
    // Layout work is posted to the event loop, so the geometry is read only after the pending
    // events have run.
    QCoreApplication::processEvents();

    const PrefsPanePlan plan = pane.plan();
    EXPECT_EQ(first->y(), int(std::lround(plan.titleHeight + 20)));
    EXPECT_EQ(first->width(), 488);
    // Plans hold fractional positions while widgets sit on whole pixels, hence the rounding. The
    // row keeps its 487 although the group is 488 wide.
    EXPECT_EQ(row->geometry(), QRect(0, int(std::lround(first->plan().stack.childTops[0])), 487, 32));
    EXPECT_EQ(row->control()->geometry(), QRect(487 - 120, 4, 120, 24));
    // The note takes the group's whole width and all its lines, 12 under the row.
    EXPECT_EQ(note->width(), 488);
    EXPECT_EQ(note->y(), row->geometry().bottom() + 1 + 12);
    EXPECT_GT(note->height(), int(prefsNoteFont(store).height() * 1.5));
    // The divided group's rule 36 under the first group's end; its first visible row, with no
    // control, 20 under the rule and still 32 high.
    const PrefsGroupPlan divided = second->plan();
    // 36 is the 24 between groups plus the 12 above the rule. QRect's bottom() is the last pixel
    // inside, so 1 is added to get the edge.
    EXPECT_EQ(second->y() + divided.rule->top(), first->geometry().bottom() + 1 + 36);
    EXPECT_DOUBLE_EQ(divided.titleTop - divided.rule->bottom(), 20);
    EXPECT_EQ(bare->y(), int(std::lround(divided.stack.childTops[0])));
    EXPECT_EQ(bare->height(), 32);
    EXPECT_EQ(pane.height(), second->geometry().bottom() + 1);

    // Hiding a row closes its gap; showing it puts it back.
    const int before = second->heightForWidth(488);
    hidden->show();
    QCoreApplication::processEvents();
    // The returning row brings its own 32 and one spacing of 12, so the group grows by 44.
    EXPECT_EQ(second->heightForWidth(488), before + 32 + 12);

    // Larger text: a longer note and taller title; the row grows to its label's line.
    const int noteBefore = note->heightForWidth(488);
    // The widgets are neither rebuilt nor told of the change; their next height and size hint must
    // already follow the store.
    store.setDouble(TextScale::key, 200);
    EXPECT_GT(note->heightForWidth(488), noteBefore);
    EXPECT_EQ(row->sizeHint(), QSize(487, int(std::ceil(TextScale::appFont(15, Tokens::FontWeight::regular, false, store).height()))));
}

TEST(PrefsBlocks, RowHelpTheControlsExemptionAndTheQuietTexts)
{
    MemoryDefaultsStore store;
    auto* control = new SettingsSwitch("Use the system accent", true, [](bool) {});
    PrefsRow helped("Use the system accent", ControlHelp("Follows the desktop's accent."), control, store);
    ASSERT_NE(helped.infoButton(), nullptr);
    EXPECT_EQ(helped.infoButton()->label(), "Use the system accent");
    ASSERT_NE(Tip::of(control), nullptr);
    // The row gives its control a Tip that carries an exemption and no text, since the help itself
    // is reached through the info button.
    EXPECT_EQ(Tip::of(control)->content().exemption, QString(PrefsRow::controlExemption));
    EXPECT_TRUE(Tip::of(control)->content().text.isEmpty());
    // The row has been neither shown nor resized here, so its control must be in place straight
    // after construction.
    EXPECT_EQ(control->geometry().right() + 1, 487);
    PrefsRow plain("Theme", std::nullopt, nullptr, store);
    EXPECT_EQ(plain.infoButton(), nullptr);

    PrefsFact fact("Adds a number", store);
    EXPECT_EQ(fact.sizeHint().height(), int(std::ceil(prefsFactFont(store).height())));
    // A fact in a row sits flush right like any control.
    PrefsRow taken("If the name is taken", std::nullopt, new PrefsFact("Adds a number", store), store);
    EXPECT_EQ(taken.control()->geometry().right() + 1, 487);
    // Texts are shown as given, not looked up.
    PrefsNote note("%1 &amp; <b>", store);
    EXPECT_EQ(note.plan(400).lines.value(0).text, "%1 &amp; <b>");
}

TEST(AccentSwatches, ClicksKeysAndAssistiveTechnology)
{
    MemoryDefaultsStore store;
    AccentOwner owner{"blue", {}};
    AccentSwatches swatches(owner.binding(), store);
    // At its size hint the widget's coordinates match the plan's, so a dot's centre can be used
    // directly as a click position.
    swatches.resize(swatches.sizeHint());
    swatches.show();
    const AccentSwatchesPlan plan = swatches.plan();
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, plan.swatches[4].dot.center().toPoint());
    EXPECT_EQ(owner.writes, QStringList({"green"}));
    EXPECT_EQ(swatches.selectedIndex(), 4);

    // Left and Right choose, held at the ends.
    swatches.setFocus();
    // From green at index 4, Right moves to cyan at 5, the second Right is held there and writes
    // nothing, and Left returns to green. Three presses give two writes.
    QTest::keyClick(&swatches, Qt::Key_Right);
    QTest::keyClick(&swatches, Qt::Key_Right);
    QTest::keyClick(&swatches, Qt::Key_Left);
    EXPECT_EQ(owner.writes, QStringList({"green", "cyan", "green"}));
    owner.value = "Blue"; // hand-edited: rings none until a pick
    // Reading the selection must not repair the stored name; only a pick by the user may write.
    EXPECT_EQ(swatches.selectedIndex(), std::nullopt);
    EXPECT_EQ(owner.value, "Blue");
    // With nothing selected, Right starts at the first swatch.
    QTest::keyClick(&swatches, Qt::Key_Right);
    EXPECT_EQ(owner.value, "blue");

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&swatches);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 6);
    EXPECT_EQ(group->child(1)->text(QAccessible::Name), "violet");
    EXPECT_EQ(group->child(1)->role(), QAccessible::Button);
    EXPECT_TRUE(group->child(0)->state().selected);
    EXPECT_FALSE(group->child(1)->state().selected);

    swatches.setEnabled(false);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, plan.swatches[2].dot.center().toPoint());
    EXPECT_EQ(owner.value, "blue");
}

TEST(SettingsPartsProof, APaneInBothSchemesWithTheRingInTheTextInk)
{
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        // The owner and the switch's flag are declared before the pane because its widgets hold
        // references to them; being destroyed in reverse order, the pane goes first.
        AccentOwner owner{"pink", {}};
        bool on = true;
        PrefsPane pane("General", store);
        auto* appearance = new PrefsGroup("Appearance", false, store);
        appearance->addContent(new PrefsRow("Use the system accent", ControlHelp("Follows the desktop's accent."),
                                            new SettingsSwitch("Use the system accent", on, [&on](bool v) { on = v; }),
                                            store));
        auto* swatches = new AccentSwatches(owner.binding(), store);
        appearance->addContent(new PrefsRow("Accent", std::nullopt, swatches, store));
        auto* files = new PrefsGroup("Files", true, store);
        files->addContent(new PrefsRow("If the name is taken", std::nullopt, new PrefsFact("Adds a number", store), store));
        files->addContent(new PrefsNote(longNote, store));
        pane.addContent(appearance);
        pane.addContent(files);
        const QImage image = proofForWidth(pane, dark, 488, QString("prefs-blocks-%1").arg(dark ? "dark" : "light"));
        ASSERT_FALSE(image.isNull());

        // The pink swatch's ring: its top edge 1 in, in the text ink of the scheme.
        const QRectF ring = swatches->plan().swatches[2].ring.translated(swatches->mapTo(&pane, QPoint(0, 0)));
        const QColor ink = image.pixelColor(pixel(QPointF(ring.center().x(), ring.top() + 1)));
        EXPECT_TRUE(near(ink, Theme::defaultTheme().color("text1", dark), 24)) << ink.name().toStdString();
        // The ink must be light in the dark scheme and dark in the light one, a check that does
        // not depend on the theme's own colour value.
        EXPECT_EQ(dark, ink.lightness() > 128);
        // The blue dot, unringed, has only the panel above it.
        const QRectF blue = swatches->plan().swatches[0].ring.translated(swatches->mapTo(&pane, QPoint(0, 0)));
        const QColor above = image.pixelColor(pixel(QPointF(blue.center().x(), blue.top() + 1)));
        // A point 40 left of the swatches at the same height shows the bare panel. One point under
        // the ring's top is still above the dot, which starts at 4, so both samples must agree.
        const QColor background = image.pixelColor(pixel(QPointF(blue.left() - 40, blue.top() + 1)));
        EXPECT_TRUE(near(above, background)) << above.name().toStdString() << " " << background.name().toStdString();
        // The switch is on: its track in the success green.
        const QWidget* control = pane.findChild<SettingsSwitch*>();
        // The sample is taken 12 left of the switch's centre, where the track shows while the
        // switch is on.
        const QPointF track = QPointF(control->mapTo(&pane, QPoint(0, 0))) + QPointF(control->width() / 2.0 - 12, control->height() / 2.0);
        EXPECT_TRUE(near(image.pixelColor(pixel(track)), BrevixTokens::successGreen(), 6));
    }
}
