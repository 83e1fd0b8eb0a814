// Settings' Files & destination in the real window, opened again after the preferences changed
// while it was closed: a save that chose its folder with "Always save here", then a recent folder
// removed from the disk. What the pane shows is read back from the focus ring the keys a keyboard
// user types show on it (the fourth stop of the pane is the "Folder" row's button, the next one
// "Recent folders", whose menu lists the folders newest first) and from what its controls do.

#include "LiveColours.h"
#include "LiveDesktop.h"
#include "LivePhotos.h"
#include "LiveTessaryTest.h"
#include "LiveTyping.h"

#include "Platform/Defaults/FileDefaultsStore.h"
#include "support/WaitFor.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class LiveSettingsFilesTest : public LiveTessaryTest
{
protected:
    QString preferencesFile() const { return desktop.path(QStringLiteral("config/tessary/preferences.json")); }

    // The preferences as the application has written them: whether "key" holds `value`.
    bool stored(const QString& key, const QString& value) const
    {
        FileDefaultsStore preferences(preferencesFile());
        return preferences.stringValue(key) == value;
    }

    bool type(const QString& window, const QStringList& combos)
    {
        const LiveDesktop::Answer typed = desktop.helper(QStringList{QStringLiteral("keys"), window} + combos);
        EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
        return typed.status == 0;
    }

    // Settings, opened by its key from the main window; the keys start on the window itself.
    std::optional<LiveDesktop::Frame> openSettings(const LiveDesktop::Frame& main)
    {
        if (!type(main.window, {QStringLiteral("ctrl+comma")}))
            return std::nullopt;
        std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"), true);
        EXPECT_TRUE(settings) << "Settings never came up";
        return settings;
    }

    bool closeSettings(const LiveDesktop::Frame& settings)
    {
        return type(settings.window, {QStringLiteral("ctrl+w")})
            && desktop.helper({QStringLiteral("gone"), settings.window}).status == 0;
    }

    struct Ring
    {
        std::optional<QPoint> middle; // once steady (and on the row asked for)
        QString seen;                 // what the last read found: "X Y COUNT", or nothing
    };
    // The focus ring shown in `window` (the pink accent's ink), once two reads in a row find it in
    // the same place (the window paints on its own time): its middle, in root coordinates; with
    // `row`, once that middle lies on the row of `row` (a few pixels up or down).
    Ring ring(const QString& window, std::optional<QPoint> row = std::nullopt)
    {
        Ring ring;
        std::optional<QString> previous;
        waitFor([&] {
            const LiveDesktop::Answer found = desktop.helper(
                {QStringLiteral("find"), window, LivePhotos::hex(LiveColours::pinkRing), QStringLiteral("100")});
            ring.seen = found.out;
            const QStringList fields = found.out.split(QLatin1Char(' '));
            const bool same = found.status == 0 && fields.size() == 3 && previous == found.out;
            previous = found.out;
            if (!same)
                return false;
            const QPoint middle(fields[0].toInt(), fields[1].toInt());
            if (row && std::abs(middle.y() - row->y()) > 12)
                return false;
            ring.middle = middle;
            return true;
        });
        return ring;
    }
};

