// Each developer mode run as the built program on a user's folders of the test's own, with a
// crash report of an earlier run waiting and the last run's report not yet filed: whatever the
// mode builds (the menu dump and the design check build the application and its crash catcher),
// the user's preferences, crash reports and folders are as they were, also when the
// crash-reports folder cannot be written. The proof run, which takes long, is checked the same
// way in SnapshotModeTest.
#include "main/BuiltProgram.h"
#include "main/UserFolders.h"

#include "support/PictureFixtures.h"
#include "support/QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString specDiffFixtures = QStringLiteral(TESSARY_SOURCE_DIR "/tests/data/specdiff");

struct DeveloperMode
{
    const char* name;
    QStringList arguments;
    int status;
    const char* prints; // a line of what it prints on standard output
};

TEST(DeveloperModes, LeaveTheUsersPreferencesCrashReportsAndFoldersAsTheyWere)
{
    using Reports = UserFolders::CrashReports;
    const struct
    {
        const char* name;
        Reports reports;
    } states[] = {
        {"a report pending and one not yet filed", Reports::pending},
        {"the crash-reports folder not writable", Reports::notWritable},
        {"a file in the crash-reports folder's place", Reports::aFile},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString here = QDir(dir.path()).canonicalPath();
        UserFolders user(here + "/user");
        user.plant(state.reports);
        {
            QFile preferences(user.path("config/tessary/preferences.json"));
            ASSERT_TRUE(QDir().mkpath(user.path("config/tessary")) && preferences.open(QIODevice::WriteOnly));
            preferences.write(R"({"appearance": "light", "layout": "list"})");
        }
        ASSERT_TRUE(QDir(here).mkpath("pictures") && QDir(here).mkpath("design"));
        PictureFixtures::write(here + "/pictures/photo.png", PictureFixtures::png(PictureFixtures::quadrants(64, 48)));
        ASSERT_TRUE(QFile::copy(specDiffFixtures + "/brevix-mockup.html", here + "/design/brevix-mockup.html"));
        ASSERT_TRUE(QFile::copy(specDiffFixtures + "/spec-exceptions.json", here + "/design/spec-exceptions.json"));
        const QMap<QString, QString> before = user.census();

        const DeveloperMode modes[] = {
            {"--dump-menu", {"--dump-menu"}, 0, "File"},
            {"--bundle-report", {"--bundle-report"}, 0, "bundle"},
            {"--selftest", {"--selftest", here + "/pictures"}, 0, "PASS. Every original intact, every output a real image, nothing overwritten."},
            // The test mockup differs from the window on purpose; without a browser the check fails too.
            {"--spec-diff", {"--spec-diff"}, 1, nullptr},
        };
        for (const DeveloperMode& mode : modes) {
            SCOPED_TRACE(mode.name);
            const BuiltProgram::Outcome run = BuiltProgram::run(mode.arguments, user.path("home"), user.path("config"), here,
                                                                TESSARY_BINARY, user.environment());
            EXPECT_EQ(run.status, mode.status) << run.err.toStdString();
            if (mode.prints)
                EXPECT_TRUE(run.out.split('\n').contains(QString::fromUtf8(mode.prints))) << run.out.toStdString();
            else if (!QStandardPaths::findExecutable("chromium").isEmpty())
                EXPECT_TRUE(run.out.contains(" finding(s) across ")) << "the browser did not compare: " << run.err.toStdString();
            const QMap<QString, QString> after = user.census();
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                EXPECT_EQ(before.value(it.key(), "absent"), it.value()) << it.key().toStdString();
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                EXPECT_TRUE(after.contains(it.key())) << it.key().toStdString() << " is gone";
        }
        // In the temporary folder: Tessary's own work folder, and the self test's, which it leaves
        // for a look on purpose; nothing of a browser's.
        for (const QString& entry : user.temporaryEntries())
            EXPECT_TRUE(entry == QStringLiteral("tessary-%1").arg(::geteuid()) || entry.startsWith("brevix-selftest-"))
                << entry.toStdString();
    }
}

}
