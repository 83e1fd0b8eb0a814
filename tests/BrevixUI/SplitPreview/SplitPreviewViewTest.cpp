// The stage and canvas widgets: pictures arrive off the main thread (stale ones dropped, none
// delivered to a loader that is gone), the divider's drag through real mouse events, the stage
// wired to the app model, and the proof rendered at 2x.

#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewBinding.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"
#include "BrevixUI/SplitPreview/ViewSegControl.h"

#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/PreviewPictures/PreviewImages.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBackingStore>
#include <QDir>
#include <QPainter>
#include <QSemaphore>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Tests the loader, the stage with its canvas, the segment control and the chrome, from a single
// widget up to widgets bound to the app model. Pictures are made in memory or written to a
// temporary folder and reach the widgets after a delay, so tests that use a loader wait for them
// before checking anything. Results are then read from rendered pixels, widget state, a log of
// callbacks or the model. The repaint tests also record paint events and compare the window's
// contents with a full repaint, which shows whether a partial paint left anything stale.
const QString originalPath = QStringLiteral("/pictures/original.jpg");
const QString resultPath = QStringLiteral("/pictures/result.jpg");

// A warm original and a cool result of the same 3:2 shape, so each side of the divider shows.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

StagePictureLoader::Resolve madeUpPictures()
{
    // Builds a new service for each request, so nothing cached for one request can answer another.
    return [](const StagePictures::Request& request) {
        PreviewImages::Service images(
            [](const QString& path) -> std::optional<QImage> {
                // The path alone decides the picture. Any path but these two gives nullopt, which
                // is how a test gets an unreadable original.
                if (path == originalPath)
                    return filled({1500, 1000}, QColor(200, 60, 40));
                if (path == resultPath)
                    return filled({1500, 1000}, QColor(40, 80, 200));
                return std::nullopt;
            },
            [] { return QDateTime(); });
        return StagePictures::resolve(request, images);
    };
}

Stage::SplitPreviewPlan comparingPlan(ViewSegment segment)
{
    // A finished item being compared. Tests change the returned plan, for instance its source or
    // zoom, before handing it to the stage.
    Stage::SplitPreviewPlan plan;
    plan.item.sourceURL = originalPath;
    plan.item.stagedURL = resultPath;
    plan.comparing = true;
    plan.segment = segment;
    return plan;
}

StagePictures::Request requestOf(const QString& source)
{
    StagePictures::Request request;
    request.item.sourceURL = source;
    return request;
}

}

TEST(StagePictureLoader, OnlyTheNewestRequestDeliversAndAGoneLoaderGetsNothing)
{
    // Starts empty, so a resolve blocks until the test releases it. The lambda holds shared copies
    // of both objects, which keeps them alive for a resolve that ends after the loader has gone.
    auto gate = std::make_shared<QSemaphore>(0);
    auto finished = std::make_shared<std::atomic<int>>(0);
    const StagePictureLoader::Resolve gated = [gate, finished](const StagePictures::Request& request) {
        gate->acquire();
        StagePictures::Pictures pictures;
        // The width is the length of the source's name, so a delivered picture tells which request
        // it came from: 1 for "a", 3 for "bbb".
        pictures.original = filled({int(request.item.sourceURL.size()), 1}, Qt::red);
        ++*finished;
        return pictures;
    };
    {
        StagePictureLoader loader(gated);
        QList<int> widths;
        QObject::connect(&loader, &StagePictureLoader::loaded,
            [&widths](const StagePictures::Pictures& p) { widths << p.original->width(); });
        loader.load(requestOf(QStringLiteral("a")));
        loader.load(requestOf(QStringLiteral("bbb")));
        // Each resolve takes one permit. Two are released so that the newer request can't be left
        // waiting behind the older one.
        gate->release(2);
        ASSERT_TRUE(waitFor([&] { return !loader.isLoading(); }));
        // A single 3 means that "bbb" was delivered once and "a" was dropped although its resolve
        // was let through.
        EXPECT_EQ(widths, QList<int>{3});
    }
    {
        auto* loader = new StagePictureLoader(gated);
        bool delivered = false;
        QObject::connect(loader, &StagePictureLoader::loaded, [&delivered] { delivered = true; });
        loader->load(requestOf(QStringLiteral("a")));
        // The gate is still shut here, so a destructor that waited for the resolve to end would
        // hang the test.
        delete loader; // the stage went away while its pictures were being read
        gate->release();
        // The count runs across both blocks: two resolves from the first and one from this one.
        ASSERT_TRUE(waitFor([&] { return finished->load() == 3; }));
        // Handles whatever was queued for the main thread. Without it a late delivery could still
        // be pending, and the check below would pass without proving anything.
        QCoreApplication::processEvents();
        EXPECT_FALSE(delivered);
    }
}

