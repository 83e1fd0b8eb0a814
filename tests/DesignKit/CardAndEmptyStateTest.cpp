/*
 * Tests the card and the empty state, first as computed plans and then as live widgets. The plan
 * tests add up paddings, gaps and measured text heights to get each position, so no font's metrics
 * are written in. The widget tests set a density or colour scheme through DesignEnvironment, or
 * size the widget directly, and then read geometry, shadow effect and accessible texts. A button
 * in the empty state is optional throughout, and its absence is a missing value, not an empty one.
 */
#include "DesignKit/Controls/Button.h"
#include "DesignKit/Controls/Card.h"
#include "DesignKit/Controls/EmptyState.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QAccessible>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Content stands at the leading edge inside the padding; it takes the card's width when its size
// policy lets it grow, and keeps its own width when it only hugs its size.
TEST(DKCard, ContentSitsAtTheLeadingEdgeAndGrowsAcrossWhenItMay)
{
    // In a 500 wide window a growing label gets 500 - 40 = 460 in content density and 500 - 24 =
    // 476 in chrome.
    for (auto [density, padding] : {std::pair{DKDensity::content, 20}, std::pair{DKDensity::chrome, 12}}) {
        for (const QSizePolicy::Policy policy : {QSizePolicy::Fixed, QSizePolicy::Maximum, QSizePolicy::Preferred,
                                                 QSizePolicy::Expanding}) {
            SCOPED_TRACE(int(policy));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            // Without this the layout's default margins would make the card narrower than the
            // window's 500.
            layout->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel("Short");
            label->setSizePolicy(policy, QSizePolicy::Preferred);
            auto* card = new DKCard(label);
            layout->addWidget(card);
            // The stretch takes up the spare height, so the card keeps its own height instead of
            // filling all 300.
            layout->addStretch();
            // Density is set on the window after the card was built, so the card has to pick up an
            // inherited value that changes during its life.
            DesignEnvironment::setDesignKitDensity(&window, density);
            window.resize(500, 300);
            window.show();
            // Lays everything out now, so the geometry below can be read without running the event
            // loop.
            layout->activate();
            EXPECT_EQ(card->width(), 500);
            EXPECT_EQ(label->pos(), QPoint(padding, padding));
            // Fixed and Maximum lack the grow flag and keep the hinted width; Preferred and
            // Expanding have it and fill the card.
            if (policy & QSizePolicy::GrowFlag)
                EXPECT_EQ(label->width(), 500 - 2 * padding);
            else
                EXPECT_EQ(label->width(), label->sizeHint().width());
            EXPECT_EQ(card->height(), label->height() + 2 * padding);
        }
    }
}

TEST(DKCard, ShadowIsTheSchemesSmallElevation)
{
    EXPECT_EQ(planCard(DKMetrics(), true).shadow, Tokens::e1Shadow.dark);
    EXPECT_EQ(planCard(DKMetrics(), false).shadow, Tokens::e1Shadow.light);
    DKCard card(new QLabel("x"));
    DesignEnvironment::setColorScheme(&card, ColorScheme::dark);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->color(), QColor::fromRgbF(0, 0, 0, 0.4f));
    EXPECT_EQ(shadow->offset(), QPointF(0, 1));
    EXPECT_EQ(shadow->blurRadius(), 1);
    // The effect pointer taken earlier is read again below, so the card must recolour that same
    // effect. QWidget deletes the old effect when a new one is installed, which would leave the
    // pointer dangling.
    DesignEnvironment::setColorScheme(&card, ColorScheme::light);
    EXPECT_NEAR(shadow->color().alphaF(), 0.06, 0.005);
}

