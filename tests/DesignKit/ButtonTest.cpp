/*
 * Tests the button in three layers: the layout that planButton computes, the colours that
 * buttonFace picks for a state, and live widgets. The first two are called with plain values, so
 * sizes and alphas can be checked without showing a window. The widget tests then send clicks,
 * keys and enter events and read the outcome back through the style's plan() and state(). Expected
 * widths and heights are built from the plan's own font measurements plus fixed paddings, so they
 * hold whichever font is loaded.
 */
#include "DesignKit/Controls/Button.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes the accent by value, so a caller may go on changing its own copy without touching a theme
// built earlier. The fall-back test relies on this when it breaks one accent in two steps.
Theme themeWithAccent(Tokens::Accent accent)
{
    Theme theme = Theme::defaultTheme();
    theme.accent = std::move(accent);
    return theme;
}

}

TEST(ButtonPlan, LabelSizeAndPaddingFollowDensityAndSize)
{
    struct Case
    {
        DKDensity density;
        DKButtonSize size;
        double labelSize;
        double paddingX;
        double paddingY;
    };
    // Density changes only the label size here; the paddings come from the button size. A regular
    // button is the label's advance + 32 wide and its font height + 16 high in both densities.
    for (const Case& c : {Case{DKDensity::content, DKButtonSize::regular, 15, 16, 8},
                          Case{DKDensity::content, DKButtonSize::compact, 13, 12, 4},
                          Case{DKDensity::chrome, DKButtonSize::regular, 11.5, 16, 8},
                          Case{DKDensity::chrome, DKButtonSize::compact, 10, 12, 4}}) {
        const ButtonPlan plan = planButton(DKMetrics(c.density), c.size, "Save");
        EXPECT_EQ(plan.font.pixelSize(), c.labelSize);
        EXPECT_EQ(plan.font.loadedFont().weight(), QFont::Normal);
        EXPECT_DOUBLE_EQ(plan.fill.width(), plan.font.advance("Save") + 2 * c.paddingX);
        EXPECT_DOUBLE_EQ(plan.fill.height(), plan.font.height() + 2 * c.paddingY);
        // The ring's margin round the fill.
        EXPECT_EQ(plan.fill.topLeft(), QPointF(3, 3));
    }
}

// At twice the text size the label is twice as large and the fill holds it with the same
// paddings; the button's own size follows, live.
TEST(ButtonPlan, ATextScaleEnlargesTheLabelAndTheFillWithIt)
{
    const ButtonPlan plain = planButton(DKMetrics(), DKButtonSize::compact, "Save");
    const ButtonPlan doubled = planButton(DKMetrics(), DKButtonSize::compact, "Save", {}, 2);
    EXPECT_EQ(doubled.font.pixelSize(), 2 * plain.font.pixelSize());
    // Paddings stay at the compact 12 and 4 while the text doubles, so the fill grows by less than
    // a factor of two.
    EXPECT_DOUBLE_EQ(doubled.fill.width(), doubled.font.advance("Save") + 2 * 12);
    EXPECT_DOUBLE_EQ(doubled.fill.height(), doubled.font.height() + 2 * 4);
    // A scale that is not a number gives the plain size; otherwise NaN would spread through every
    // measurement taken from the font.
    EXPECT_EQ(planButton(DKMetrics(), DKButtonSize::compact, "Save", {}, std::nan("")).font.pixelSize(),
              plain.font.pixelSize());

    // Natural sizes are fractional but QSize holds integers. Rounding up keeps the label from
    // being cut: 61.2 x 25.5 becomes 62 x 26.
    const auto whole = [](QSizeF size) { return QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))); };
    DKButton button("Save", DKButtonKind::primary, DKButtonSize::compact);
    EXPECT_EQ(button.sizeHint(), whole(plain.naturalSize));
    // The size hint is read straight after this call with no event loop in between, so the style
    // has to bring its plan up to date by then.
    button.style().setTextScale(2);
    EXPECT_EQ(button.sizeHint(), whole(doubled.naturalSize));
    EXPECT_EQ(button.style().plan().font.pixelSize(), 2 * plain.font.pixelSize());
}

// The state in braces is enabled, hover and pressed; the last two are amounts from 0 to 1, so a
// running animation can sit between the looks.
TEST(ButtonFace, PrimaryFillFollowsTheStateTableAndUnreadableColoursFallBack)
{
    const ThemedColor colors(Theme::defaultTheme(), true);
    const auto fill = [&](double hover, double pressed) {
        // QColor::name gives lower-case digits, hence the upper-casing before the comparison.
        // HexRgb leaves the alpha out.
        return buttonFace(DKButtonKind::primary, colors, {true, hover, pressed}).fill.name(QColor::HexRgb).toUpper();
    };
    EXPECT_EQ(fill(0, 0), "#0477CC");
    EXPECT_EQ(fill(1, 0), "#006EBE");
    EXPECT_EQ(fill(1, 1), "#0065B0");
    EXPECT_EQ(fill(0, 1), "#0065B0"); // pressed wins, hovering or not

    Tokens::Accent broken = Tokens::allAccents().front();
    broken.brandHover = "nope";
    const ThemedColor noHover(themeWithAccent(broken), true);
    // At full hover an unreadable hover colour gives way to the plain brand colour, so the button
    // stays usable and just loses its hover effect.
    EXPECT_EQ(buttonFace(DKButtonKind::primary, noHover, {true, 1, 0}).fill, noHover.brand());
    broken.brand = "nope";
    const ThemedColor noBrand(themeWithAccent(broken), true);
    // With the brand unreadable too there is nothing left to fall back on, and the fill turns to
    // the fault pink.
    EXPECT_EQ(buttonFace(DKButtonKind::primary, noBrand, {true, 0, 0}).fill, Color::faultPink());
}

