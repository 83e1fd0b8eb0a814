// A free resize on the real stage, drawn at 2x mid-drag and after release: the frame, its edge
// handle and the dimmed surround where the interaction's numbers put them.

#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// 800 × 500 in 50 px squares of two greens: a picture with the custom box's own proportions.
QImage checkedPicture()
{
    QImage image(800, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    // The image starts uninitialised, so the squares have to cover it all: 16 × 50 is 800 across
    // and 10 × 50 is 500 down.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            painter.fillRect(QRect(x * 50, y * 50, 50, 50), (x + y) % 2 ? QColor(60, 150, 90) : QColor(110, 190, 120));
    return image;
}

// The view is built on the model and declared after it, so it is destroyed first.
class CropResizeProof : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CropStageView> view;

    // Order matters here: the file is on disk before the model is made, and the model has its
    // settings and cropping item before the view is built. A failed ASSERT in SetUp also keeps the
    // test body from running.
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("checked.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PictureFixtures::png(checkedPicture()));
        // Closing flushes the bytes, so whoever opens the path next reads a whole PNG.
        file.close();
        BatchItem picture = QueueItems::item(1, QStringLiteral("checked.png"));
        picture.sourceURL = path;
        model = modelOf({picture});
        CompressionSettings settings;
        settings.apply(SizeShape::custom);
        settings.resizeWidth = 800;
        settings.resizeHeight = 500;
        model->applySettings(settings);
        model->framing().setCropLocksAspect(false); // edges free: the edge handles show
        model->setCroppingItemID(1);
        view = std::make_unique<CropStageView>(*model, *defaults);
        view->resize(900, 620);
        DesignEnvironment::setDesignKitTheme(view.get(),
                                             BrevixTokens::theme(Tokens::blueAccent(), *defaults, std::nullopt));
        DesignEnvironment::setColorScheme(view.get(), ColorScheme::dark);
        DesignEnvironment::setReduceMotion(view.get(), true); // the frame goes back at once
        view->show();
        // The picture may arrive after show() returns, so the event loop runs until it is there;
        // the test reads the layout right away.
        ASSERT_TRUE(waitFor([&] { return view->hasPicture(); }));
    }

    // Follows Qt's convention: a move names no button of its own, and `buttons` is the state after
    // the event, so a release passes none. sendEvent delivers at once, which lets the caller check
    // the result on the next line.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }

    QImage proof(const char* name)
    {
        // Twice the view's 900 × 620 points; the ratio has to be set before rendering for the
        // drawing to fill all the pixels.
        QImage image(1800, 1240, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        view->render(&image);
        QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
        EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/") + QLatin1String(name)));
        return image;
    }

    // Takes view points and reads the 2x image, so the point (40.3, 10) is pixel (80, 20). The
    // result runs from 0 to 255.
    static int lightness(const QImage& image, double x, double y)
    {
        return image.pixelColor(int(x * 2), int(y * 2)).lightness();
    }
};

TEST_F(CropResizeProof, TheRightEdgeFollowsThePointerThenTheFrameRefits)
{
    // 800 × 500 in the 836 × 476 frame area: 761.6 × 476 at (69.2, 56).
    const QRectF fitted = view->currentLayout().frame;
    ASSERT_NEAR(fitted.left(), 69.2, 1e-9);
    ASSERT_NEAR(fitted.width(), 761.6, 1e-9);

    const QPointF handle(fitted.right(), fitted.center().y());
    mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    // Two moves whose offsets both count from the press: the right edge must end 120 in, not 60 +
    // 120.
    mouse(QEvent::MouseMove, handle - QPointF(60, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, handle - QPointF(120, 0), Qt::LeftButton);
    ASSERT_TRUE(view->interaction().freeFrame());
    const QRectF dragged = *view->interaction().freeFrame();
    EXPECT_NEAR(dragged.right(), fitted.right() - 120, 1e-9);
    EXPECT_EQ(dragged.left(), fitted.left());
    EXPECT_EQ(dragged.top(), fitted.top());
    EXPECT_EQ(dragged.bottom(), fitted.bottom());
    EXPECT_EQ(view->currentLayout().frame, dragged);
    // The box proposed for the new frame, already taken by the model.
    EXPECT_EQ(view->currentLayout().box, QSize(674, 500));
    // 761.6 - 120 leaves 641.6 points, and at 476 / 500 = 0.952 points a pixel that is 673.95,
    // rounded to 674.
    EXPECT_EQ(model->settings().resizeWidth, 674);

    const QImage mid = proof("crop-stage-free-resize-mid@2x.png");
    const double edge = dragged.right();
    const double y = dragged.center().y();
    EXPECT_GT(lightness(mid, edge, y), 230) << "the edge handle's white bar on the dragged edge";
    // Sampled 60 points above the middle, where the handle's bar does not cover the border.
    EXPECT_GT(lightness(mid, edge - 0.6, y - 60), 200) << "the white border inside the new edge";
    EXPECT_LT(lightness(mid, edge + 40, y - 60), lightness(mid, edge - 40, y - 60) / 2) << "dimmed beyond it";
    // The undimmed greens have lightness 105 and 150, so a value below 100 rules out both a
    // leftover white border and a picture left bright there.
    EXPECT_LT(lightness(mid, fitted.right() - 1, y - 60), 100) << "nothing left at the old edge";

    mouse(QEvent::MouseButtonRelease, handle - QPointF(120, 0), Qt::NoButton);
    EXPECT_FALSE(view->interaction().freeFrame());
    // Override cursors belong to the whole application, so one left behind by the drag would
    // outlive this view.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // 674 × 500 fitted and centred: 641.66 × 476 about the area's centre (450, 294).
    const QRectF refitted = view->currentLayout().frame;
    EXPECT_NEAR(refitted.height(), 476, 1e-9);
    EXPECT_NEAR(refitted.width(), 476 * 674 / 500.0, 1e-9);
    EXPECT_NEAR(refitted.center().x(), 450, 1e-9);

    const QImage after = proof("crop-stage-free-resize-released@2x.png");
    // The y taken mid-drag still serves: both frames run from 56 to 532, so the middle stays at
    // 294.
    EXPECT_GT(lightness(after, refitted.left() + 0.6, y - 60), 200);
    EXPECT_LT(lightness(after, refitted.left() - 30, y - 60), lightness(after, refitted.left() + 30, y - 60) / 2);
    EXPECT_GT(lightness(after, refitted.right(), y), 230) << "the right edge's handle came along";
}

}
