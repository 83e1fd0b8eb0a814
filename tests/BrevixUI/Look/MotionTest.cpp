/*
 * Checks how the reduced-motion and reduced-transparency settings change animations and the
 * painting of the bar. The environment is built by hand with reduced(), or read from
 * DesignEnvironment where a live widget is animated. Motion is followed from the plain choice of a
 * transition to what a real widget does; transparency is judged by pixels read from a rendered
 * image.
 */
#include "BrevixUI/Look/BarSurface.h"
#include "BrevixUI/Look/Motion.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <gtest/gtest.h>

#include <QAnimationGroup>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

EnvironmentValues reduced(bool motion, bool transparency = false)
{
    EnvironmentValues env;
    env.reduceMotion = motion;
    env.reduceTransparency = transparency;
    return env;
}

const MotionTransition slideUp{true, Qt::BottomEdge, {250, QEasingCurve::OutCubic}};

}

TEST(Motion, ReducedMotionFadesAndAppliesAtOnce)
{
    EXPECT_EQ(Motion::transition(slideUp, reduced(false)), slideUp);
    // The fade keeps the slide's own timing, 250 ms with OutCubic; only the movement is dropped.
    EXPECT_EQ(Motion::transition(slideUp, reduced(true)), MotionTransition::fade(slideUp.timing));
    const MotionSpec quick{120, QEasingCurve::Linear};
    EXPECT_EQ(Motion::animation(quick, reduced(false)), quick);
    EXPECT_EQ(Motion::animation(std::nullopt, reduced(false)), std::nullopt); // the caller's "none" stays
    EXPECT_EQ(Motion::animation(quick, reduced(true)), std::nullopt);
}

TEST(Motion, AChangedSettingAppliesAtTheNextUpdate)
{
    QWidget view;
    view.resize(100, 20);
    // Read afresh for each call, so a setting changed in between reaches the next one; a copy
    // taken once would miss it.
    auto env = [&] { return DesignEnvironment::values(&view); };

    QAbstractAnimation* moving = Motion::animate(&view, "pos", QPoint(30, 0), MotionSpec{}, env());
    ASSERT_NE(moving, nullptr);
    moving->stop();

    DesignEnvironment::setReduceMotion(&view, true);
    // A null result means nothing was started: the value is already set when the call returns,
    // without a turn of the event loop.
    EXPECT_EQ(Motion::animate(&view, "pos", QPoint(40, 0), MotionSpec{}, env()), nullptr);
    EXPECT_EQ(view.pos(), QPoint(40, 0));

    // A slide shown under reduced motion animates only the opacity.
    auto* group = qobject_cast<QAnimationGroup*>(Motion::showWith(&view, slideUp, env()));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->animationCount(), 1);
    EXPECT_EQ(qobject_cast<QPropertyAnimation*>(group->animationAt(0))->propertyName(), "opacity");
    group->stop();

    DesignEnvironment::setReduceMotion(&view, false);
    group = qobject_cast<QAnimationGroup*>(Motion::showWith(&view, slideUp, env()));
    EXPECT_EQ(group->animationCount(), 2);
    group->stop();
}

TEST(BarSurface, ReducedTransparencyIsSolidGreyInBothSchemes)
{
    // Rendered at 2x, as snapshots are; the last render is kept for a look.
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        for (bool reduce : {true, false}) {
            QImage image(QSize(120, 32) * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            EnvironmentValues env = reduced(false, reduce);
            env.colorScheme = scheme;
            {
                QPainter painter(&image);
                BarSurface::paint(painter, QRectF(0, 0, 120, 32), env);
            }
            // Pixels are read in device units: the 120 x 32 bar is 240 x 64 at 2x, so its middle
            // is (120, 32).
            const QColor centre = image.pixelColor(120, 32);
            if (reduce) {
                EXPECT_EQ(centre, QColor(33, 33, 33)) << int(scheme);
            } else {
                const QColor panel = ThemedColor(env.designKitTheme, true)("panel");
                // With 8 bits of alpha, 0.7 becomes 178 or 179 of 255, and undoing the
                // premultiplied colour can shift a channel by one; hence the tolerances.
                EXPECT_NEAR(centre.alphaF(), 0.7, 0.01);
                EXPECT_NEAR(centre.red(), panel.red(), 1);
                EXPECT_NEAR(centre.blue(), panel.blue(), 1);
            }
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0); // a capsule: the corners stay clear
            if (reduce) {
                // Two units in from the left end at mid-height, where the rounded end is already
                // filled.
                EXPECT_EQ(qAlpha(image.pixel(4, 32)), 255);
            }
            if (reduce && scheme == ColorScheme::light)
                image.save(QDir::temp().filePath("tessary-bar-surface-reduced.png"));
        }
    }
}
