// The live stage over real pictures: the frame it shows, what it does with unreadable files and
// late decodes, dragging a mark between placements with the haptic, and the dots.
#include "PlacementFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "BrevixUI/WatermarkEditor/StageInteraction.h"
#include "BrevixUI/WatermarkEditor/WatermarkStage.h"
#include "BrevixUI/Pointer/PointerCursor.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// Most tests here put pictures into the model with openOver(), change the mark with edit(), and
// only then build the stage, so its first frame already reflects those edits. Changes made
// afterwards need waitForFrame() before anything about the frame is checked. The two tests that
// count or delay decodes build a WatermarkStage directly, with their own decoder and no model.
class WatermarkStageTest : public PlacementFixture
{
protected:
    // The stage slot as the shell makes it, shown at a size.
    WatermarkStage* stageSlot(bool interactive, QSize size = QSize(648, 448))
    {
        // The slot is made without a parent, so the unique_ptr is its only owner, and a second
        // call destroys the earlier stage. The cast below is unchecked and holds only while the
        // slot hands back a WatermarkStage.
        widget.reset(EditorSlots::stage(*model, interactive, nullptr));
        widget->resize(size);
        widget->show();
        return static_cast<WatermarkStage*>(widget.get());
    }
    void waitForFrame(WatermarkStage* stage)
    {
        // Without this turn both flags could still be false from before the edit, and the wait
        // below would end at once on the old frame.
        QCoreApplication::processEvents(); // the feed follows the model once per turn
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(waitFor([&] { return !stage->isDecoding() && !stage->isRendering(); }));
        QCoreApplication::processEvents();
    }
    // A drag on the picture through the window system's events, from one unit point to others.
    void drag(StageInteraction* layer, QPointF from, const QList<QPointF>& through)
    {
        // Unit points are fractions of the layer, truncated to whole pixels: on a layer 600 wide,
        // 0.5 becomes 300 and 1.5 becomes 900. Values above 1 are allowed and give a point outside
        // the widget, as when the pointer leaves the picture with the button held.
        const auto at = [&](QPointF unit) {
            return QPoint(int(unit.x() * layer->width()), int(unit.y() * layer->height()));
        };
        QTest::mousePress(layer, Qt::LeftButton, {}, at(from));
        for (QPointF unit : through)
            QTest::mouseMove(layer, at(unit));
        // The release repeats the last point, so the list must hold at least one.
        QTest::mouseRelease(layer, Qt::LeftButton, {}, at(through.last()));
    }

    std::unique_ptr<QWidget> widget;
};

// There is no waitForFrame() here on purpose of the check: a stage that is not interactive must
// have its frame ready as soon as stageSlot() returns.
TEST_F(WatermarkStageTest, AProofStageShowsTheMarkedPictureFittedOnTheSpot)
{
    openOver({writePicture(QStringLiteral("wide.png"), QSize(600, 400), 200)});
    edit([](Watermark& m) {
        m.text = QStringLiteral("© Studio");
        m.ink = Watermark::Ink::dark;
        // With the shadow off, a dark pixel found later can only come from the ink itself.
        m.shadow = false;
    });
    WatermarkStage* stage = stageSlot(false);
    EXPECT_EQ(stage->objectName(), "editor.watermark.stage");
    ASSERT_FALSE(stage->frame().isNull());
    EXPECT_EQ(stage->frame().size(), QSize(600, 400));
    // The default slot of 648 × 448 less 24 on each side leaves exactly 600 × 400, so this picture
    // is shown at its own size.
    EXPECT_EQ(stage->pictureRect(), QRectF(24, 24, 600, 400));
    // The mark is drawn in dark ink near the bottom-right corner; the top-left stays as it was.
    const QImage frame = stage->frame();
#ifdef TESSARY_PROOF_FOLDER
    // The theme is changed only for the proof image. The pixel checks below use the copy of the
    // frame taken before it, so they give the same result with or without a proof folder.
    DesignEnvironment::setDesignKitTheme(stage, Snapshotter::proofTheme());
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(Snapshotter::write(Snapshotter::render(*stage, true, 648, 448), QStringLiteral(TESSARY_PROOF_FOLDER),
                                   QStringLiteral("watermark-stage")));
#endif
    EXPECT_EQ(frame.pixelColor(10, 10), QColor(200, 200, 200));
    bool darker = false;
    // The exact glyph pixels depend on the font, so the test searches the area x 400 to 599, y 300
    // to 399 and stops at the first pixel clearly darker than the grey 200 background.
    for (int x = 400; x < 600 && !darker; ++x)
        for (int y = 300; y < 400 && !darker; ++y)
            darker = qGray(frame.pixel(x, y)) < 150;
    EXPECT_TRUE(darker);
}