// From the top the stack is 48 of padding, the title, a gap of 12, the message and 48 of padding.
// With a title 28 high and a message 20 high, the message starts at 88 and the whole is 156 high.
TEST(EmptyStatePlan, TextSizesByDensityAndTheStackWithAndWithoutAButton)
{
    struct Case
    {
        DKDensity density;
        double title, message;
    };
    for (const Case& c : {Case{DKDensity::content, 22, 17}, Case{DKDensity::chrome, 17, 11.5}}) {
        const EmptyStatePlan bare = planEmptyState(DKMetrics(c.density), "Nothing here", "Drop pictures.", std::nullopt, 600);
        EXPECT_EQ(bare.title.font.pixelSize(), c.title);
        EXPECT_EQ(bare.title.font.loadedFont().weight(), QFont::DemiBold);
        EXPECT_EQ(bare.message.font.pixelSize(), c.message);
        EXPECT_EQ(bare.message.font.loadedFont().weight(), QFont::Normal);
        EXPECT_FALSE(bare.buttonFill);
        EXPECT_DOUBLE_EQ(bare.messageTopLeft.y(), 48 + bare.title.height + 12);
        EXPECT_DOUBLE_EQ(bare.size.height(), bare.messageTopLeft.y() + bare.message.height + 48);
        EXPECT_EQ(bare.size.width(), 600);

        const EmptyStatePlan withButton =
            planEmptyState(DKMetrics(c.density), "Nothing here", "Drop pictures.", QSizeF(100, 30), 600);
        ASSERT_TRUE(withButton.buttonFill);
        // Taking the bottom padding off the bare height gives the message's lower edge, and the
        // button starts 16 under it: for a bare height of 156 that is 156 - 48 + 16 = 124.
        EXPECT_DOUBLE_EQ(withButton.buttonFill->top(), bare.size.height() - 48 + 16);
        EXPECT_DOUBLE_EQ(withButton.buttonFill->center().x(), 300);
        EXPECT_DOUBLE_EQ(withButton.size.height(), withButton.buttonFill->bottom() + 48);
    }
}

TEST(EmptyStatePlan, ALongMessageWrapsCentredWithin420)
{
    const QString message = QString("Pictures you add show up here, one row each. ").repeated(6);
    const EmptyStatePlan plan = planEmptyState(DKMetrics(), "Empty", message, std::nullopt, 1000);
    EXPECT_GT(plan.message.lines.size(), 2);
    // Sides of 24 leave 1000 - 48 = 952. The 420 wide message is centred in that, so it starts at
    // 24 + 266 = 290.
    EXPECT_DOUBLE_EQ(plan.messageTopLeft.x(), 24 + (952 - 420) / 2.0);
    for (const TextBlock::Line& line : plan.message.lines) {
        // Half a pixel of slack for fractional text widths. Line positions count from the
        // message's own left edge, so the middle is 210.
        EXPECT_LE(line.width, 420.5);
        EXPECT_NEAR(line.x + line.width / 2, 210, 0.01); // each line centred
    }
    // Narrower than 420 + the sides: the message takes what is left.
    const EmptyStatePlan narrow = planEmptyState(DKMetrics(), "Empty", message, std::nullopt, 300);
    // That is 300 - 2 * 24.
    EXPECT_DOUBLE_EQ(narrow.message.width, 252);
}

// The label alone decides whether there is a button: std::nullopt gives none even though an action
// is passed, while an empty string still gives one.
TEST(DKEmptyState, AnEmptyLabelStillMakesAPrimaryButtonThatActs)
{
    int runs = 0;
    DKEmptyState none("Empty", "Nothing yet.", std::nullopt, [&runs] { ++runs; });
    EXPECT_EQ(none.button(), nullptr);
    DKEmptyState empty("Empty", "Nothing yet.", QString(), [&runs] { ++runs; });
    ASSERT_NE(empty.button(), nullptr);
    EXPECT_EQ(empty.button()->kind(), DKButton::Kind::primary);
    EXPECT_EQ(empty.button()->size(), DKButton::Size::regular);
    // The height depends on the width because the message wraps, so it is asked for at the width
    // the widget is about to get.
    empty.resize(600, empty.heightForWidth(600));
    empty.button()->click();
    EXPECT_EQ(runs, 1);
    const EmptyStatePlan plan = empty.plan();
    ASSERT_TRUE(plan.buttonFill);
    // The plan places the button's fill, but the widget also holds the focus ring's margin of 3
    // and so begins that much higher. Widget positions are whole pixels, hence the rounding.
    EXPECT_EQ(empty.button()->geometry().top(), int(std::lround(plan.buttonFill->top() - 3)));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&empty);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Empty");
    EXPECT_EQ(accessible->text(QAccessible::Description), "Nothing yet.");
    // Title and message are reported as name and description above, so they must not show up a
    // second time as children.
    EXPECT_EQ(accessible->childCount(), 1);
}
