// Where the keys go when a panel that a control opened closes, in the real window: the control
// reached by Tab typed by XTest, the panel opened with Space, a path typed into it and Return, or
// Escape, as a keyboard user does. Which control has the keys afterwards is read back from what
// the next Space does (a panel comes up again, a watch folder's switch turns off and is stored
// so) and, in the watermark editor, from where the focus ring's ink shows in the window's pixels.

#include "LiveColours.h"
#include "LiveDesktop.h"
#include "LivePhotos.h"
#include "LiveTessaryTest.h"
#include "LiveTyping.h"

#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QImage>

#include <optional>

#include <gtest/gtest.h>

namespace {

using LiveTyping::typing;

enum class Ending { chosen, cancelled };

void PrintTo(Ending ending, std::ostream* out)
{
    *out << (ending == Ending::chosen ? "chosen" : "cancelled");
}

class FocusReturnLiveTest : public LiveTessaryTest
{
protected:
    // Tessary with these preferences (and the pink accent); its main window.
    std::optional<LiveDesktop::Frame> start(const QString& preferences)
    {
        desktop.setPreferences(QStringLiteral("{%1, %2}")
                                   .arg(preferences, QLatin1String(LiveColours::pinkAccentPreferences))
                                   .toUtf8());
        desktop.launch(tessary);
        std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
        EXPECT_TRUE(main) << "the window never came up: " << tessary.readAllStandardError().toStdString();
        return main;
    }

    // Settings, opened with its key; the keys start on the window itself.
    std::optional<LiveDesktop::Frame> settings(const QString& preferences)
    {
        const std::optional<LiveDesktop::Frame> main = start(preferences);
        if (!main || !type(main->window, {QStringLiteral("ctrl+comma")}))
            return std::nullopt;
        std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Settings \u2014 Tessary"), true);
        EXPECT_TRUE(window) << "Settings never came up";
        return window;
    }

    bool type(const QString& window, const QStringList& combos)
    {
        const LiveDesktop::Answer typed = desktop.helper(QStringList{QStringLiteral("keys"), window} + combos);
        EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
        return typed.status == 0;
    }

    // `presses` Tabs, then Space: the panel that comes up, or none.
    std::optional<QString> openAfterTabs(const QString& window, int presses)
    {
        QStringList combos;
        for (int i = 0; i < presses; ++i)
            combos << QStringLiteral("Tab");
        if (!type(window, combos))
            return std::nullopt;
        return openWithSpace(window, false);
    }

    // Space typed to the window (once it has the keys back by itself, when `waiting`): the panel
    // that comes up, or none.
    std::optional<QString> openWithSpace(const QString& window, bool waiting)
    {
        const LiveDesktop::Answer typed =
            desktop.helper({waiting ? QStringLiteral("keysto") : QStringLiteral("keys"), window, QStringLiteral("space")});
        if (typed.status != 0) {
            ADD_FAILURE() << "Space could not be typed: " << typed.err.toStdString();
            return std::nullopt;
        }
        const LiveDesktop::Answer panel = desktop.helper({QStringLiteral("dialog")});
        if (panel.status != 0)
            return std::nullopt;
        return panel.out;
    }

    // Ends the panel: `path` typed into it and Return, or Escape; true once it has gone.
    bool close(const QString& panel, Ending ending, const QString& path = {})
    {
        const QStringList combos = ending == Ending::chosen ? typing(path) + QStringList{QStringLiteral("Return")}
                                                            : QStringList{QStringLiteral("Escape")};
        return type(panel, combos) && desktop.helper({QStringLiteral("gone"), panel}).status == 0;
    }

    // The preferences as the application has written them.
    QString preferencesFile() const { return desktop.path(QStringLiteral("config/tessary/preferences.json")); }

    std::optional<QString> storedSaveFolder()
    {
        FileDefaultsStore preferences(preferencesFile());
        return preferences.stringValue(QStringLiteral("saveLocationPath"));
    }

    std::optional<WatchFolder> storedFolder()
    {
        FileDefaultsStore preferences(preferencesFile());
        const QList<WatchFolder> folders = DefaultsWatchFolderStore(preferences).load().folders;
        return folders.isEmpty() ? std::nullopt : std::optional<WatchFolder>(folders.first());
    }

    // Whether the watermark editor fills the main window `window`: its Done, at the right of its
    // top bar, is filled with the accent.
    bool editorShows(const QString& window)
    {
        const QStringList rect = desktop.helper({QStringLiteral("client"), window}).out.split(QLatin1Char(' '));
        if (rect.size() != 4)
            return false;
        const QRect corner(rect[0].toInt() + rect[2].toInt() - 80, rect[1].toInt() + 20, 80, 80);
        const QImage seen = desktop.steadyGrab(corner, desktop.path(QStringLiteral("editor-corner.png")));
        int fill = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                fill += LivePhotos::shows(seen.pixelColor(x, y), LiveColours::pinkFill);
        return !seen.isNull() && fill * 5 >= seen.width() * seen.height();
    }

