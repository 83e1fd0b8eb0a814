// The real `tessary` on a desktop of the test's own (LiveDesktop.h), used as a person and other
// programs use it: files dragged in from another program, keys typed, the window's frame read
// back from the window manager, the process ended by a signal. Results are read from disk, from
// the frame geometry and from the process's exit.

#include "LiveDesktop.h"

#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A picture with a photograph's texture: soft gradients under fine grain, so the encoders work
// as they do on real photographs.
QByteArray photo(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor::fromHsv(int(seed * 47 % 360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(seed * 91 % 360), 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.end();
    QRandomGenerator grain(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(grain.bounded(17)) - 8;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + noise, 0, 255), std::clamp(qGreen(pixel) + noise, 0, 255),
                           std::clamp(qBlue(pixel) + noise, 0, 255));
        }
    }
    return PictureFixtures::jpeg(image, 92);
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class LiveWindowTest : public ::testing::Test
{
protected:
    void startDesktop(QSize screen = QSize(1600, 1000))
    {
        if (const QString failure = desktop.start(screen); !failure.isEmpty())
            FAIL() << failure.toStdString();
    }

    // Writes `count` pictures into the pictures folder; their paths.
    QStringList pictures(int count, const QString& prefix)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = desktop.pictures() + QStringLiteral("/%1-%2.jpg").arg(prefix).arg(i + 1);
            PictureFixtures::write(path, photo(640, 480, quint32(paths.size() + prefix.size() * 7 + 1)));
            paths << path;
        }
        return paths;
    }

    int staged() const { return desktop.staged(); }

    bool workFoldersLeft() const
    {
        return !QDir(desktop.workFolders()).entryList({QStringLiteral("brevix-staging-*")}, QDir::AllEntries).isEmpty();
    }

    // Drops the files on the middle of the window's stage (left of the 300-wide rail); with
    // `quits`, from a program that ends the moment its drag returns.
    QStringList drag(const LiveDesktop::Frame& frame, const QStringList& files, bool quits = false)
    {
        const QPoint at(frame.frame.left() + (frame.frame.width() - 300) / 2, frame.frame.center().y());
        QStringList arguments{quits ? QStringLiteral("dragquit") : QStringLiteral("drag"), QString::number(at.x()),
                              QString::number(at.y())};
        const LiveDesktop::Answer answer = desktop.helper(arguments + files);
        EXPECT_EQ(answer.status, 0) << answer.err.toStdString();
        return answer.out.split(QLatin1Char(' '));
    }

    // Ends Tessary with SIGTERM as a log-out does; its exit status, or none when it did not end
    // within ten seconds.
    std::optional<int> terminate()
    {
        tessary.terminate();
        // A hang never ends; the bound only has to outlast a slow exit on a machine busy with
        // other suites (taking down a window over 2,000 pictures there has needed more than 3 s).
        if (!tessary.waitForFinished(10000))
            return std::nullopt;
        if (tessary.exitStatus() != QProcess::NormalExit)
            return -1;
        return tessary.exitCode();
    }

    // Opens Help's last item, About, through the menu bar as a user does; its window.
    std::optional<LiveDesktop::Frame> openAbout(const LiveDesktop::Frame& window)
    {
        const LiveDesktop::Answer chosen = desktop.helper({QStringLiteral("lastmenu"), window.window});
        EXPECT_EQ(chosen.status, 0) << chosen.err.toStdString();
        if (chosen.status != 0)
            return std::nullopt;
        return desktop.window(QStringLiteral("About Tessary"));
    }

    // Types Ctrl+Q into `window`; the modal question it brings up, or nothing.
    QString quitFrom(const LiveDesktop::Frame& window)
    {
        const LiveDesktop::Answer typed = desktop.helper({QStringLiteral("keys"), window.window, QStringLiteral("ctrl+q")});
        EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
        const LiveDesktop::Answer question = desktop.helper({QStringLiteral("dialog")});
        return question.status == 0 ? question.out : QString();
    }

    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    LiveDesktop desktop;
    QProcess tessary;
};