// Supplies a dark-themed stage of 1000 × 600 pt with its pictures loaded, and a way to render a
// view without showing it. The store is a member, so it outlives a view held by a test body.
class SplitPreviewViewFixture : public ::testing::Test
{
protected:
    MemoryDefaultsStore store;

    // Theme, scale and size are set before the plan. The wait runs the loader to its end, so
    // callers can render or inspect the layers at once.
    std::unique_ptr<SplitPreviewStageView> stage(ViewSegment segment)
    {
        auto view = std::make_unique<SplitPreviewStageView>(store, new StagePictureLoader(madeUpPictures()));
        DesignEnvironment::setDesignKitTheme(view.get(), BrevixTokens::theme(Tokens::blueAccent(), store, std::nullopt));
        DesignEnvironment::setColorScheme(view.get(), ColorScheme::dark);
        // Set by hand so that fit scales and pixel positions don't depend on the screen.
        view->setDisplayScale(2);
        view->resize(1000, 600);
        view->setPlan(comparingPlan(segment));
        // A fatal assertion can't be used in a method that returns a value, so a timeout is
        // recorded and the view still goes back to the caller.
        EXPECT_TRUE(waitFor([&] { return view->hasPictures(); }));
        return view;
    }

    // Device pixels are twice the points, so a point position must be doubled before it is looked
    // up in the image. The black fill gives a known colour wherever the view paints nothing.
    static QImage rendered(QWidget& view)
    {
        QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::black);
        view.render(&image);
        return image;
    }
};

TEST_F(SplitPreviewViewFixture, SplitProofAtTwiceTheSize)
{
    auto view = stage(ViewSegment::split);
    ASSERT_TRUE(view->canvas());
    // The height decides: 1200 device pixels over 1000 is 1.2, less than 2000 over 1500. At that
    // scale the picture is 1800 × 1200 device pixels, or 900 × 600 pt.
    EXPECT_DOUBLE_EQ(view->interaction().fitScale(), 1.2);
    const QImage image = rendered(*view);
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-canvas@2x.png")));

    // The white line at device x 1040 (520 pt), the original left of it, the result right.
    const int y = 300; // 150 pt: clear of the tags and the handle
    EXPECT_GT(image.pixelColor(1040, y).lightness(), 240);
    // The limits lie well between the two fills: red is 200 in the original and 40 in the result,
    // blue 40 and 200. Small shifts from scaling or blending therefore don't matter.
    EXPECT_GT(image.pixelColor(1000, y).red(), 150);
    EXPECT_LT(image.pixelColor(1000, y).blue(), 80);
    EXPECT_GT(image.pixelColor(1100, y).blue(), 150);
    EXPECT_LT(image.pixelColor(1100, y).red(), 80);
    // The handle is white at the middle of the line's height, beside the line.
    EXPECT_GT(image.pixelColor(1040 - 30, 600).lightness(), 240);
    // The mat beside the fitted picture (900 × 600 pt from x = 50).
    EXPECT_LT(image.pixelColor(40, y).lightness(), 30);

    // Asks for the interface as assistive technology would, so the canvas has to expose its name,
    // its value and a working action.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view->canvas());
    ASSERT_TRUE(element);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Before and after"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("48% compressed"));
    // The value counts the compressed side, so increasing it takes the line from 0.52 to 0.47 of
    // the width.
    element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("53% compressed"));
}

