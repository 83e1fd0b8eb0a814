// What the stage and canvas repaint: picture pixels on the device grid at a scale, and a divider
// step or a pan painting only the band it uncovers, the window then showing what a full paint
// would.

#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "SplitPreviewTestPictures.h"
#include "support/WaitFor.h"

#include <QBackingStore>
#include <QDir>
#include <QPaintEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Two pictures whose every pixel differs from its neighbours, so a picture drawn a pixel off shows.
QImage gradient(QSize size, int seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5 + seed * 3) % 256, (x * y + seed) % 256));
    return image;
}

// The paint events a widget and its children take, and the area they cover.
class PaintRecorder : public QObject
{
public:
    QRegion painted;
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(widget->window(), QPoint()));
            ++count;
        }
        return false;
    }
    void watch(QWidget& root)
    {
        root.installEventFilter(this);
        for (QWidget* child : root.findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    void settle()
    {
        const int before = count;
        waitFor([&] { return count > before; });
        QCoreApplication::processEvents();
    }
};

// What the window shows now, and what a full paint from scratch gives.
QImage shown(QWidget& window)
{
    const auto* store = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return store ? store->copy(QRect(QPoint(), window.size() * window.devicePixelRatio()))
                       .convertToFormat(QImage::Format_RGB32)
                 : QImage();
}

QImage fresh(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

StagePictureLoader* gradientPictures()
{
    return new StagePictureLoader([](const StagePictures::Request&) {
        StagePictures::Pictures pictures;
        pictures.original = gradient({600, 400}, 1);
        pictures.result = gradient({600, 400}, 90);
        pictures.before = pictures.original;
        return pictures;
    });
}

}

TEST(SplitPreviewRepaint, ProofAtAScaleShowsHardEdgedBlocksOnTheDeviceGrid)
{
    MemoryDefaultsStore store;
    SplitPreviewCanvasView canvas(store, 0.52);
    canvas.resize(1000, 600);
    const QImage original = gradient({300, 200}, 1);
    const QImage compressed = gradient({300, 200}, 90);
    PreviewZoom zoom;
    zoom.mode = PreviewZoom::Mode::scale(8); // 4 pt, 8 device pixels, a picture pixel
    canvas.setInputs({original, compressed, zoom, false, true, 2});
    QImage image(canvas.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::black);
    canvas.render(&image);
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-canvas-8x@2x.png")));

    // The white line at device x 1040, as in fit.
    EXPECT_GT(image.pixelColor(1040, 300).lightness(), 240);
    // The 2400 × 1600 device pixel picture centred on 2000 × 1200: its corner at (-200, -200),
    // so device pixel x shows picture pixel (x + 200) / 8, each block whole.
    const auto under = [](int device) { return (device + 200) / 8; };
    for (const int x : {1000, 1007, 1008, 400, 407}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 300), original.pixel(under(x), under(300)));
        EXPECT_EQ(image.pixel(x, 303), image.pixel(x, 300)); // the same block row
    }
    EXPECT_NE(image.pixel(1007, 300), image.pixel(1008, 300));
    EXPECT_NE(image.pixel(1000, 295), image.pixel(1000, 296));
    for (const int x : {1100, 1999})
        EXPECT_EQ(image.pixel(x, 1100), compressed.pixel(under(x), under(1100)));
}

TEST(SplitPreviewRepaint, ADividerStepRepaintsOnlyItsBand)
{
    MemoryDefaultsStore store;
    SplitPreviewCanvasView canvas(store, 0.52);
    canvas.resize(800, 500);
    PreviewZoom zoom;
    zoom.mode = PreviewZoom::Mode::scale(3);
    canvas.setInputs({gradient({600, 400}, 1), gradient({600, 400}, 90), zoom, false, true, 1});
    PaintRecorder recorder;
    recorder.watch(canvas);
    canvas.show();
    recorder.settle();

    recorder.painted = QRegion();
    canvas.adjust(true); // 0.05 of 800 to the left
    recorder.settle();
    const QRect band = recorder.painted.boundingRect();
    EXPECT_LE(band.width(), 40 + 2 * 34);
    EXPECT_TRUE(band.contains(QPoint(416, 250)) && band.contains(QPoint(376, 250)));
    EXPECT_EQ(shown(canvas), fresh(canvas));
}

TEST(SplitPreviewRepaint, APanAtAScaleMovesWhatIsShownAndPaintsTheUncoveredBand)
{
    MemoryDefaultsStore store;
    SplitPreviewStageView stage(store, gradientPictures());
    stage.resize(800, 500);
    Stage::SplitPreviewPlan plan = comparingPlan(ViewSegment::split);
    plan.zoom.mode = PreviewZoom::Mode::scale(3);
    stage.setPlan(plan);
    ASSERT_TRUE(waitFor([&] { return stage.hasPictures(); }));
    PaintRecorder recorder;
    stage.show();
    recorder.watch(stage);
    recorder.settle();

    for (const QPoint delta : {QPoint(12, 0), QPoint(-5, 7)}) {
        SCOPED_TRACE(delta.x());
        recorder.painted = QRegion();
        QWheelEvent wheel(QPointF(300, 200), QPointF(300, 200), delta, QPoint(), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&stage, &wheel);
        recorder.settle();
        qint64 area = 0;
        for (const QRect& r : recorder.painted)
            area += qint64(r.width()) * r.height();
        EXPECT_LT(area, qint64(800) * 500 / 3);
        EXPECT_EQ(shown(stage), fresh(stage));
    }
}
