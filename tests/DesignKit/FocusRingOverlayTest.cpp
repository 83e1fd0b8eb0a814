#include "DesignKit/Controls/FocusRingOverlay.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The ring shows where Tab or Backtab put the keys, over the view's own children, and goes with
// the keys; keys given to the view otherwise (by its window, by a click) show none.
TEST(FocusRingOverlay, TabRingsTheViewOverItsChildrenAndTheRingGoesWithTheKeys)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFixedSize(120, 80);
    auto* inside = new QWidget(view);
    inside->setGeometry(view->rect());
    inside->setAutoFillBackground(true);
    auto* other = new QPushButton(QStringLiteral("Other"));
    layout->addWidget(view);
    layout->addWidget(other);
    FocusRingOverlay::attach(view);
    FocusRingOverlay::attach(view); // once is enough
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (const Qt::FocusReason silent : {Qt::OtherFocusReason, Qt::MouseFocusReason, Qt::ActiveWindowFocusReason}) {
        other->setFocus();
        view->setFocus(silent);
        EXPECT_FALSE(FocusRingOverlay::shows(view)) << silent;
    }
    other->setFocus();
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusRingOverlay::shows(view));
    const QColor accent = DesignEnvironment::values(view).colors().accent();
    const QImage drawn = view->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(1, 40).rgb(), accent.rgb()) << "the ring lies over the child, along the edge";
    EXPECT_NE(drawn.pixelColor(60, 40).rgb(), accent.rgb());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(FocusRingOverlay::shows(view));
    view->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(FocusRingOverlay::shows(view));
}

}
