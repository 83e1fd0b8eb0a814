/*
 * Sends wheel events straight to a window and checks which of them ScrollToPan turns into pan
 * deltas for one child widget. A counter on the window tells the two outcomes apart: a consumed
 * event never reaches it, while one that passes raises it by one. The tests cover the edges of the
 * frame, modifiers, switching off and hiding, other windows, wheels that report only an angle, and
 * how the frame follows the layout.
 */
#include "BrevixUI/WindowInput/ScrollToPan.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the wheel events an object really received (after the application's filters).
class WheelCounter final : public QObject
{
public:
    int wheels = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            ++wheels;
        // Returning false lets the event continue, so counting does not change what is measured.
        return false;
    }
};

// The window owns the picture, and the picture owns the pan, so destroying the window removes all
// three. The picture covers x 100 up to but not including 300 and y 50 up to but not including 150
// of the window, and the points in the tests are chosen around those limits.
class ScrollToPanEvents : public ::testing::Test
{
protected:
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* picture = new QWidget(window.get());
    ScrollToPan* pan = new ScrollToPan(picture);
    QList<QSizeF> scrolls;
    WheelCounter reached;

    void SetUp() override
    {
        // The expected pixels for a wheel notch depend on this setting, so it is fixed here and
        // not taken from the desktop.
        QApplication::setWheelScrollLines(3);
        window->resize(400, 300);
        picture->setGeometry(100, 50, 200, 100);
        pan->update(true, [this](QSizeF delta) { scrolls.append(delta); });
        window->installEventFilter(&reached);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // One wheel event at a point of the window, sent to the window itself (where the platform
    // delivers it first).
    static void scroll(QWidget* to, QPointF at, QPoint pixels, QPoint angle = {},
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent event(at, to->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // sendEvent() delivers before it returns, so the tests can read the deltas and the counter
        // straight away.
        QApplication::sendEvent(to, &event);
    }
};

TEST_F(ScrollToPanEvents, InsideTheFrameEachEventPansOnceAndIsConsumed)
{
    scroll(window.get(), {150, 80}, {12, -7});
    scroll(window.get(), {299.5, 149.5}, {0, 5}); // just inside the far corner
    scroll(window.get(), {100, 50}, {-3, 0});     // the near edges are inside
    EXPECT_EQ(scrolls, (QList<QSizeF>{{12, -7}, {0, 5}, {-3, 0}}));
    EXPECT_EQ(reached.wheels, 0);
}

TEST_F(ScrollToPanEvents, TheseEventsPassUnchanged)
{
    const struct {
        const char* name;
        QPointF at;
        QPoint pixels;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"on the far right edge", {300, 80}, {4, 4}, Qt::NoModifier},
        {"on the far bottom edge", {150, 150}, {4, 4}, Qt::NoModifier},
        {"outside", {50, 20}, {4, 4}, Qt::NoModifier},
        {"scrolling by nothing", {150, 80}, {0, 0}, Qt::NoModifier},
        {"Ctrl held: a pinch", {150, 80}, {4, 4}, Qt::ControlModifier},
    };
    // In each case the counter must reach exactly 1: the event arrived at the window, and arrived
    // once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reached.wheels = 0;
        scroll(window.get(), c.at, c.pixels, {}, c.modifiers);
        EXPECT_EQ(reached.wheels, 1);
    }
    EXPECT_TRUE(scrolls.isEmpty());
}

TEST_F(ScrollToPanEvents, InactiveOrHiddenLetsEverythingThrough)
{
    pan->update(false, [this](QSizeF delta) { scrolls.append(delta); });
    scroll(window.get(), {150, 80}, {4, 4});
    EXPECT_EQ(reached.wheels, 1);

    pan->update(true, [this](QSizeF delta) { scrolls.append(delta); });
    picture->hide();
    // Hiding takes the filter out although it was last updated as active, and showing puts it back
    // with no new update().
    EXPECT_FALSE(pan->isInstalled());
    scroll(window.get(), {150, 80}, {4, 4});
    EXPECT_EQ(reached.wheels, 2);
    picture->show();
    EXPECT_TRUE(pan->isInstalled());
    scroll(window.get(), {150, 80}, {4, 4});
    EXPECT_EQ(scrolls.size(), 1);
}

TEST_F(ScrollToPanEvents, AnotherWindowAtTheSameSpotKeepsItsScroll)
{
    QWidget other;
    other.resize(400, 300);
    WheelCounter otherReached;
    other.installEventFilter(&otherReached);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The same point would lie inside the picture's frame in the first window, so matching by
    // position alone would take this scroll.
    scroll(&other, {150, 80}, {4, 4});
    EXPECT_EQ(otherReached.wheels, 1);
    EXPECT_TRUE(scrolls.isEmpty());
}

TEST_F(ScrollToPanEvents, WithoutAClosureTheScrollIsStillConsumed)
{
    pan->update(true, {});
    scroll(window.get(), {150, 80}, {4, 4});
    EXPECT_EQ(reached.wheels, 0);
}

TEST_F(ScrollToPanEvents, AWheelWithoutPixelsScrollsAsAScrollAreaWouldAndHugeDeltasPassUnchanged)
{
    scroll(window.get(), {150, 80}, {}, {0, -120}); // one notch: three lines of 20 pixels
    // An angle of 120 is one notch, so 60 is half of one: 1.5 lines of 20 pixels make 30.
    scroll(window.get(), {150, 80}, {}, {60, 0});   // half a notch sideways
    scroll(window.get(), {150, 80}, {1000000, -1000000});
    EXPECT_EQ(scrolls, (QList<QSizeF>{{0, -60}, {30, 0}, {1000000, -1000000}}));
}

TEST(ScrollToPanFrame, TheFrameFollowsTheLayoutInWindowCoordinates)
{
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* picture = new QWidget(inner);
    inner->setGeometry(10, 20, 300, 200);
    picture->setGeometry(5, 6, 50, 40);
    ScrollToPan pan(nullptr);
    auto* onPicture = new ScrollToPan(picture);
    EXPECT_EQ(onPicture->frame(), QRectF(15, 26, 50, 40));
    // Only the parent moves, and Qt sends the child no move event for that, so a frame remembered
    // from the child's own events would be stale. The expected origin is the sum of both offsets:
    // 30 + 5 and 40 + 6.
    inner->move(30, 40);
    EXPECT_EQ(onPicture->frame(), QRectF(35, 46, 50, 40));
    EXPECT_TRUE(pan.frame().isNull());
    EXPECT_FALSE(ScrollToPan::contains(QRectF(0, 0, 0, 10), {0, 5})) << "a frame never laid out holds nothing";
}

} // namespace
