// The spring timing of the chrome and the transitions of notices and bars.
#include "BrevixUI/Look/SpringCurve.h"
#include "BrevixUI/Look/ViewTransition.h"

#include <QAbstractAnimation>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(SpringCurve, StartsAtRestOvershootsALittleAndSettles)
{
    const SpringSpec chrome{0.32, 0.82, 0};
    EXPECT_EQ(SpringCurve::value(chrome, 0), 0);
    EXPECT_NEAR(SpringCurve::value(chrome, SpringCurve::settleMs(chrome) / 1000.0), 1, 2e-3);
    double peak = 0;
    for (double t = 0; t < 1; t += 0.005)
        peak = std::max(peak, SpringCurve::value(chrome, t));
    EXPECT_GT(peak, 1.0);   // under-damped: it passes the end a little
    EXPECT_LT(peak, 1.02);
    // A critically damped spring never passes the end.
    for (double t = 0; t < 1; t += 0.01)
        EXPECT_LE(SpringCurve::value({0.3, 1, 0}, t), 1.0);
    // The quicker, stiffer bar spring settles sooner than the chrome's.
    EXPECT_LT(SpringCurve::dockedBar().durationMs, SpringCurve::chrome().durationMs);
    EXPECT_NEAR(SpringCurve::chrome().easing.valueForProgress(1), 1, 1e-9);
    EXPECT_NEAR(SpringCurve::chrome().easing.valueForProgress(0.5), SpringCurve::value(chrome, SpringCurve::settleMs(chrome) / 2000.0), 1e-6);
}

TEST(ViewTransition, FramesOfGrowingRisingAndFading)
{
    const QRectF rest(100, 300, 200, 50);
    const ViewMotion grows{true, 0.96, false, {120, QEasingCurve::OutQuad}};
    const ViewFrame start = ViewTransition::frameAt(grows, rest, 400, 0);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_DOUBLE_EQ(start.rect.width(), 192);
    EXPECT_DOUBLE_EQ(start.rect.height(), 48);
    EXPECT_EQ(start.rect.center(), rest.center());
    EXPECT_EQ(ViewTransition::frameAt(grows, rest, 400, 1).rect, rest);

    const ViewMotion rises{true, 1, true, {120, QEasingCurve::OutQuad}};
    EXPECT_EQ(ViewTransition::frameAt(rises, rest, 400, 0).rect.top(), 400); // just under the bottom edge
    EXPECT_EQ(ViewTransition::frameAt(rises, rest, 400, 0.5).rect.top(), 350);
    EXPECT_EQ(ViewTransition::frameAt(rises, rest, 400, 0.5).opacity, 0.5);

    // Reduced motion: only the fade is left, on the same timing.
    for (const ViewMotion& wanted : {grows, rises}) {
        const ViewMotion plain = ViewTransition::effective(wanted, true);
        EXPECT_EQ(plain, (ViewMotion{true, 1, false, wanted.timing}));
        EXPECT_EQ(ViewTransition::frameAt(plain, rest, 400, 0).rect, rest);
        EXPECT_EQ(ViewTransition::effective(wanted, false), wanted);
    }
}

// Coming in, the view takes a click at its resting place from the first frame, whatever the
// move: a plain fade draws the view itself fading in (and with reduced motion every move is one);
// a growing move plays a picture over it while the view under it is drawn fully transparent.
TEST(ViewTransition, AViewComingInTakesClicksFromItsFirstFrame)
{
    QWidget parent;
    parent.resize(300, 200);
    auto* button = new QPushButton(QStringLiteral("Undo"), &parent);
    button->setGeometry(50, 50, 100, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const auto opacity = [button] {
        const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(button->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };

    struct Case
    {
        const char* what;
        ViewMotion motion;
        bool reduceMotion;
        bool picture; // a picture plays the move over the view
    };
    const ViewMotion grows{true, 0.96, false, {300, QEasingCurve::OutQuad}};
    const ViewMotion fades{true, 1, false, {300, QEasingCurve::OutQuad}};
    for (const Case& c : {Case{"a fade", fades, false, false}, Case{"a growing move", grows, false, true},
                          Case{"a move with reduced motion", grows, true, false}}) {
        SCOPED_TRACE(c.what);
        EnvironmentValues env;
        env.reduceMotion = c.reduceMotion;
        QAbstractAnimation* in = ViewTransition::enter(button, c.motion, env);
        ASSERT_NE(in, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(ViewTransition::entering(button));
        EXPECT_EQ(opacity(), 0) << "the first frame";
        EXPECT_EQ(parent.findChild<ViewTransitionLayer*>() != nullptr, c.picture);
        const int before = clicks;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, before + 1) << "the click while it came in was lost";
        if (!c.picture) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return opacity() > 0 && opacity() < 1; }, 3000)) << "it fades in itself";
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ViewTransition::entering(button); }, 3000));
        EXPECT_EQ(button->graphicsEffect(), nullptr) << "the effect goes once the view is in";
        EXPECT_EQ(parent.findChild<ViewTransitionLayer*>(), nullptr);
    }

    // Going away leaves only the picture, which goes too; the view itself is the caller's.
    ASSERT_NE(ViewTransition::leave(button, grows, EnvironmentValues()), nullptr);
    delete button;
    EXPECT_NE(parent.findChild<ViewTransitionLayer*>(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&parent] { return !parent.findChild<ViewTransitionLayer*>(); }, 3000));

    // No timing: nothing moves.
    auto* other = new QWidget(&parent);
    other->setGeometry(0, 0, 10, 10);
    EXPECT_EQ(ViewTransition::enter(other, ViewMotion{true, 1, false, {0, QEasingCurve::Linear}}, EnvironmentValues()),
              nullptr);
}
