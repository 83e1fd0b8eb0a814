// Dragging a sideways scroll area: where the origin lands, and that clicks still click.

#include "BrevixUI/CropStage/DragToPan.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

TEST(DragToPan, OriginFollowsTheHandBetweenStartAndEnd)
{
    struct Case
    {
        double origin, translation, document, viewport, expected;
    } cases[] = {
        {30, 50, 1000, 300, 0},     // right past the start
        {30, -50, 1000, 300, 80},
        {650, -100, 1000, 300, 700}, // left past the end
        {0, -200, 250, 300, 0},      // a narrow document never moves
        {100, NAN, 1000, 300, 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DragToPan::pannedOrigin(c.origin, c.translation, c.document, c.viewport), c.expected)
            << c.origin << " " << c.translation;
}

namespace {

// A viewport that counts the clicks that reach it.
class Canvas : public QAbstractScrollArea
{
public:
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

void send(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

}

TEST(DragToPan, ADragScrollsAndAClickStillClicks)
{
    Canvas area;
    area.resize(300, 200);
    area.show();
    area.horizontalScrollBar()->setRange(0, 700);
    area.horizontalScrollBar()->setValue(300);
    EXPECT_EQ(DragToPan::install(&area), DragToPan::install(&area)); // once
    QWidget* viewport = area.viewport();

    send(viewport, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, {160, 50}, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, {200, 80}, Qt::LeftButton);
    EXPECT_EQ(area.horizontalScrollBar()->value(), 200);
    send(viewport, QEvent::MouseButtonRelease, {200, 80}, Qt::NoButton);
    EXPECT_EQ(area.releases, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Within the drag distance it is a click.
    send(viewport, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, {101, 50}, Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, {101, 50}, Qt::NoButton);
    EXPECT_EQ(area.releases, 1);
    EXPECT_EQ(area.horizontalScrollBar()->value(), 200);
}

namespace {

// A widget that keeps its own scroll origin and counts the clicks that reach it.
class SelfScrolling : public QWidget
{
public:
    double origin = 0;
    double largest = 0;
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

}

TEST(DragToPan, AWidgetThatScrollsItselfPansOnlyWhenItHasSomewhereToGo)
{
    SelfScrolling canvas;
    canvas.resize(300, 200);
    canvas.show();
    DragToPan* pan = DragToPan::install(&canvas, {[&] { return canvas.origin; }, [&] { return canvas.largest; },
                                                  [&](double x) { canvas.origin = x; }});
    ASSERT_TRUE(pan);
    QList<bool> panning;
    QObject::connect(pan, &DragToPan::panningChanged, [&](bool on) { panning << on; });

    canvas.largest = 400;
    canvas.origin = 100;
    send(&canvas, QEvent::MouseButtonPress, {200, 50}, Qt::LeftButton);
    send(&canvas, QEvent::MouseMove, {100, 50}, Qt::LeftButton);
    send(&canvas, QEvent::MouseMove, {-300, 50}, Qt::LeftButton); // past the end
    EXPECT_DOUBLE_EQ(canvas.origin, 400);
    send(&canvas, QEvent::MouseButtonRelease, {-300, 50}, Qt::NoButton);
    EXPECT_EQ(canvas.releases, 0) << "a pan is no click";
    EXPECT_EQ(panning, (QList<bool>{true, false}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Nothing to pan: however far the press slips, it stays a click.
    canvas.largest = 0;
    canvas.origin = 0;
    send(&canvas, QEvent::MouseButtonPress, {200, 50}, Qt::LeftButton);
    send(&canvas, QEvent::MouseMove, {100, 50}, Qt::LeftButton);
    send(&canvas, QEvent::MouseButtonRelease, {100, 50}, Qt::NoButton);
    EXPECT_EQ(canvas.releases, 1);
    EXPECT_DOUBLE_EQ(canvas.origin, 0);
}
