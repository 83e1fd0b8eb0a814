/*
 * Pins down how a widget becomes a PNG and how that PNG reaches the disk. The first tests render
 * small views and check pixel size, layout, scheme and the settling of deferred work before
 * painting. renderProof() adds a judgement to this: it refuses views that never settle, flat
 * pictures and bare backgrounds, and gives the reason as text. The writer tests then follow such
 * results into files and log lines, and the last test covers slicing and plain PNG writing.
 */
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofWidgets.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// No data gives a null image, whose size is empty, so size checks on a failed render fail instead
// of crashing.
QImage decoded(const std::optional<QByteArray>& png)
{
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

struct Captured
{
    // The strings come before the streams because members are built in this order and each stream
    // keeps a pointer to its string.
    QString outText;
    QString errText;
    QTextStream out{&outText};
    QTextStream err{&errText};
};

}

TEST(ProofRenderer, PixelsAreTwiceThePointsTruncated)
{
    struct Case { double width; double height; QSize pixels; };
    // 300.25 points double to 600.5 and are cut to 600; 10.75 double to 21.5 and are cut to 21.
    // Rounding would give 601 and 22.
    for (const Case& c : {Case{300.25, 100, {600, 200}}, Case{300.5, 10.75, {601, 21}}, Case{1, 1, {2, 2}}}) {
        TokenCard card;
        const QImage image = decoded(Snapshotter::render(card, true, c.width, c.height));
        EXPECT_EQ(image.size(), c.pixels) << c.width << " x " << c.height;
    }
}

TEST(ProofRenderer, UnusableSizesGiveNoPicture)
{
    TokenCard card;
    // 0.4 points double to 0.8, which truncates to no pixel at all. The rest are zero, negative,
    // not a number, infinite, or far too large for a picture.
    for (double side : {0.0, 0.4, -3.0, std::nan(""), HUGE_VAL, 1e12})
        EXPECT_FALSE(Snapshotter::render(card, false, side, 10)) << side;
}

TEST(ProofRenderer, DrawsTheWidgetNeverShownWithItsLayoutAndScheme)
{
    TokenCard card;
    const QImage dark = decoded(Snapshotter::render(card, true, 200, 80));
    // The same widget again in the other scheme, so nothing of the dark render may stick to it.
    const QImage light = decoded(Snapshotter::render(card, false, 200, 80));
    EXPECT_FALSE(card.isVisible());
    // One layout pass placed the label inside the margins at the render's size.
    EXPECT_EQ(card.label->geometry(), QRect(16, 16, 168, 48));
    const QColor darkCanvas = DesignEnvironment::values(&card).designKitTheme.color("canvas", true);
    const QColor lightCanvas = DesignEnvironment::values(&card).designKitTheme.color("canvas", false);
    // Pixel (2, 2) is 1 point in, inside the margin, where only the canvas shows.
    EXPECT_EQ(dark.pixelColor(2, 2).rgb(), darkCanvas.rgb());
    EXPECT_EQ(light.pixelColor(2, 2).rgb(), lightCanvas.rgb());
    EXPECT_NE(darkCanvas.rgb(), lightCanvas.rgb());
    // The label's text is drawn: some pixel in its area differs from the canvas.
    bool inked = false;
    // The label covers pixels 32 to 367 across and 32 to 127 down; the search stays inside that.
    for (int y = 40; y < 120 && !inked; ++y)
        for (int x = 40; x < 300 && !inked; ++x)
            inked = light.pixelColor(x, y).rgb() != lightCanvas.rgb();
    EXPECT_TRUE(inked);
}

TEST(ProofRenderer, FittingUsesTheSizeHintAndAtLeastOnePoint)
{
    TokenCard card;
    // The card's size hint is 160 x 60 points.
    EXPECT_EQ(decoded(Snapshotter::renderFitting(card, false)).size(), QSize(320, 120));
    EmptyView empty;
    // A view that asks for no room is still drawn at 1 x 1 point.
    EXPECT_EQ(decoded(Snapshotter::renderFitting(empty, true)).size(), QSize(2, 2));
}

namespace {

// Fills itself only through deferred work, as model-driven views do: a plan refresh asked for when
// it is built, which starts a zero-time timer, which queues the call that finally shows the mark.
class DeferredView : public QWidget {
public:
    DeferredView()
    {
        // Three steps follow one another, each queued only when the one before it has run, so a
        // single pass over the event queue would not reach the mark.
        m_refresh = new PlanRefresh(this, [this] {
            QTimer::singleShot(0, this, [this] {
                // Setting the flag asks for no repaint: the mark appears only if the flag is set
                // before the view is painted.
                QMetaObject::invokeMethod(this, [this] { marked = true; }, Qt::QueuedConnection);
            });
        });
        m_refresh->request();
    }
    bool marked = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkGray);
        if (marked)
            painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    }

private:
    PlanRefresh* m_refresh;
};

