/*
 * Checks that a wheel or touchpad scroll over a picker neither changes its choice nor is used up,
 * so that whatever holds the picker can scroll instead. One test crosses a table of wheel
 * movements with a table of picker kinds, building a new widget for each pair. The other tests
 * guard the limits: keys still choose, and a scroll bar and the list of an open combo box still
 * take the wheel. The fixture installs the behaviour before each test, as the widgets would
 * otherwise follow Qt's own handling.
 */
#include "DesignKit/Controls/WheelPassesPickers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Wheel
{
    const char* name;
    QPoint pixels;
    QPoint angle;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    bool inverted = false;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Steps smaller than a notch of 120 may have to add up before a widget moves, so one alone
    // would prove little. Forty steps of 15 come to 600, which is five notches.
    int repeats = 1;
};

// A mouse's notches, a touchpad's many small steps in pixels (each with its share of a notch), a
// scroll across, a gesture's phases, natural scrolling and a held modifier.
const Wheel wheels[] = {
    {"a notch down", {}, {0, -120}},
    {"a notch up", {}, {0, 120}},
    {"a touchpad's small steps down", {0, -2}, {0, -15}, Qt::NoScrollPhase, false, Qt::NoModifier, 40},
    {"a touchpad's small steps up", {0, 3}, {0, 24}, Qt::NoScrollPhase, false, Qt::NoModifier, 40},
    {"a touchpad gesture's begin", {}, {}, Qt::ScrollBegin},
    {"a touchpad gesture's steps", {0, -4}, {0, -30}, Qt::ScrollUpdate, false, Qt::NoModifier, 20},
    {"a touchpad gesture's momentum", {0, -1}, {0, -8}, Qt::ScrollMomentum, false, Qt::NoModifier, 20},
    {"a touchpad gesture's end", {}, {}, Qt::ScrollEnd},
    {"natural scrolling", {0, 5}, {0, 40}, Qt::NoScrollPhase, true, Qt::NoModifier, 10},
    {"across", {-6, 0}, {-120, 0}},
    {"with Ctrl", {}, {0, -120}, Qt::NoScrollPhase, false, Qt::ControlModifier},
    {"with Shift", {}, {0, -120}, Qt::NoScrollPhase, false, Qt::ShiftModifier},
};

// Sends `wheel` to the middle of `widget`; false when any of its events was accepted.
bool sendLeftUnaccepted(QWidget& widget, const Wheel& wheel)
{
    bool unaccepted = true;
    const QPointF at = QRectF(widget.rect()).center();
    for (int i = 0; i < wheel.repeats; ++i) {
        // A new event for each repeat, so that the accepted flag of one says nothing about the
        // next. The pickers tested have no parent that could accept it in their place.
        QWheelEvent event(at, widget.mapToGlobal(at), wheel.pixels, wheel.angle, Qt::NoButton, wheel.modifiers,
                          wheel.phase, wheel.inverted);
        QApplication::sendEvent(&widget, &event);
        // Once false it stays false: a single accepted event fails the whole series, even if later
        // ones are left alone.
        unaccepted = unaccepted && !event.isAccepted();
    }
    return unaccepted;
}

struct Picker
{
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<int(const QWidget&)> choice;
};

// The cast is unchecked, so T must be the class that the same row's `make` builds. Naming T at the
// call also lets an inherited reader such as QSlider::value convert to a pointer to member of
// QSlider.
template <typename T>
int valueOf(const QWidget& widget, int (T::*read)() const)
{
    return (static_cast<const T&>(widget).*read)();
}

