// Where the keyboard goes in the real window, used as a person uses it: keys typed by XTest, a
// panel opened and cancelled, files dragged in from another program, a row renamed. What the
// keys reached is read back from the window system: Space on the batch shows Quick Look, whose
// window is titled with the one picture under the cursor; a key that went into the search field
// (or a tick box) shows nothing.

#include "LiveDesktop.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class KeyboardLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString failure = desktop.start(QSize(1600, 1000)); !failure.isEmpty())
            FAIL() << failure.toStdString();
    }

    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // Three small pictures named focus-1.jpg to focus-3.jpg; their paths.
    QStringList pictures()
    {
        QStringList paths;
        for (const QColor colour : {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200)}) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(colour);
            const QString path = desktop.pictures() + QStringLiteral("/focus-%1.jpg").arg(paths.size() + 1);
            PictureFixtures::write(path, PictureFixtures::jpeg(image, 90));
            paths << path;
        }
        return paths;
    }

    // Starts Tessary in `layout` with `arguments`; its window.
    std::optional<LiveDesktop::Frame> start(const QString& layout, const QStringList& arguments = {})
    {
        desktop.setPreferences(QStringLiteral(R"({"layout": "%1"})").arg(layout).toUtf8());
        desktop.launch(tessary, arguments);
        return desktop.window(QStringLiteral("Tessary"));
    }

    bool type(const QString& window, const QStringList& combos)
    {
        const LiveDesktop::Answer typed = desktop.helper(QStringList{QStringLiteral("keys"), window} + combos);
        EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
        return typed.status == 0;
    }

    // Types `combos` into the window, waits for the modal panel they bring up and cancels it with
    // Escape, as a user does.
    bool cancelPanel(const QString& window, const QStringList& combos)
    {
        if (!type(window, combos))
            return false;
        const LiveDesktop::Answer panel = desktop.helper({QStringLiteral("dialog")});
        EXPECT_EQ(panel.status, 0) << "no panel came up: " << panel.err.toStdString();
        if (panel.status != 0)
            return false;
        return type(panel.out, {QStringLiteral("Escape")})
            && desktop.helper({QStringLiteral("gone"), panel.out}).status == 0;
    }

    // Types a letter that no picture's name holds (in the search field it would hide every
    // picture), then Space: true when Quick Look came up on `name` alone.
    bool quickLookShows(const QString& window, const QString& name)
    {
        if (!type(window, {QStringLiteral("q"), QStringLiteral("space")}))
            return false;
        // Qt adds the application's name to a window's title.
        const bool shown = desktop.window(name + QStringLiteral(" \u2014 Tessary")).has_value();
        if (!shown)
            ADD_FAILURE() << "windows: " << desktop.helper({QStringLiteral("titles")}).out.toStdString();
        return shown;
    }

    LiveDesktop desktop;
    QProcess tessary;
};

// The key that steps the cursor to the next picture in each layout.
struct Layout
{
    const char* name;
    const char* step;
};
constexpr Layout layouts[] = {{"grid", "Right"}, {"list", "Down"}};

TEST_F(KeyboardLiveTest, AfterTheOpenPanelIsCancelledTheArrowsStillMoveTheCursor)
{
    for (const Layout layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::optional<LiveDesktop::Frame> window =
            start(QLatin1String(layout.name), QStringList{QStringLiteral("--open")} + pictures());
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
        const QString step = QLatin1String(layout.step);

        ASSERT_TRUE(type(window->window, {step, step}));
        ASSERT_TRUE(cancelPanel(window->window, {QStringLiteral("ctrl+o")}));
        ASSERT_TRUE(type(window->window, {step}));
        EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-3.jpg")))
            << "the keys after the panel did not reach the " << layout.name;
        tessary.kill();
        tessary.waitForFinished(5000);
    }
}

TEST_F(KeyboardLiveTest, AfterTheSaveFolderChooserIsCancelledTheArrowsStillMoveTheCursor)
{
    // No save folder is set: saving asks for one.
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right"), QStringLiteral("Right")}));
    ASSERT_TRUE(cancelPanel(window->window, {QStringLiteral("ctrl+s")}));
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-3.jpg")));
}

TEST_F(KeyboardLiveTest, AfterADropFromAnotherProgramTheArrowsMoveTheCursor)
{
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("grid"));
    ASSERT_TRUE(window);
    const QPoint at(window->frame.left() + (window->frame.width() - 300) / 2, window->frame.center().y());
    const LiveDesktop::Answer dropped = desktop.helper(
        QStringList{QStringLiteral("drag"), QString::number(at.x()), QString::number(at.y())} + pictures());
    ASSERT_EQ(dropped.status, 0) << dropped.err.toStdString();
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();

    ASSERT_TRUE(type(window->window, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-3.jpg")));
}

TEST_F(KeyboardLiveTest, AfterARenameSpaceActsOnTheRenamedRow)
{
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("list"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();

    // Down puts the cursor on the first row, Return opens its name (on the list's next turn, so
    // the name is typed from a second helper), Return keeps the new one.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Down"), QStringLiteral("Return")}));
    ASSERT_TRUE(type(window->window, {QStringLiteral("w"), QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("Return")}));
    // A tick box that took the keyboard would take Space and tick its row: no Quick Look then,
    // or one over two pictures.
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-1.jpg")));
}

}
