// The frames of an easing change over pictures that say when their pixels change: painted over
// what the block took under its moving parts, they show what a whole paint of the stage shows,
// also after the pictures under them change mid-way.
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "HeroModes.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace HeroTestModes;

namespace {

// Two colours in stripes, one patch of which can be given a third. It says nothing of its changes.
class StripedPictures : public QWidget
{
public:
    StripedPictures() { setAttribute(Qt::WA_OpaquePaintEvent); }

    void paintPatch(const QRect& patch, QColor colour)
    {
        m_patch = patch;
        m_patchColour = colour;
        update(patch);
        changed(patch);
    }

protected:
    virtual void changed(const QRect&) {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int x = 0; x < width(); x += 20)
            painter.fillRect(QRect(x, 0, 20, height()), (x / 20) % 2 ? QColor(200, 120, 60) : QColor(40, 90, 160));
        if (!m_patch.isEmpty())
            painter.fillRect(m_patch, m_patchColour);
    }

private:
    QRect m_patch;
    QColor m_patchColour;
};

// The same, saying each change of its pixels as the grid does.
class SayingPictures : public StripedPictures
{
    Q_OBJECT

signals:
    void pixelsChanged(const QRect& area);

protected:
    void changed(const QRect& area) override { emit pixelsChanged(area); }
};

// Counts the shows and hides of a widget: each show of a child asks the window system where the
// pointer is, which the window's thread waits for.
class ShowsAndHides : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++count;
        return false;
    }
};

} // namespace

TEST(HeroEaseLayer, FramesOverTakenPixelsShowWhatAWholePaintShows)
{
    const struct {
        const char* name;
        bool says;
        bool patchMidWay;
        bool layerMidWay;
    } cases[] = {
        {"pictures that say their changes", true, false, true},
        {"their pixels under the figure change mid-way", true, true, true},
        {"pictures that say nothing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDefaultsStore store;
        HeroPhoto hero(store);
        StripedPictures* pictures = c.says ? new SayingPictures : new StripedPictures;
        hero.setMedia(pictures);
        HeroPhotoPlan::Inputs in;
        in.mode = working(2, 12);
        hero.setInputs(in);
        hero.resize(900, 600);
        hero.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&hero));
        // The pixels taken are said after the paint that took them, and the layer's paint comes
        // on the turn after it shows.
        const auto onScreen = [&hero] {
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            return hero.screen()->grabWindow(hero.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // A whole paint of the pictures and the block over them, without the layer.
        const auto whole = [&hero, pictures] {
            QImage image(hero.size(), QImage::Format_RGB32);
            QPainter painter(&image);
            pictures->render(&painter, pictures->pos());
            hero.block()->render(&painter, hero.block()->mapTo(&hero, QPoint()), QRegion(), QWidget::DrawChildren);
            painter.end();
            return image;
        };
        ASSERT_EQ(onScreen(), whole());
        auto* layer = hero.findChild<QWidget*>(QStringLiteral("hero.easeLayer"));
        ASSERT_NE(layer, nullptr);
        // Up while it covers something; put away it keeps no size but is never hidden.
        const auto layerUp = [layer] { return layer->isVisible() && !layer->geometry().isEmpty(); };
        ShowsAndHides showsAndHides;
        layer->installEventFilter(&showsAndHides);

        in.mode = nextWorking();
        hero.setInputs(in);
        auto* motion = hero.block()->findChild<QVariantAnimation*>();
        ASSERT_NE(motion, nullptr);
        motion->pause();
        EXPECT_EQ(onScreen(), whole()) << "first frame";
        motion->setCurrentTime(HeroBlock::motionMilliseconds / 4);
        EXPECT_EQ(onScreen(), whole()) << "a quarter of the way";
        if (c.patchMidWay) {
            const QRect number = hero.block()->plan().number.frame.toAlignedRect();
            pictures->paintPatch(QRect(hero.block()->mapTo(&hero, number.center()) - pictures->pos(), QSize(60, 30)), Qt::green);
            // Let go at once; taken again, with the patch, at the next frame painted whole.
            EXPECT_FALSE(layerUp());
            EXPECT_EQ(onScreen(), whole()) << "after the patch";
        }
        motion->setCurrentTime(HeroBlock::motionMilliseconds / 2);
        EXPECT_EQ(onScreen(), whole()) << "half way";
        EXPECT_EQ(layerUp(), c.layerMidWay);
        motion->setCurrentTime(HeroBlock::motionMilliseconds);
        EXPECT_EQ(onScreen(), whole()) << "at the end";
        EXPECT_FALSE(layerUp());
        EXPECT_EQ(showsAndHides.count, 0);
    }
}

#include "HeroEaseLayerTest.moc"