TEST_F(LiveWindowTest, FilesDroppedFromAnotherProgramAreAddedAsCopiesAndSavedBesideTheOriginals)
{
    startDesktop();
    // Saving goes beside the pictures without a folder panel.
    const QStringList originals = pictures(5, QStringLiteral("beach"));
    desktop.setPreferences(QStringLiteral(R"({"saveLocationMode": "fixed", "saveLocationPath": "%1"})")
                               .arg(desktop.pictures())
                               .toUtf8());
    QList<QByteArray> digests;
    for (const QString& path : originals)
        digests << digest(path);

    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window) << "the main window never came up";

    // The helper offers copy, move and link and proposes a move, as a file manager does between
    // folders, and deletes the files if the window takes them as a move.
    EXPECT_EQ(drag(*window, originals), QStringList({"copy", "copy"}));
    ASSERT_TRUE(waitFor([&] { return staged() == 5; }, 60000)) << staged() << " of 5 pictures compressed";
    // Save All takes what the window holds as ready; the copies on disk come a moment before.
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";

    const LiveDesktop::Answer save = desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+s")});
    ASSERT_EQ(save.status, 0) << save.err.toStdString();
    ASSERT_TRUE(waitFor([&] { return QDir(desktop.pictures()).entryList(QDir::Files).size() == 10; }, 20000))
        << QDir(desktop.pictures()).entryList(QDir::Files).join(' ').toStdString();
    for (int i = 0; i < originals.size(); ++i)
        EXPECT_EQ(digest(originals[i]), digests[i]) << originals[i].toStdString() << " was changed or removed";

    EXPECT_EQ(terminate(), 0);
}

// A first start (nothing stored but where to save) in the real window: a camera's photo saved
// under the starting Web keeps the camera, the date and its own profile and drops the place, as
// Settings' defaults say ("Keep the original profile", "All but location"). Read back through
// the metadata library and through exiftool.
TEST_F(LiveWindowTest, AFirstStartSaveKeepsWhatSettingsSays)
{
    startDesktop();
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(40, 150, 70));
    PictureFixtures::Metadata metadata;
    metadata.make = QStringLiteral("Maker");
    metadata.model = QStringLiteral("Body 7");
    metadata.dateTimeOriginal = QStringLiteral("2023:06:01 10:00:00");
    metadata.latitude = 48.85;
    metadata.longitude = 2.35;
    // The profile as written once: a fresh one would carry another creation time.
    const QByteArray profile = PictureFixtures::displayP3Profile();
    const QString original = PictureFixtures::write(desktop.pictures() + QStringLiteral("/camera.jpg"),
                                                    PictureFixtures::withMetadata(PictureFixtures::jpeg(image, 92, profile), metadata));
    const QString out = desktop.path(QStringLiteral("out"));
    QDir().mkpath(out);
    desktop.setPreferences(QStringLiteral(R"({"saveLocationMode": "fixed", "saveLocationPath": "%1"})").arg(out).toUtf8());

    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window) << "the main window never came up";
    EXPECT_EQ(drag(*window, {original}), QStringList({"copy", "copy"}));
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+s")}).status, 0);
    const QString saved = out + QStringLiteral("/camera-web.jpg");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(saved).size() > 0; }, 20000)) << QDir(out).entryList().join(' ').toStdString();

    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<ImageSource> source = ImageSource::fromData(file.readAll());
    ASSERT_TRUE(source);
    using namespace ImageProperty;
    const QVariantMap properties = source->properties().value_or(QVariantMap());
    EXPECT_EQ(properties.value(tiffDictionary).toMap().value(tiffMake), QStringLiteral("Maker"));
    EXPECT_EQ(properties.value(exifDictionary).toMap().value(exifDateTimeOriginal), QStringLiteral("2023:06:01 10:00:00"));
    EXPECT_TRUE(properties.value(gpsDictionary).toMap().isEmpty());
    EXPECT_EQ(source->iccProfile(), profile);

    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    ASSERT_FALSE(exiftool.isEmpty()) << "exiftool is missing: scripts/install-deps installs it";
    const LiveDesktop::Answer tags = desktop.run(exiftool, {QStringLiteral("-s"), QStringLiteral("-G1"), saved});
    ASSERT_EQ(tags.status, 0) << tags.err.toStdString();
    EXPECT_TRUE(tags.out.contains(QStringLiteral("Make                            : Maker"))) << tags.out.toStdString();
    EXPECT_TRUE(tags.out.contains(QStringLiteral("DateTimeOriginal")));
    EXPECT_TRUE(tags.out.contains(QStringLiteral("[ICC_Profile]")));
    EXPECT_FALSE(tags.out.contains(QStringLiteral("GPSLatitude"))) << tags.out.toStdString();
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, ADropOntoTheGridAddsToThePicturesAlreadyThere)
{
    startDesktop();
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + pictures(3, QStringLiteral("first")));
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return staged() == 3; }, 60000)) << staged();

    EXPECT_EQ(drag(*window, pictures(5, QStringLiteral("second"))), QStringList({"copy", "copy"}));
    EXPECT_TRUE(waitFor([&] { return staged() == 8; }, 60000)) << staged() << " of 8 pictures compressed";
    EXPECT_EQ(terminate(), 0);
}

