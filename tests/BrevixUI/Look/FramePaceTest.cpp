// The window's pace: a repaint after a quiet spell paints at once, and those asked within one
// frame interval of the last frame are painted together at the interval's end, nothing lost.
#include "BrevixUI/Look/FramePace.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

namespace {

class Painted : public QWidget
{
public:
    QList<QRegion> paints;

protected:
    void paintEvent(QPaintEvent* event) override { paints.append(event->region()); }
};

// A long interval keeps the test free of the machine's timing.
constexpr int interval = 400;

} // namespace

TEST(FramePace, ARepaintAfterAQuietSpellIsAtOnceAndThoseWithinAFrameComeTogetherAtItsEnd)
{
    Painted window;
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(200, 100);
    const FramePace* pace = FramePace::install(&window, interval);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(interval + 50);
    window.paints.clear();

    QElapsedTimer clock;
    clock.start();
    window.update(QRect(0, 0, 10, 10));
    QCoreApplication::processEvents();
    ASSERT_EQ(window.paints.size(), 1);
    EXPECT_EQ(window.paints.at(0), QRegion(0, 0, 10, 10));

    // Asked at different turns within the frame: held, then painted in one frame.
    window.update(QRect(50, 0, 10, 10));
    QCoreApplication::processEvents();
    window.update(QRect(100, 50, 10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.paints.size(), 1);
    EXPECT_GE(pace->heldFrames(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints.size() == 2; }, 5 * interval));
    EXPECT_GE(clock.elapsed(), interval - 5);
    EXPECT_TRUE(window.paints.at(1).contains(QRect(50, 0, 10, 10)));
    EXPECT_TRUE(window.paints.at(1).contains(QRect(100, 50, 10, 10)));
    EXPECT_FALSE(window.paints.at(1).intersects(QRect(0, 0, 10, 10)));

    // Nothing more asked: no further frame.
    QTest::qWait(interval + 50);
    EXPECT_EQ(window.paints.size(), 2);
}
