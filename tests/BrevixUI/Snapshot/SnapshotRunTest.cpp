/*
 * Runs small made-up scenes through the snapshot run and judges it by what it leaves behind: the
 * exit status, the lines on its two streams, the PNG files and the user's preferences file. The
 * fixture writes that file into a temporary folder before each test, and the tests that stage,
 * kill or choke a run compare it byte for byte afterwards. Scenes that fail, a folder that can't
 * be used, a kill and a full disk are all provoked for real. Two tests at the start need no run
 * and check the order of the scene groups and the proof theme.
 */
#include "BrevixUI/Snapshot/PreferenceBracket.h"
#include "BrevixUI/Snapshot/ProofWidgets.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <stdexcept>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;

// Without a size the picture takes the card's own hint, 160 by 60 points. Each build makes a new
// card, so one scene can be run more than once.
Scene cardScene(const QString& name, ColorScheme scheme, std::optional<QSizeF> size = QSizeF(200, 80))
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = size;
    scene.build = [](SceneContext&) { return std::make_unique<TokenCard>(); };
    return scene;
}

class SnapshotRunTest : public ::testing::Test {
protected:
    // The order of the members matters: the path is made from the folder, and the streams write
    // into the strings declared above them. Both strings keep growing over several runs in one
    // test.
    QTemporaryDir dir;
    QString prefs = dir.filePath("config/tessary/preferences.json");
    QByteArray prefsBytes = R"({"appearance": "light", "naming": "prefix", "sheetDensity": "compact"})";
    QString outText;
    QString errText;
    QTextStream out{&outText};
    QTextStream err{&errText};

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(prefs).path()));
        QFile file(prefs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(prefsBytes);
    }

    // The text for a file that can't be opened differs from prefsBytes, so a deleted file fails
    // the comparison as well.
    QByteArray prefsNow() const
    {
        QFile file(prefs);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    int run(const QString& folder, const QList<Scene>& scenes) { return Snapshotter::run(folder, scenes, prefs, out, err); }
};

TEST(ProofScenes, GroupsRunInTheTablesOrder)
{
    Snapshotter::SceneRegistry registry;
    // Added in the wrong order on purpose: the result must follow the groups' order and not the
    // order of the calls.
    registry.add(Snapshotter::SceneGroup::mainWindow, cardScene("last", ColorScheme::dark));
    registry.add(Snapshotter::SceneGroup::splitCanvas, cardScene("first", ColorScheme::dark));
    registry.add(Snapshotter::SceneGroup::cropStage, cardScene("middle", ColorScheme::dark));
    QStringList names;
    for (const Scene& scene : registry.scenes())
        names << scene.name;
    EXPECT_EQ(names, (QStringList{"first", "middle", "last"}));
    EXPECT_EQ(Snapshotter::sceneGroupCount, 18);
}

TEST(ProofScenes, ProofThemeIsTheApplicationsPaletteInBlue)
{
    EXPECT_EQ(Snapshotter::proofTheme().palette, BrevixTokens::palette());
    EXPECT_EQ(Snapshotter::proofTheme().accent, Tokens::blueAccent());
    EXPECT_FALSE(Snapshotter::proofTheme().onBrandDark);
    EXPECT_FALSE(Snapshotter::proofTheme().onBrandLight);
}

TEST_F(SnapshotRunTest, MakesTheFolderWritesEveryScenePerSchemeAndReplacesOnRerun)
{
    // None of the three nested folders exists yet, so the run has to make the whole path.
    const QString folder = dir.filePath("a/b/c");
    const QList<Scene> scenes{cardScene("card-dark", ColorScheme::dark), cardScene("card-light", ColorScheme::light),
                              cardScene("card-fitting-light", ColorScheme::light, std::nullopt)};
    ASSERT_EQ(run(folder, scenes), 0);
    EXPECT_EQ(errText, "");
    EXPECT_EQ(outText.count("wrote "), 3);
    EXPECT_TRUE(outText.contains("wrote " + folder + "/card-dark.png\n"));
    const QImage dark(folder + "/card-dark.png");
    const QImage light(folder + "/card-light.png");
    // 200 by 80 points at twice the scale; the fitting card's 160 by 60 becomes 320 by 120.
    EXPECT_EQ(dark.size(), QSize(400, 160));
    EXPECT_EQ(QImage(folder + "/card-fitting-light.png").size(), QSize(320, 120));
    // Drawn in the proof theme and the scene's scheme.
    EXPECT_EQ(dark.pixelColor(2, 2).rgb(), Snapshotter::proofTheme().color("canvas", true).rgb());
    EXPECT_EQ(light.pixelColor(2, 2).rgb(), Snapshotter::proofTheme().color("canvas", false).rgb());

    // Cut to three bytes the file is no longer a PNG, so the right size after the second run
    // proves that it was written anew.
    QFile::resize(folder + "/card-dark.png", 3);
    ASSERT_EQ(run(folder, scenes), 0);
    EXPECT_EQ(QImage(folder + "/card-dark.png").size(), QSize(400, 160));
    // Hidden files are counted too, so a leftover temporary file would show up as a fourth.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(SnapshotRunTest, AFailingSceneIsReportedTheRestWrittenAndTheStatusIsOne)
{
    Scene noView = cardScene("no-view-dark", ColorScheme::dark);
    noView.build = [](SceneContext&) { return std::unique_ptr<QWidget>(); };
    Scene throwing = cardScene("throws-light", ColorScheme::light);
    bool undone = false;
    throwing.build = [](SceneContext&) -> std::unique_ptr<QWidget> { throw std::runtime_error("no picture"); };
    // Must be called even though build throws, or a scene's staged state would leak into the
    // scenes after it.
    throwing.undo = [&undone](SceneContext&) { undone = true; };
    Scene flat = cardScene("flat-dark", ColorScheme::dark);
    flat.build = [](SceneContext&) {
        // A bare widget that fills its background gives one even colour, which counts as a failure
        // unless mayBeFlat is set, as in the copy below.
        auto view = std::make_unique<QWidget>();
        view->setAutoFillBackground(true);
        return view;
    };
    Scene flatOnPurpose = flat;
    flatOnPurpose.name = "flat-on-purpose-dark";
    flatOnPurpose.mayBeFlat = true;
    const QList<Scene> scenes{cardScene("before-dark", ColorScheme::dark), noView, throwing, flat, flatOnPurpose,
                              cardScene("after-light", ColorScheme::light)};
    EXPECT_EQ(run(dir.path(), scenes), 1);
    const QStringList lines = errText.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << errText.toStdString();
    EXPECT_EQ(lines[0], "render failed: no-view-dark: the scene built no view");
    EXPECT_EQ(lines[1], "render failed: throws-light: the view threw: no picture");
    EXPECT_TRUE(lines[2].startsWith("render failed: flat-dark: the picture is one flat colour (#")) << errText.toStdString();
    EXPECT_TRUE(undone);
    // entryList sorts by name, so "after" comes first although it ran last. Its presence shows
    // that the run went on past the failures.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.png"}),
              (QStringList{"after-light.png", "before-dark.png", "flat-on-purpose-dark.png"}));
}