// With the session bus out of reach, a second start hands its files to the running Tessary
// through the runtime folder and ends with status 0: one window holds both starts' pictures.
TEST_F(LiveWindowTest, WithoutASessionBusASecondStartHandsItsFilesToTheFirstAndEnds)
{
    startDesktop();
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + desktop.path(QStringLiteral("no-bus")));
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + pictures(2, QStringLiteral("first")), noBus);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window) << "the main window never came up";
    ASSERT_TRUE(waitFor([&] { return staged() == 2; }, 60000)) << staged();
    EXPECT_TRUE(QFileInfo::exists(desktop.path(QStringLiteral("runtime/org.tessary.Tessary.socket"))));

    QProcess second;
    desktop.launch(second, QStringList{QStringLiteral("--open")} + pictures(3, QStringLiteral("second")), noBus);
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(waitFor([&] { return staged() == 5; }, 60000)) << staged() << " of 5 pictures compressed";
    EXPECT_EQ(desktop.helper({QStringLiteral("count"), QStringLiteral("Tessary")}).out, QStringLiteral("1"));
    EXPECT_EQ(tessary.state(), QProcess::Running);
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, ADragFromAProgramThatEndsRightAfterItAddsItsFilesOrIsToldRefused)
{
    startDesktop();
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    const QStringList answer = drag(*window, pictures(3, QStringLiteral("brief")), true);
    ASSERT_EQ(answer.size(), 2);
    EXPECT_EQ(answer[0], "copy");
    // Told it was copied, the files are in the batch; never lost while the source hears "copy".
    if (answer[1] == "copy")
        EXPECT_TRUE(waitFor([&] { return staged() == 3; }, 60000)) << staged() << " of 3 pictures compressed";
    else
        EXPECT_EQ(answer[1], "ignore");
    EXPECT_EQ(tessary.state(), QProcess::Running);
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, BeforeAfterByItsKeyShowsTheSelectedPictureNotTheFirst)
{
    startDesktop();
    QStringList files;
    const struct {
        const char* name;
        QColor colour;
    } solids[] = {{"red", QColor(220, 30, 30)}, {"green", QColor(30, 200, 60)}, {"blue", QColor(30, 60, 220)}};
    for (const auto& solid : solids) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(solid.colour);
        files << desktop.pictures() + QStringLiteral("/%1.jpg").arg(QLatin1String(solid.name));
        PictureFixtures::write(files.last(), PictureFixtures::jpeg(image, 92));
    }
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + files);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return staged() == 3; }, 60000)) << staged();

    // The third picture's tile, found by its colour, picked with Ctrl held.
    const LiveDesktop::Answer tile = desktop.helper({QStringLiteral("find"), window->window, QStringLiteral("1e3cdc"),
                                                     QStringLiteral("400")});
    ASSERT_EQ(tile.status, 0) << tile.err.toStdString();
    const QStringList at = tile.out.split(QLatin1Char(' '));
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, at[0], at[1], QStringLiteral("ctrl")}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+backslash")}).status, 0);

    // The preview fills the stage with that picture (about 650,000 pixels of this window): more
    // than any of the grid's three tiles or the filmstrip's holds.
    const LiveDesktop::Answer shown = desktop.helper({QStringLiteral("find"), window->window, QStringLiteral("1e3cdc"),
                                                      QStringLiteral("300000")});
    EXPECT_EQ(shown.status, 0) << "the third picture is not what the preview shows: " << shown.out.toStdString();
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, CutFromTheLeftTheCropStageOpensWhereTheSavedFileWasCut)
{
    startDesktop();
    // Red on the left half, blue on the right: a square cut from the left is all red.
    QImage halves(800, 400, QImage::Format_RGB32);
    halves.fill(QColor(30, 60, 220));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            halves.setPixelColor(x, y, QColor(220, 30, 30));
    const QString picture = desktop.pictures() + QStringLiteral("/halves.jpg");
    PictureFixtures::write(picture, PictureFixtures::jpeg(halves, 95));
    // The batch starts with the last recipe: square, cut from the left; saving needs no panel.
    const QByteArray recipe =
        R"({"keepAspectRatio": false, "resizeWidth": 1080, "resizeHeight": 1080, "shapeChoice": "square", "cropAnchor": "left"})";
    desktop.setPreferences(QStringLiteral(R"({"startingPreset": "last", "lastRecipe": {"$data": "%1"},
                                               "saveLocationMode": "fixed", "saveLocationPath": "%2"})")
                               .arg(QString::fromLatin1(recipe.toBase64()), desktop.pictures())
                               .toUtf8());
    desktop.launch(tessary, {QStringLiteral("--open"), picture});
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return staged() == 1; }, 60000)) << staged();
    // The copy on disk comes a moment before the window knows it is ready (Save All is disabled
    // until then).
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";

    QString saved;
    const auto written = [&] {
        const QStringList names = QDir(desktop.pictures()).entryList(QDir::Files);
        for (const QString& name : names)
            if (name != QLatin1String("halves.jpg"))
                saved = desktop.pictures() + QLatin1Char('/') + name;
        return !saved.isEmpty();
    };
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+s")}).status, 0);
    ASSERT_TRUE(waitFor(written, 20000)) << "Ctrl+S saved nothing";
    const QImage file(saved);
    ASSERT_EQ(file.size(), QSize(400, 400)) << saved.toStdString();
    EXPECT_GT(qRed(file.pixel(390, 200)), 150) << "the file is not cut from the left";

    // The tile opens the crop stage; its frame holds the red half and none of the blue one, which
    // lies dimmed outside it (only the small filmstrip tile shows it undimmed). The picture fills
    // the stage before, halves and all: the crop stage is open once the menu bar has its Crop menu.
    const LiveDesktop::Answer tile = desktop.helper({QStringLiteral("find"), window->window, QStringLiteral("dc1e1e"),
                                                     QStringLiteral("400")});
    ASSERT_EQ(tile.status, 0) << tile.err.toStdString();
    const QStringList at = tile.out.split(QLatin1Char(' '));
    const LiveDesktop::Answer menus = desktop.helper({QStringLiteral("bar"), window->window});
    ASSERT_EQ(menus.status, 0) << menus.err.toStdString();
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, at[0], at[1]}).status, 0);
    const QString cropping = QString::number(menus.out.toInt() + 1);
    ASSERT_TRUE(waitFor([&] { return desktop.helper({QStringLiteral("bar"), window->window}).out == cropping; }, 20000))
        << "the crop stage never opened";
    const LiveDesktop::Answer red = desktop.helper({QStringLiteral("find"), window->window, QStringLiteral("dc1e1e"),
                                                    QStringLiteral("100000")});
    ASSERT_EQ(red.status, 0) << "no crop stage with the red half: " << red.out.toStdString();
    const LiveDesktop::Answer blue = desktop.helper({QStringLiteral("find"), window->window, QStringLiteral("1e3cdc"),
                                                     QStringLiteral("0")});
    ASSERT_EQ(blue.status, 0);
    const long redPixels = red.out.split(QLatin1Char(' ')).value(2).toLong();
    const long bluePixels = blue.out.split(QLatin1Char(' ')).value(2).toLong();
    EXPECT_LT(bluePixels, redPixels / 10) << "the frame shows the blue half: " << bluePixels << " blue, " << redPixels
                                          << " red";
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, TheFirstWindowLiesWhollyInsideTheAvailableArea)
{
    for (const QSize screen : {QSize(1280, 720), QSize(1600, 1000)}) {
        SCOPED_TRACE(screen.width());
        LiveDesktop fresh; // a first launch each time: nothing stored yet
        if (const QString failure = fresh.start(screen); !failure.isEmpty())
            FAIL() << failure.toStdString();
        QProcess process;
        fresh.launch(process);
        const std::optional<LiveDesktop::Frame> window = fresh.window(QStringLiteral("Tessary"), true);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->area.contains(window->frame))
            << "frame " << window->frame.x() << ',' << window->frame.y() << ' ' << window->frame.width() << 'x'
            << window->frame.height() << " in " << window->area.width() << 'x' << window->area.height();
        // It uses the room it has: no more than a frame's breadth is left free on any side.
        EXPECT_GE(window->frame.width(), window->area.width() - 2 * 48);
        EXPECT_GE(window->frame.height(), window->area.height() - 2 * 48);
        process.kill();
        process.waitForFinished(5000);
    }
}

