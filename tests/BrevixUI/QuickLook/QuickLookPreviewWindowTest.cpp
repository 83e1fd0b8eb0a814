/*
 * Checks how the preview window steps through a list of files, decodes each picture away from the
 * test's thread and falls back to a placeholder. Most tests use a decoder that goes by file name
 * alone, so no files are needed and a decode can be held back until the test releases it. That
 * makes it possible to let a result arrive after the window has moved on or has been destroyed.
 * The last tests use the real decoder on files in a temporary folder and save rendered images for
 * a person to look at.
 */
#include "BrevixUI/QuickLook/QuickLookPreviewWindow.h"

#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QApplication>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>

namespace {

// Pictures by file name: "missing" ones cannot be read; a "slow" one waits for the test's go.
// Every decode's long edge is kept.
class FakeDecoder final : public ThumbnailDecoder
{
public:
    // Mutable because decode() is const but has to take from the semaphore.
    mutable QSemaphore slowGo;
    // Written by whichever thread decodes and read by the test, hence atomic.
    mutable std::atomic<int> lastLongEdge{0};

    QImage decode(const ThumbnailRequest& request, const DecodeAdmission&) const override
    {
        lastLongEdge = request.maxPixel;
        // Holds the calling worker until a test or TearDown() releases the semaphore. The
        // requested size above is noted before the wait.
        if (request.path.contains(QStringLiteral("slow")))
            slowGo.acquire();
        if (request.path.contains(QStringLiteral("missing")))
            return {};
        QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
        // The colour tells which decode reached the window: red for a slow one, blue for the
        // others.
        picture.fill(request.path.contains(QStringLiteral("slow")) ? Qt::red : Qt::blue);
        return picture;
    }
};

// Builds URLs in a folder that need not exist, since the fake decoder looks at the path's text and
// opens nothing.
QList<QUrl> files(std::initializer_list<const char*> names)
{
    QList<QUrl> urls;
    for (const char* name : names)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/pictures/") + QString::fromUtf8(name)));
    return urls;
}

class QuickLookWindowTest : public ::testing::Test
{
protected:
    // The test keeps its own share of the decoder, so it can release a waiting decode even after
    // the window is gone.
    std::shared_ptr<FakeDecoder> decoder = std::make_shared<FakeDecoder>();
    std::unique_ptr<QuickLookPreviewWindow> window = std::make_unique<QuickLookPreviewWindow>(decoder);

    // A decode still waiting must not keep the thread pool from finishing.
    void TearDown() override { decoder->slowGo.release(8); }

