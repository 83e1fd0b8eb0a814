/*
 * Checks how a card, a section header, a divider and a toggle share out width, and how the toggle
 * moves. Layout tests put real widgets in a column and read positions only after a render or an
 * activated layout has placed them. The toggle's progress runs from 0 for off to 1 for on and
 * places the knob; a click animates it, while setting the value in code moves it at once. The last
 * test samples the spring and easing curves themselves, without a widget.
 */
#include "RenderProof.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "RQPlayground/Controls/RQCard.h"
#include "RQPlayground/Controls/RQToggle.h"
#include "RQPlayground/Paint/RQPaint.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

TEST(RQCard, StretchesWithItsContentTwentyIn)
{
    for (bool dark : {false, true}) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* text = nullptr;
        // The builder's assignment also hands the test a pointer to the label that the card takes
        // in. The column owns the card, and so everything inside it.
        auto* card = new RQCard([&] { return text = new QLabel("Hi"); });
        layout->addWidget(card);
        // The render lays the column out at 300 by 80, so the positions below can only be read
        // after it.
        const QImage picture = renderAt2x(column, dark, 300, 80);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(card->width(), 300);
        EXPECT_EQ(text->pos(), QPoint(20, 20));
        // Ten points down is above the content, which starts at 20, so this pixel shows the card's
        // own fill.
        EXPECT_TRUE(near(picture.pixelColor(2 * 150, 2 * 10), QColor(dark ? "#181818" : "#FFFFFF"))) << dark;
    }
}

// A row that may grow takes the card's width, so a spread toggle's switch reaches the far edge;
// a hugging toggle keeps its own width at the leading edge.
TEST(RQCard, GrowingContentTakesTheWidthHuggingContentKeepsItsOwn)
{
    for (const bool hugging : {false, true}) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        RQToggle* toggle = nullptr;
        layout->addWidget(new RQCard([&] { return toggle = new RQToggle("Spread, on", true, hugging); }));
        // The stretch takes the spare height, which keeps the card at the top of the 200-high
        // column.
        layout->addStretch();
        column.resize(400, 200);
        column.show();
        // Runs the pending layout now instead of on a later event, so the positions can be read at
        // once.
        layout->activate();
        EXPECT_EQ(toggle->pos(), QPoint(20, 20)) << hugging;
        // The card's content width is 400 - 20 - 20 = 360.
        EXPECT_EQ(toggle->width(), hugging ? toggle->sizeHint().width() : 360) << hugging;
    }
}

TEST(RQCard, HeaderSpansTheWidthAndTheDividerIsOnePoint)
{
    for (bool dark : {false, true}) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* header = new RQSectionHeader("Look");
        auto* divider = new RQDivider;
        layout->addWidget(header);
        layout->addWidget(divider);
        layout->addStretch();
        const QImage picture = renderAt2x(column, dark, 200, 40);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(header->width(), 200);
        EXPECT_EQ(header->titleFont().pixelSize(), 15);
        EXPECT_EQ(divider->height(), 1);
        EXPECT_EQ(divider->width(), 200);
        // The second-last pixel row lies below the divider and shows the bare background, which
        // the expected line colour is mixed from.
        const QColor canvas = picture.pixelColor(2 * 100, picture.height() - 2);
        // At 2x the one-point line covers two pixel rows; this reads the second of them.
        const QColor line = picture.pixelColor(2 * 100, 2 * divider->y() + 1);
        // The line is translucent, so its pixel depends on what is beneath. QColor reads the alpha
        // first here: 0x29 is 41 of 255, about 16%, and 0x24 is 36, about 14%.
        const QColor expected = over(QColor(dark ? "#29EEEEEE" : "#241F1F1F"), canvas);
        EXPECT_TRUE(near(line, expected, 2)) << dark << " " << line.name().toStdString();
    }
}

