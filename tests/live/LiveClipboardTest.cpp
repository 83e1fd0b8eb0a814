// The real `tessary` watching the clipboard of a desktop of the test's own (LiveDesktop.h):
// "Compress images I copy" turned on by keys in the Settings window, which stays open, and
// pictures copied by another program (xclip), read back from the clipboard as that program
// would read them.

#include "LiveDesktop.h"

#include "BrevixCore/Clipboard/ClipboardFixtures.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class LiveClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            FAIL() << "xclip is missing: scripts/install-deps installs it";
        if (const QString failure = desktop.start(QSize(1280, 800)); !failure.isEmpty())
            FAIL() << failure.toStdString();
    }
    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // Another program's copy of the file's bytes as a PNG picture.
    void copy(const QString& name, const QByteArray& bytes)
    {
        const QString path = desktop.pictures() + QLatin1Char('/') + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const LiveDesktop::Answer copied = desktop.run(
            QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-i", path});
        ASSERT_EQ(copied.status, 0) << copied.err.toStdString();
    }
    QString offered()
    {
        return desktop.run(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "TARGETS"}).out;
    }
    bool preferenceIsOn() const
    {
        QFile file(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(R"("clipboardWatching": true)");
    }

    LiveDesktop desktop;
    QProcess tessary;
};

TEST_F(LiveClipboardTest, TheSwitchWatchesAtOnceWhileSettingsIsOpenAndLeavesWhatWasThereAlone)
{
    desktop.setPreferences(R"({"settingsPane": "watch"})");
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    // On the clipboard before the switch: a picture that cannot be read.
    copy(QStringLiteral("unreadable.png"), QByteArray("\x89PNG\r\n\x1a\n and then nothing"));

    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+comma")}).status, 0);
    const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"));
    ASSERT_TRUE(settings);
    // The pane list, the row's help, then the switch.
    ASSERT_EQ(desktop.helper({"keys", settings->window, "Tab", "Tab", "Tab", "space"}).status, 0);
    ASSERT_TRUE(waitFor([&] { return preferenceIsOn(); }, 10000)) << "the switch did not turn on";

    copy(QStringLiteral("big.png"), ClipboardFixtures::bigPhotoPng());
    EXPECT_TRUE(waitFor([&] { return offered().contains(QStringLiteral("image/jpeg")); }, 20000))
        << "the copy was not swapped: " << offered().toStdString();
    EXPECT_FALSE(offered().contains(QStringLiteral("image/png")));
    EXPECT_TRUE(desktop.window(QStringLiteral("Settings — Tessary"))) << "Settings stayed open";
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

}