TEST_F(SplitPreviewViewFixture, DividerDragAndTheCanvasGoingAway)
{
    auto view = stage(ViewSegment::split);
    view->show();
    SplitPreviewCanvasView* canvas = view->canvas();
    ASSERT_TRUE(canvas);
    // Pressing right on the line, at 0.52 of 1000 pt, leaves no gap between pointer and line to
    // carry through the drag.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(520, 100));
    EXPECT_TRUE(canvas->divider().isHeld());
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(canvas, QPoint(620, 100));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(620, 100));
    EXPECT_FALSE(canvas->divider().isHeld());
    // The override cursor belongs to the whole application, so one left behind would stay on after
    // the drag.
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    // 620 of 1000 pt; the tolerance covers floating-point rounding.
    EXPECT_NEAR(canvas->divider().fraction(), 0.62, 1e-9);

    // Another segment removes the canvas; split again starts at rest.
    view->setPlan(comparingPlan(ViewSegment::after));
    EXPECT_FALSE(view->canvas());
    view->setPlan(comparingPlan(ViewSegment::split));
    ASSERT_TRUE(view->canvas());
    // The position lives in the canvas and goes with it: the new one starts at 0.52, not at the
    // dragged 0.62.
    EXPECT_EQ(view->canvas()->divider().fraction(), 0.52);
}

TEST_F(SplitPreviewViewFixture, BeforeSegmentShowsTheOriginalAndItsTag)
{
    auto view = stage(ViewSegment::before);
    EXPECT_FALSE(view->canvas());
    EXPECT_EQ(view->layers().tag, QStringLiteral("ORIGINAL"));
    const QImage image = rendered(*view);
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-before@2x.png")));
    // At 700 pt the split view would show the cool result, so red here proves that the original
    // covers both sides.
    EXPECT_GT(image.pixelColor(1400, 300).red(), 150);
}

TEST_F(SplitPreviewViewFixture, UnreadableOriginalShowsTheNoticeAndLetsSpaceTravelOn)
{
    auto view = std::make_unique<SplitPreviewStageView>(store, new StagePictureLoader(madeUpPictures()));
    view->resize(600, 400);
    Stage::SplitPreviewPlan plan = comparingPlan(ViewSegment::split);
    plan.item.sourceURL = QStringLiteral("/pictures/gone.jpg");
    view->setPlan(plan);
    // Having pictures means that the loader has answered, not that the original could be read.
    ASSERT_TRUE(waitFor([&] { return view->hasPictures(); }));
    EXPECT_TRUE(view->layers().failureNotice);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(view.get(), &space);
    // The event is sent straight to the stage, so its accepted flag shows what the stage itself
    // decided.
    EXPECT_FALSE(space.isAccepted());
    const QImage image = rendered(*view);
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-unreadable@2x.png")));
}

TEST_F(SplitPreviewViewFixture, TheSummaryReadsTheHeldResultAsTheStageLastReceivedIt)
{
    // The stage's caches hold the last result while the picture is compressed again.
    auto view = std::make_unique<SplitPreviewStageView>(store, new StagePictureLoader([](const StagePictures::Request& request) {
        // Sets an original and held bytes but no result, the state while a new result is being
        // made. The held bytes carry the source path, which ties them to one item.
        StagePictures::Pictures pictures;
        pictures.original = filled({150, 100}, QColor(200, 60, 40));
        pictures.held = PreviewImages::HeldBytes{request.item.sourceURL, PreviewImages::HoldKey(), 4321};
        return pictures;
    }));
    // The lookups are made once, before any picture has arrived, and asked again after each change
    // below, so they can't work from a snapshot.
    const Stage::PreviewLookups lookups = heldResultLookups(view.get());
    int changes = 0;
    watchStagePictures(view.get(), [&changes] { ++changes; });
    Stage::SplitPreviewPlan plan = comparingPlan(ViewSegment::split);
    plan.item.stagedURL.reset(); // being compressed again: no result file
    ResultHold hold;
    hold.isActive = true;
    EXPECT_FALSE(lookups.result(plan.item, hold)); // nothing received yet
    view->setPlan(plan);
    ASSERT_TRUE(waitFor([&] { return view->hasPictures(); }));
    EXPECT_GE(changes, 1);
    // The item has no staged file, so with the hold active the answer is the held 4321.
    EXPECT_EQ(lookups.result(plan.item, hold), 4321);
    EXPECT_EQ(lookups.held(plan.item), 4321);
    hold.isActive = false;
    EXPECT_FALSE(lookups.result(plan.item, hold));
    // Differs from the plan's item in its source alone, which is enough for the held bytes not to
    // match.
    BatchItem other = plan.item;
    other.sourceURL = QStringLiteral("/pictures/other.jpg");
    EXPECT_FALSE(lookups.held(other));
    // Once the stage is gone, only a picture's own result answers.
    view.reset();
    hold.isActive = true;
    EXPECT_FALSE(lookups.result(plan.item, hold));
    // With a staged file the item answers from its own compressed size, and the missing stage no
    // longer matters.
    plan.item.stagedURL = resultPath;
    plan.item.compressedBytes = 999;
    EXPECT_EQ(lookups.result(plan.item, hold), 999);
}

