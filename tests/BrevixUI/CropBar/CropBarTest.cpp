#include "BrevixUI/CropBar/CropBar.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/PanelText.h"
#include "BrevixUI/CropBar/StraightenSliderView.h"
#include "BrevixUI/CropBar/TurnPanelView.h"
#include "BrevixUI/CropStage/CropOverlay.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Preferences/HapticPrefs.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/RailControls/SliderKnob.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Owner
{
    CropChoice crop{0.2, 0.7, CropChoice::Fit::fit, 0.5};
    bool searching = false;
    int backs = 0;
    int closes = 0;
    std::optional<CropChoice> appliedToAll;
    std::optional<SizeShape> picked;

    CropBarHooks hooks(bool offersShape)
    {
        CropBarHooks h;
        h.crop = [this] { return crop; };
        h.setCrop = [this](const CropChoice& c) { crop = c; };
        h.batchCount = [] { return 3; };
        h.onBack = [this] { ++backs; };
        h.onClose = [this] { ++closes; };
        h.onApplyToAll = [this](const CropChoice& c) { appliedToAll = c; };
        h.searchIsFocused = [this] { return searching; };
        if (offersShape) {
            h.ownShape = [] { return SizeShape::custom; };
            h.onPickOwnShape = [this](SizeShape s) { picked = s; };
        }
        return h;
    }
};

TEST(CropBar, ClicksReachTheOwnerAndEditTheCropItReads)
{
    MemoryDefaultsStore store;
    Owner owner;
    CropBar bar(owner.hooks(true), true, store);
    bar.show();
    QTest::mouseClick(bar.button(CropBarPart::fitFill), Qt::LeftButton);
    EXPECT_EQ(owner.crop.fit, CropChoice::Fit::fill);
    EXPECT_EQ(bar.button(CropBarPart::fitFill)->symbol(), "rectangle.fill");
    QTest::mouseClick(bar.button(CropBarPart::applyToAll), Qt::LeftButton);
    EXPECT_EQ(owner.appliedToAll, owner.crop);
    EXPECT_EQ(bar.button(CropBarPart::applyToAll)->accessibleName(), "Apply to all 3");
    QTest::mouseClick(bar.button(CropBarPart::reset), Qt::LeftButton);
    EXPECT_EQ(owner.crop, CropChoice::centred());
    QTest::mouseClick(bar.button(CropBarPart::back), Qt::LeftButton);
    QTest::mouseClick(bar.button(CropBarPart::apply), Qt::LeftButton);
    EXPECT_EQ(owner.backs, 1);
    EXPECT_EQ(owner.closes, 1);
    EXPECT_EQ(bar.button(CropBarPart::back)->accessibleName(), "Back");

    // Custom sits first and is not choosable: the second row is Auto.
    bar.pickShape(0);
    EXPECT_FALSE(owner.picked);
    bar.pickShape(2);
    EXPECT_EQ(owner.picked, SizeShape::square);
    bar.pickGuide(4);
    EXPECT_EQ(store.stringValue(CropOverlays::storageKey), "diagonal");
}