    // The focus ring in the rail column of `window` (its right 300): the largest patch of the
    // ring's ink at least 20 wide and 10 high (a slider's pink fill is lower), in root coordinates;
    // none when the column shows no ring.
    std::optional<QRect> railRing(const QString& window)
    {
        const QStringList rect = desktop.helper({QStringLiteral("client"), window}).out.split(QLatin1Char(' '));
        if (rect.size() != 4)
            return std::nullopt;
        const QRect column(rect[0].toInt() + rect[2].toInt() - 300, rect[1].toInt(), 300, rect[3].toInt());
        const QImage seen = desktop.steadyGrab(column, desktop.path(QStringLiteral("rail.png")));
        const int w = seen.width(), h = seen.height();
        std::vector<char> ink(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ink[size_t(y) * w + x] = LivePhotos::shows(seen.pixelColor(x, y), LiveColours::pinkRing);
        std::optional<QRect> best;
        int bestInk = 0;
        std::vector<QPoint> stack;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!ink[size_t(y) * w + x])
                    continue;
                QRect box;
                int count = 0;
                ink[size_t(y) * w + x] = 0;
                stack.push_back({x, y});
                while (!stack.empty()) {
                    const QPoint at = stack.back();
                    stack.pop_back();
                    box = box.united(QRect(at, QSize(1, 1)));
                    ++count;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = at.x() + dx, ny = at.y() + dy;
                            if (nx >= 0 && ny >= 0 && nx < w && ny < h && ink[size_t(ny) * w + nx]) {
                                ink[size_t(ny) * w + nx] = 0;
                                stack.push_back({nx, ny});
                            }
                        }
                }
                if (box.width() >= 20 && box.height() >= 10 && count > bestInk) {
                    best = box.translated(column.topLeft());
                    bestInk = count;
                }
            }
        return best;
    }
};

class SettingsFolderPanelLiveTest : public FocusReturnLiveTest, public ::testing::WithParamInterface<Ending>
{
};

// Files & destination, "Same folder" with none chosen yet: the fourth stop is "Choose…". Chosen,
// the row is made again with "Change…" in its place, which has the keys (Space opens the panel
// again); cancelled, "Choose…" keeps them.
TEST_P(SettingsFolderPanelLiveTest, TheKeysComeBackToChooseOrTheChangeThatReplacesIt)
{
    const Ending ending = GetParam();
    const std::optional<LiveDesktop::Frame> window =
        settings(QStringLiteral(R"("settingsPane": "files", "saveLocationMode": "fixed")"));
    ASSERT_TRUE(window);
    const QString folder = desktop.path(QStringLiteral("Chosen"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const std::optional<QString> panel = openAfterTabs(window->window, 4);
    ASSERT_TRUE(panel) << "Space on the fourth stop (Choose…) brought no panel";
    ASSERT_TRUE(close(*panel, ending, folder));
    if (ending == Ending::chosen)
        ASSERT_TRUE(waitFor([&] { return storedSaveFolder() == folder; }, 10000))
            << "the folder was never stored";

    const std::optional<QString> again = openWithSpace(window->window, true);
    ASSERT_TRUE(again) << "the keys are not on " << (ending == Ending::chosen ? "Change…" : "Choose…")
                       << ": Space opened no panel";
    EXPECT_TRUE(close(*again, Ending::cancelled));
}

INSTANTIATE_TEST_SUITE_P(Endings, SettingsFolderPanelLiveTest, ::testing::Values(Ending::chosen, Ending::cancelled),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param == Ending::chosen ? "Chosen" : "Cancelled");
                         });

class AddFolderLiveTest : public FocusReturnLiveTest, public ::testing::WithParamInterface<Ending>
{
};