TEST(ButtonFace, PrimaryLabelTakesOnlyTheSchemesOverride)
{
    Theme theme = Theme::defaultTheme();
    // Only the light override is set, so the dark scheme must still take its label colour from the
    // accent.
    theme.onBrandLight = "#123456";
    EXPECT_EQ(buttonFace(DKButtonKind::primary, ThemedColor(theme, false), {}).label, QColor("#123456"));
    EXPECT_EQ(buttonFace(DKButtonKind::primary, ThemedColor(theme, true), {}).label,
              Color::hex(theme.accent.onBrand).value());
}

TEST(ButtonFace, QuietTintsTheInkAndShowsTheBorderOnlyAtRest)
{
    const ThemedColor colors(Theme::defaultTheme(), false);
    struct Case
    {
        double hover;
        double pressed;
        double fillAlpha;
        double borderAlpha;
    };
    // The last row checks the blend: half hover gives 0.5 * 0.10 = 0.05 of fill and leaves 1 - 0.5
    // = 0.5 of the border. A full press gives 0.18 whatever the hover, so the two amounts are not
    // added up.
    for (const Case& c : {Case{0, 0, 0, 1}, Case{1, 0, 0.10, 0}, Case{1, 1, 0.18, 0}, Case{0, 1, 0.18, 0},
                          Case{0.5, 0, 0.05, 0.5}}) {
        const ButtonFace face = buttonFace(DKButtonKind::quiet, colors, {true, c.hover, c.pressed});
        EXPECT_EQ(face.label, colors.accent());
        EXPECT_NEAR(face.fill.alphaF(), c.fillAlpha, 0.01) << c.hover << " " << c.pressed;
        // rgb() ignores alpha, so this holds even at rest, where the fill is fully transparent but
        // still has the accent's channels.
        EXPECT_EQ(face.fill.rgb(), colors.accent().rgb());
        // "border" carries its own alpha; the look scales it.
        EXPECT_NEAR(face.border.alphaF(), colors("border").alphaF() * c.borderAlpha, 0.01);
        EXPECT_EQ(face.border.rgb(), colors("border").rgb());
    }
    const ButtonFace disabled = buttonFace(DKButtonKind::quiet, colors, {false, 0, 0});
    EXPECT_DOUBLE_EQ(disabled.opacity, 0.4);
    EXPECT_EQ(disabled.border, colors("border")); // the colours stay; only the opacity dims
}

TEST(DKButton, SpaceAndReturnClickAndTheClickTakesNoFocus)
{
    int clicks = 0;
    // The counter is declared before the button, so the reference held by the action stays valid
    // for the button's whole life.
    DKButton button("Go", DKButton::Kind::primary, DKButton::Size::regular, [&clicks] { ++clicks; });
    // The button is never shown or laid out, so it needs a size of its own; the simulated click
    // lands at the centre of the widget.
    button.resize(button.sizeHint());
    EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.hasFocus());
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(&button, Qt::Key_Return);
    // Mouse and Space clicks are counted at once above, whereas Return's click is waited for, with
    // the event loop running for up to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(clicks, 3, 2000);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Go");
}

TEST(DKButtonStyle, QuietPressAppliesAtOnceWhilePrimaryEasesAndReducedMotionSnaps)
{
    QPushButton quiet("Quiet");
    DKButtonStyle* quietStyle = DKButtonStyle::apply(&quiet, DKButtonKind::quiet, DKButtonSize::compact);
    EXPECT_EQ(DKButtonStyle::of(&quiet), quietStyle);
    // The cast drops the fraction, so a natural width of 80.4 asks for a minimum of at least 80.
    EXPECT_GE(quiet.minimumWidth(), int(quietStyle->plan().naturalSize.width()));
    // setDown changes the button's state without emitting anything, so the signal is sent by hand
    // to complete the press.
    quiet.setDown(true);
    emit quiet.pressed();
    EXPECT_EQ(quietStyle->state().pressed, 1);

    QPushButton primary("Primary");
    DKButtonStyle* primaryStyle = DKButtonStyle::apply(&primary, DKButtonKind::primary, DKButtonSize::regular);
    primary.setDown(true);
    emit primary.pressed();
    // Read before the event loop has run again, so the eased press cannot have reached its end
    // yet; the next line lets it finish.
    EXPECT_LT(primaryStyle->state().pressed, 1);
    QTRY_COMPARE_WITH_TIMEOUT(primaryStyle->state().pressed, 1.0, 2000);

    // With reduced motion on, hover must stand at 1 as soon as sendEvent returns, with no waiting
    // as for the press above.
    DesignEnvironment::setReduceMotion(&primary, true);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&primary, &enter);
    EXPECT_TRUE(primaryStyle->hovering());
    EXPECT_EQ(primaryStyle->state().hover, 1);
}