TEST(CropBar, EscapeAppliesExceptWhileTheSearchFieldHasFocus)
{
    MemoryDefaultsStore store;
    Owner owner;
    QWidget window;
    auto* bar = new CropBar(owner.hooks(false), true, store, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(owner.closes, 1);

    owner.searching = true;
    bar->refresh();
    EXPECT_FALSE(bar->button(CropBarPart::apply)->isEnabled());
    QTest::keyClick(&window, Qt::Key_Escape);
    bar->trigger(CropBarPart::apply);
    EXPECT_EQ(owner.closes, 1);

    owner.searching = false;
    bar->refresh();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(owner.closes, 2);
}

TEST(CropBar, TheTurnControlOpensThePanelAndClosingItEndsTurning)
{
    MemoryDefaultsStore store;
    Owner owner;
    CropBar bar(owner.hooks(false), true, store);
    bar.show();
    QTest::mouseClick(bar.button(CropBarPart::turn), Qt::LeftButton);
    ASSERT_TRUE(bar.isTurning());
    ASSERT_TRUE(bar.turnPanel());
    EXPECT_TRUE(bar.button(CropBarPart::turn)->isOn());
    EXPECT_EQ(bar.turnPanel()->width(), 340);
    bar.turnPanel()->window()->close();
    ASSERT_TRUE(waitFor([&] { return !bar.isTurning(); }, 2000));
    EXPECT_FALSE(bar.button(CropBarPart::turn)->isOn());
}

// How many pixels of `widget`, as it paints now, are the focus ring's accent.
int accentPixels(QWidget* widget)
{
    const QColor accent = DesignEnvironment::values(widget).colors().accent();
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == accent.rgb();
    return count;
}

// Tab walks the bar's controls in their order, each showing the ring; Space on the turn control
// opens the panel with the keys on its first button, Tab goes on inside it, and Escape closes it
// (applying nothing) with the keys back on the turn control.
TEST(CropBar, TheKeyboardWalksTheBarAndTakesTheTurnPanelsKeysWithIt)
{
    MemoryDefaultsStore store;
    Owner owner;
    QWidget window;
    auto* bar = new CropBar(owner.hooks(true), true, store, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    bar->button(CropBarPart::back)->setFocus(Qt::TabFocusReason);
    const QList<CropBarPart> order{CropBarPart::back,  CropBarPart::shapeMenu,  CropBarPart::fitFill,
                                   CropBarPart::centre, CropBarPart::reset,     CropBarPart::turn,
                                   CropBarPart::guideMenu, CropBarPart::applyToAll, CropBarPart::apply};
    for (qsizetype i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(int(i));
        CropBarButton* control = bar->button(order[i]);
        ASSERT_EQ(QApplication::focusWidget(), control);
        EXPECT_GT(accentPixels(control), 20) << "no focus ring";
        if (i + 1 < order.size())
            QTest::keyClick(control, Qt::Key_Tab);
    }
    EXPECT_EQ(accentPixels(bar->button(CropBarPart::back)), 0) << "a ring without the keyboard";

    CropBarButton* turn = bar->button(CropBarPart::turn);
    turn->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(turn, Qt::Key_Space);
    ASSERT_TRUE(bar->isTurning());
    ASSERT_TRUE(bar->turnPanel());
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->accessibleName() == "Turn right"; }, 3000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Turn left");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !bar->isTurning(); }, 3000));
    // The window's keyboard is the control's again (the offscreen test platform leaves no window
    // active once a pop-up closed; a desktop activates the window again).
    EXPECT_EQ(window.focusWidget(), turn);
    EXPECT_EQ(owner.closes, 0);
    EXPECT_FALSE(turn->isOn());

    // Return opens it as well.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(turn, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return bar->isTurning() && QApplication::focusWidget() != turn; }, 3000));
    bar->setTurning(false);
}

TEST(CropBar, ForcedTipShowsAButtonHot)
{
    MemoryDefaultsStore store;
    Owner owner;
    CropBar bar(owner.hooks(false), true, store);
    EXPECT_FALSE(bar.button(CropBarPart::apply)->isHot());
    Tip::setForcedTip(&bar, QStringLiteral("Apply"));
    EXPECT_TRUE(bar.button(CropBarPart::apply)->isHot());
    EXPECT_FALSE(bar.button(CropBarPart::back)->isHot());
}

struct PanelOwner
{
    QList<double> sent;
    QList<bool> gestures;
    QList<Orientation> turns;

    TurnPanelView::Hooks hooks()
    {
        return {[this](Orientation o) { turns.append(o); }, [this](double a) { sent.append(a); },
                [this](bool on) { gestures.append(on); }};
    }
};

TEST(TurnPanel, KeyRunIsOneGestureAndStepsLeaveLevel)
{
    MemoryDefaultsStore store;
    PanelOwner owner;
    TurnPanelView panel(Orientation(), 0, owner.hooks(), store);
    panel.slider()->setKeyRunInterval(150);
    panel.slider()->keyStep(1);
    panel.slider()->keyStep(1);
    EXPECT_EQ(owner.gestures, QList<bool>{true});
    EXPECT_EQ(owner.sent, (QList<double>{0.3, 0.4}));
    EXPECT_EQ(panel.readout(), "+ 0.4");
    ASSERT_TRUE(waitFor([&] { return owner.gestures.size() == 2; }, 3000));
    EXPECT_EQ(owner.gestures, (QList<bool>{true, false}));

    // A drag overlapping nothing: one start at the press, one end at the release.
    panel.resize(340, 80);
    panel.show();
    StraightenSliderView* slider = panel.slider();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
    EXPECT_EQ(owner.gestures, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(owner.sent.last(), -45);
    EXPECT_EQ(panel.readout(), QString::fromUtf8("\u2212 45.0"));

    // An assistive adjustment moves the angle without a gesture.
    panel.slider()->adjust(1);
    EXPECT_EQ(owner.sent.last(), -44.9);
    EXPECT_EQ(owner.gestures.size(), 4);
}

// A click on the knob gives it the keys and leaves its angle alone (beside its centre as much as
// on it), so the key run after it steps from where the knob stood: from level, every step shows.
// A drag from the knob moves it by the pointer's travel; a press on the track brings it there.
TEST(TurnPanel, AClickOnTheKnobKeepsItsAngleAndTheKeysStepOnFromThere)
{
    MemoryDefaultsStore store;
    PanelOwner owner;
    TurnPanelView panel(Orientation(), 0, owner.hooks(), store);
    panel.resize(340, 80);
    panel.show();
    StraightenSliderView* slider = panel.slider();
    slider->setKeyRunInterval(100);
    const int y = slider->height() / 2;
    const int w = slider->width();
    const int knob = int(StraightenSlider::knobCentre(w, 0));
    for (const int beside : {-5, -1, 3}) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(knob + beside, y));
        EXPECT_EQ(panel.shownAngle(), 0) << beside;
    }
    EXPECT_TRUE(owner.sent.isEmpty());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(owner.sent, (QList<double>{0.3, 0.4, 0.5}));
    EXPECT_EQ(panel.readout(), "+ 0.5");

    const double from = StraightenSlider::knobCentre(w, 0.5);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(int(from) + 4, y));
    EXPECT_EQ(owner.sent.last(), 0.5);
    QTest::mouseMove(slider, QPoint(int(from) + 24, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(int(from) + 24, y));
    EXPECT_DOUBLE_EQ(panel.shownAngle(), StraightenSlider::angleAt(from + 20, w));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(2, y));
    EXPECT_EQ(panel.shownAngle(), -45);
}

