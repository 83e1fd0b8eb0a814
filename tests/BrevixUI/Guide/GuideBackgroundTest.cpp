#include "BrevixUI/Guide/GuideWindow.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window that paints one colour under what it holds.
class Ground : public QWidget
{
public:
    explicit Ground(QColor colour) : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

}

TEST(GuideBackground, TheGuideDrawsOnTheWindowsPanelWithNoGroundOfItsOwn)
{
    MemoryDefaultsStore store;
    // The Guide tab's page lets the features window's ground show through, to its edges.
    Ground host(QColor(255, 0, 255));
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GuideWindow::tabPage(store, QString()));
    host.resize(720, 500);
    host.show();
    const QImage tab = host.grab().toImage();
    for (const QPoint at : {QPoint(2, 2), QPoint(4, 480), QPoint(715, 250)})
        EXPECT_EQ(tab.pixelColor(at), QColor(255, 0, 255)) << at.x() << ',' << at.y();

    // The guide window paints "panel" itself, under the whole page.
    GuideWindow window(store);
    window.resize(GuideWindow::windowWidth, 500);
    window.show();
    const QColor panel = DesignEnvironment::values(&window).colors()(QStringLiteral("panel"));
    const QImage shown = window.grab().toImage();
    for (const QPoint at : {QPoint(2, 2), QPoint(4, 480)})
        EXPECT_EQ(shown.pixelColor(at), panel) << at.x() << ',' << at.y();
}
