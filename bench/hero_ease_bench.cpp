// The summary block easing into a new working mode over the grid, as a batch runs it several
// times a second: one whole change (its first frame, a frame every 16 ms, its last) painted
// through the window's own repaint path on the offscreen platform, over pictures that copy their
// pixels from an image as the contact sheet does. Row 0: pictures that say nothing of their
// changes (every frame paints the pictures, the scrim and the block); row 1: pictures that say
// them, as the sheet does (the frames after the first are painted from the pixels the block took).
// Compare the rows in one run (the machine is shared): CPU time.
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

namespace {

class CopiedPictures : public QWidget
{
public:
    CopiedPictures()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_pixels = QImage(1200, 900, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&m_pixels);
        for (int x = 0; x < m_pixels.width(); x += 8)
            painter.fillRect(QRect(x, 0, 8, m_pixels.height()), QColor::fromHsv((x * 3) % 360, 120, 200));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& area : event->region())
            painter.drawImage(area, m_pixels, area);
    }

private:
    QImage m_pixels;
};

class SayingPictures : public CopiedPictures
{
    Q_OBJECT

signals:
    void pixelsChanged(const QRect& area);
};

HeroBlock::Working working(int done)
{
    HeroBlock::Working mode;
    mode.percent = QString::fromUtf8("−%1%").arg(40 + done % 30);
    mode.saved = QStringLiteral("%1.%2 MB").arg(done * 3).arg(done % 10);
    mode.currentFile = QStringLiteral("photo-%1.jpg").arg(done, 5, 10, QLatin1Char('0'));
    mode.done = done;
    mode.count = 5000;
    return mode;
}

void OneChangeEasedIn(benchmark::State& state)
{
    MemoryDefaultsStore store;
    HeroPhoto hero(store);
    hero.setMedia(state.range(0) ? new SayingPictures : new CopiedPictures);
    HeroPhotoPlan::Inputs in;
    in.mode = working(1);
    hero.setInputs(in);
    hero.resize(1281 - 300, 960 - 230);
    hero.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    auto* motion = hero.block()->findChild<QVariantAnimation*>();
    int done = 2;
    for (auto _ : state) {
        in.mode = working(done++);
        hero.setInputs(in);
        motion->pause();
        QCoreApplication::processEvents();
        for (int ms = 16; ms <= HeroBlock::motionMilliseconds; ms += 16) {
            motion->setCurrentTime(ms);
            QCoreApplication::processEvents();
        }
        motion->setCurrentTime(HeroBlock::motionMilliseconds);
        QCoreApplication::processEvents();
    }
    state.SetLabel(state.range(0) ? "pictures say their changes" : "pictures say nothing");
}
BENCHMARK(OneChangeEasedIn)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}

#include "hero_ease_bench.moc"
