// `tessary --snapshot DIR` run as the built program: no display, a configuration folder of its
// own whose preferences file must come out byte for byte as it went in, the user's other folders
// (a crash report waiting among them) left as they were, and proofs that each show their own
// state.

#include "main/BuiltProgram.h"
#include "main/UserFolders.h"

#include "support/QStringPrinting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using BuiltProgram::Outcome;

class SnapshotModeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    UserFolders user{dir.filePath("user")};
    QString config = dir.filePath("config");
    QString prefs = config + "/tessary/preferences.json";
    QByteArray prefsBytes = R"({"appearance": "light", "layout": "list", "cropOverlay": "grid"})";

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(config + "/tessary"));
        QFile file(prefs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(prefsBytes);
    }

    Outcome tessary(const QStringList& arguments)
    {
        return BuiltProgram::run(arguments, user.path("home"), config, dir.path(), TESSARY_BINARY, folders());
    }
    // The user's folders in the test's place, the configuration folder above among them.
    QMap<QString, QString> folders() const
    {
        QMap<QString, QString> environment = user.environment();
        environment.insert("XDG_CONFIG_HOME", config);
        return environment;
    }

    QByteArray prefsNow() const
    {
        QFile file(prefs);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The whole run: its folder made, the preferences as they were, and a state of its own in each
// proof, so that no two proofs it wrote are the same file, but for pairs this table names as drawn
// alike on purpose (the sample pictures the run leaves beside them are no proofs).
TEST_F(SnapshotModeTest, MakesARelativeFolderWithItsParentsAndLeavesThePreferencesAndTheUsersFoldersAsTheyWere)
{
    const QList<QSet<QString>> drawnAlike{};
    user.plant(UserFolders::CrashReports::pending);
    const QMap<QString, QString> before = user.census();
    const Outcome outcome = tessary({"--snapshot", "proofs/one/two"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("proofs/one/two")).isDir());
    EXPECT_EQ(prefsNow(), prefsBytes);
    EXPECT_EQ(QDir(config + "/tessary").entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});
    EXPECT_EQ(user.census(), before) << "the run changed the user's folders";

    QHash<QByteArray, QSet<QString>> byContent;
    for (const QString& line : outcome.out.split('\n', Qt::SkipEmptyParts)) {
        // "wrote PATH", and for some " (WIDTHxHEIGHT)" after it.
        ASSERT_TRUE(line.startsWith("wrote ")) << line.toStdString();
        const QString path = line.mid(6).section(" (", 0, 0);
        QFile proof(dir.filePath(path));
        ASSERT_TRUE(proof.open(QIODevice::ReadOnly)) << path.toStdString();
        byContent[QCryptographicHash::hash(proof.readAll(), QCryptographicHash::Sha256)] << QFileInfo(path).baseName();
    }
    EXPECT_GT(byContent.size(), 200);
    for (const QSet<QString>& names : std::as_const(byContent)) {
        QStringList sorted(names.begin(), names.end());
        sorted.sort();
        EXPECT_TRUE(names.size() == 1 || drawnAlike.contains(names)) << "the same picture: " << sorted.join(", ").toStdString();
    }
}

TEST_F(SnapshotModeTest, BadFolderArgumentsSaySoAndEndWithOne)
{
    QFile file(dir.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case { QStringList arguments; QString says; };
    for (const Case& c : {Case{{"--snapshot", ""}, "--snapshot needs a folder"},
                          Case{{"--snapshot", "a-file"}, "cannot use the snapshot folder a-file: "}}) {
        const Outcome outcome = tessary(c.arguments);
        EXPECT_EQ(outcome.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(c.says)) << outcome.err.toStdString();
    }
    EXPECT_EQ(prefsNow(), prefsBytes);
}

}