TEST(RQToggle, SwitchSitsTwelveAfterTheTitleOrAtTheFarEdge)
{
    RQToggle hugging("Wi-Fi", false, true);
    hugging.resize(hugging.sizeHint());
    const double title = QFontMetricsF(hugging.titleFont()).horizontalAdvance("Wi-Fi");
    EXPECT_EQ(hugging.titleFont().pixelSize(), 13);
    EXPECT_DOUBLE_EQ(hugging.trackRect().x(), std::ceil(title) + 12);
    EXPECT_EQ(hugging.trackRect().size(), QSizeF(44, 26));
    // With the toggle off, the knob sits 2 inside the track's leading corner, and 26 - 2 - 2
    // leaves its 22.
    EXPECT_EQ(hugging.knobRect(), QRectF(hugging.trackRect().x() + 2, hugging.trackRect().y() + 2, 22, 22));

    RQToggle spread("Wi-Fi", true);
    EXPECT_GE(spread.sizeHint().width(), title + 16 + 8 + 16 + 44);
    spread.resize(300, spread.sizeHint().height());
    // The track stops short of the widget's edge by shadowRoom. This toggle was built on, so its
    // knob is at the far end without any motion, 2 inside the track.
    EXPECT_DOUBLE_EQ(spread.trackRect().right(), 300 - RQToggle::shadowRoom);
    EXPECT_DOUBLE_EQ(spread.knobRect().right(), 300 - RQToggle::shadowRoom - 2);
}

TEST(RQToggle, AClickAnywhereSpringsAChangeElsewhereJumps)
{
    RQToggle toggle("Wi-Fi", false);
    toggle.resize(300, toggle.sizeHint().height());
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(5, toggle.height() / 2)); // on the title
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.motion().state(), QAbstractAnimation::Running);
    EXPECT_EQ(toggle.motion().duration(), RQSpring::tokenDurationMs());
    // The spring has only just started, so the state is already on while the knob still lags
    // behind.
    EXPECT_LT(toggle.progress(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(toggle.progress(), 1.0, 3000);

    // Setting the value in code skips the motion. It also turns the toggle off, so that the next
    // click turns it on again.
    toggle.setOn(false);
    EXPECT_EQ(toggle.progress(), 0);
    EXPECT_EQ(toggle.motion().state(), QAbstractAnimation::Stopped);

    // Set before the click because the click picks its motion: with reduced motion it is a 200 ms
    // eased curve in place of the spring.
    DesignEnvironment::setReduceMotion(&toggle, true);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.trackRect().center().toPoint());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.motion().duration(), 200);
    EXPECT_EQ(toggle.motion().easingCurve().type(), QEasingCurve::BezierSpline);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Wi-Fi");
    EXPECT_TRUE(accessible->state().checked);
}

TEST(RQToggle, SpringOvershootsThenSettlesAndEaseOutDoesNot)
{
    using namespace RQGenerated::Motion;
    const double settle = RQSpring::settleTime(springResponse, springDamping);
    EXPECT_NEAR(RQSpring::position(0, springResponse, springDamping), 0, 1e-12);
    double highest = 0;
    // Steps of 5 ms across the whole settling time find the peak closely enough. A standard spring
    // with damping ratio 0.55, released from rest, peaks about 12.6% past its end, well over the
    // 1.05 asked for.
    for (double t = 0; t <= settle; t += 0.005)
        highest = std::max(highest, RQSpring::position(t, springResponse, springDamping));
    EXPECT_GT(highest, 1.05); // damping 0.55 swings past its end
    EXPECT_NEAR(RQSpring::position(settle, springResponse, springDamping), 1, 5e-3);
    // At the settle time the spring may still be 0.005 off, but the curve must end on exactly 1,
    // or the knob would come to rest beside its place.
    EXPECT_EQ(RQSpring::tokenCurve().valueForProgress(1), 1);

    const QEasingCurve ease = RQPaint::easeOut();
    for (double p = 0; p <= 1; p += 0.05)
        EXPECT_LE(ease.valueForProgress(p), 1.0 + 1e-9);
}

}
