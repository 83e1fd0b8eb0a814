// The stage over a model around one real picture file: what it frames, how it follows the model,
// what its accessibility actions send, and the proof rendered at 2x.

#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include "Platform/Undo/UndoManager.h"
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// 720 × 360: a blue-to-cyan gradient under 20 white stripes.
QImage stripedPicture()
{
    QImage image(720, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 720, 0);
    gradient.setColorAt(0, QColor(20, 60, 200));
    gradient.setColorAt(1, QColor(40, 200, 220));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 20; ++i)
        painter.fillRect(QRect(i * 36, 0, 8, 360), QColor(255, 255, 255, 90));
    return image;
}

class CropStageViewFixture : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model;
    QString picture;

    void SetUp() override
    {
        picture = dir.filePath(QStringLiteral("striped.png"));
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PictureFixtures::png(stripedPicture()));
        file.close();
        BatchItem first = QueueItems::item(1, QStringLiteral("striped.png"));
        first.sourceURL = picture;
        BatchItem second = QueueItems::item(2, QStringLiteral("missing.png"));
        second.sourceURL = dir.filePath(QStringLiteral("missing.png"));
        model = modelOf({first, second});
    }

    std::unique_ptr<CropStageView> openStage(int id)
    {
        model->setCroppingItemID(id);
        auto view = std::make_unique<CropStageView>(*model, *defaults);
        view->resize(900, 620);
        return view;
    }

    // The stage of the first picture with the batch's shape set, once its picture is in.
    std::unique_ptr<CropStageView> loadedStage(SizeShape shape)
    {
        CompressionSettings settings;
        settings.apply(shape);
        model->applySettings(settings);
        auto view = openStage(1);
        EXPECT_TRUE(loaded(*view));
        return view;
    }

    static bool loaded(CropStageView& view)
    {
        return waitFor([&] { return view.hasPicture(); });
    }
};

TEST_F(CropStageViewFixture, FramesTheWholePictureOfAFreeCrop)
{
    auto view = openStage(1);
    // Until the picture is there a free crop fills the frame area and reads zero by zero.
    EXPECT_EQ(view->currentLayout().frame, QRectF(32, 56, 836, 476));
    ASSERT_TRUE(loaded(*view));
    const CropStage::Layout layout = view->currentLayout();
    EXPECT_EQ(layout.straightened, QSizeF(720, 360));
    EXPECT_EQ(layout.frame, QRectF(32, 85, 836, 418));
    EXPECT_EQ(view->accessibilityValue(), QStringLiteral("720 by 360, centred"));
}

TEST_F(CropStageViewFixture, FollowsTheShapeTheTurnAndThePicture)
{
    auto view = loadedStage(SizeShape::fourFive);
    EXPECT_EQ(view->currentLayout().box, QSize(1080, 1350));
    EXPECT_EQ(view->currentLayout().frame, QRectF(259.6, 56, 380.8, 476));

    // A quarter turn reloads the picture with its sides swapped.
    QSignalSpy changed(view.get(), &CropStageView::pictureChanged);
    model->framing().setOrientation(1, false, 1);
    ASSERT_TRUE(waitFor([&] { return view->currentLayout().straightened == QSizeF(360, 720); }));

    // Another picture is a fresh stage: the placeholder until its load fails, and it stays.
    model->setCroppingItemID(2);
    EXPECT_FALSE(view->hasPicture());
    EXPECT_EQ(view->currentLayout().straightened, QSizeF(0, 0));
}

TEST_F(CropStageViewFixture, AccessibilityMovesGoToTheModel)
{
    auto view = loadedStage(SizeShape::square);
    // A full-height square crop cannot move up: nothing is sent.
    view->nudge(0, -1);
    EXPECT_EQ(view->crop(), CropChoice::centred());
    EXPECT_FALSE(model->undoing().canUndo());
    // A move is one "Crop" step in the model.
    view->nudge(-1, 0);
    EXPECT_NEAR(view->crop().anchorX, 0.48, 1e-12);
    EXPECT_TRUE(model->undoing().canUndo());
    view->stepScale(true);
    EXPECT_NEAR(view->crop().scale, 1 / 1.1, 1e-12);
    EXPECT_EQ(view->accessibilityValue().section(QStringLiteral(", "), 1), QStringLiteral("moved left"));
}

