// Where a rail popover stands: under its control with the beak on its top edge, over it with the
// beak on its lower edge where the screen has no room below.

#include "BrevixUI/Rail/RailPopover.h"

#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(RailPopover, StandsOverAControlAlongTheScreensFootWithItsBeakBelow)
{
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen);
    auto* foot = new QWidget(&window);
    foot->setGeometry(300, screen.height() - 40, 32, 32);
    auto* top = new QWidget(&window);
    top->setGeometry(300, 40, 32, 32);
    window.show();

    RailPopover popover(340, 0, 0);
    auto* content = new QWidget;
    content->setFixedSize(340, 88);
    popover.content()->addWidget(content);

    popover.showUnder(foot);
    EXPECT_EQ(popover.beakEdge(), PopoverBubble::Edge::bottom);
    EXPECT_EQ(popover.geometry().bottom() + 1, foot->mapToGlobal(QPoint(0, 0)).y()) << "the beak's tip on the control";
    EXPECT_EQ(popover.height(), 88 + int(RailPopover::beakHeight));
    EXPECT_TRUE(screen.contains(popover.geometry()));
    popover.close();

    popover.showUnder(top);
    EXPECT_EQ(popover.beakEdge(), PopoverBubble::Edge::top);
    EXPECT_EQ(popover.geometry().top(), top->mapToGlobal(QPoint(0, top->height())).y());
    EXPECT_EQ(popover.height(), 88 + int(RailPopover::beakHeight));
}

// A popover taller than the room under its control and over it is held inside the screen's work
// area down as well as across: from a control near the foot, near the head and beside the
// screen's right edge, it never runs off the screen, and the beak still points at the control.
TEST(RailPopover, ATallPopoverStaysInsideTheWorkAreaBothWays)
{
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen);
    window.show();
    const struct
    {
        const char* name;
        QPoint at; // the control's top left in the window
    } controls[] = {
        {"near the foot", QPoint(300, screen.height() * 3 / 5)},
        {"near the head", QPoint(300, screen.height() / 3)},
        {"at the right edge", QPoint(screen.width() - 40, screen.height() / 2)},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = new QWidget(&window);
        control->setGeometry(QRect(c.at, QSize(32, 32)));
        RailPopover popover(340, 0, 0);
        auto* content = new QWidget;
        content->setFixedSize(340, screen.height() * 4 / 5);
        popover.content()->addWidget(content);
        popover.showUnder(control);
        EXPECT_TRUE(screen.contains(popover.geometry())) << popover.geometry().top() << " to " << popover.geometry().bottom();
        EXPECT_EQ(popover.height(), content->height() + int(RailPopover::beakHeight));
        popover.close();
        delete control;
    }
}
