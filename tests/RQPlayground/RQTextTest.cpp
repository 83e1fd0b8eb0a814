/*
 * Checks how a text role becomes a font: the role gives a base size and weight, the scale
 * multiplies the size, and an explicit weight takes the place of the role's own. The scale is set
 * on a widget and looked up from there through its ancestors, the nearest setting winning. The
 * last test covers the token shadows, whose opacity depends on the scheme.
 */
#include "RQPlayground/Environment/RQEnvironment.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QWidget>

namespace {

TEST(RQText, RolesGiveTheirSizeAndWeightAtEachScale)
{
    struct Case
    {
        RQTextRole role;
        // Empty means the role's own weight is used, as in the heading rows that resolve to
        // semibold.
        std::optional<RQFontWeight> weight;
        RQUIScale scale;
        double size;
        RQFontWeight resolved;
    };
    // Large is 1.1 times the standard size and larger 1.2 times: 15 gives 16.5 and 18, and a
    // caption of 11 gives 12.1 and 13.2.
    const Case cases[] = {
        {RQTextRole::heading, {}, RQUIScale::standard, 15, RQFontWeight::semibold},
        {RQTextRole::heading, {}, RQUIScale::large, 16.5, RQFontWeight::semibold},
        {RQTextRole::heading, {}, RQUIScale::larger, 18, RQFontWeight::semibold},
        {RQTextRole::caption, {}, RQUIScale::large, 12.1, RQFontWeight::regular},
        {RQTextRole::caption, {}, RQUIScale::larger, 13.2, RQFontWeight::regular},
        {RQTextRole::body, RQFontWeight::medium, RQUIScale::standard, 13, RQFontWeight::medium},
        {RQTextRole::label, {}, RQUIScale::standard, 13, RQFontWeight::semibold},
        {RQTextRole::display, {}, RQUIScale::standard, 28, RQFontWeight::bold},
        {RQTextRole::title, RQFontWeight::regular, RQUIScale::standard, 22, RQFontWeight::regular},
    };
    for (const Case& c : cases) {
        const RQTextModifier m{c.scale, c.role, c.weight, false};
        EXPECT_DOUBLE_EQ(m.size(), c.size) << int(c.role) << " " << int(c.scale);
        EXPECT_EQ(m.resolvedWeight(), c.resolved);
        // QFont takes whole pixels only, so size() keeps the fraction while the font is rounded:
        // 16.5 becomes 17 and 12.1 becomes 12.
        EXPECT_EQ(m.font().pixelSize(), int(std::lround(c.size)));
        EXPECT_EQ(m.font().weight(), RQText::fontWeight(c.resolved));
    }
}

TEST(RQText, RawValuesAreExact)
{
    // The standard scale is spelled "default" as text, unlike its enumerator.
    EXPECT_EQ(RQText::scaleFromRawValue("default"), RQUIScale::standard);
    EXPECT_EQ(RQText::scaleFromRawValue("larger"), RQUIScale::larger);
    EXPECT_FALSE(RQText::scaleFromRawValue("Large").has_value());
    EXPECT_EQ(RQText::weightFromRawValue("semibold"), RQFontWeight::semibold);
    EXPECT_FALSE(RQText::weightFromRawValue("heavy").has_value());
    EXPECT_EQ(RQText::allWeights().size(), 4);
    EXPECT_EQ(RQText::allRoles().first(), RQTextRole::display);
}

TEST(RQText, ScaleFlowsDownAndTheRoleReplacesAnOuterFont)
{
    QWidget outer;
    // A child widget inherits its parent's font, so family, slant and size are all set to
    // something the role must override; a leak of one of them would show in the leaf.
    QFont serif("Noto Serif");
    serif.setItalic(true);
    serif.setPixelSize(40);
    outer.setFont(serif);
    auto* inner = new QWidget(&outer);
    auto* leaf = new QWidget(inner);

    RQEnvironment::applyTextRole(leaf, RQTextRole::heading);
    EXPECT_EQ(leaf->font().pixelSize(), 15);
    EXPECT_FALSE(leaf->font().italic());
    EXPECT_EQ(leaf->font().weight(), QFont::DemiBold);
    EXPECT_EQ(leaf->font().family(), "Noto Sans");

    // The leaf has no scale of its own. It first takes 1.2 from the outer widget, then 1.1 from
    // the nearer inner one, and once the inner setting is cleared it sees the outer one again.
    RQEnvironment::setUIScale(&outer, RQUIScale::larger);
    EXPECT_DOUBLE_EQ(RQEnvironment::textRole(leaf, RQTextRole::heading).size(), 18);
    RQEnvironment::setUIScale(inner, RQUIScale::large);
    EXPECT_DOUBLE_EQ(RQEnvironment::textRole(leaf, RQTextRole::heading).size(), 16.5);
    RQEnvironment::setUIScale(inner, std::nullopt);
    EXPECT_EQ(RQEnvironment::uiScale(leaf), RQUIScale::larger);
    // Without a widget there is nothing to look up, and the standard scale applies.
    EXPECT_EQ(RQEnvironment::uiScale(nullptr), RQUIScale::standard);
}

TEST(RQText, TabularCaptionDigitsHaveEqualWidths)
{
    const QFontMetricsF metrics(RQTextModifier{RQUIScale::standard, RQTextRole::caption, std::nullopt, true}.font());
    const double zero = metrics.horizontalAdvance(QChar(u'0'));
    // Guards the loop below, which would also pass if every digit measured zero.
    EXPECT_GT(zero, 0);
    for (char16_t d = u'1'; d <= u'9'; ++d)
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QChar(d)), zero) << char(d);
}

TEST(RQText, TokenShadowIsDarkerInTheDarkScheme)
{
    const RQShadowModifier light{ColorScheme::light, RQGenerated::Shadow::y1};
    const RQShadowModifier dark{ColorScheme::dark, RQGenerated::Shadow::y1};
    // QColor stores alpha in 16 bits, in steps of about 0.000015, so 0.06 does not come back
    // exactly.
    EXPECT_NEAR(light.color().alphaF(), 0.06, 1e-4);
    EXPECT_NEAR(dark.color().alphaF(), 0.4, 1e-4);
    EXPECT_EQ(dark.color().rgb(), QColor(Qt::black).rgb());
    EXPECT_DOUBLE_EQ(light.radius(), 1);
    EXPECT_EQ(light.offset(), QPointF(0, 1));
    const RQShadowModifier y4{ColorScheme::dark, RQGenerated::Shadow::y4};
    EXPECT_DOUBLE_EQ(y4.radius(), 6);
    EXPECT_NEAR(y4.color().alphaF(), 0.5, 1e-4);
}

}