TEST_F(SnapshotRunTest, AnUnusableFolderIsSaidOnceAndEveryWriteFails)
{
    // A plain file stands where the folder should be, so no folder can be made at that path.
    QFile file(dir.filePath("plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(run(file.fileName(), {cardScene("card-dark", ColorScheme::dark)}), 1);
    EXPECT_TRUE(errText.startsWith("cannot use the snapshot folder " + file.fileName() + ": ")) << errText.toStdString();
    EXPECT_TRUE(errText.contains("write failed: " + file.fileName() + "/card-dark.png: "));
    EXPECT_EQ(outText, "");
}

TEST_F(SnapshotRunTest, ScenesSeeDefaultsForStagedKeysAndTheUsersFileStaysAsItWas)
{
    Scene reading = cardScene("reads-dark", ColorScheme::dark);
    std::optional<QString> appearance, naming, density;
    reading.setUp = [&](SceneContext& context) {
        appearance = context.store.stringValue("appearance");
        // Asks whether a value is stored, so that a default returned for the key can't be mistaken
        // for the user's "prefix".
        naming = context.store.hasStoredValue("naming") ? context.store.stringValue("naming") : std::nullopt;
        density = context.store.stringValue("sheetDensity");
        context.store.setString("appearance", "dark");
        context.store.setString("saveLocationMode", "custom");
    };
    // Removes only one of the two keys that setUp wrote. The changed appearance is left in the
    // store, and the user's file must still not see it.
    reading.undo = [](SceneContext& context) { context.store.remove("saveLocationMode"); };
    const QDateTime modified = QFileInfo(prefs).lastModified();
    ASSERT_EQ(run(dir.filePath("out"), {reading}), 0);
    EXPECT_NE(appearance, "light");
    EXPECT_FALSE(naming);
    EXPECT_EQ(density, "compact") << "preferences outside the bracket keep the user's value";
    EXPECT_EQ(prefsNow(), prefsBytes);
    // Equal bytes could also come from writing the file again; the time and the folder listing
    // rule out a rewrite and stray files beside it.
    EXPECT_EQ(QFileInfo(prefs).lastModified(), modified);
    EXPECT_EQ(QDir(QFileInfo(prefs).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});
}

TEST_F(SnapshotRunTest, TheUsersFileSurvivesARunKilledMidway)
{
    Scene killed = cardScene("killed-dark", ColorScheme::dark);
    killed.setUp = [](SceneContext& context) { context.store.setString("layout", "list"); };
    killed.build = [](SceneContext&) -> std::unique_ptr<QWidget> {
        // SIGKILL can't be caught, so no undo or destructor gets to run. EXPECT_EXIT runs this in
        // a child process, and the parent then reads the file the child left on disk.
        std::raise(SIGKILL);
        return nullptr;
    };
    const QList<Scene> scenes{cardScene("first-dark", ColorScheme::dark), killed};
    EXPECT_EXIT(run(dir.filePath("out"), scenes), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(prefsNow(), prefsBytes);
}

// A folder that fills up mid-run: the file-size limit makes every write past a few bytes fail as a
// full disk does. One line, status 1, nothing under a proof's name, the user's file as it was.
TEST_F(SnapshotRunTest, AFolderThatFillsUpStopsTheRunWithOneLineAndNoHalfWrittenProof)
{
    const QString folder = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<Scene> scenes{cardScene("one-dark", ColorScheme::dark), cardScene("two-dark", ColorScheme::dark),
                              cardScene("three-light", ColorScheme::light)};
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an
    // error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Nothing is asserted until the limit and the signal handler are back, as a fatal check here
    // would leave both in place for later tests.
    const int status = run(folder, scenes);
    const QStringList written = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(status, 1);
    // Three scenes were given, but only the first may be reported: the run stops there and doesn't
    // repeat the error for each scene.
    EXPECT_EQ(errText.count('\n'), 1) << errText.toStdString();
    EXPECT_TRUE(errText.startsWith("write failed: " + folder + "/one-dark.png: ")) << errText.toStdString();
    EXPECT_EQ(written, QStringList());
    EXPECT_EQ(prefsNow(), prefsBytes);
}

}
