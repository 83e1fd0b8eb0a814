#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/RailControls/SliderSnap.h"
#include "DesignKit/Controls/WheelPassesPickers.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The owner's value, what was written into it and the editing reports.
struct SliderOwner
{
    double value = 0;
    QList<double> writes;
    QList<bool> editing;
    MemoryDefaultsStore store;

    RailBinding<double> binding()
    {
        return {[this] { return value; }, [this](const double& v) {
                    value = v;
                    writes.append(v);
                }};
    }
    RailSlider::EditingChanged report()
    {
        return [this](bool on) { editing.append(on); };
    }
};

void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A double-click as the window system delivers it: press, release, double-click, release.
void doubleClick(QWidget* widget, QPoint at)
{
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

struct HapticCount
{
    int plays = 0;
    HapticCount()
    {
        Haptics::setPerformer([this](Haptics::Pattern) { ++plays; });
    }
    ~HapticCount() { Haptics::setPerformer({}); }
};

}

int knobFor(const RailSlider& slider, double value)
{
    return SliderSnap::position(value, slider.lower(), slider.upper(), slider.maximum());
}

TEST(RailSlider, EveryWriteGoesThroughTheSnappingBindingEveryTime)
{
    SliderOwner owner;
    RailSlider slider("Long edge", "0 pixels", owner.binding(), 0, 100, 2.0, owner.report(), std::nullopt, owner.store);
    for (auto [dragged, stored] : {std::pair(7.0, 8.0), {5.0, 6.0}, {6.0, 6.0}}) {
        slider.write(dragged);
        EXPECT_DOUBLE_EQ(owner.writes.last(), stored);
        EXPECT_EQ(slider.value(), knobFor(slider, stored)); // the knob sits on the stored step
    }
    EXPECT_EQ(owner.writes.size(), 3); // also when the value was already 6
    EXPECT_TRUE(owner.editing.isEmpty());

    for (std::optional<double> none : {std::optional<double>(), std::optional(0.0), std::optional(-1.0)}) {
        SliderOwner plain;
        RailSlider exact("Opacity", "", plain.binding(), 0, 1, none, plain.report(), std::nullopt, plain.store);
        exact.write(0.123456);
        EXPECT_DOUBLE_EQ(plain.value, 0.123456);
    }
}