// Each picker starts with room on both sides, for example index 2 of 0 to 3 or 50 of 0 to 100. At
// an end of the range a choice could stay put merely because it had nowhere to go.
const Picker pickers[] = {
    {"a pop-up of choices",
     [] {
         auto combo = std::make_unique<QComboBox>();
         combo->addItems({"Nothing", "Copyright only", "All but location", "Everything"});
         combo->setCurrentIndex(2);
         return combo;
     },
     [](const QWidget& w) { return valueOf<QComboBox>(w, &QComboBox::currentIndex); }},
    {"an editable pop-up",
     [] {
         auto combo = std::make_unique<QComboBox>();
         combo->setEditable(true);
         combo->addItems({"1 MB", "500 KB", "2 MB"});
         combo->setCurrentIndex(1);
         return combo;
     },
     [](const QWidget& w) { return valueOf<QComboBox>(w, &QComboBox::currentIndex); }},
    {"a spin box",
     [] {
         auto spin = std::make_unique<QSpinBox>();
         spin->setRange(0, 100);
         spin->setValue(50);
         return spin;
     },
     [](const QWidget& w) { return valueOf<QSpinBox>(w, &QSpinBox::value); }},
    {"a slider",
     [] {
         auto slider = std::make_unique<QSlider>(Qt::Horizontal);
         slider->setRange(0, 100);
         slider->setValue(50);
         return slider;
     },
     [](const QWidget& w) { return valueOf<QSlider>(w, &QSlider::value); }},
    {"a tab bar",
     [] {
         auto tabs = std::make_unique<QTabBar>();
         tabs->addTab("General");
         tabs->addTab("Automatic");
         tabs->addTab("Compression");
         tabs->setCurrentIndex(1);
         return tabs;
     },
     [](const QWidget& w) { return valueOf<QTabBar>(w, &QTabBar::currentIndex); }},
};

class WheelPassesPickersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WheelPassesPickers::install();
        WheelPassesPickers::install(); // once is enough
    }
};

TEST_F(WheelPassesPickersTest, NoWheelChoosesAndEveryWheelIsLeftForWhatHoldsThePicker)
{
    for (const Picker& picker : pickers) {
        for (const Wheel& wheel : wheels) {
            SCOPED_TRACE(std::string(picker.name) + ", " + wheel.name);
            // Built anew for each pair, so that neither a moved choice nor a part of a notch
            // carries over from the wheel before.
            const std::unique_ptr<QWidget> widget = picker.make();
            widget->resize(200, 30);
            const int before = picker.choice(*widget);
            EXPECT_TRUE(sendLeftUnaccepted(*widget, wheel));
            EXPECT_EQ(picker.choice(*widget), before);
        }
    }
}

TEST_F(WheelPassesPickersTest, TheKeysAndTheListStillChoose)
{
    QComboBox combo;
    combo.addItems({"Leave the original in place", "Move it to a Done folder"});
    int activated = -1;
    // Qt sends activated for a user's choice and not for setCurrentIndex(), so it shows that the
    // key was taken as a choice.
    QObject::connect(&combo, &QComboBox::activated, [&](int index) { activated = index; });
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    // The first item added became the current one, so Down goes from index 0 to 1.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(activated, 1);

    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.value(), 1);
}

// The wheel is what a scroll bar and an open list are for.
TEST_F(WheelPassesPickersTest, AScrollBarAndAnOpenListStillScroll)
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.resize(16, 200);
    QWheelEvent notch(QPointF(8, 100), bar.mapToGlobal(QPointF(8, 100)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &notch);
    EXPECT_TRUE(notch.isAccepted());
    // How far one notch scrolls depends on the system's settings, so only the direction is
    // checked.
    EXPECT_GT(bar.value(), 0);

    QComboBox combo;
    // Far more entries than the ten shown at once, so the list has something to scroll.
    for (int i = 0; i < 200; ++i)
        combo.addItem(QString::number(i));
    combo.setMaxVisibleItems(10);
    combo.setCurrentIndex(0);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    // The open list sits in a pop-up window of its own, so that window is waited for, not the
    // combo box's.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // A scroll area gets its wheel events through its viewport, so that is the widget to ask about
    // and to send to.
    QWidget* entries = list->viewport();
    EXPECT_FALSE(WheelPassesPickers::passesOver(entries));
    const int top = list->verticalScrollBar()->value();
    const QPointF at = QRectF(entries->rect()).center();
    QWheelEvent down(at, entries->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(entries, &down);
    EXPECT_GT(list->verticalScrollBar()->value(), top);
    // Scrolling the open list moves the view and leaves the choice alone.
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.hidePopup();
}

}