// Adds nothing to the queue fixture, whose folder, defaults and model builder the tests use; it
// gives them a suite name of their own.
class SplitPreviewBindingFixture : public QueueFixture
{
};

TEST_F(SplitPreviewBindingFixture, FollowsTheModelAndSendsZoomAndStepsBack)
{
    const QString first = PictureFixtures::write(dir.filePath(QStringLiteral("a.png")),
        PictureFixtures::png(PictureFixtures::quadrants(400, 300)));
    BatchItem a = QueueItems::item(1, QStringLiteral("a.png"));
    a.sourceURL = first;
    BatchItem b = QueueItems::item(2, QStringLiteral("b.png"));
    // Both items point at the same file, so stepping on changes the item's id and nothing about
    // the picture.
    b.sourceURL = first;
    auto model = modelOf({a, b});
    model->preview().openPicture(1);
    // Declared after the model, so the view is destroyed first and never outlives the model it is
    // bound to.
    std::unique_ptr<QWidget> view(makeSplitPreviewView(*model, *defaults, nullptr));
    auto* stage = static_cast<SplitPreviewStageView*>(view.get());
    stage->setDisplayScale(1);
    view->resize(800, 600);
    // Waits for the measured size as well, because the fit scale below needs it.
    ASSERT_TRUE(waitFor([&] { return stage->hasPictures() && stage->interaction().picturePixels().width() > 0; }));
    // 800 over 400 and 600 over 300 both give 2, and the value is read from the model, so the
    // stage must have reported it there.
    EXPECT_DOUBLE_EQ(model->preview().previewFitScale(), 2); // a small picture, drawn enlarged

    // From fit, Z goes to the last scale used, which is 1 in a new zoom. The model must change
    // too, not just the stage.
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QCoreApplication::sendEvent(stage, &z);
    EXPECT_EQ(model->preview().previewZoom().mode, PreviewZoom::Mode::scale(1));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(stage, &right);
    EXPECT_TRUE(right.isAccepted());
    // The stage doesn't change picture itself: the arrow key has to reach the model, which moves
    // from item 1 to item 2.
    EXPECT_EQ(model->previewItemID(), 2);
}

TEST(ViewSegControl, PressWritesTheBindingAndTheChosenSegmentIsChecked)
{
    MemoryDefaultsStore store;
    ViewSegment value = ViewSegment::split;
    // Getter and setter work on the same local value, so a press must write it and the checked
    // button must then follow it.
    ViewSegControl control(store, {[&] { return value; }, [&](ViewSegment s) { value = s; }});
    EXPECT_TRUE(control.button(ViewSegment::split)->isChecked());
    control.button(ViewSegment::before)->click();
    EXPECT_EQ(value, ViewSegment::before);
    EXPECT_TRUE(control.button(ViewSegment::before)->isChecked());
    EXPECT_FALSE(control.button(ViewSegment::split)->isChecked());
    EXPECT_EQ(control.accessibleName(), QStringLiteral("Which version to show"));
    // Words at 13 pt with 12 and 6 pt around them; 4 pt inside the capsule, 2 pt apart.
    const QRectF before = control.segmentRect(ViewSegment::before);
    const QRectF after = control.segmentRect(ViewSegment::after);
    EXPECT_EQ(before.topLeft(), QPointF(4, 4));
    // The right edge of a QRectF is left plus width, so this is the true gap, with no one-pixel
    // correction.
    EXPECT_DOUBLE_EQ(after.left(), before.right() + 2);

    // The control isn't rebuilt, so the larger rectangle shows that a changed text scale reaches
    // an existing control. The earlier rectangle is a copy and still holds the old height.
    store.setValue(QStringLiteral("textScalePercent"), 200);
    EXPECT_GT(control.segmentRect(ViewSegment::before).height(), before.height() + 12);
}