TEST(TurnPanel, DoubleClickResetsToLevelAndButtonsSendOrientations)
{
    MemoryDefaultsStore store;
    PanelOwner owner;
    TurnPanelView panel(Orientation(3, false), 5, owner.hooks(), store);
    panel.resize(340, 80);
    panel.show();
    QTest::mouseDClick(panel.slider(), Qt::LeftButton, {}, QPoint(20, panel.slider()->height() / 2));
    EXPECT_EQ(panel.shownAngle(), 0);
    EXPECT_EQ(owner.sent.last(), 0);
    panel.setStraighten(0);
    EXPECT_TRUE(panel.angles().authored().pending().isEmpty());

    panel.press(TurnButton::turnRight);
    EXPECT_EQ(owner.turns.last(), Orientation(0, false));
}

TEST(TurnPanel, ArrivingAtLevelAndResettingFromAnAngleTickOnceEach)
{
    MemoryDefaultsStore store;
    int ticks = 0;
    Haptics::setPerformer([&](Haptics::Pattern) { ++ticks; });
    PanelOwner owner;
    TurnPanelView panel(Orientation(), 10, owner.hooks(), store);
    panel.resize(340, 80);
    panel.show();
    StraightenSliderView* slider = panel.slider();
    const int y = slider->height() / 2;
    const int centre = slider->width() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, y)); // to -45: no tick
    QTest::mouseMove(slider, QPoint(centre, y));                 // level: the tick
    QTest::mouseMove(slider, QPoint(centre, y));                 // still level: none
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(centre, y));
    EXPECT_EQ(panel.shownAngle(), 0);
    EXPECT_EQ(ticks, 1);

    // A double-click whose press lands away from level ticks as it resets; one at level does not.
    QTest::mouseDClick(slider, Qt::LeftButton, {}, QPoint(2, y));
    EXPECT_EQ(panel.shownAngle(), 0);
    EXPECT_EQ(ticks, 2);
    QTest::mouseDClick(slider, Qt::LeftButton, {}, QPoint(centre, y));
    EXPECT_EQ(ticks, 2);

    // The preference turned off: the same drag plays nothing.
    store.setBool(HapticPrefs::key, false);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(slider, QPoint(centre, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(centre, y));
    EXPECT_EQ(ticks, 2);
    Haptics::setPerformer({});
}