// Queues a call to itself on every delivery: it never settles.
class RestlessView : public QWidget {
public:
    // The first call is queued on construction, so the view is already busy when it is handed to
    // settle().
    RestlessView() { again(); }
    int calls = 0;

private:
    void again()
    {
        // Each delivery counts itself and queues the next, so one call is pending at any time and
        // the queue never runs dry. Qt drops the pending call when the view is destroyed.
        QMetaObject::invokeMethod(this, [this] { ++calls; again(); }, Qt::QueuedConnection);
    }
};

// Draws one colour itself; `withEmptyChild` adds a child that draws nothing over a gradient.
class PlainView : public QWidget {
public:
    // The child is added whatever the argument is; `gradient` only chooses between a fill from
    // black to white and plain black.
    explicit PlainView(bool gradient) : m_gradient(gradient)
    {
        auto* layout = new QVBoxLayout(this);
        // Without margins the child covers the whole view.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QWidget(this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient fill(0, 0, width(), 0);
        fill.setColorAt(0, Qt::black);
        fill.setColorAt(1, m_gradient ? Qt::white : Qt::black);
        painter.fillRect(rect(), fill);
    }

private:
    bool m_gradient;
};

}

TEST(ProofRenderer, AViewSettlesItsDeferredWorkBeforeItIsDrawn)
{
    DeferredView view;
    const QImage image = decoded(Snapshotter::render(view, true, 40, 40));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(view.marked);
    // Pixel 4 is point 2, inside the 10 point mark; pixel 60 is point 30, outside it.
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::darkGray));
}

TEST(ProofRenderer, ChildrenUnderAFullOpacityEffectAreDrawnWhereverTheySit)
{
    // A block in the lower part of a stage, faded in to full opacity, over an opaque picture.
    QWidget stage;
    auto* picture = new QWidget(&stage);
    picture->setAutoFillBackground(true);
    picture->setPalette(QPalette(Qt::black));
    picture->setGeometry(0, 0, 300, 200);
    auto* holder = new QWidget(&stage);
    // The holder starts 120 points down, so a block drawn without that offset would land at the
    // top of the stage and show up in the black sample below.
    holder->setGeometry(0, 120, 300, 80);
    auto* block = new QWidget(holder);
    block->setAutoFillBackground(true);
    block->setPalette(QPalette(Qt::red));
    block->setGeometry(0, 0, 300, 80);
    auto* effect = new QGraphicsOpacityEffect(holder);
    effect->setOpacity(1);
    // The widget takes ownership of the effect, so it is not deleted here.
    holder->setGraphicsEffect(effect);
    const QImage image = decoded(Snapshotter::render(stage, true, 300, 200));
    // Row 300 is point 150, within the holder's 120 to 200; row 20 is point 10, where only the
    // picture lies.
    EXPECT_EQ(image.pixelColor(20, 300), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::black));
    EXPECT_TRUE(effect->isEnabled()) << "the effect is back once drawn";
    // Half faded, it is drawn through the effect.
    effect->setOpacity(0.5);
    const QColor half = decoded(Snapshotter::render(stage, true, 300, 200)).pixelColor(20, 300);
    // Half of 255 over black is 127.5, hence the tolerance.
    EXPECT_NEAR(half.red(), 128, 2);
    EXPECT_EQ(half.green(), 0);
}

TEST(ProofRenderer, AViewThatNeverSettlesFailsWithinItsBound)
{
    RestlessView view;
    EXPECT_FALSE(Snapshotter::settle(view));
    // Checked before renderProof() runs, since that turns the event loop again and the count keeps
    // growing.
    EXPECT_LE(view.calls, 2 * Snapshotter::settleTurns);
    const Snapshotter::Proof proof = Snapshotter::renderProof(view, true, QSizeF(20, 20));
    EXPECT_FALSE(proof.png);
    EXPECT_EQ(proof.failure, QString("the view did not settle in %1 turns").arg(Snapshotter::settleTurns));
}

TEST(ProofRenderer, FlatPicturesAndBareBackgroundsAreNoProof)
{
    // Black at both ends of the gradient, so each pixel is the same although the view does paint.
    PlainView flat(false);
    const Snapshotter::Proof flatProof = Snapshotter::renderProof(flat, true, QSizeF(30, 20));
    EXPECT_FALSE(flatProof.png);
    EXPECT_EQ(flatProof.failure, "the picture is one flat colour (#ff000000)");
    // Said so in its registration, a flat scene is drawn.
    EXPECT_TRUE(Snapshotter::renderProof(flat, true, QSizeF(30, 20), true).png);

    // The gradient gets past the flat colour check, but the child that fills the view draws
    // nothing, so the second check refuses it.
    PlainView bare(true);
    const Snapshotter::Proof bareProof = Snapshotter::renderProof(bare, false, QSizeF(30, 20));
    EXPECT_FALSE(bareProof.png);
    EXPECT_EQ(bareProof.failure, "the picture is only the view's background: nothing inside it drew");

    // A view that paints its content itself is judged by that, whatever small children it has.
    PlainView selfPainted(true);
    // The layout goes first, or it could stretch the child over the view again. Deleting it leaves
    // the child alive, as the view is its parent.
    delete selfPainted.layout();
    selfPainted.findChild<QWidget*>()->setGeometry(0, 0, 4, 4);
    EXPECT_TRUE(Snapshotter::renderProof(selfPainted, false, QSizeF(30, 20)).png);

    // Drawn by itself alone, or with a child that draws, a view is a proof; so at its fitting size.
    TokenCard card;
    EXPECT_TRUE(Snapshotter::renderProof(card, true, QSizeF(200, 80)).png);
    // Without a size the proof takes the fitting one, 160 x 60 points.
    EXPECT_EQ(decoded(Snapshotter::renderProof(card, false, std::nullopt).png).size(), QSize(320, 120));
    EXPECT_EQ(Snapshotter::renderProof(card, false, QSizeF(0, 5)).failure,
              "the size 0 x 5 points cannot be drawn");
}