// The first save asks for its folder (a new one) with "Always save here" ticked, after Settings
// was opened on Files & destination and closed (where it showed neither a "Folder" row nor recent
// folders). Opened again, the pane shows the "Folder" row on screen: Space on the fourth stop,
// "Change…", brings the folder panel, and once it has gone "Change…" shows its focus ring. After "Ask me" the "Folder" row
// goes and "Recent folders" takes its place, on screen, its first folder the one just saved into
// (picked, it is the fixed folder again). That folder then removed from the disk while Settings is
// closed: opened again, the pane lists no recent folder, the fifth stop is the first switch.
TEST_F(LiveSettingsFilesTest, TheFilesPaneShowsTheSaveFolderAndTheRecentFoldersAsTheyAreWhenSettingsOpens)
{
    const QString saved = desktop.path(QStringLiteral("Saved"));
    ASSERT_TRUE(QDir().mkpath(saved));
    desktop.setPreferences(QStringLiteral(R"({"settingsPane": "files", %1})")
                               .arg(QLatin1String(LiveColours::pinkAccentPreferences))
                               .toUtf8());
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + LivePhotos::write(desktop.pictures(), 1));
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main) << "the window never came up: " << tessary.readAllStandardError().toStdString();
    // Out of the way of the menus that open.
    ASSERT_EQ(desktop.helper({QStringLiteral("pointer"), QStringLiteral("0"), QStringLiteral("0")}).status, 0);
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";

    std::optional<LiveDesktop::Frame> settings = openSettings(*main);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(closeSettings(*settings));

    // Save All asks where: the panel opens with "Always save here" ticked (no folder is stored).
    ASSERT_TRUE(type(main->window, {QStringLiteral("ctrl+s")}));
    const LiveDesktop::Answer panel = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(panel.status, 0) << "Save All asked for no folder: " << panel.err.toStdString();
    ASSERT_TRUE(type(panel.out, LiveTyping::typing(saved) + QStringList{QStringLiteral("Return")}));
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), panel.out}).status, 0);
    ASSERT_TRUE(waitFor([&] { return QDir(saved).entryList(QDir::Files).size() == 1; }, 20000)) << "nothing was saved";
    ASSERT_TRUE(waitFor([&] { return stored(QStringLiteral("saveLocationMode"), QStringLiteral("fixed")); }))
        << "the folder was not kept as the one to save in";

    settings = openSettings(*main);
    ASSERT_TRUE(settings);
    const QStringList tabs(4, QStringLiteral("Tab"));
    ASSERT_TRUE(type(settings->window, tabs + QStringList{QStringLiteral("space")}));
    const LiveDesktop::Answer chooser = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(chooser.status, 0) << "Space on the fourth stop brought no folder panel: no \"Change…\"";
    ASSERT_TRUE(type(chooser.out, {QStringLiteral("Escape")}));
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), chooser.out}).status, 0);
    // The keys are back on "Change…", which shows its ring: the "Folder" row is on screen.
    const Ring change = ring(settings->window);
    ASSERT_TRUE(change.middle) << "\"Change…\" shows no focus ring: no \"Folder\" row on screen";

    // "When saving" is two stops before "Change…"; Home there is "Ask me".
    ASSERT_TRUE(type(settings->window, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("Home")}));
    ASSERT_TRUE(waitFor([&] { return stored(QStringLiteral("saveLocationMode"), QStringLiteral("ask")); }))
        << "Home on \"When saving\" did not choose \"Ask me\"";
    ASSERT_TRUE(type(settings->window, {QStringLiteral("Tab")}));
    const Ring recent = ring(settings->window, change.middle);
    EXPECT_TRUE(recent.middle) << "\"Recent folders\" is not on screen where \"Folder\" was: a ring at "
                               << recent.seen.toStdString() << ", \"Change…\"'s at " << change.seen.toStdString();
    ASSERT_TRUE(type(settings->window, {QStringLiteral("space"), QStringLiteral("Down"), QStringLiteral("Return")}));
    EXPECT_TRUE(waitFor([&] { return stored(QStringLiteral("saveLocationMode"), QStringLiteral("fixed")); }))
        << "no recent folder was picked";
    EXPECT_TRUE(stored(QStringLiteral("saveLocationPath"), saved)) << "the folder just saved into is not the newest";
    ASSERT_TRUE(closeSettings(*settings));

    ASSERT_TRUE(QDir(saved).removeRecursively());
    settings = openSettings(*main);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(type(settings->window, tabs + QStringList{QStringLiteral("Tab"), QStringLiteral("space")}));
    EXPECT_TRUE(waitFor([&] {
        FileDefaultsStore preferences(preferencesFile());
        return preferences.hasStoredValue(QStringLiteral("lookInsideSubfolders"));
    })) << "the fifth stop is not \"Look inside subfolders\": the removed folder is still listed";
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

}