namespace {

// Two pictures whose every pixel differs from its neighbours, so a picture drawn a pixel off shows.
QImage gradient(QSize size, int seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // One step right changes red by 7 and one step down changes green by 5, both modulo 256, so
    // neighbours always differ. The pixels are opaque, so the premultiplied format stores these
    // values unchanged.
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
        // Only paint events are recorded, and false is returned for everything, so the widgets
        // still paint as usual.
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            // An event's region is in its own widget's coordinates. Moving it to the window's lets
            // the areas of stage and canvas add up in one space.
            painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(widget->window(), QPoint()));
            ++count;
        }
        return false;
    }
    // Covers the children that exist at the time of the call, at any depth; one created later
    // isn't recorded.
    void watch(QWidget& root)
    {
        root.installEventFilter(this);
        for (QWidget* child : root.findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    // Waits for a paint that comes after this call, then handles what is still queued. Call it
    // right after the change: a paint that has already happened isn't counted.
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
    // The cast works where the backing store paints into a QImage; elsewhere the result is a null
    // image. The copied area is in device pixels, hence the ratio.
    const auto* store = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return store ? store->copy(QRect(QPoint(), window.size() * window.devicePixelRatio()))
                       .convertToFormat(QImage::Format_RGB32)
                 : QImage();
}

QImage fresh(QWidget& window)
{
    // Grabbing paints the whole widget anew and sends paint events too, so read the recorder's
    // area before calling this.
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

StagePictureLoader* gradientPictures()
{
    // Ignores the request, so the plan's paths don't matter. The two seeds make the pictures
    // differ while their size stays equal.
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
    // Columns 1000 and 1007 both fall in picture column 150 and 1008 in 151; 400 and 407 fall in
    // 75. Rows 300 and 303 both fall in row 62. These columns lie left of the line at 1040, so the
    // original shows.
    for (const int x : {1000, 1007, 1008, 400, 407}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 300), original.pixel(under(x), under(300)));
        EXPECT_EQ(image.pixel(x, 303), image.pixel(x, 300)); // the same block row
    }
    // Sharp block edges: column 150 ends at 1007, and row 61 ends at 295. Smoothing would blend
    // the colours, and the exact matches above would fail.
    EXPECT_NE(image.pixel(1007, 300), image.pixel(1008, 300));
    EXPECT_NE(image.pixel(1000, 295), image.pixel(1000, 296));
    // Right of the line the result shows, on the same grid: 1100 falls in picture column 162 and
    // 1999 in 274.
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
    // Installed before the canvas is shown, so that settling can wait for the first full paint and
    // keep it out of the measured step.
    recorder.watch(canvas);
    canvas.show();
    recorder.settle();

    // Forgets the full paint, so that what is recorded next comes from the divider step.
    recorder.painted = QRegion();
    canvas.adjust(true); // 0.05 of 800 to the left
    recorder.settle();
    const QRect band = recorder.painted.boundingRect();
    // The line moves 40 pt, from 416 to 376, and 34 pt are allowed on each side, so at most 108 of
    // the 800 pt may be painted.
    EXPECT_LE(band.width(), 40 + 2 * 34);
    // Both places need paint: the old one to remove the line, the new one to draw it.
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
    // The canvas is in place once the pictures have arrived, so the recorder attached below covers
    // it as well as the stage.
    ASSERT_TRUE(waitFor([&] { return stage.hasPictures(); }));
    PaintRecorder recorder;
    stage.show();
    recorder.watch(stage);
    recorder.settle();

    // First a sideways pan, then a diagonal one starting from where the first ended, which
    // uncovers a strip along two edges.
    for (const QPoint delta : {QPoint(12, 0), QPoint(-5, 7)}) {
        SCOPED_TRACE(delta.x());
        // Also clears the paint that the full grab of the previous pass caused.
        recorder.painted = QRegion();
        QWheelEvent wheel(QPointF(300, 200), QPointF(300, 200), delta, QPoint(), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&stage, &wheel);
        recorder.settle();
        qint64 area = 0;
        // The rectangles of a QRegion don't overlap, so their sum is the exact area. A bounding
        // box would be misleading, since two thin strips along two edges can span the whole
        // window.
        for (const QRect& r : recorder.painted)
            area += qint64(r.width()) * r.height();
        // The uncovered strips are 12 × 500 = 6000 and, for the diagonal pan, 2500 + 5600 − 35 =
        // 8065. The limit of about 133333 leaves room for other repainted parts but not for a full
        // paint.
        EXPECT_LT(area, qint64(800) * 500 / 3);
        EXPECT_EQ(shown(stage), fresh(stage));
    }
}

