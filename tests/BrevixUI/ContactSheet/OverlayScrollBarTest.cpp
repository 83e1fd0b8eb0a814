// The thin scroll bar laid over sideways content: it takes no room, shows only while there is
// something to scroll, fades away and then lets presses through, and reports its thumb's drags
// while a press beside the thumb reaches the content.
#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

void send(QWidget* to, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

struct Content
{
    QWidget area;
    OverlayScrollBar* bar = new OverlayScrollBar(&area);
    QList<double> scrolled;

    Content()
    {
        DesignEnvironment::setReduceMotion(&area, true);
        area.resize(400, 300);
        bar->place(QRectF(area.rect()));
        bar->onScroll = [this](double x) { scrolled << x; };
        area.show();
    }
};

}

TEST(OverlayScrollBar, LiesOverTheBottomEdgeOnlyWhileThereIsSomethingToScroll)
{
    Content c;
    EXPECT_EQ(c.bar->geometry(), QRect(0, 300 - int(OverlayScrollBar::thickness), 400, int(OverlayScrollBar::thickness)));
    c.bar->setExtent(400, 400, 0);
    EXPECT_FALSE(c.bar->isVisible());
    c.bar->setExtent(1600, 400, 600); // a quarter shown, half way
    EXPECT_TRUE(c.bar->isVisible());
    const QRectF thumb = c.bar->thumbRect();
    const double track = 400 - 2 * OverlayScrollBar::edgeInset;
    EXPECT_DOUBLE_EQ(thumb.width(), track / 4);
    EXPECT_DOUBLE_EQ(thumb.left(), OverlayScrollBar::edgeInset + 0.5 * (track - track / 4));
    EXPECT_DOUBLE_EQ(thumb.bottom(), OverlayScrollBar::thickness - OverlayScrollBar::edgeInset);
}

TEST(OverlayScrollBar, FadesAwayThenLetsPressesThrough)
{
    Content c;
    c.bar->setExtent(1600, 400, 0);
    c.bar->setExtent(1600, 400, 100); // scrolled: shown
    EXPECT_DOUBLE_EQ(c.bar->shown(), 1);
    EXPECT_FALSE(c.bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    QSignalSpy lingered(&c.bar->lingerTimer(), &QTimer::timeout);
    c.bar->lingerTimer().setInterval(0);
    c.bar->lingerTimer().start();
    ASSERT_TRUE(lingered.wait(2000));
    EXPECT_DOUBLE_EQ(c.bar->shown(), 0);
    EXPECT_TRUE(c.bar->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(OverlayScrollBar, DraggingTheThumbReportsNewOriginsAndAPressBesideItReachesTheContent)
{
    Content c;
    c.bar->setExtent(1600, 400, 0);
    c.bar->reveal();
    const QRectF thumb = c.bar->thumbRect();
    const double travel = 400 - 2 * OverlayScrollBar::edgeInset - thumb.width();
    send(c.bar, QEvent::MouseButtonPress, thumb.center());
    send(c.bar, QEvent::MouseMove, thumb.center() + QPointF(travel / 2, 0));
    send(c.bar, QEvent::MouseMove, thumb.center() + QPointF(travel * 3, 0)); // held at the end
    send(c.bar, QEvent::MouseButtonRelease, thumb.center() + QPointF(travel * 3, 0));
    EXPECT_EQ(c.scrolled, (QList<double>{600, 1200}));

    QMouseEvent beside(QEvent::MouseButtonPress, QPointF(390, 8), c.bar->mapToGlobal(QPointF(390, 8)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c.bar, &beside);
    EXPECT_FALSE(beside.isAccepted()) << "it goes on to the content";
    EXPECT_EQ(c.scrolled.size(), 2);
}

TEST(OverlayScrollBar, DownAScrollAreaItTakesNoWidthAndDrivesTheAreasOwnRange)
{
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    DesignEnvironment::setReduceMotion(&area, true);
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    area.setWidget(content);
    area.resize(300, 400);
    OverlayScrollBar* bar = OverlayScrollBar::overScrollArea(&area, QStringLiteral("panel"));
    area.show();
    QCoreApplication::processEvents();

    // No stock bar, no reserve: the content is as wide as the area; the thin bar lies along the
    // trailing edge, over it.
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(content->width(), area.viewport()->width());
    EXPECT_EQ(area.viewport()->width(), 300);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->geometry(), QRect(300 - int(OverlayScrollBar::thickness), 0, int(OverlayScrollBar::thickness), 400));
    EXPECT_TRUE(bar->isVisible());

    // The wheel (through the area's own range) moves the thumb down; a drag of the thumb
    // scrolls the area.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    EXPECT_NEAR(bar->thumbRect().bottom(), 400 - OverlayScrollBar::edgeInset, 0.5);
    bar->reveal();
    const QRectF thumb = bar->thumbRect();
    send(bar, QEvent::MouseButtonPress, thumb.center());
    send(bar, QEvent::MouseMove, thumb.center() - QPointF(0, 1000));
    send(bar, QEvent::MouseButtonRelease, thumb.center() - QPointF(0, 1000));
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);

    // Content that fits: no bar.
    content->setMinimumHeight(100);
    content->setMaximumHeight(100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
}
