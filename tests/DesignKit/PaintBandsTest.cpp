#include "DesignKit/Look/PaintBands.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <utility>

namespace {

// The kinds of draw the window makes large: an antialiased round shape, a picture scaled
// smoothly, a translucent fill and a gradient, drawn through a clip of one rectangle or of
// several, at one and at two device pixels a point.
struct Draw
{
    const char* name;
    int rows;
    std::function<void(QPainter&)> draw;
    QRectF area;
    bool splitWhole = true; // whether the toolkit splits it when drawn whole
};

QImage picture()
{
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x % 256, y, (x * y) % 256, 128 + (x + y) % 128)));
    return image;
}

std::vector<Draw> draws()
{
    static const QImage source = picture();
    return {
        {"capsule", PaintBands::shapeRows,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(10, 120, 200, 180));
             p.drawRoundedRect(QRectF(7.3, 11.6, 230.5, 150.2), 40, 40);
         },
         QRectF(7.3, 11.6, 230.5, 150.2)},
        {"scaled picture", PaintBands::imageRows,
         [](QPainter& p) { p.drawImage(QRectF(3.5, 2.25, 251.3, 170.7), source); }, QRectF(3.5, 2.25, 251.3, 170.7)},
        {"translucent fill", PaintBands::imageRows,
         [](QPainter& p) { p.fillRect(QRectF(0, 0, 260, 180), QColor(0, 0, 0, 90)); }, QRectF(0, 0, 260, 180)},
        {"gradient", PaintBands::imageRows,
         [](QPainter& p) {
             QLinearGradient g(0, 170, 0, 5);
             g.setColorAt(0, QColor(0, 0, 0, 217));
             g.setColorAt(1, QColor(0, 0, 0, 0));
             p.fillRect(QRectF(4, 5, 250, 165), g);
         },
         QRectF(4, 5, 250, 165), false},
    };
}

QImage canvas(double ratio)
{
    QImage image(int(260 * ratio), int(180 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 200, 90));
    return image;
}

void prepare(QPainter& p, const QRegion& clip)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!clip.isEmpty())
        p.setClipRegion(clip);
}

TEST(PaintBands, DrawingInBandsGivesThePixelsOfOneDraw)
{
    const QRegion severalRects = QRegion(0, 0, 120, 90) + QRegion(100, 60, 150, 110);
    for (const double ratio : {1.0, 2.0}) {
        for (const QRegion& clip : {QRegion(), QRegion(10, 4, 200, 170), severalRects}) {
            for (const Draw& d : draws()) {
                QImage whole = canvas(ratio);
                QImage banded = canvas(ratio);
                {
                    QPainter p(&whole);
                    prepare(p, clip);
                    d.draw(p);
                }
                {
                    QPainter p(&banded);
                    prepare(p, clip);
                    PaintBands::draw(p, d.area, d.rows, [&] { d.draw(p); });
                    EXPECT_EQ(p.clipRegion(), clip) << "the clip is as before";
                }
                EXPECT_TRUE(whole == banded) << d.name << " at " << ratio << ", clip of " << clip.rectCount()
                                             << " rectangles";
            }
        }
    }
}

// Every thread of the toolkit's global pool held until released: a draw that hands strips to
// the pool cannot finish meanwhile.
class HeldPool
{
public:
    HeldPool()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_count = pool->maxThreadCount();
        for (int i = 0; i < m_count; ++i)
            pool->start([started = m_started, release = m_release] {
                started->release();
                release->acquire();
            });
        m_started->acquire(m_count);
    }
    ~HeldPool() { release(); }

    void release() { m_release->release(std::exchange(m_count, 0)); }

private:
    int m_count = 0;
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_release = std::make_shared<QSemaphore>();
};

// Whether `draw` finishes on a thread of its own within a second while the pool is held.
bool finishesWhilePoolIsHeld(const std::function<void(QPainter&)>& draw)
{
    HeldPool held;
    QImage image = canvas(2);
    const auto done = std::make_shared<QSemaphore>();
    std::unique_ptr<QThread> thread(QThread::create([&image, draw, done] {
        QPainter p(&image);
        prepare(p, QRegion());
        draw(p);
        p.end();
        done->release();
    }));
    thread->start();
    const bool finished = done->tryAcquire(1, 1000);
    held.release(); // lets a draw that waits on the pool finish, so that its thread ends
    thread->wait();
    return finished;
}

TEST(PaintBands, ABandedDrawNeverWaitsOnTheToolkitsPool)
{
    for (const Draw& d : draws()) {
        EXPECT_EQ(finishesWhilePoolIsHeld(d.draw), !d.splitWhole) << d.name << " drawn whole";
        EXPECT_TRUE(finishesWhilePoolIsHeld([&d](QPainter& p) { PaintBands::draw(p, d.area, d.rows, [&] { d.draw(p); }); }))
            << d.name;
    }
}

} // namespace