TEST_F(LiveWindowTest, SigtermWithAnUnsavedCopyEndsAtOnceAndLeavesNoWorkFolder)
{
    startDesktop();
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + pictures(1, QStringLiteral("unsaved")));
    ASSERT_TRUE(desktop.window(QStringLiteral("Tessary")));
    ASSERT_TRUE(waitFor([&] { return staged() == 1; }, 60000));
    ASSERT_TRUE(workFoldersLeft());

    // Asking would hang a log-out: the unsaved copy is discarded as a confirmed quit discards it.
    EXPECT_EQ(terminate(), 0);
    EXPECT_FALSE(workFoldersLeft());
}

// The grid after a batch of three large plain pictures, in the light and in the dark look: each
// picture shows in its own colour (decoded, premultiplied, fitted to its tile and copied onto the
// window), and the two looks differ around them.
TEST_F(LiveWindowTest, TheGridShowsEachPictureInItsColourInTheLightAndTheDarkLook)
{
    startDesktop();
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200)};
    QStringList files;
    for (const QColor& colour : colours) {
        QImage image(2400, 1600, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = desktop.pictures() + QStringLiteral("/plain-%1.jpg").arg(files.size() + 1);
        PictureFixtures::write(path, PictureFixtures::jpeg(image, 90));
        files << path;
    }
    QSet<QRgb> seen[2];
    int runs = 0;
    for (const char* look : {"light", "dark"}) {
        desktop.setPreferences(QStringLiteral(R"({"layout": "grid", "appearance": "%1"})").arg(QLatin1String(look)).toUtf8());
        desktop.launch(tessary, QStringList{QStringLiteral("--open")} + files);
        const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
        ASSERT_TRUE(window) << look;
        ++runs;
        ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(runs); }, 120000)) << look << ": the run never ended";
        QSet<QRgb>& colour = seen[runs - 1];
        const auto allShown = [&] {
            const LiveDesktop::Answer read = desktop.helper(
                {QStringLiteral("colours"), QString::number(window->frame.left()), QString::number(window->frame.top()),
                 QString::number(window->frame.width() - 300), QString::number(window->frame.height()),
                 QStringLiteral("4")});
            colour.clear();
            for (const QString& line : read.out.split(QLatin1Char('\n'))) {
                const QStringList rgb = line.split(QLatin1Char(' '));
                if (rgb.size() == 3)
                    colour.insert(qRgb(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()));
            }
            // Each in its colour, give or take the encoder's rounding; not greyed as in work.
            return std::all_of(std::begin(colours), std::end(colours), [&](const QColor& wanted) {
                return std::any_of(colour.cbegin(), colour.cend(), [&](QRgb shown) {
                    return std::abs(qRed(shown) - wanted.red()) + std::abs(qGreen(shown) - wanted.green())
                        + std::abs(qBlue(shown) - wanted.blue()) <= 12;
                });
            });
        };
        // The thumbnails come from a pool below the window's priority: on two loaded cores they
        // were once seen to take longer than 20 s, so the bound leaves room.
        EXPECT_TRUE(waitFor(allShown, 60000)) << look << ": " << colour.size() << " colours on the stage";
        // The next look starts the same QProcess again, which it refuses while the last run is not
        // reaped. A killed process can take seconds to go on a machine busy writing (its pages in
        // flight still have to reach the disk), so the bound is generous and its miss is said.
        tessary.kill();
        ASSERT_TRUE(tessary.waitForFinished(30000)) << look << ": the killed run did not end";
    }
    EXPECT_NE(seen[0], seen[1]) << "the light and the dark look drew the same";
}

