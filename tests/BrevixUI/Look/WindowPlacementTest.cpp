#include "BrevixUI/Look/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacement, AFrameIsMovedTheLeastThatBringsItInsideAndHeldToTheArea)
{
    const QRect area(0, 30, 1600, 970); // a panel of 30 at the top
    const QMargins frame(2, 24, 2, 2);
    const struct
    {
        QRect own;
        QSize minimum;
        QRect placed;
    } cases[] = {
        {{100, 100, 800, 600}, {}, {100, 100, 800, 600}},    // inside: untouched
        {{100, 500, 800, 600}, {}, {100, 398, 800, 600}},    // below the bottom: up by the overhang
        {{-50, 40, 800, 600}, {}, {2, 54, 800, 600}},        // left of the area and under the panel
        {{1200, 100, 800, 600}, {}, {798, 100, 800, 600}},   // past the right edge
        {{0, 0, 1600, 1000}, {}, {2, 54, 1596, 944}},        // larger than the area: held to it
        {{0, 0, 1600, 1000}, {1281, 960}, {2, 54, 1596, 960}}, // but never below its minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::inside(c.own, frame, area, c.minimum), c.placed) << c.own.x() << ',' << c.own.y();

    EXPECT_EQ(WindowPlacement::filling(frame, area), QRect(2, 54, 1596, 944));
    EXPECT_EQ(WindowPlacement::inside({5, 5, 10, 10}, frame, QRect()), QRect(5, 5, 10, 10)) << "no screen: unchanged";
}

TEST(WindowPlacement, WindowsAreShownWhollyInsideTheArea)
{
    WindowPlacement::install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.right() - 100, area.bottom() - 100, 400, 300);
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(400, 300)) << "moved in, not made smaller";

    // Filled before it is shown, by the estimated frame: inside, and close to the whole area.
    QWidget filled;
    WindowPlacement::fill(filled);
    filled.show();
    EXPECT_TRUE(area.contains(filled.frameGeometry()));
    EXPECT_EQ(filled.geometry(), WindowPlacement::filling(WindowPlacement::estimatedFrame, area));
}

TEST(WindowPlacement, AWindowIsCentredInTheAreaByItsFrameAndHeldInsideIt)
{
    const QRect area(0, 30, 1600, 970);
    const QMargins frame(1, 22, 1, 1);
    // 520 x 560 with its frame is 522 x 583: centred, the frame's middle is the area's.
    const QRect placed = WindowPlacement::centred({520, 560}, frame, area);
    EXPECT_EQ(placed.size(), QSize(520, 560));
    EXPECT_LE(std::abs(placed.marginsAdded(frame).center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(placed.marginsAdded(frame).center().y() - area.center().y()), 1);
    // A second screen to the right: centred on it, not on the first.
    const QRect second(1600, 0, 1280, 720);
    EXPECT_TRUE(second.contains(WindowPlacement::centred({400, 300}, frame, second).marginsAdded(frame)));
    // Larger than the area: held to it, at its top-left.
    EXPECT_EQ(WindowPlacement::centred({2000, 1200}, frame, area), QRect(1, 52, 1598, 947));
}