TEST_F(CropStageViewFixture, CropElementNamesItsValueAndActions)
{
    auto view = loadedStage(SizeShape::square);
    ASSERT_TRUE(view->hasPicture());
    QAccessibleInterface* stage = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(stage);
    ASSERT_EQ(stage->childCount(), 1);
    QAccessibleInterface* crop = stage->child(0);
    EXPECT_EQ(crop->text(QAccessible::Name), QStringLiteral("Crop"));
    EXPECT_EQ(crop->text(QAccessible::Value), QStringLiteral("360 by 360, centred"));
    QAccessibleActionInterface* actions = crop->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QStringLiteral("Move Left"), QStringLiteral("Move Right"), QStringLiteral("Move Up"),
                           QStringLiteral("Move Down"), QAccessibleActionInterface::increaseAction(),
                           QAccessibleActionInterface::decreaseAction()}));
    actions->doAction(QStringLiteral("Move Right"));
    EXPECT_EQ(crop->text(QAccessible::Value), QStringLiteral("360 by 360, moved right"));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(view->crop().scale, 1 / 1.1, 1e-12);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_NEAR(view->crop().scale, 1, 1e-12);
    // Other directions are ignored.
    const CropChoice before = view->crop();
    actions->doAction(QAccessibleActionInterface::scrollUpAction());
    EXPECT_EQ(view->crop(), before);
}

TEST_F(CropStageViewFixture, GuideFollowsThePreference)
{
    auto view = openStage(1);
    EXPECT_EQ(view->overlay(), CropOverlay::thirds);
    defaults->setValue(CropOverlays::storageKey, QStringLiteral("goldenRatio"));
    EXPECT_EQ(view->overlay(), CropOverlay::goldenRatio);
    defaults->setValue(CropOverlays::storageKey, QStringLiteral("spiral"));
    EXPECT_EQ(view->overlay(), CropOverlay::thirds);
}

