// `tessary --snapshot DIR` run as the built program: no display, a configuration folder of its
// own whose preferences file must come out byte for byte as it went in.

#include "main/BuiltProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using BuiltProgram::Outcome;

class SnapshotModeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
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
        return BuiltProgram::run(arguments, dir.filePath("home"), config, dir.path());
    }

    QByteArray prefsNow() const
    {
        QFile file(prefs);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SnapshotModeTest, MakesARelativeFolderWithItsParentsAndLeavesThePreferencesAsTheyWere)
{
    const Outcome outcome = tessary({"--snapshot", "proofs/one/two"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("proofs/one/two")).isDir());
    EXPECT_EQ(prefsNow(), prefsBytes);
    EXPECT_EQ(QDir(config + "/tessary").entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});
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
