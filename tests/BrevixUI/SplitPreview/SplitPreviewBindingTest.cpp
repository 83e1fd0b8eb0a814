// The split preview wired to the app model: the stage follows the open picture and sends zoom
// and steps back, and the docked chrome follows the preview and opens the crop.

#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/SplitPreview/SplitPreviewBinding.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"

#include "BrevixUI/AppModel/QueueItems.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

// Runs the split preview against a real model, with picture files written to a temporary place.
// Opening an item in the model brings its pictures to the view, key presses on the stage change
// the model's zoom and current item, and a click in the docked chrome starts the crop. Pictures
// and visibility are waited for, while the effects of keys and clicks are checked at once.
class SplitPreviewBindingFixture : public QueueFixture
{
};

TEST_F(SplitPreviewBindingFixture, FollowsTheModelAndSendsZoomAndStepsBack)
{
    const QString first = PictureFixtures::write(dir.filePath(QStringLiteral("a.png")),
        PictureFixtures::png(PictureFixtures::quadrants(400, 300)));
    BatchItem a = QueueItems::item(1, QStringLiteral("a.png"));
    a.sourceURL = first;
    // Both items share one file, so the step to the second shows only in the item id.
    BatchItem b = QueueItems::item(2, QStringLiteral("b.png"));
    b.sourceURL = first;
    auto model = modelOf({a, b});
    model->preview().openPicture(1);
    std::unique_ptr<QWidget> view(makeSplitPreviewView(*model, *defaults, nullptr));
    // The factory returns a plain QWidget; the unchecked cast holds only as long as it builds a
    // SplitPreviewStageView.
    auto* stage = static_cast<SplitPreviewStageView*>(view.get());
    stage->setDisplayScale(1);
    view->resize(800, 600);
    ASSERT_TRUE(waitFor([&] { return stage->hasPictures() && stage->interaction().picturePixels().width() > 0; }));
    // min(800 / 400, 600 / 300) = 2, so the fit goes above 1 instead of stopping at the picture's
    // own size.
    EXPECT_DOUBLE_EQ(model->preview().previewFitScale(), 2); // a small picture, drawn enlarged

    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    // sendEvent delivers at once and straight to the stage, so the window needs neither showing
    // nor focus, and the event may live on the stack.
    QCoreApplication::sendEvent(stage, &z);
    EXPECT_EQ(model->preview().previewZoom().mode, PreviewZoom::Mode::scale(1));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(stage, &right);
    EXPECT_TRUE(right.isAccepted());
    EXPECT_EQ(model->previewItemID(), 2);
}

TEST_F(SplitPreviewBindingFixture, TheDockedChromeFollowsThePreviewAndOpensTheCrop)
{
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("a.png")),
        PictureFixtures::png(PictureFixtures::quadrants(40, 30)));
    BatchItem a = QueueItems::item(1, QStringLiteral("a.png"));
    a.sourceURL = path;
    auto model = modelOf({a});
    // Declared after the model, so it is destroyed before the model its chrome was given.
    QWidget deck;
    deck.resize(600, 44);
    auto* chrome = static_cast<SplitPreviewChromeView*>(attachDockedPreviewChrome(*model, *defaults, &deck));
    // The deck itself is never shown, so isVisible would be false throughout; isVisibleTo asks
    // whether the chrome would appear with it.
    EXPECT_FALSE(chrome->isVisibleTo(&deck));
    model->preview().openPicture(1);
    ASSERT_TRUE(waitFor([&] { return chrome->isVisibleTo(&deck) && chrome->plan().bar; }));
    // QRect centres are whole numbers, so an odd width can be off by one.
    EXPECT_NEAR(chrome->geometry().center().x(), deck.rect().center().x(), 1);
    chrome->cropButton()->click();
    EXPECT_EQ(model->croppingItemID(), 1);
    ASSERT_TRUE(waitFor([&] { return !chrome->isVisibleTo(&deck); }));
}