// The straighten knob is the rail sliders' white disc, its focus ring included: over the slider's
// own track (drawn with the knob at the far end), the knob at -45 is what SliderKnob paints there.
TEST(TurnPanel, TheStraightenKnobIsTheRailSlidersKnob)
{
    MemoryDefaultsStore store;
    double angle = 45;
    StraightenSliderView slider({[&] { return angle; }, [&](double a) { angle = a; }, {}, {}}, store);
    slider.resize(200, int(StraightenSlider::height));
    const auto drawn = [&slider] {
        QImage image(slider.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(QColor(0x2C, 0x2C, 0x31));
        slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QColor accent = DesignEnvironment::values(&slider).colors().accent();
    slider.show();
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "unfocused");
        if (focused) {
            slider.activateWindow();
            slider.setFocus();
            ASSERT_TRUE(waitFor([&] { return slider.hasFocus(); }, 3000));
        }
        angle = 45;
        QImage expected = drawn();
        {
            QPainter painter(&expected);
            SliderKnob::paint(painter, QPointF(StraightenSlider::knobCentre(200, -45), slider.height() / 2.0),
                              slider.devicePixelRatioF(), true, focused, accent);
        }
        angle = -45;
        const QRect knob(0, 0, 2 * 40, expected.height());
        EXPECT_EQ(drawn().copy(knob), expected.copy(knob));
    }
}

TEST(TurnPanel, ReadoutSetsTheAngleInEqualWidthDigitsAtTheTrailingEdge)
{
    MemoryDefaultsStore store;
    PanelOwner owner;
    TurnPanelView panel(Orientation(), -2.4, owner.hooks(), store);
    EXPECT_EQ(panel.readout(), QString::fromUtf8("\u2212 2.4"));
    const UIFont digits = TextScale::appFont(11, Tokens::FontWeight::regular, true, store);
    for (const QString& d : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")})
        EXPECT_DOUBLE_EQ(digits.advance(d), digits.advance(QStringLiteral("8")));
    // The readout's box is 44 pt wide: "− 45.0", the widest text, fits it.
    EXPECT_LE(digits.advance(QString::fromUtf8("\u2212 45.0")), 44.0);
}

}

namespace {

TEST(CropBar, MenusSpeakTheStoredGuideAndTheShape)
{
    MemoryDefaultsStore store;
    Owner owner;
    CropBar bar(owner.hooks(true), true, store);
    const auto spoken = [&](CropBarPart part) {
        return bar.button(part)->property(CropBars::spokenValueProperty).toString();
    };
    EXPECT_EQ(spoken(CropBarPart::guideMenu), "Thirds");
    EXPECT_EQ(spoken(CropBarPart::shapeMenu), "Custom");
    EXPECT_EQ(bar.button(CropBarPart::shapeMenu)->accessibleName(), "Shape this picture");
    store.setString(CropOverlays::storageKey, QStringLiteral("fifths"));
    EXPECT_EQ(spoken(CropBarPart::guideMenu), "Fifths");
    store.setString(CropOverlays::storageKey, QStringLiteral("nonsense"));
    EXPECT_EQ(spoken(CropBarPart::guideMenu), "Thirds");
}

}

namespace {

// A glyph as the panel draws it, black on clear at 2x.
QImage panelGlyph(const QString& symbol)
{
    return SymbolImage::make(CropBarColours::drawnSymbol(symbol), 13, Tokens::FontWeight::medium, Qt::black, 2)
        .convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels whose coverage differs by more than a little.
double differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            off += std::abs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha()) > 24;
    return double(off) / (a.width() * a.height());
}

}