TEST_F(WatermarkStageTest, TheStageShowsThePartOfThePictureTheFileKeeps)
{
    // 600 × 400, dark on its left half: a square cut from the left is dark up to x 300 of 400.
    QImage halves(600, 400, QImage::Format_RGB32);
    halves.fill(QColor(230, 230, 230));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x)
            halves.setPixelColor(x, y, QColor(20, 20, 20));
    const QString path = folder.filePath(QStringLiteral("halves.png"));
    ASSERT_TRUE(halves.save(path));
    openOver({path});
    edit([](Watermark& m) { m.text = QString(); });
    // The shape and the anchor are both set before the stage exists. A square from 600 × 400 has a
    // side of 400, and anchored left it keeps x 0 to 399, so the edge between the halves stays at
    // x 300.
    model->framing().setBatchShape(SizeShape::square);
    model->settingsEditing().setCropAnchor(CropAnchor::left);
    WatermarkStage* stage = stageSlot(false);
    waitForFrame(stage);
    ASSERT_EQ(stage->frame().size(), QSize(400, 400));
    // The two samples lie 10 pixels either side of the edge, and the limits 100 and 200 are far
    // from the greys 20 and 230, so slight smoothing at the edge cannot change the result.
    EXPECT_LT(qGray(stage->frame().pixel(290, 200)), 100);
    EXPECT_GT(qGray(stage->frame().pixel(310, 200)), 200);

    // Turned, the picture is not what this stage shows: the whole photo, as before.
    model->editSnapshot([](BatchSnapshot& snapshot) { snapshot.items[0].orientation.turns = 1; });
    waitForFrame(stage);
    // The size is neither the 400 × 400 of the crop nor the 400 × 600 of a picture on its side:
    // with a turn set, the stage leaves out both.
    EXPECT_EQ(stage->frame().size(), QSize(600, 400));
}