namespace {

// Logs the chrome's callbacks in the order they come. The actions capture this object, so it must
// outlive the chrome; the tests declare it before the window that owns the chrome.
struct ChromeCalls
{
    QStringList log;
    bool comparing = false;

    SplitPreviewChromeView::Actions actions(bool crop, bool measure)
    {
        SplitPreviewChromeView::Actions a;
        // Without the flag the action stays unset, so a test can build a chrome that has no crop
        // or measure action.
        if (crop)
            a.onCrop = [this] { log << "crop"; };
        if (measure)
            a.onMeasure = [this] { log << "measure"; };
        a.onClose = [this] { log << "close"; };
        a.setComparing = [this](bool on) {
            comparing = on;
            log << (on ? "compare on" : "compare off");
        };
        a.setSegment = [this](ViewSegment) { log << "segment"; };
        return a;
    }
};

// A picture left out stays unset, which stands for an unreadable original or a result that doesn't
// exist yet.
StagePictures::Pictures picturesOf(bool original, bool result)
{
    StagePictures::Pictures pictures;
    if (original)
        pictures.original = filled({30, 20}, Qt::red);
    if (result)
        pictures.result = filled({30, 20}, Qt::blue);
    return pictures;
}

}

TEST(SplitPreviewChrome, MeasureAndCompareWriteTheComparisonAndEscapeCloses)
{
    MemoryDefaultsStore store;
    ChromeCalls calls;
    SplitPreviewChromeView::Config docked;
    docked.docked = true;
    QWidget window;
    auto* chrome = new SplitPreviewChromeView(store, docked, calls.actions(true, true), nullptr, &window);
    chrome->setState({});
    EXPECT_FALSE(chrome->plan().bar); // nothing until the pictures are known
    chrome->setPictures(picturesOf(true, false));
    ASSERT_TRUE(chrome->plan().bar);
    // Asks whether the button would show if the chrome did, so the window needn't be on screen.
    EXPECT_TRUE(chrome->measureButton()->isVisibleTo(chrome));
    EXPECT_EQ(chrome->cropButton()->objectName(), QStringLiteral("preview.crop"));
    EXPECT_EQ(chrome->cropButton()->accessibleName(), QStringLiteral("Crop this picture"));
    EXPECT_TRUE(chrome->cropButton()->accessibleDescription().isEmpty());
    chrome->measureButton()->click();
    // The order matters: comparing is on before the measuring starts.
    EXPECT_EQ(calls.log, (QStringList{"compare on", "measure"}));

    // The result arrives: the compare toggle, on, says "Hide"; a press turns comparing off.
    SplitPreviewChromeView::State state;
    state.comparing = true;
    // The logged actions feed nothing back to the chrome, so the test passes in the new state
    // itself, as an owner would.
    chrome->setState(state);
    chrome->setPictures(picturesOf(true, true));
    EXPECT_EQ(chrome->plan().second, SplitPreviewChrome::Second::compareToggle);
    EXPECT_TRUE(chrome->compareToggle()->isChecked());
    EXPECT_EQ(chrome->compareToggle()->accessibleDescription(), QStringLiteral("Hide"));
    chrome->compareToggle()->click();
    EXPECT_EQ(calls.log.last(), QStringLiteral("compare off"));
}