// Automatic, no folder watched yet: the fourth stop is "Add a folder…", whose first panel makes a
// "Watch Folder" in the place typed. Chosen, the new folder's row has the keys (Space turns its
// switch off, and that is stored); cancelled, "Add a folder…" keeps them (Space opens its place
// panel again, not the screenshots' panel of the button after it: the place typed there is laid
// out as a watch folder).
TEST_P(AddFolderLiveTest, TheKeysGoToTheNewFoldersRowOrBackToTheButton)
{
    const Ending ending = GetParam();
    const std::optional<LiveDesktop::Frame> window = settings(QStringLiteral(R"("settingsPane": "watch")"));
    ASSERT_TRUE(window);
    const QString place = desktop.path(QStringLiteral("Place"));
    ASSERT_TRUE(QDir().mkpath(place));
    const QString watched = place + QStringLiteral("/Watch Folder/Watch");

    const std::optional<QString> panel = openAfterTabs(window->window, 4);
    ASSERT_TRUE(panel) << "Space on the fourth stop (Add a folder…) brought no panel";
    ASSERT_TRUE(close(*panel, ending, place));

    if (ending == Ending::chosen) {
        ASSERT_TRUE(waitFor([&] { return storedFolder().has_value(); }, 10000)) << "no folder was added";
        ASSERT_TRUE(storedFolder()->isEnabled);
        ASSERT_EQ(desktop.helper({QStringLiteral("keysto"), window->window, QStringLiteral("space")}).status, 0);
        EXPECT_TRUE(waitFor([&] { return !storedFolder()->isEnabled; }, 10000))
            << "the keys are not on the new folder's row: Space did not switch it off";
        return;
    }
    const std::optional<QString> again = openWithSpace(window->window, true);
    ASSERT_TRUE(again) << "the keys are not on Add a folder…: Space opened no panel";
    ASSERT_TRUE(close(*again, Ending::chosen, place));
    ASSERT_TRUE(waitFor([&] { return storedFolder().has_value(); }, 10000)) << "no folder was added";
    EXPECT_EQ(storedFolder()->folder, watched) << "the panel Space opened was not Add a folder…'s";
}

INSTANTIATE_TEST_SUITE_P(Endings, AddFolderLiveTest, ::testing::Values(Ending::chosen, Ending::cancelled),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param == Ending::chosen ? "Chosen" : "Cancelled");
                         });

// The watermark editor on an image mark: "Choose a picture…" reached by Tab (the eighth stop is
// the kind, its Right picks Image, the next stop is the button). Once the logo chosen with the
// keys has been read, "Change…" stands in the button's place, at the other end of the logo's row,
// and has the keys and the ring: Space opens the panel again, and cancelled, it keeps them.
TEST_F(FocusReturnLiveTest, AfterALogoIsChosenChangeHasTheKeys)
{
    const std::optional<LiveDesktop::Frame> main = start(QStringLiteral(R"("hasOpenedOnce": true)"));
    ASSERT_TRUE(main);
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(QColor(20, 120, 220));
    const QString logoPath = desktop.path(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoPath));
    // Edit › New watermark…
    ASSERT_EQ(desktop.helper({QStringLiteral("menu"), main->window, QStringLiteral("1"), QStringLiteral("Up"),
                              QStringLiteral("Up"), QStringLiteral("Return")}).status, 0);
    ASSERT_TRUE(waitFor([&] { return editorShows(main->window); }, 20000)) << "the watermark editor never opened";
    QStringList toTheKind;
    for (int i = 0; i < 8; ++i)
        toTheKind << QStringLiteral("Tab");
    ASSERT_TRUE(type(main->window, toTheKind));
    // Right picks Image: the section under the kind changes (the image section comes on a later
    // turn of the window's event loop than the key, and a Tab typed before would go to the text's).
    const std::optional<QRect> kind = railRing(main->window);
    ASSERT_TRUE(kind) << "no ring on the kind";
    const QRect below(kind->left(), kind->bottom() + 4, kind->width(), 40);
    const QImage textSection = desktop.steadyGrab(below, desktop.path(QStringLiteral("text-section.png")));
    ASSERT_TRUE(type(main->window, {QStringLiteral("Right")}));
    ASSERT_TRUE(waitFor([&] { return desktop.steadyGrab(below, desktop.path(QStringLiteral("section.png"))) != textSection; },
                        10000))
        << "the image section never came";
    ASSERT_TRUE(type(main->window, {QStringLiteral("Tab")}));
    const std::optional<QRect> choose = railRing(main->window);
    ASSERT_TRUE(choose) << "no ring on Choose a picture…";

    const std::optional<QString> panel = openWithSpace(main->window, false);
    ASSERT_TRUE(panel) << "Space on Choose a picture… brought no panel";
    ASSERT_TRUE(close(*panel, Ending::chosen, logoPath));
    // The ring moves along the row to "Change…", at its far end, once the logo has been read.
    std::optional<QRect> change;
    EXPECT_TRUE(waitFor(
        [&] {
            change = railRing(main->window);
            return change && change->left() > choose->right() && std::abs(change->center().y() - choose->center().y()) < 12;
        },
        15000))
        << "the ring never came to Change…: it is at "
        << (change ? QStringLiteral("%1,%2").arg(change->center().x()).arg(change->center().y()).toStdString()
                   : std::string("none"))
        << ", Choose a picture… was at " << choose->center().x() << "," << choose->center().y();

    for (int round = 0; round < 2; ++round) {
        const std::optional<QString> again = openWithSpace(main->window, true);
        ASSERT_TRUE(again) << "the keys are not on Change… (round " << round << "): Space opened no panel";
        ASSERT_TRUE(close(*again, Ending::cancelled));
    }
}

}