TEST_F(WatermarkStageTest, AnUnreadablePhotoShowsTheMatUntilAnotherPhotoWasShown)
{
    const QString bad = folder.filePath(QStringLiteral("bad.png"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    const QString good = writePicture(QStringLiteral("good.png"), QSize(64, 64));

    int decodes = 0;
    // With true as the first argument the decode finishes inside setPhoto(), which is why the
    // frame and the counter are checked without any wait.
    WatermarkStage stage(true, [&](const QString& path) {
        ++decodes;
        return StagePictureDecode::decodeFile(path);
    });
    stage.resize(400, 400);
    stage.setPhoto(bad);
    EXPECT_TRUE(stage.frame().isNull());
    // A failed decode still counts as loaded for its path. That is what stops the same unreadable
    // file from being decoded again on each call.
    EXPECT_EQ(stage.loadedFor(), bad);
    stage.setPhoto(bad);
    EXPECT_EQ(decodes, 1);
    stage.setPhoto(good);
    EXPECT_FALSE(stage.frame().isNull());
    stage.setPhoto(bad);
    // The count runs bad 1, bad again 1, good 2, bad 3: only the latest photo is remembered, so
    // going back to the bad file tries it once more and must also clear the good frame.
    EXPECT_EQ(decodes, 3);
    EXPECT_TRUE(stage.frame().isNull());
}

TEST_F(WatermarkStageTest, ALateDecodeOfAnEarlierPhotoIsDropped)
{
    const QString first = writePicture(QStringLiteral("first.png"), QSize(40, 40), 30);
    const QString second = writePicture(QStringLiteral("second.png"), QSize(80, 40), 220);
    // It starts with no permits, so the first decode blocks until release() is called. It is
    // declared before the stage because the decoder holds a reference to it and must not outlive
    // it.
    QSemaphore releaseFirst;
    // With false the decode has to run off this thread. Run inside setPhoto(), it would block for
    // ever, since the release comes later from this same thread.
    WatermarkStage stage(false, [&](const QString& path) {
        if (path == first)
            releaseFirst.acquire(); // the first decode is the slowest
        return StagePictureDecode::decodeFile(path);
    });
    stage.resize(400, 400);
    stage.setPhoto(first);
    stage.setPhoto(second);
    // A frame appears while the first decode is still held, so the second photo does not queue
    // behind it.
    ASSERT_TRUE(waitFor([&] { return !stage.frame().isNull(); }));
    releaseFirst.release();
    ASSERT_TRUE(waitFor([&] { return !stage.isDecoding() && !stage.isRendering(); }));
    // One more turn lets a late result arrive before the checks; otherwise a stage that wrongly
    // took it could still pass.
    QCoreApplication::processEvents();
    EXPECT_EQ(stage.loadedFor(), second);
    // The pictures differ in width, 40 against 80, so the size tells which one is on show.
    EXPECT_EQ(stage.frame().size(), QSize(80, 40));
}

TEST_F(WatermarkStageTest, DraggingJumpsTheMarkBetweenPlacementsWithOneHapticPerChange)
{
    openOver({writePicture(QStringLiteral("photo.png"), QSize(600, 400))});
    edit([](Watermark& m) { m.text = QStringLiteral("© Studio"); });
    WatermarkStage* stage = stageSlot(true);
    waitForFrame(stage);
    StageInteraction* layer = stage->interaction();
    ASSERT_TRUE(layer->isVisible());
    EXPECT_TRUE(layer->isMovable());
    EXPECT_EQ(PointerCursor::of(layer)->cursor()->shape(), Qt::OpenHandCursor);

    // Dragged past the right edge, then along the top: each new placement plays once.
    drag(layer, QPointF(0.9, 0.9), {QPointF(0.95, 0.9), QPointF(1.5, 0.9), QPointF(0.5, 0.1), QPointF(0.52, 0.1)});
    EXPECT_EQ(mark().position, Watermark::Position::topCentre);
    EXPECT_EQ(snaps, 1);
    EXPECT_FALSE(layer->isDragging());

    // Exactly a third across is the centre column.
    model->watermarkEditing().dropEditingMark(1.0 / 3, 0.5);
    EXPECT_EQ(mark().position, Watermark::Position::centre);
    // This drop went through the model with no pointer involved and still played, so the haptic
    // follows the change of placement and not the mouse.
    EXPECT_EQ(snaps, 2);
}

TEST_F(WatermarkStageTest, AMarkAcrossStaysPutButAQRCodeAcrossDrags)
{
    openOver({writePicture(QStringLiteral("photo.png"), QSize(600, 400))});
    edit([](Watermark& m) {
        m.text = QStringLiteral("© Studio");
        m.isAcross = true;
    });
    WatermarkStage* stage = stageSlot(true);
    waitForFrame(stage);
    StageInteraction* layer = stage->interaction();
    EXPECT_EQ(PointerCursor::of(layer)->cursor()->shape(), Qt::ArrowCursor);
    QTest::mouseMove(layer, QPoint(10, 10));
    EXPECT_TRUE(layer->shownDots().isEmpty());
    drag(layer, QPointF(0.9, 0.9), {QPointF(0.1, 0.1)});
    EXPECT_TRUE(mark().isAcross);
    EXPECT_EQ(mark().position, Watermark::Position::bottomRight);

    edit([](Watermark& m) {
        m.kind = Watermark::Kind::qr;
        m.address = QStringLiteral("https://example.org");
    });
    // The layer has to learn of the new kind before the drag. isAcross is still set at this point,
    // so it is the kind alone that makes the mark movable.
    waitForFrame(stage);
    EXPECT_TRUE(layer->isMovable());
    drag(layer, QPointF(0.9, 0.9), {QPointF(0.1, 0.1)});
    // Dragging does two things at once: it takes the code out of the across layout and gives it
    // the placement under the pointer.
    EXPECT_FALSE(mark().isAcross);
    EXPECT_EQ(mark().position, Watermark::Position::topLeft);
}

TEST_F(WatermarkStageTest, HoveringAMovableMarkShowsNineDotsButNotOnATinyPicture)
{
    openOver({writePicture(QStringLiteral("photo.png"), QSize(600, 400)),
              writePicture(QStringLiteral("tiny.png"), QSize(8, 30))});
    edit([](Watermark& m) { m.text = QStringLiteral("© Studio"); });
    WatermarkStage* stage = stageSlot(true);
    waitForFrame(stage);
    StageInteraction* layer = stage->interaction();
    QTest::mouseMove(layer, QPoint(20, 20));
    ASSERT_TRUE(layer->isHovering());
    const QList<StageDot> dots = layer->shownDots();
    ASSERT_EQ(dots.size(), 9);
    // The dots end with the bottom right, which is also where the mark stands, so the last dot is
    // the larger one at 10 and the first shows the ordinary 8.
    EXPECT_EQ(dots.last().position, Watermark::Position::bottomRight);
    EXPECT_TRUE(dots.last().isCurrent);
    EXPECT_EQ(dots.last().diameter, 10);
    EXPECT_EQ(dots.first().diameter, 8);
    for (const StageDot& dot : dots)
        EXPECT_TRUE(QRectF(0, 0, layer->width(), layer->height()).contains(dot.centre));

    model->watermarkEditing().stepEditingPhoto(1);
    waitForFrame(stage);
    // This makes sure the stage has moved on to the narrow picture; without it, missing dots would
    // say nothing about size.
    EXPECT_EQ(stage->loadedFor(), model->watermarkEditing().editingWatermarkPreviewItem()->sourceURL);
    // The point (1, 1) still lies inside a picture only 8 pixels wide, where (20, 20) might not.
    QTest::mouseMove(stage->interaction(), QPoint(1, 1));
    EXPECT_TRUE(stage->interaction()->shownDots().isEmpty());
}

}