TEST_F(LiveWindowTest, TwoThousandFilesDroppedAtOnceAllReachTheBatch)
{
    startDesktop();
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    // Small pictures: the drop's walk and the hand-over are what is tried here, not the encoders.
    QStringList files;
    const QByteArray tiny = photo(48, 32, 7);
    for (int i = 0; i < 2000; ++i) {
        const QString path = desktop.pictures() + QStringLiteral("/tiny-%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        PictureFixtures::write(path, tiny);
        files << path;
    }
    EXPECT_EQ(drag(*window, files), QStringList({"copy", "copy"}));
    EXPECT_TRUE(waitFor([&] { return staged() == 2000; }, 240000)) << staged() << " of 2000 pictures compressed";
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, AFileThatVanishesBetweenDragAndDropIsLeftOutAndTheRestAreAdded)
{
    startDesktop();
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    QStringList files = pictures(4, QStringLiteral("kept"));
    const QString vanishing = files.takeLast();
    EXPECT_EQ(drag(*window, files + QStringList{QStringLiteral("vanish:") + vanishing}), QStringList({"copy", "copy"}));
    ASSERT_FALSE(QFile::exists(vanishing));
    EXPECT_TRUE(waitFor([&] { return staged() == 3; }, 60000)) << staged() << " of 3 pictures compressed";
    EXPECT_EQ(tessary.state(), QProcess::Running);
    EXPECT_EQ(terminate(), 0);
}

TEST_F(LiveWindowTest, ASignalBeforeTheFirstWindowEndsTheRunWithoutACrashReport)
{
    startDesktop();
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + pictures(2, QStringLiteral("early")));
    ASSERT_TRUE(tessary.waitForStarted(5000));
    // As a log-out that comes while the application is still starting.
    const std::optional<int> status = terminate();
    ASSERT_TRUE(status.has_value()) << "still running ten seconds after SIGTERM";
    EXPECT_FALSE(workFoldersLeft());
    // The next start must not take this for a crash and offer to send a report.
    const QString reports = desktop.path(QStringLiteral("home")) + QStringLiteral("/.local/state/tessary/Crash reports");
    EXPECT_EQ(QFileInfo(reports + QStringLiteral("/crash.txt")).size(), 0);
    EXPECT_TRUE(QDir(reports + QStringLiteral("/pending")).isEmpty());
}