    // A reload ends either in a picture or in the placeholder, so waiting for one of the two
    // covers both outcomes.
    bool settled()
    {
        return waitFor([this] { return !window->picture().isNull() || window->showsPlaceholder(); }, 5000);
    }
};

TEST_F(QuickLookWindowTest, ShowsTheListFromItsFirstAndStepsWithoutWrapping)
{
    window->reload(files({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_TRUE(window->isShown());
    // Checked before the wait: the title depends on the list and the position, not on a finished
    // decode.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("a.jpg \u2013 1 of 3"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(window->picture().pixelColor(0, 0), QColor(Qt::blue));
    // The window has to ask for the size it reports itself, or pictures would be decoded too small
    // or needlessly large.
    EXPECT_EQ(decoder->lastLongEdge, window->decodeLongEdge());

    QTest::keyClick(window.get(), Qt::Key_Left); // already at the first
    EXPECT_EQ(window->currentIndex(), 0);
    // Three steps from the first of three pictures: the third one finds no further picture and
    // leaves the index at 2.
    QTest::keyClick(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(window->currentIndex(), 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("c.jpg \u2013 3 of 3"));

    window->reload(files({"d.jpg"})); // a reload starts at the first, and one picture has no count
    EXPECT_EQ(window->currentIndex(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("d.jpg"));
}

TEST_F(QuickLookWindowTest, SpaceAndEscapeClose)
{
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        // The second round reuses the window closed by the first, so the reload also has to show
        // it again.
        window->reload(files({"a.jpg"}));
        QTest::keyClick(window.get(), key);
        EXPECT_FALSE(window->isShown());
    }
}

TEST_F(QuickLookWindowTest, AnUnreadableFileShowsThePlaceholder)
{
    window->reload(files({"missing.jpg"}));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(window->showsPlaceholder());
    window->reload({QUrl(QStringLiteral("https://example.org/a.jpg"))}); // not a local file
    // Expected straight after the call, because a URL that is not a local file has nothing to wait
    // for.
    EXPECT_TRUE(window->showsPlaceholder());
}

TEST_F(QuickLookWindowTest, ADecodeThatLandsAfterTheWindowMovedOnIsDropped)
{
    window->reload(files({"slow.jpg", "b.jpg"}));
    // Moves on while slow.jpg still holds its worker, so b.jpg has to be decoded alongside it.
    window->step(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(window->picture().pixelColor(0, 0), QColor(Qt::blue));

    decoder->slowGo.release(); // the first picture's decode lands late
    // Waiting for the pool lets the late decode finish, and processing events then delivers
    // whatever it posted to this thread. Without both, the check could run before the red picture
    // had its chance to replace the blue one.
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->picture().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(QuickLookWindowTest, ADecodeThatOutlivesItsWindowIsDropped)
{
    window->reload(files({"slow.jpg"}));
    // The window is destroyed while its decode is still waiting, so the result comes back with no
    // window to receive it.
    window.reset();
    decoder->slowGo.release();
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents(); // nothing left to draw into
    // Getting this far without a crash is the whole check.
    SUCCEED();
}

TEST(QuickLookPanelWindow, ThePanelMakesOneWindowAndTogglesIt)
{
    auto panel = QuickLookPreviewWindow::makePanel(std::make_shared<FakeDecoder>());
    panel->toggle(files({"a.jpg", "b.jpg"}));
    QuickLookPreviewWindow* window = nullptr;
    // The panel does not hand out its window, so the test looks for a visible top-level widget
    // with the known object name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("quickLook") && top->isVisible())
            window = qobject_cast<QuickLookPreviewWindow*>(top);
    ASSERT_NE(window, nullptr);
    panel->toggle(files({"a.jpg", "b.jpg"}));
    // The pointer is still valid here: the second toggle hides the window without destroying it,
    // and the third shows that same one again.
    EXPECT_FALSE(window->isVisible());
    panel->toggle(files({"a.jpg", "b.jpg"}));
    EXPECT_TRUE(window->isVisible());
    // Deleted while the panel still exists, since the panel goes at the end of the test.
    delete window;
}

// The real decoder: regular files only, so a FIFO is refused without ever being opened for
// reading (which would wait for a writer), and a file gone since it was added shows the
// placeholder.
TEST(QuickLookRealPictures, AFifoOrAVanishedFileShowsThePlaceholder)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.jpg"));
    // A named pipe with a picture's extension, so the name alone gives no reason to refuse it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QuickLookPreviewWindow window(std::make_shared<PictureThumbnailDecoder>());
    for (const QString& path : {fifo, folder.filePath(QStringLiteral("gone.jpg"))}) {
        window.reload({QUrl::fromLocalFile(path)});
        ASSERT_TRUE(waitFor([&] { return window.showsPlaceholder(); }, 5000)) << path.toStdString();
    }
}

// Three pictures and a missing one, at 2x, for looking at.
TEST(QuickLookRealPictures, Proof)
{
    QTemporaryDir folder;
    QList<QUrl> urls;
    // One ordinary landscape shape, one tall and one very wide, to show how each is fitted into
    // the same window.
    const QSize sizes[] = {{640, 480}, {300, 600}, {800, 200}};
    for (int i = 0; i < 3; ++i) {
        const QString path = folder.filePath(QStringLiteral("picture-%1.png").arg(i + 1));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PictureFixtures::png(PictureFixtures::quadrants(sizes[i].width(), sizes[i].height())));
        // Closed before the window reads it, so that all the bytes have reached the file.
        file.close();
        urls.append(QUrl::fromLocalFile(path));
    }
    urls.append(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing-picture.jpg"))));

    QuickLookPreviewWindow window(std::make_shared<PictureThumbnailDecoder>());
    window.resize(480, 360);
    window.reload(urls);
    // Saving an image does not create missing folders, so this one has to exist first.
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    for (int i = 0; i < urls.size(); ++i) {
        // The reload already shows the first picture, so stepping starts with the second.
        if (i > 0)
            window.step(1);
        ASSERT_TRUE(waitFor([&] { return !window.picture().isNull() || window.showsPlaceholder(); }, 5000));
        // Index 3 is the file that was never written, and the only one that may show the
        // placeholder.
        EXPECT_EQ(window.showsPlaceholder(), i == 3);
        QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
        // The image has twice the window's pixels, 960 x 720 for 480 x 360. With the ratio set,
        // the window draws at its usual size and fills all of it.
        image.setDevicePixelRatio(2);
        window.render(&image);
        EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/quick-look-%1@2x.png").arg(i + 1)));
    }
}

} // namespace