TEST(ProofWriter, WritesReplacesAndReportsEachFile)
{
    QTemporaryDir dir;
    Captured log;
    EXPECT_TRUE(Snapshotter::write(QByteArray("first"), dir.path(), "scene-light", log.out, log.err));
    // The trailing slash must not double in the path: both log lines name the same file.
    EXPECT_TRUE(Snapshotter::write(QByteArray("second"), dir.path() + "/", "scene-light", log.out, log.err));
    const QString path = dir.path() + "/scene-light.png";
    EXPECT_EQ(log.outText, "wrote " + path + "\nwrote " + path + "\n");
    EXPECT_EQ(log.errText, "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    // Hidden files are listed too, so a temporary file left over from replacing the picture would
    // be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scene-light.png"});
}

TEST(ProofWriter, NoDataTouchesNoFileAndSaysRenderFailed)
{
    QTemporaryDir dir;
    Captured log;
    // Missing data is reported on the error stream only, with a general reason; a Proof passed
    // instead brings its own, as below.
    EXPECT_FALSE(Snapshotter::write(std::nullopt, dir.path(), "prefs-general-dark", log.out, log.err));
    EXPECT_EQ(log.outText, "");
    EXPECT_EQ(log.errText, "render failed: prefs-general-dark: there is no picture\n");
    Captured withReason;
    EXPECT_FALSE(Snapshotter::write(Snapshotter::Proof{std::nullopt, "the picture is one flat colour (#ff000000)"},
                                    dir.path(), "app-dark", withReason.out, withReason.err));
    EXPECT_EQ(withReason.errText, "render failed: app-dark: the picture is one flat colour (#ff000000)\n");
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(ProofWriter, FailedWritesSayWhereAndWhyAndLeaveNothing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.path() + "/locked";
    // Mode 0500 lets the owner list and enter the folder but not create files in it. Write
    // permission is given back at the end so that the temporary folder can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    // Root is not held back by the mode, so the locked case is skipped there.
    const bool privileged = ::geteuid() == 0;
    struct Case { QString folder; QString name; bool canFail; };
    // A missing folder is an error and is not created; a name that leads out of the folder and an
    // empty name are refused.
    const QList<Case> cases{
        {dir.path() + "/missing", "scene", true},
        {locked, "scene", !privileged},
        {dir.path(), "../escape", true},
        {dir.path(), "", true},
    };
    for (const Case& c : cases) {
        if (!c.canFail)
            continue;
        Captured log;
        EXPECT_FALSE(Snapshotter::write(QByteArray("png"), c.folder, c.name, log.out, log.err)) << (c.folder + "/" + c.name).toStdString();
        EXPECT_EQ(log.outText, "");
        EXPECT_TRUE(log.errText.startsWith("write failed: " + c.folder)) << log.errText.toStdString();
        // The text must be longer than the prefix with the path, which means that a reason follows
        // it.
        EXPECT_GT(log.errText.size(), ("write failed: " + c.folder + "/" + c.name + ".png: ").size());
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/escape.png"));
    EXPECT_TRUE(QDir(locked).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST(ProofPictures, WritePNGAndSlice)
{
    QImage picture(1000, 600, QImage::Format_ARGB32);
    // Red repeats every 256 columns, but blue changes every 4 and does not wrap within 1000, so no
    // two columns look alike: columns 77 and 333 share red 77, with blue 19 and 83.
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixelColor(x, y, QColor(x % 256, y % 256, x / 4 % 256));
    const QImage strip = Snapshotter::slice(picture);
    // The slice is a quarter of the width at full height and starts a third of the way in: 1000 /
    // 3 gives column 333, and its last column is 333 + 249 = 582.
    EXPECT_EQ(strip.size(), QSize(250, 600));
    EXPECT_EQ(strip.pixelColor(0, 7), picture.pixelColor(333, 7));
    EXPECT_EQ(strip.pixelColor(249, 599), picture.pixelColor(582, 599));

    QTemporaryDir dir;
    const QString path = dir.path() + "/strip.png";
    ASSERT_TRUE(Snapshotter::writePNG(strip, path));
    // Both sides are brought to one format, because a decoded PNG may use another and images of
    // different formats can compare as unequal.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_ARGB32), strip.convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(Snapshotter::writePNG(strip, dir.path() + "/missing/strip.png"));
    // A null image is refused without leaving an empty file behind.
    EXPECT_FALSE(Snapshotter::writePNG(QImage(), dir.path() + "/empty.png"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/empty.png"));
}