TEST_F(LiveWindowTest, CtrlQFromTheAboutWindowAsksAsQuitAsksWhileACopyIsUnsaved)
{
    startDesktop();
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + pictures(1, QStringLiteral("unsaved")));
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return staged() == 1; }, 60000));
    // Unsaved as the window knows it, not only on disk.
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    const std::optional<LiveDesktop::Frame> about = openAbout(*window);
    ASSERT_TRUE(about) << "Help's last item did not open the About window";

    // Cancel (Escape) keeps the run and its copy.
    const QString question = quitFrom(*about);
    ASSERT_FALSE(question.isEmpty()) << "Ctrl+Q asked nothing";
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), question, QStringLiteral("Escape")}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), question}).status, 0);
    EXPECT_FALSE(tessary.waitForFinished(500)) << "Escape on the question ended the run";
    EXPECT_EQ(tessary.state(), QProcess::Running);
    EXPECT_TRUE(workFoldersLeft());

    // Asked again, "Quit Anyway" (the default button: Return) ends the run as a confirmed quit.
    const QString again = quitFrom(*about);
    ASSERT_FALSE(again.isEmpty()) << "the second Ctrl+Q asked nothing";
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), again, QStringLiteral("Return")}).status, 0);
    ASSERT_TRUE(tessary.waitForFinished(10000)) << "still running after Quit Anyway";
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);
    EXPECT_FALSE(workFoldersLeft());
}

TEST_F(LiveWindowTest, CtrlQFromTheAboutWindowQuitsWithoutAskingWhenNothingIsUnsaved)
{
    startDesktop();
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    const std::optional<LiveDesktop::Frame> about = openAbout(*window);
    ASSERT_TRUE(about) << "Help's last item did not open the About window";
    const LiveDesktop::Answer typed = desktop.helper({QStringLiteral("keys"), about->window, QStringLiteral("ctrl+q")});
    ASSERT_EQ(typed.status, 0) << typed.err.toStdString();
    ASSERT_TRUE(tessary.waitForFinished(10000)) << "still running after Ctrl+Q";
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);
}

}
