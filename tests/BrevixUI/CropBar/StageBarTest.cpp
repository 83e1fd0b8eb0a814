/*
 * Tests the bars laid over or beside the stage: how a docked flag reaches nested widgets, how the
 * capsule is painted, how the spring and the fade run, and which colours each button state takes.
 * The painting tests draw onto a clear image and read alpha back, so a pixel shows whether
 * anything was drawn there. Spring and colour checks call plain functions, while the fade test
 * needs a shown window and a running event loop.
 */
#include "BrevixUI/CropBar/CropBar.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/StageBar.h"
#include "BrevixUI/CropBar/StageBarMotion.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The lookup climbs from a widget through its parents and stops at the first one holding a value.
// With outer true and inner false, control reads false while outer still reads true. A null widget
// reads as floating.
TEST(StageBar, DockedFlagIsInheritedFromTheNearestBarThatSetsIt)
{
    QWidget window;
    auto* outer = new QWidget(&window);
    auto* inner = new QWidget(outer);
    auto* control = new QWidget(inner);
    EXPECT_FALSE(barDocked(control)); // nobody sets it: floating
    setBarDocked(outer, true);
    EXPECT_TRUE(barDocked(control));
    setBarDocked(inner, false);
    EXPECT_FALSE(barDocked(control));
    EXPECT_TRUE(barDocked(outer));
    // Clearing is not the same as setting false: false ends the climb at inner, while an empty
    // value lets it go on to outer, which says true.
    setBarDocked(inner, std::nullopt);
    EXPECT_TRUE(barDocked(control));
    EXPECT_FALSE(barDocked(nullptr));
}