// The turns are one rotation arrow and its mirror image, unlike Reset's hook; the flips draw flip
// symbols of their own, not a stand-in resize arrow; the divider takes the scheme's separator.
TEST(TurnPanel, TurnsMirrorEachOtherFlipsAreTheirOwnAndTheDividerIsTheSeparator)
{
    const QList<TurnButtonItem>& items = TurnPlan::buttons();
    ASSERT_EQ(items.size(), 4);
    const QImage right = panelGlyph(items[0].symbol);
    const QImage left = panelGlyph(items[1].symbol);
    ASSERT_FALSE(right.isNull());
    ASSERT_FALSE(left.isNull());
    EXPECT_LT(differing(left, right.mirrored(true, false)), 0.01);
    EXPECT_GT(differing(left, right), 0.05);
    const QImage reset = panelGlyph(QStringLiteral("arrow.uturn.backward"));
    EXPECT_GT(differing(left, reset), 0.05);
    EXPECT_GT(differing(right, reset), 0.05);
    for (const TurnButtonItem& flip : {items[2], items[3]}) {
        SCOPED_TRACE(flip.name.toStdString());
        EXPECT_EQ(CropBarColours::drawnSymbol(flip.symbol), flip.symbol); // in the table, no stand-in
        EXPECT_FALSE(panelGlyph(flip.symbol).isNull());
        EXPECT_GT(differing(panelGlyph(flip.symbol), panelGlyph(QStringLiteral("arrow.up.left.and.arrow.down.right"))),
                  0.05);
    }

    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        MemoryDefaultsStore store;
        PanelOwner owner;
        TurnPanelView panel(Orientation(), 0, owner.hooks(), store);
        DesignEnvironment::setColorScheme(&panel, scheme);
        auto* divider = panel.findChild<QWidget*>(QStringLiteral("crop.turnpanel.divider"));
        ASSERT_NE(divider, nullptr);
        panel.resize(340, 80);
        panel.show();
        EXPECT_EQ(divider->size(), QSize(1, 24));
        QImage shot(divider->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        divider->render(&shot, {}, {}, QWidget::DrawChildren);
        const QColor token = DesignEnvironment::values(divider).colors()(QStringLiteral("borderStrong"));
        const QColor drawn = shot.convertToFormat(QImage::Format_ARGB32).pixelColor(0, 12);
        EXPECT_NEAR(drawn.alpha(), token.alpha(), 2);
        EXPECT_NEAR(drawn.lightness(), token.lightness(), 3);
    }
}

namespace {

class CropBarAtTextSize : public ::testing::TestWithParam<double>
{
};

// The bar's glyphs and the panel's buttons are drawn in the app font's scale, so they grow with
// the words around them, and their frames with them: one circle for the whole bar (its 16-point
// menu glyphs decide it), the rules as tall as the row, and in the panel the word, the readout
// and the panel grow while the slider keeps its length.
TEST_P(CropBarAtTextSize, GlyphsAndFramesGrowWithTheTextAndThePanelKeepsItsSliderLength)
{
    const double factor = GetParam() / 100;
    MemoryDefaultsStore store;
    store.setDouble(TextScale::key, GetParam());
    Owner owner;
    CropBar bar(owner.hooks(true), true, store);
    bar.show();
    bar.adjustSize();
    const int side = int(32 + std::round(16 * factor) - 16);
    int buttons = 0;
    for (const CropBarItem& item : bar.items()) {
        if (item.part == CropBarPart::rule)
            continue;
        SCOPED_TRACE(item.help.toStdString());
        CropBarButton* b = bar.button(item.part);
        ASSERT_TRUE(b);
        ++buttons;
        const bool menu = item.part == CropBarPart::shapeMenu || item.part == CropBarPart::guideMenu
                          || item.part == CropBarPart::turn;
        EXPECT_EQ(b->drawnGlyphSide(), std::round((menu ? 16 : 13) * factor));
        EXPECT_EQ(b->size(), QSize(side, side));
    }
    EXPECT_EQ(buttons, 9);
    EXPECT_EQ(bar.height(), side + 8);
    for (QWidget* w : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<CropBarButton*>(w))
            EXPECT_EQ(w->height(), side) << "a rule shorter than the row";

    QTest::mouseClick(bar.button(CropBarPart::turn), Qt::LeftButton);
    TurnPanelView* panel = bar.turnPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }, 2000));
    panel->window()->adjustSize();
    const int panelSide = int(32 + std::round(13 * factor) - 13);
    const QList<CropBarButton*> turns = panel->findChildren<CropBarButton*>();
    ASSERT_EQ(turns.size(), 4);
    for (const CropBarButton* b : turns) {
        EXPECT_EQ(b->drawnGlyphSide(), std::round(13 * factor));
        EXPECT_EQ(b->size(), QSize(panelSide, panelSide));
    }
    EXPECT_EQ(panel->width(), TurnPanelView::widthAt(store));
    EXPECT_EQ(panel->window()->width(), panel->width());
    const UIFont digits = TextScale::appFont(11, Tokens::FontWeight::regular, true, store);
    const auto* readout = panel->findChildren<PanelText*>().last();
    EXPECT_LE(digits.advance(QString::fromUtf8("\u2212 45.0")), readout->width());
    MemoryDefaultsStore plain;
    PanelOwner other;
    TurnPanelView base(Orientation(), 0, other.hooks(), plain);
    base.adjustSize();
    EXPECT_NEAR(panel->slider()->width(), base.slider()->width(), 1);
    bar.setTurning(false);
}