TEST_F(CropStageViewFixture, ProofAtTwiceTheSize)
{
    auto view = loadedStage(SizeShape::fourFive);
    ASSERT_TRUE(view->hasPicture());
    DesignEnvironment::setDesignKitTheme(view.get(), BrevixTokens::theme(Tokens::blueAccent(), *defaults, std::nullopt));
    DesignEnvironment::setColorScheme(view.get(), ColorScheme::dark);
    QImage image(1800, 1240, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    view->render(&image);
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/crop-stage-portrait-thirds@2x.png")));

    // Frame (259.6, 56, 380.8, 476): white border just inside its left edge, dimmed surround just
    // outside, a thirds line at x = 259.6 + 126.93, none between.
    const auto at = [&](double x, double y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    EXPECT_GT(at(260.2, 300).lightness(), 200);
    const QColor surround = at(200, 300);
    const QColor inside = at(300, 300);
    EXPECT_LT(surround.lightness(), inside.lightness() / 2);
    EXPECT_GT(at(386.6, 300).lightness(), at(380, 300).lightness());
    EXPECT_GT(at(450, 56 + 476 / 3.0).lightness(), at(450, 56 + 476 / 3.0 + 4).lightness());
    // The top-left corner handle's white arm runs along the frame's top edge.
    EXPECT_GT(at(270, 56.5).lightness(), 230);
    // The mat below the picture is the dark "photoMat" under the dimming, never the missing-token pink.
    EXPECT_LT(at(450, 600).red(), 20);
}

TEST_F(CropStageViewFixture, TheKeptFrameLayerFollowsTheGuide)
{
    auto view = loadedStage(SizeShape::fourFive);
    ASSERT_TRUE(view->hasPicture());
    const auto render = [&] {
        QImage image(1800, 1240, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        view->render(&image);
        return image;
    };
    // The thirds line at x = 259.6 + 126.93 is lighter than the picture beside it; without a
    // guide the two are alike, so the frame's layer was drawn again.
    const auto line = [](const QImage& image) { return image.pixelColor(int(386.6 * 2), 600).lightness(); };
    const auto beside = [](const QImage& image) { return image.pixelColor(int(380 * 2), 600).lightness(); };
    const QImage thirds = render();
    EXPECT_GT(line(thirds), beside(thirds) + 20);
    defaults->setValue(CropOverlays::storageKey, QStringLiteral("none"));
    const QImage none = render();
    EXPECT_NEAR(line(none), beside(none), 12);
}

namespace {

void sendMouse(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void sendCtrlWheel(QWidget& view, QPointF at, int delta)
{
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

}

TEST_F(CropStageViewFixture, ADragPansTheCropAsOneUndoStep)
{
    auto view = loadedStage(SizeShape::square);
    view->show();
    const QPointF centre = view->currentLayout().frame.center();
    sendMouse(*view, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, centre + QPointF(40, 0), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, centre + QPointF(80, 0), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::ClosedHandCursor);
    sendMouse(*view, QEvent::MouseButtonRelease, centre + QPointF(80, 0), Qt::NoButton);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const CropChoice panned = view->crop();
    EXPECT_LT(panned.anchorX, 0.5);
    // The whole drag is one step, and the model's gesture is closed.
    EXPECT_FALSE(model->framing().gestureStart().has_value());
    EXPECT_EQ(model->undoing().undoManager()->undoActionName(), QStringLiteral("Crop"));
    model->undoing().undoManager()->undo();
    EXPECT_FALSE(model->undoing().canUndo());
}

TEST_F(CropStageViewFixture, ACtrlWheelBurstIsOnePinch)
{
    auto view = loadedStage(SizeShape::square);
    view->show();
    view->setWheelPinchSettle(20);
    const QPointF centre = view->currentLayout().frame.center();
    sendCtrlWheel(*view, centre, 120);
    sendCtrlWheel(*view, centre, 120);
    EXPECT_NEAR(view->crop().scale, 1 / 1.21, 1e-9);
    EXPECT_TRUE(view->interaction().isPinching());
    ASSERT_TRUE(waitFor([&] { return !view->interaction().isPinching(); }));
    EXPECT_EQ(model->undoing().undoManager()->undoActionName(), QStringLiteral("Crop"));
    EXPECT_FALSE(model->framing().gestureStart().has_value());
    model->undoing().undoManager()->undo();
    EXPECT_FALSE(model->undoing().canUndo());
}

namespace {

// The pointer the stage asks for where it rests now.
Qt::CursorShape askedShape(const CropStageView& view)
{
    const PointerCursor* pointer = PointerCursor::of(&view);
    return pointer && pointer->cursor() ? pointer->cursor()->shape() : Qt::ArrowCursor;
}

// The edge bar's white core at the middle of the frame's right edge, drawn or not.
bool edgeBarDrawn(CropStageView& view)
{
    const QRectF frame = view.currentLayout().frame;
    const QImage shot = view.grab().toImage();
    return shot.pixelColor(QPoint(int(frame.right()) + 1, int(frame.center().y()))).lightness() > 235;
}

}

// Linking and unlinking width and height in the rail reach the stage at once, with nothing else
// changing: the edge bars, the pointer over an edge and the corner drag's mode follow the lock.
TEST_F(CropStageViewFixture, FollowsTheAspectLockAtOnce)
{
    model->framing().setCropLocksAspect(true);
    auto view = loadedStage(SizeShape::custom);
    view->show();
    const QRectF frame = view->currentLayout().frame;
    const QPointF edge(frame.right(), frame.center().y());
    sendMouse(*view, QEvent::MouseMove, edge, Qt::NoButton);
    EXPECT_EQ(view->interaction().cursor(), CropStage::StageCursor::openHand);
    EXPECT_EQ(askedShape(*view), Qt::OpenHandCursor);
    EXPECT_FALSE(edgeBarDrawn(*view));

    model->framing().setCropLocksAspect(false);
    EXPECT_FALSE(view->interaction().lockAspect());
    EXPECT_EQ(view->interaction().cursor(), CropStage::StageCursor::leftRight);
    EXPECT_EQ(askedShape(*view), Qt::SizeHorCursor);
    EXPECT_TRUE(edgeBarDrawn(*view));

    model->framing().setCropLocksAspect(true);
    EXPECT_EQ(askedShape(*view), Qt::OpenHandCursor);
    EXPECT_FALSE(edgeBarDrawn(*view));
}

// A lock switched while a corner is held changes nothing for that drag: it ends in the mode it
// began in (here the locked, centred scaling, which leaves no free frame behind), and the next
// drag takes the new mode (a free resize, whose frame stays where it was dropped until it eases).
TEST_F(CropStageViewFixture, ALockSwitchedMidDragWaitsForTheNextDrag)
{
    model->framing().setCropLocksAspect(true);
    auto view = loadedStage(SizeShape::custom);
    view->show();
    const QRectF frame = view->currentLayout().frame;
    const QPointF corner = frame.bottomRight() - QPointF(4, 4);
    sendMouse(*view, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, corner - QPointF(30, 30), Qt::LeftButton);
    model->framing().setCropLocksAspect(false);
    sendMouse(*view, QEvent::MouseMove, corner - QPointF(60, 40), Qt::LeftButton);
    EXPECT_FALSE(view->interaction().freeFrame().has_value());
    EXPECT_LT(view->interaction().frameFill(), 1);
    sendMouse(*view, QEvent::MouseButtonRelease, corner - QPointF(60, 40), Qt::NoButton);

    const QRectF now = view->currentLayout().frame;
    const QPointF next = now.bottomRight() - QPointF(4, 4);
    sendMouse(*view, QEvent::MouseButtonPress, next, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, next - QPointF(40, 10), Qt::LeftButton);
    EXPECT_TRUE(view->interaction().freeFrame().has_value());
    sendMouse(*view, QEvent::MouseButtonRelease, next - QPointF(40, 10), Qt::NoButton);
    EXPECT_FALSE(model->framing().gestureStart().has_value());
}

}