QImage painted(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill an alpha of 0 would prove
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The end radius is half the shorter side. At 200 x 40 it is 20, with end centres at (20, 20) and
// (180, 20); pixel (3, 3) lies about 23 from the nearer centre, so it stays clear. The tall
// capsule checks that the radius follows the width once that is the shorter side.
TEST(StageBar, CapsuleHasHalfCircleEndsOfTheShorterSide)
{
    const QColor fill = QColor::fromRgbF(0, 0, 0, 0.549f);
    const QImage wide = painted({200, 40}, [&](QPainter& p) { stageBarCapsule(p, QRectF(0, 0, 200, 40), fill); });
    EXPECT_EQ(qAlpha(wide.pixel(100, 20)), fill.alpha());
    EXPECT_EQ(qAlpha(wide.pixel(20, 20)), fill.alpha()); // the end's centre
    EXPECT_EQ(qAlpha(wide.pixel(3, 3)), 0);              // outside the round end
    EXPECT_EQ(qAlpha(wide.pixel(196, 36)), 0);
    const QImage tall = painted({40, 200}, [&](QPainter& p) { stageBarCapsule(p, QRectF(0, 0, 40, 200), fill); });
    EXPECT_EQ(qAlpha(tall.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(tall.pixel(20, 100)), fill.alpha());
    // A rectangle without width gives an empty path rather than a degenerate shape.
    EXPECT_TRUE(stageBarCapsulePath(QRectF(0, 0, 0, 40)).isEmpty());
}

TEST(StageBar, FloatingBarLiesOnTheCapsuleAndItsButtonsReadFloating)
{
    MemoryDefaultsStore store;
    CropBarHooks hooks;
    hooks.crop = [] { return CropChoice::centred(); };
    hooks.setCrop = [](const CropChoice&) {};
    CropBar floating(hooks, false, store);
    CropBar docked(hooks, true, store);
    for (CropBar* bar : {&floating, &docked})
        bar->resize(bar->sizeHint());
    EXPECT_FALSE(barDocked(floating.button(CropBarPart::centre)));
    EXPECT_TRUE(barDocked(docked.button(CropBarPart::centre)));
    // Between the padding and the first button, halfway down: the capsule, or nothing when docked.
    const auto grabbed = [](CropBar& bar) {
        // Drawn over nothing: no window background, so what the bar leaves clear stays clear.
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering blends over what the image already holds, so it must start clear for the alpha
        // readings below to come from the bar alone.
        image.fill(Qt::transparent);
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage f = grabbed(floating);
    const QImage d = grabbed(docked);
    // Halfway across and one pixel below the top, where a capsule's edge is straight, so its round
    // ends play no part.
    const QPoint edge(f.width() / 2, 1);
    const QColor onMedia = DesignEnvironment::values(&floating).colors()(QStringLiteral("onMedia"));
    EXPECT_NEAR(qAlpha(f.pixel(edge)), onMedia.alpha(), 2);
    EXPECT_EQ(qAlpha(f.pixel(0, 0)), 0);
    EXPECT_NE(f.pixel(edge), d.pixel(edge));
}

// The tuned spring passes its end by less than 2 percent and is within 0.001 of it at the settle
// time, about 0.464 s. Sampling every 0.005 s gives some 93 points, close enough together to catch
// the peak.
TEST(StageBarMotion, SpringStartsAtRestOvershootsALittleAndSettles)
{
    using namespace StageBarMotion;
    EXPECT_EQ(springPosition(0, springResponse, springDamping), 0);
    const double settle = springSettleSeconds(springResponse, springDamping);
    EXPECT_NEAR(settle, 0.464, 0.01);
    EXPECT_NEAR(springPosition(settle, springResponse, springDamping), 1, 0.001);
    double peak = 0;
    for (double t = 0; t <= settle; t += 0.005)
        peak = std::max(peak, springPosition(t, springResponse, springDamping));
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.02);
    // Critically damped: never past the end.
    for (double t = 0; t <= 1; t += 0.01)
        EXPECT_LE(springPosition(t, springResponse, 1.0), 1.0);
    // The spring itself may still be up to 0.001 off when time runs out; the easing curve must
    // land on exactly 1.
    EXPECT_EQ(spring().valueForProgress(1), 1);
}

TEST(StageBarMotion, FadeEndsHiddenOrShownAndReducedMotionActsAtOnce)
{
    QWidget window;
    window.resize(100, 100);
    auto* bar = new QWidget(&window);
    bar->hide();
    // A widget counts as visible only when its window is shown too. The bar was hidden explicitly
    // beforehand, so showing the window does not bring it up.
    window.show();
    int finished = 0;
    // With reduced motion the change and its callback happen inside the call, so the checks below
    // need no waiting.
    StageBarMotion::fade(bar, true, true, [&] { ++finished; });
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(bar->graphicsEffect());

    StageBarMotion::fade(bar, false, false, [&] { ++finished; });
    EXPECT_TRUE(StageBarMotion::isFading(bar));
    EXPECT_TRUE(bar->isVisible()); // still on screen while it fades
    // Turned round halfway: the fade out never finishes, the fade in does.
    StageBarMotion::fade(bar, true, false, [&] { finished += 10; });
    ASSERT_TRUE(waitFor([&] { return !StageBarMotion::isFading(bar); }, 3000));
    // The 11 is 1 from the reduced-motion call plus 10 from the fade in. Had the interrupted fade
    // out also reported, it would be 12.
    EXPECT_EQ(finished, 11);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(StageBarMotion::opacity(bar), 1.0);

    StageBarMotion::fade(bar, false, false);
    ASSERT_TRUE(waitFor([&] { return bar->isHidden(); }, 3000));
    // The opacity effect goes away with the fade in either direction, once the bar is hidden as
    // well as once it is shown.
    EXPECT_FALSE(bar->graphicsEffect());
}

}

namespace {

// The bar's colour table, tried from the top: tinted, docked, floating; menus and the turn control.
TEST(CropBarColours, EachLookTakesItsRowOfTheTable)
{
    const ThemedColor colours(Theme::defaultTheme(), true);
    const QColor text1 = colours(QStringLiteral("text1"));
    const QColor text2 = colours(QStringLiteral("text2"));
    const QColor rest = colours(QStringLiteral("controlRest"));
    const QColor green = CropBarColours::confirm();
    const auto white = [](double a) { return QColor::fromRgbF(1, 1, 1, float(a)); };
    struct Case
    {
        const char* what;
        CropBarLook look;
        bool tinted, docked, on;
        double hot;
        QColor glyph;
        QColor circle; // alpha 0 when clear
    };
    // Each row sets flags that a later rule would also match, to pin the order. The first is
    // tinted, docked and on, yet shows the tint; docked gives the same colours for hot as for on;
    // a menu keeps a clear circle even when hot.
    const QList<Case> cases{
        {"tinted", CropBarLook::button, true, true, true, 0, Qt::white, green},
        {"tinted hot", CropBarLook::button, true, false, false, 1, Qt::white, QColor(47, 179, 80)},
        {"docked hot", CropBarLook::button, false, true, false, 1, text1, rest},
        {"docked on", CropBarLook::button, false, true, true, 0, text1, rest},
        {"docked", CropBarLook::button, false, true, false, 0, text2, Qt::transparent},
        {"floating on and hot", CropBarLook::button, false, false, true, 1, QColor(26, 26, 26), white(0.88)},
        {"floating on", CropBarLook::button, false, false, true, 0, QColor(26, 26, 26), Qt::white},
        {"floating hot", CropBarLook::button, false, false, false, 1, Qt::white, white(0.28)},
        {"floating", CropBarLook::button, false, false, false, 0, white(0.78), Qt::transparent},
        {"menu docked", CropBarLook::menu, false, true, false, 1, text2, Qt::transparent},
        {"menu floating", CropBarLook::menu, false, false, false, 1, white(0.851), Qt::transparent},
        {"turning docked", CropBarLook::turn, false, true, true, 0, text1, rest},
        {"turning floating", CropBarLook::turn, false, false, true, 0, Qt::white, white(0.28)},
        {"turn closed floating", CropBarLook::turn, false, false, false, 0, white(0.851), Qt::transparent},
    };
    // Two fully clear colours match whatever their hidden red, green and blue. Otherwise each
    // channel may differ by 1, since fractions round to 8 bits: 0.28 of 255 is 71.4.
    const auto same = [](const QColor& a, const QColor& b) {
        if (a.alpha() == 0 && b.alpha() == 0)
            return true;
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
            && std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
    };
    for (const Case& c : cases) {
        const CropBarInk ink = CropBarColours::ink(c.look, c.tinted ? std::optional<QColor>(green) : std::nullopt,
                                                   c.docked, c.on, c.hot, colours);
        EXPECT_TRUE(same(ink.glyph, c.glyph)) << c.what << " glyph " << ink.glyph.name(QColor::HexArgb).toStdString();
        EXPECT_TRUE(same(ink.circle, c.circle)) << c.what << " circle " << ink.circle.name(QColor::HexArgb).toStdString();
    }
}

}
