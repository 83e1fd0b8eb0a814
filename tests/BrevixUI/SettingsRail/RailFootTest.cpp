// The rail's foot and its Save button: what exists while working, what is spoken and probed,
// what a disabled button does, the fixed heights at any text scale and the hover change.
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailFoot.h"
#include "BrevixUI/SettingsRail/SaveButton.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "support/widgets/NoSilentControl.h"

namespace {

// The name a screen reader would get, taken through Qt's accessibility layer instead of from the
// button's own text. The interface is used unchecked, so this is for widgets that have one.
QString spoken(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}

TEST(RailFoot, SaveIsSpokenByTheSpokenTitleWhileItsProbeReportsTheShownTitle)
{
    MemoryDefaultsStore store;
    // The two titles differ on purpose: with equal ones the test could not tell which of them
    // reaches the spoken name and which the probe.
    RailFoot withSpoken(false, "Compress images", QString("Compress 3 images"), {}, {}, store);
    ASSERT_TRUE(withSpoken.saveButton());
    EXPECT_EQ(spoken(withSpoken.saveButton()), "Compress 3 images");
    EXPECT_EQ(ContractProbe::tagOf(withSpoken.saveButton()), "rail.foot.primary");
    EXPECT_EQ(ContractProbe::textOf(withSpoken.saveButton()), "Compress images");

    // Without a spoken title the shown one is spoken, so the button never goes unnamed.
    RailFoot plain(false, "Compress images", std::nullopt, {}, {}, store);
    EXPECT_EQ(spoken(plain.saveButton()), "Compress images");
    EXPECT_TRUE(noSilentControlHere(&plain));
}

TEST(RailFoot, WhileWorkingOnlyCancelExistsAndRunsOnCancel)
{
    MemoryDefaultsStore store;
    int saved = 0, cancelled = 0;
    RailFoot foot(true, "Compress images", std::nullopt, [&] { ++saved; }, [&] { ++cancelled; }, store);
    EXPECT_FALSE(foot.saveButton());
    ASSERT_TRUE(foot.cancelButton());
    // The accessor alone could return null while a hidden button lingers; the search among the
    // children shows that none exists.
    EXPECT_EQ(foot.findChildren<SaveButton*>().size(), 0);
    EXPECT_EQ(ContractProbe::tagOf(foot.cancelButton()), "rail.foot.cancel");
    EXPECT_EQ(ContractProbe::textOf(foot.cancelButton()), "Cancel");
    foot.cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(noSilentControlHere(&foot));
}

// Each callback switches the foot from within the click of the very button that the switch takes
// away, so that button has to outlive its own handler.
TEST(RailFoot, AnOwnerSwitchingTheFootInsideTheClickIsSafe)
{
    MemoryDefaultsStore store;
    // The callbacks need the foot before it is constructed, so they capture this pointer by
    // reference. It is filled in before the first click and is not read earlier.
    RailFoot* foot = nullptr;
    int saved = 0;
    RailFoot owned(false, "Save", std::nullopt, [&] { ++saved; foot->setWorking(true); }, [&] { foot->setWorking(false); },
                   store);
    foot = &owned;
    owned.saveButton()->click();
    EXPECT_EQ(saved, 1);
    ASSERT_TRUE(owned.cancelButton());
    owned.cancelButton()->click();
    // No event loop runs here, and a plain processEvents may leave deleteLater requests waiting.
    // They are delivered by hand so that the count below sees only buttons that are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(owned.saveButton());
    // One button after two switches: neither the first Save nor the Cancel is left behind.
    EXPECT_EQ(owned.findChildren<QAbstractButton*>().size(), 1);
}

TEST(SaveButton, DisabledIsNeverRunByClickOrKeys)
{
    MemoryDefaultsStore store;
    int saved = 0;
    QWidget window;
    auto* button = new SaveButton("Save", [&] { ++saved; }, store, &window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(button);
    // Three separate ways in are tried while disabled: the call, a real mouse event and a key. The
    // enabled click at the end proves that the counter is wired, so the 0 means something.
    button->setEnabled(false);
    button->click();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(saved, 0);
    button->setEnabled(true);
    button->click();
    EXPECT_EQ(saved, 1);
}

TEST(SaveButton, ReturnAndSpacePressAFocusedButtonAndAClickTakesNoFocus)
{
    MemoryDefaultsStore store;
    int saved = 0;
    SaveButton button("Save", [&] { ++saved; }, store);
    // TabFocus leaves out focus by click: the Tab key reaches the button, but a mouse press does
    // not take the focus from where it was.
    EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    // The Return press is an animated click: it lands when its short press ends.
    QTRY_COMPARE_WITH_TIMEOUT(saved, 2, 2000);
}

TEST(RailFoot, HeightsStayAtEveryTextScale)
{
    MemoryDefaultsStore store;
    for (double percent : {100.0, 200.0}) {
        // Set before the foot is built, so that its size hint and its button are made at this
        // scale.
        TextScale::setHarnessOverride(percent);
        RailFoot foot(false, "Compress images", std::nullopt, {}, {}, store);
        foot.resize(300, foot.sizeHint().height());
        // The foot is never shown, so its layout is run by hand; without this the button's
        // geometry could still be the one from before the resize.
        foot.layout()->activate();
        EXPECT_EQ(foot.height(), 108);
        EXPECT_EQ(foot.saveButton()->height(), 44);
        EXPECT_EQ(foot.saveButton()->geometry().left(), 20);
        // QRect::right() is left + width - 1, hence the extra 1: a button 260 wide starting at 20
        // ends at 279.
        EXPECT_EQ(foot.saveButton()->geometry().right(), 300 - 20 - 1);
    }
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(SaveButton, HoverEasesTheGradientOrSwitchesAtOnceWithReducedMotion)
{
    MemoryDefaultsStore store;
    SaveButton eased("Save", {}, store);
    eased.setHovering(true);
    // Still below 1 right after the call means that the change is under way and did not jump; the
    // wait then lets it finish before the colours are compared.
    EXPECT_LT(eased.hoverAmount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(eased.hoverAmount(), 1.0, 2000);
    const Tokens::Accent& accent = DesignEnvironment::values(&eased).designKitTheme.accent;
    EXPECT_EQ(eased.fillStops(), BrevixTokens::saveGradientStops(accent, BrevixTokens::ButtonState::hover));
    // Pressing changes nothing.
    eased.setDown(true);
    EXPECT_EQ(eased.fillStops(), BrevixTokens::saveGradientStops(accent, BrevixTokens::ButtonState::hover));

    SaveButton reduced("Save", {}, store);
    // Set on the button before the first hover, so both directions must land within the call, with
    // no wait between the call and the check.
    DesignEnvironment::setReduceMotion(&reduced, true);
    reduced.setHovering(true);
    EXPECT_EQ(reduced.hoverAmount(), 1);
    reduced.setHovering(false);
    EXPECT_EQ(reduced.hoverAmount(), 0);
    // The accent read from the other button serves here too, as neither button was given a theme
    // of its own.
    EXPECT_EQ(reduced.fillStops(), BrevixTokens::saveGradientStops(accent, BrevixTokens::ButtonState::rest));
}

TEST(SaveButton, AnAccentWithoutAGradientRowFillsFlat)
{
    MemoryDefaultsStore store;
    Theme theme = Theme::defaultTheme();
    // Only the name changes; the accent keeps its colours. The gradient is therefore looked up by
    // name, and the fallback still has a brand colour to fill with.
    theme.accent.name = "stranger";
    SaveButton button("Save", {}, store);
    DesignEnvironment::setDesignKitTheme(&button, theme);
    const QList<QColor> stops = button.fillStops();
    // Two stops even when flat, so the painting can treat both cases as a gradient.
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0], stops[1]);
    EXPECT_EQ(stops[0], theme.brandColor());
}

TEST(RailFoot, TheWaitingLineCarriesItsTagUnderTheButtonOnlyWhileGiven)
{
    MemoryDefaultsStore store;
    RailFoot foot(false, "Compress images", std::nullopt, {}, {}, store);
    foot.resize(300, int(RailFoot::footHeight));
    // isHidden() asks for the widget's own flag. isVisible() would be false throughout, since the
    // foot is never shown.
    EXPECT_TRUE(foot.waitingProbe()->isHidden());

    foot.setWaitingLine(QStringLiteral("Waiting for 2 pictures to finish copying"));
    EXPECT_FALSE(foot.waitingProbe()->isHidden());
    EXPECT_EQ(ContractProbe::tagOf(foot.waitingProbe()), "rail.foot.waiting");
    EXPECT_EQ(ContractProbe::textOf(foot.waitingProbe()), "Waiting for 2 pictures to finish copying");
    const QRect line = foot.waitingProbe()->geometry();
    EXPECT_EQ(line.left(), int(RailFoot::sidePadding));
    EXPECT_EQ(line.width(), 300 - 2 * int(RailFoot::sidePadding));
    // The lower edge of a 44 high button centred in the foot: with the foot 108 high, (108 + 44) /
    // 2 = 76, so the line has to fit between 76 and 108.
    EXPECT_GE(line.top(), (int(RailFoot::footHeight) + 44) / 2);
    EXPECT_LE(line.bottom(), int(RailFoot::footHeight));
    // The line is only there to be read: mouse events pass through it to what lies beneath.
    EXPECT_TRUE(foot.waitingProbe()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Taking the line away hides its widget and keeps it, so the accessor stays usable.
    foot.setWaitingLine(std::nullopt);
    EXPECT_TRUE(foot.waitingProbe()->isHidden());
}