// The straighten slider grows with the words beside it: its knob and its track, as drawn, are as
// much larger as the text, and a press near the knob's grown edge still takes the knob where it
// is rather than moving it under the pointer.
TEST_P(CropBarAtTextSize, TheStraightenKnobAndItsTrackGrowWithTheTextAndItsEdgeStillHoldsTheKnob)
{
    struct Drawn
    {
        int knob = 0;  // the white disc across, through its centre
        int track = 0; // the track's thickness away from the knob
    };
    // The slider at level over a dark panel, measured along its middle and across its track.
    const auto measure = [](StraightenSliderView& slider) {
        const QColor ground(0x2C, 0x2C, 0x31);
        QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        Drawn d;
        const int mid = image.height() / 2;
        for (int x = image.width() / 2; x < image.width() && image.pixelColor(x, mid).lightness() > 220; ++x)
            ++d.knob;
        for (int x = image.width() / 2 - 1; x >= 0 && image.pixelColor(x, mid).lightness() > 220; --x)
            ++d.knob;
        for (int y = 0; y < image.height(); ++y)
            d.track += image.pixelColor(4, y) != ground;
        return d;
    };
    const double factor = GetParam() / 100;
    MemoryDefaultsStore plain;
    PanelOwner baseOwner;
    TurnPanelView base(Orientation(), 0, baseOwner.hooks(), plain);
    base.adjustSize();
    const Drawn at100 = measure(*base.slider());
    ASSERT_GT(at100.knob, 8);
    ASSERT_GT(at100.track, 0);

    MemoryDefaultsStore store;
    store.setDouble(TextScale::key, GetParam());
    PanelOwner owner;
    TurnPanelView panel(Orientation(), 0, owner.hooks(), store);
    panel.adjustSize();
    panel.show();
    StraightenSliderView* slider = panel.slider();
    const Drawn grown = measure(*slider);
    EXPECT_NEAR(grown.knob, at100.knob * factor, 2) << "knob";
    EXPECT_NEAR(grown.track, at100.track * factor, 1) << "track";
    EXPECT_GE(slider->height(), grown.knob) << "the knob cut at the slider's edge";

    for (const int side : {-1, 1}) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2 + int(side * 0.4 * grown.knob), slider->height() / 2));
        EXPECT_EQ(panel.shownAngle(), 0) << side;
    }
    EXPECT_TRUE(owner.sent.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Steps, CropBarAtTextSize, ::testing::ValuesIn(TextScale::steps),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(int(info.param));
                         });

// The text size changed while a crop's turn panel is open: the panel's buttons and the popover
// that holds it take their new size at once, and the popover stays on its control.
TEST(CropBar, ANewTextSizeWhileTheTurnPanelIsOpenResizesThePanelAndItsPopover)
{
    MemoryDefaultsStore store;
    Owner owner;
    CropBar bar(owner.hooks(false), true, store);
    bar.show();
    QTest::mouseClick(bar.button(CropBarPart::turn), Qt::LeftButton);
    TurnPanelView* panel = bar.turnPanel();
    ASSERT_TRUE(panel);
    QWidget* popover = panel->window();
    ASSERT_TRUE(waitFor([&] { return popover->isVisible(); }, 2000));
    EXPECT_EQ(popover->width(), 340);
    store.setDouble(TextScale::key, 200);
    ASSERT_TRUE(waitFor([&] { return popover->width() == TurnPanelView::widthAt(store); }, 2000));
    EXPECT_GT(popover->width(), 340);
    EXPECT_EQ(panel->findChildren<CropBarButton*>().first()->size(), QSize(45, 45));
    EXPECT_EQ(bar.button(CropBarPart::turn)->size(), QSize(48, 48));
    EXPECT_TRUE(bar.isTurning());
    // Its beak still points at the turn control's middle.
    const QPoint middle = bar.button(CropBarPart::turn)->mapToGlobal(bar.button(CropBarPart::turn)->rect().center());
    EXPECT_LE(popover->geometry().left(), middle.x());
    EXPECT_GE(popover->geometry().right(), middle.x());
    bar.setTurning(false);
}

}