TEST(RailSlider, TheEndsOfASteppedRangeStoreTheBoundOrTheLastWholeStep)
{
    SliderOwner owner;
    owner.value = 0.5;
    RailSlider slider("Quality", "50 %", owner.binding(), 0.1, 1, 0.3, owner.report(), std::nullopt, owner.store);
    slider.resize(200, 20);
    slider.show();
    send(&slider, QEvent::MouseButtonPress, QPoint(0, 10), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(owner.value, 0.1);
    send(&slider, QEvent::MouseButtonRelease, QPoint(0, 10), Qt::NoButton);
    send(&slider, QEvent::MouseButtonPress, QPoint(199, 10), Qt::LeftButton);
    EXPECT_NEAR(owner.value, 0.9, 1e-12);
    send(&slider, QEvent::MouseButtonRelease, QPoint(199, 10), Qt::NoButton);
    EXPECT_EQ(owner.editing, QList<bool>({true, false, true, false}));
}

TEST(RailSlider, KeysMoveAtLeastOneStepAndPageKeysTenWithoutEditingReports)
{
    SliderOwner owner;
    owner.value = 50;
    RailSlider slider("Long edge", "", owner.binding(), 0, 100, 2.0, owner.report(), std::nullopt, owner.store);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(owner.value, 52);
    QTest::keyClick(&slider, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(owner.value, 72);
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(owner.value, 70);

    // A step that does not divide the range still moves the value with every key.
    SliderOwner odd;
    odd.value = 0.1;
    RailSlider quality("Quality", "", odd.binding(), 0.1, 1, 0.3, odd.report(), std::nullopt, odd.store);
    for (double expected : {0.3, 0.6, 0.9}) {
        QTest::keyClick(&quality, Qt::Key_Right);
        EXPECT_NEAR(odd.value, expected, 1e-12);
    }
    EXPECT_TRUE(owner.editing.isEmpty());
    EXPECT_TRUE(odd.editing.isEmpty());
}

TEST(RailSlider, KeysStepOnTheReadoutsGridAndComeBackToTheVeryValue)
{
    // A continuous slider over 0.1 to 1 whose readout shows whole points, as the quality's does.
    SliderOwner owner;
    owner.value = 0.75;
    RailSlider slider("Quality", "", owner.binding(), 0.1, 1, std::nullopt, owner.report(), std::nullopt, owner.store);
    slider.setKeyGrid(0.01);
    const struct
    {
        Qt::Key there, back;
        double between;
    } pairs[] = {{Qt::Key_Right, Qt::Key_Left, 0.76}, {Qt::Key_Up, Qt::Key_Down, 0.76},
                 {Qt::Key_Left, Qt::Key_Right, 0.74}, {Qt::Key_PageUp, Qt::Key_PageDown, 0.85},
                 {Qt::Key_PageDown, Qt::Key_PageUp, 0.65}};
    for (const auto& pair : pairs) {
        QTest::keyClick(&slider, pair.there);
        EXPECT_EQ(owner.value, pair.between) << pair.there;
        EXPECT_EQ(slider.value(), knobFor(slider, pair.between)); // the knob follows
        QTest::keyClick(&slider, pair.back);
        EXPECT_EQ(owner.value, 0.75) << pair.there << " then " << pair.back; // exactly, not 0.74998
    }
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(owner.value, 1.0);
    QTest::keyClick(&slider, Qt::Key_Right); // at the end: nothing more is written
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(owner.value, 0.1);
    const qsizetype written = owner.writes.size();
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(owner.writes.size(), written);
    EXPECT_TRUE(owner.editing.isEmpty()); // keys send no editing reports

    // A value off the grid stays until a key moves it, then moves the number it shows by one.
    owner.value = 0.7512;
    slider.valueDidChange();
    EXPECT_EQ(owner.value, 0.7512);
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(owner.value, 0.74);
    owner.value = 0.74998;
    slider.valueDidChange();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(owner.value, 0.76);

    // Right to left, Left is the larger value, as the stock slider has it.
    slider.setLayoutDirection(Qt::RightToLeft);
    owner.value = 0.75;
    slider.valueDidChange();
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(owner.value, 0.76);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(owner.value, 0.75);
}

TEST(RailSlider, KeysInTheOwnersTermsStepWhatTheOwnerStores)
{
    // A slider whose position is not its value (the long edge's): the owner steps its own value.
    SliderOwner owner;
    QList<int> steps;
    RailSlider slider("Limit long edge", "", owner.binding(), 0, 1, std::nullopt, owner.report(), std::nullopt,
                      owner.store);
    slider.setKeySteps([&steps](int by) { steps.append(by); });
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(&slider, key);
    EXPECT_EQ(steps, QList<int>({1, -1, 10, -10, 1, -1}));
    EXPECT_TRUE(owner.writes.isEmpty()); // the knob's own move is written nowhere
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(owner.writes, QList<double>({1.0}));
}

TEST(RailSlider, ADoubleClickGoesHomeThroughTheSnappingBindingAfterOneTrackedClick)
{
    HapticCount haptics;
    struct Case
    {
        std::optional<double> step;
        double lower, upper, value;
        std::optional<double> home;
        std::optional<double> stored; // none: no write, no tap
    };
    for (const Case& c : {Case{std::nullopt, 0, 1, 0.3, 2.0, 1.0}, Case{0.1, 0, 1, 0.3, 0.62, 0.6},
                          Case{std::nullopt, 0, 1, 1.0, 2.0, std::nullopt},
                          Case{std::nullopt, 0, 1, 0.4, 0.4, std::nullopt},
                          Case{std::nullopt, 0, 1, 0.4, std::nullopt, std::nullopt}}) {
        SliderOwner owner;
        owner.value = c.value;
        RailSlider slider("Quality", "", owner.binding(), c.lower, c.upper, c.step, owner.report(), c.home, owner.store);
        slider.resize(200, 20);
        const int before = haptics.plays;
        send(&slider, QEvent::MouseButtonDblClick, QPoint(100, 10), Qt::LeftButton);
        send(&slider, QEvent::MouseButtonRelease, QPoint(100, 10), Qt::NoButton);
        if (c.stored) {
            ASSERT_EQ(owner.writes.size(), 1);
            EXPECT_NEAR(owner.writes[0], *c.stored, 1e-12);
            EXPECT_EQ(haptics.plays, before + 1);
            EXPECT_EQ(slider.value(), knobFor(slider, *c.stored));
        } else {
            EXPECT_TRUE(owner.writes.isEmpty());
            EXPECT_EQ(haptics.plays, before);
        }
        EXPECT_TRUE(owner.editing.isEmpty()); // the home action is not tracked
    }

    // With the tap switched off the value still goes home.
    SliderOwner quiet;
    quiet.store.setBool("trackpadFeedback", false);
    RailSlider slider("Quality", "", quiet.binding(), 0, 1, std::nullopt, quiet.report(), 0.6, quiet.store);
    const int before = haptics.plays;
    slider.goHome();
    EXPECT_DOUBLE_EQ(quiet.value, 0.6);
    EXPECT_EQ(haptics.plays, before);
}

TEST(RailSlider, AnExactHomeIsStoredByTheOwnerNotThroughTheSnappingBinding)
{
    HapticCount haptics;
    SliderOwner owner;
    owner.value = 0.3;
    double stored = 0.3; // the owner's own value, which the binding rounds to tenths
    const double home = 0.437;
    RailSlider slider("Quality", "", owner.binding(), 0, 1, 0.1, owner.report(), 0.9, owner.store);
    slider.setExactHome({[&] { return stored == home; }, [&] { stored = home; }});
    slider.resize(200, 20);
    for (int press = 0; press < 2; ++press) {
        send(&slider, QEvent::MouseButtonDblClick, QPoint(100, 10), Qt::LeftButton);
        send(&slider, QEvent::MouseButtonRelease, QPoint(100, 10), Qt::NoButton);
    }
    EXPECT_EQ(stored, home);
    EXPECT_TRUE(owner.writes.isEmpty()); // neither resetsTo nor the grid took part
    EXPECT_EQ(haptics.plays, 1);         // the second double-click found it home
    EXPECT_TRUE(owner.editing.isEmpty());
}

TEST(RailSlider, ADoubleClickSendsOnePairAndAThirdClickTracksAgain)
{
    SliderOwner owner;
    RailSlider slider("Quality", "", owner.binding(), 0, 1, std::nullopt, owner.report(), 0.6, owner.store);
    slider.resize(200, 20);
    slider.show();
    doubleClick(&slider, QPoint(20, 10));
    EXPECT_EQ(owner.editing, QList<bool>({true, false}));
    EXPECT_DOUBLE_EQ(owner.value, 0.6);
    send(&slider, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton);
    send(&slider, QEvent::MouseButtonRelease, QPoint(20, 10), Qt::NoButton);
    EXPECT_EQ(owner.editing, QList<bool>({true, false, true, false}));

    // A drag cut short by hiding still closes its bracket.
    send(&slider, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton);
    slider.hide();
    EXPECT_EQ(owner.editing, QList<bool>({true, false, true, false, true, false}));
}

TEST(RailSlider, SpokenAndLookedAtAsItsOwnerSays)
{
    SliderOwner owner;
    owner.value = 0.8;
    QWidget surroundings;
    auto* slider = new RailSlider("Quality", "80 percent, high", owner.binding(), 0.1, 1, std::nullopt,
                                  owner.report(), std::nullopt, owner.store, &surroundings);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(slider);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::Slider);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Quality");
    EXPECT_EQ(spoken->text(QAccessible::Value), "80 percent, high");
    slider->setSpoken("60 percent, balanced");
    EXPECT_EQ(spoken->text(QAccessible::Value), "60 percent, balanced");
    ASSERT_TRUE(spoken->valueInterface());
    EXPECT_DOUBLE_EQ(spoken->valueInterface()->currentValue().toDouble(), 0.8);

    EXPECT_EQ(slider->height(), 20);
    EXPECT_EQ(Tip::of(slider)->content().exemption, RailSlider::exemption);
    EXPECT_TRUE(noSilentControlHere(&surroundings));

    surroundings.setEnabled(false);
    EXPECT_FALSE(slider->isEnabled());
    surroundings.setEnabled(true);

    // A new range moves the knob to where the value now is.
    const int before = slider->value();
    slider->setRange(0, 2);
    EXPECT_NE(slider->value(), before);
    EXPECT_EQ(slider->value(), knobFor(*slider, 0.8));
    EXPECT_TRUE(owner.writes.isEmpty());
}

TEST(RailSlider, TheWheelPassesOverTheKnobToWhatHoldsIt)
{
    // The application's rule for every picker, as the application installs it.
    WheelPassesPickers::install();
    SliderOwner owner;
    owner.value = 50;
    RailSlider slider("Long edge", "0 pixels", owner.binding(), 0, 100, 1.0, owner.report(), std::nullopt, owner.store);
    slider.resize(200, 24);
    const int knob = slider.value();
    const QPointF at(100, 12);
    QWheelEvent wheel(at, slider.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    // Left unaccepted, a wheel from the window system goes on to the parents: the rail scrolls.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_TRUE(owner.writes.isEmpty());
    EXPECT_EQ(slider.value(), knob);
    // The keys still move it.
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_FALSE(owner.writes.isEmpty());
}

namespace {

// The slider drawn alone at 2x on a dark ground.
QImage drawnTwice(QWidget& slider)
{
    QImage image(slider.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(0x2C, 0x2C, 0x31));
    slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}

// The knob is the design's: a white disc 14 across over the groove, not the toolkit's grey square
// handle; its corners are the ground, its middle white, and a shadow lies under it.
TEST(RailSlider, TheKnobIsTheDesignsWhiteDisc)
{
    SliderOwner owner;
    owner.value = 0.5;
    RailSlider slider("Quality", "50 percent", owner.binding(), 0, 1, std::nullopt, owner.report(), std::nullopt,
                      owner.store);
    slider.resize(200, 20);
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    option.sliderValue = slider.value();
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    EXPECT_EQ(handle.width(), 14);
    const QImage image = drawnTwice(slider);
    const QPoint middle = handle.center() * 2 + QPoint(1, 1);
    EXPECT_EQ(image.pixelColor(middle), QColor(Qt::white));
    // The disc's corners: no white square around it.
    for (const QPoint corner : {QPoint(handle.left(), handle.center().y() - 6), QPoint(handle.right(), handle.center().y() - 6)}) {
        const QColor c = image.pixelColor(corner * 2);
        EXPECT_LT(c.lightness(), 200) << corner.x() << "," << corner.y();
    }
    // Under the disc, its shadow: darker than the ground.
    const QColor below = image.pixelColor(handle.center().x() * 2, (handle.center().y() + 8) * 2);
    EXPECT_LT(below.lightness(), QColor(0x2C, 0x2C, 0x31).lightness() + 2);
}

namespace {

// What a slider draws at 1x on a dark ground: its knob (the longest run of white across any of
// its rows: the disc's diameter), where the knob's centre is, and the groove's thickness at its
// far left, away from the knob.
struct DrawnSlider
{
    int knob = 0;
    double knobCentre = 0;
    int track = 0;
};

bool isWhite(const QColor& c)
{
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

DrawnSlider drawn(QWidget& slider)
{
    const QColor ground(0x2C, 0x2C, 0x31);
    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    DrawnSlider d;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            int run = 0;
            while (x + run < image.width() && isWhite(image.pixelColor(x + run, y)))
                ++run;
            if (run > d.knob) {
                d.knob = run;
                d.knobCentre = x + run / 2.0;
            }
            x += run + 1;
        }
        d.track += image.pixelColor(3, y) != ground;
    }
    return d;
}

}

class RailSliderAtTextSize : public ::testing::TestWithParam<double> {};

// The knob, its groove and the slider's height grow with the words around it, live, by the
// scale a glyph beside the words grows by; the pointer works with the grown knob: a press on its
// edge holds it where it is, a drag from there moves it by the pointer's travel over the grown
// knob's travel, a press on the groove brings it under the pointer, and a double-click on it goes home.
TEST_P(RailSliderAtTextSize, TheKnobItsGrooveAndItsHeightGrowWithTheTextAndItsEdgeHoldsTheKnob)
{
    const double factor = GetParam() / 100;
    HapticCount haptics;
    SliderOwner owner;
    owner.value = 0.5;
    // Among dark surroundings, as the dark scheme gives them, so that only the knob is white.
    QWidget surroundings;
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3C));
    dark.setColor(QPalette::Window, QColor(0x2C, 0x2C, 0x31));
    surroundings.setPalette(dark);
    RailSlider slider("Quality", "50 percent", owner.binding(), 0, 1, std::nullopt, owner.report(), 0.25, owner.store,
                      &surroundings);
    slider.resize(300, slider.height());
    surroundings.show();
    const DrawnSlider at100 = drawn(slider);
    ASSERT_EQ(at100.knob, 14);
    ASSERT_GT(at100.track, 2);

    // The text size changes while the slider is shown.
    owner.store.setDouble(TextScale::key, GetParam());
    EXPECT_EQ(slider.height(), TextScale::glyphSideAt(RailSlider::sliderHeight, GetParam()));
    const DrawnSlider grown = drawn(slider);
    EXPECT_NEAR(grown.knob, at100.knob * factor, 1) << "knob";
    EXPECT_NEAR(grown.track, at100.track * factor, 2) << "groove";
    EXPECT_GE(slider.height(), grown.knob + 4) << "the knob and its ring cut at the slider's edge";
    EXPECT_NEAR(grown.knobCentre, 300 / 2.0, 1.5) << "the knob left the middle of its travel";

    const int mid = slider.height() / 2;
    for (const int side : {-1, 1}) {
        const QPoint edge(int(grown.knobCentre + side * 0.4 * grown.knob), mid);
        send(&slider, QEvent::MouseButtonPress, edge, Qt::LeftButton);
        send(&slider, QEvent::MouseButtonRelease, edge, Qt::NoButton);
        EXPECT_TRUE(owner.writes.isEmpty()) << "a press on the knob's " << (side < 0 ? "left" : "right") << " edge moved it";
        EXPECT_DOUBLE_EQ(owner.value, 0.5);
    }
    EXPECT_EQ(owner.editing, QList<bool>({true, false, true, false}));

    // From its edge the knob follows the pointer: 40 points of travel over a groove of
    // 300 less the grown knob.
    const QPoint edge(int(grown.knobCentre + 0.4 * grown.knob), mid);
    send(&slider, QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(&slider, QEvent::MouseMove, edge + QPoint(40, 0), Qt::LeftButton);
    send(&slider, QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
    EXPECT_NEAR(owner.value, 0.5 + 40 / (300 - grown.knob * 1.0), 0.006);
    EXPECT_NEAR(drawn(slider).knobCentre, grown.knobCentre + 40, 1.5);

    // Away from the knob a press brings it under the pointer.
    const int far = int(grown.knob) + 20;
    send(&slider, QEvent::MouseButtonPress, QPoint(far, mid), Qt::LeftButton);
    send(&slider, QEvent::MouseButtonRelease, QPoint(far, mid), Qt::NoButton);
    EXPECT_NEAR(drawn(slider).knobCentre, far, 1.5);

    // A double-click on the grown knob still goes home.
    const int before = haptics.plays;
    doubleClick(&slider, QPoint(far + int(0.4 * grown.knob), mid));
    EXPECT_DOUBLE_EQ(owner.value, 0.25);
    EXPECT_EQ(haptics.plays, before + 1);
    EXPECT_EQ(owner.editing.size() % 2, 0) << "an editing report left open";

    // Back at 100 % it is the slider it was.
    owner.store.setDouble(TextScale::key, 100);
    EXPECT_EQ(slider.height(), RailSlider::sliderHeight);
    EXPECT_EQ(drawn(slider).knob, at100.knob);
}

INSTANTIATE_TEST_SUITE_P(Steps, RailSliderAtTextSize, ::testing::ValuesIn(TextScale::steps),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(int(info.param));
                         });