TEST(SplitPreviewChrome, EscapeLeavesUnlessTheSearchFieldHasTheKeyboardAndAnUnreadableOriginalShowsNothing)
{
    MemoryDefaultsStore store;
    ChromeCalls calls;
    QWidget window;
    window.resize(900, 620);
    SplitPreviewChromeView::Config floating;
    floating.showsBar = false;
    auto* chrome = new SplitPreviewChromeView(store, floating, calls.actions(false, false), nullptr, &window);
    chrome->resize(window.size());
    chrome->setState({});
    chrome->setPictures(picturesOf(false, true));
    // Equal to a default plan, so nothing is drawn although a result is there. Escape must still
    // work, as the next steps show.
    EXPECT_EQ(chrome->plan(), SplitPreviewChrome::Plan());
    window.show();
    // Shortcuts act in the active window, so the key is sent once the window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(calls.log, QStringList{"close"});

    SplitPreviewChromeView::State searching;
    searching.searchIsFocused = true;
    chrome->setState(searching);
    QTest::keyClick(&window, Qt::Key_Escape);
    // Still the one entry from the first press: with the search field focused the second Escape
    // adds nothing.
    EXPECT_EQ(calls.log, QStringList{"close"});
    EXPECT_FALSE(chrome->escapeAnchor()->isEnabled());
}

TEST(SplitPreviewChrome, FloatingPlacesTheSwitchAndTheNoticeAndLetsOtherPressesThrough)
{
    MemoryDefaultsStore store;
    ChromeCalls calls;
    QWidget window;
    window.resize(900, 620);
    SplitPreviewChromeView::Config floating;
    floating.showsBar = false;
    auto* chrome = new SplitPreviewChromeView(store, floating, calls.actions(false, false), nullptr, &window);
    chrome->resize(window.size());
    SplitPreviewChromeView::State state;
    state.comparing = true;
    chrome->setState(state);
    chrome->setPictures(picturesOf(true, true));
    ASSERT_TRUE(chrome->plan().viewSwitch);
    const QRect switchFrame = chrome->viewSwitch()->geometry();
    // QRect's right and bottom are the last pixel inside, so 1 is added to get the edge: 16 pt
    // from the window's right side, and level with its bottom.
    EXPECT_EQ(switchFrame.right() + 1, 900 - 16);
    EXPECT_EQ(switchFrame.bottom() + 1, 620);
    // The chrome is as large as the window, yet a point in the middle must not find it, or it
    // would take presses meant for the picture.
    EXPECT_EQ(window.childAt(450, 300), nullptr); // the picture's, not the chrome's
    EXPECT_NE(window.childAt(switchFrame.center()), nullptr);

    // The result goes away while comparing stays on, so the measuring notice takes the place of
    // the switch at the bottom edge.
    chrome->setPictures(picturesOf(true, false));
    state.measuring = true;
    chrome->setState(state);
    ASSERT_EQ(chrome->plan().notice, SplitPreviewChrome::measuringText);
    EXPECT_EQ(chrome->notice()->geometry().bottom() + 1, 620);
    EXPECT_FALSE(chrome->plan().viewSwitch);
}

TEST_F(SplitPreviewBindingFixture, TheDockedChromeFollowsThePreviewAndOpensTheCrop)
{
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("a.png")),
        PictureFixtures::png(PictureFixtures::quadrants(40, 30)));
    BatchItem a = QueueItems::item(1, QStringLiteral("a.png"));
    a.sourceURL = path;
    auto model = modelOf({a});
    // Declared after the model, so the chrome in it is destroyed before the model it follows.
    QWidget deck;
    deck.resize(600, 44);
    auto* chrome = static_cast<SplitPreviewChromeView*>(attachDockedPreviewChrome(*model, *defaults, &deck));
    EXPECT_FALSE(chrome->isVisibleTo(&deck));
    model->preview().openPicture(1);
    // Opening the picture starts a read, so the bar comes later than the call and both conditions
    // are waited for.
    ASSERT_TRUE(waitFor([&] { return chrome->isVisibleTo(&deck) && chrome->plan().bar; }));
    // Centres are whole pixels, so an odd difference in width can put them one apart.
    EXPECT_NEAR(chrome->geometry().center().x(), deck.rect().center().x(), 1);
    chrome->cropButton()->click();
    EXPECT_EQ(model->croppingItemID(), 1);
    // Once the crop is open the docked chrome has to leave the deck again.
    ASSERT_TRUE(waitFor([&] { return !chrome->isVisibleTo(&deck); }));
}
