// The bundle report: its row layout, the facts it reads from the installed desktop file, the
// closing authorisation line, and the report run as the built program.

#include "main/BuiltProgram.h"
#include "main/BundleReport.h"

#include "Platform/Notifications/NotificationCenter.h"

#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets environment variables for one test and puts them back after it.
class EnvironmentFor
{
public:
    EnvironmentFor(std::initializer_list<std::pair<const char*, QString>> values)
    {
        for (const auto& [name, value] : values) {
            m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            qputenv(name, value.toUtf8());
        }
    }
    ~EnvironmentFor()
    {
        for (const auto& [name, value] : m_saved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Where the built `tessary` is, for a PATH that finds it.
QString programFolder()
{
    return QFileInfo(TESSARY_BINARY).absolutePath();
}

QByteArray packagedDesktopFile()
{
    QFile file(TESSARY_SOURCE_DIR "/packaging/org.tessary.Tessary.desktop");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BundleReport, RowsPadOrCutTheLabelSoEveryValueStartsInColumn30)
{
    EXPECT_EQ(BundleReport::row("path", "/x"), "  path" + QString(23, ' ') + "/x");
    EXPECT_EQ(BundleReport::row("a label that is far longer than the column", "v"), "  a label that is far longer v");

    BundleReport::Facts facts;
    facts.executablePath = "/opt/tessary";
    facts.versionLine = "Development build";
    facts.builtFor = facts.machine = "riscv64";
    facts.home = "/home/a";
    facts.fileManagerAction = "NO, why";
    facts.securityScope = {BundleReport::row("bookmark made", "NO, the folder is gone")};
    const QStringList lines = BundleReport::lines(facts);
    const QStringList headings{"bundle", "architecture", "what this unlocks", "security scope"};
    for (const QString& line : lines) {
        if (headings.contains(line))
            continue;
        EXPECT_TRUE(line.size() > 29 && line.startsWith("  ") && line.at(28) == ' ' && line.at(29) != ' ') << line.toStdString();
    }
    EXPECT_EQ(lines.filter(QRegularExpression("^(bundle|architecture|what this unlocks|security scope)$")), headings);
    // Without an identifier: "(none)", which is not ours.
    EXPECT_TRUE(lines.contains(BundleReport::row("identifier", "(none)")));
    EXPECT_TRUE(lines.contains(BundleReport::row("matches built-in id", "NO")));
    EXPECT_EQ(lines.last(), BundleReport::row("bookmark made", "NO, the folder is gone"));
}

TEST(BundleReport, ReadsIconCategoryAndTheFileManagerActionFromTheInstalledDesktopFile)
{
    QTemporaryDir dir;
    const EnvironmentFor environment{{"XDG_DATA_HOME", dir.filePath("data")}, {"XDG_DATA_DIRS", dir.filePath("none")},
                                     {"PATH", programFolder()}};
    BundleReport::Facts facts = BundleReport::gather();
    EXPECT_EQ(facts.desktopFile, std::nullopt);
    EXPECT_FALSE(facts.canNotify);
    EXPECT_EQ(facts.icon, std::nullopt);
    EXPECT_TRUE(facts.fileManagerAction.startsWith("NO, the desktop file is not installed")) << facts.fileManagerAction.toStdString();

    const QString installed = dir.filePath("data/applications/org.tessary.Tessary.desktop");
    write(installed, packagedDesktopFile());
    facts = BundleReport::gather();
    EXPECT_EQ(facts.desktopFile, installed);
    EXPECT_TRUE(facts.canNotify);
    EXPECT_EQ(facts.icon, "tessary");
    EXPECT_EQ(facts.category, "Graphics;2DGraphics;");
    EXPECT_EQ(facts.fileManagerAction, "yes");
    EXPECT_EQ(facts.identifier, BundleReport::expectedIdentifier);
    {
        // The desktop hides an entry whose TryExec program it cannot find, and its action with it.
        const EnvironmentFor elsewhere{{"PATH", dir.filePath("none")}};
        EXPECT_EQ(BundleReport::gather().fileManagerAction,
                  "NO, its program tessary is not found on the PATH, so the desktop hides it");
    }

    QFile::remove(installed);
    write(installed, "[Desktop Entry]\nType=Application\nName=Tessary\nExec=tessary\n"
                     "[Desktop Action compress]\nExec=tessary --open %F\n");
    facts = BundleReport::gather();
    EXPECT_EQ(facts.icon, std::nullopt);
    EXPECT_EQ(facts.fileManagerAction, "NO, the installed desktop file has no \"Compress with Tessary\" action");
}

TEST(BundleReport, SecurityScopeRowsForAFolderThatIsThereAndOneThatIsNot)
{
    QTemporaryDir dir;
    QFile::link(dir.path(), dir.filePath("link"));
    EXPECT_EQ(BundleReport::securityScopeRows(dir.filePath("link")),
              (QStringList{BundleReport::row("bookmark made",
                                             QString("yes (%1 bytes)").arg(QDir(dir.path()).canonicalPath().toUtf8().size())),
                           BundleReport::row("resolves back", "yes"), BundleReport::row("stale", "NO")}));
    EXPECT_EQ(BundleReport::securityScopeRows(dir.filePath("gone")),
              QStringList{BundleReport::row("bookmark made", "NO, the folder is gone")});
}

TEST(BundleReport, TheAuthorisationLineComesAtOnceWhenNothingCanBePostedElseFromTheAnswer)
{
    const QString prefix = "  authorisation" + QString(14, ' ');
    const std::pair<std::optional<int>, QString> texts[] = {
        {std::nullopt, "n/a, the desktop file is not installed, so nothing is posted"},
        {0, "not asked yet"},
        {1, "DENIED. No notification server answers on the session bus, so the banner will not appear"},
        {2, "authorised"},
        {3, "provisional (quiet delivery)"},
        {4, "ephemeral"},
        {7, "unknown (7)"},
    };
    for (const auto& [status, text] : texts)
        EXPECT_EQ(BundleReport::authorisationLine(status), prefix + text);

    BundleReport::Facts facts;
    MemoryNotificationCenter center;
    QString printed;
    QTextStream out(&printed);
    int done = 0;
    BundleReport::dump(out, facts, &center, [&done] { ++done; });
    EXPECT_EQ(done, 1) << "not installed: no question, the line at once";
    EXPECT_TRUE(printed.endsWith(BundleReport::authorisationLine(std::nullopt) + "\n"));

    facts.canNotify = true;
    QString asked;
    QTextStream askedOut(&asked);
    done = 0;
    BundleReport::dump(askedOut, facts, &center, [&done] { ++done; });
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(waitFor([&done] { return done > 0; }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(asked, BundleReport::lines(facts).join('\n') + "\n" + BundleReport::authorisationLine(2) + "\n");
}

class BundleReportRun : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // Runs the report where the desktop finds only what the test installed under data/.
    BuiltProgram::Outcome report(const QString& home, QMap<QString, QString> extra)
    {
        extra.insert("XDG_DATA_HOME", dir.filePath("data"));
        extra.insert("XDG_DATA_DIRS", dir.filePath("none"));
        extra.insert("PATH", programFolder());
        return BuiltProgram::run({"--bundle-report", "--bogus"}, home, dir.filePath("config"), dir.path(), TESSARY_BINARY, extra);
    }
};

TEST_F(BundleReportRun, NotInstalledAndWithoutAHomeItSaysSoAndEndsAtOnceWithStatus0)
{
    // A unit-test host's variable does not stop a developer mode.
    const BuiltProgram::Outcome run = report(dir.filePath("no-home"), {{"XCTestBundlePath", ""}});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), "bundle");
    EXPECT_EQ(lines.at(1), BundleReport::row("path", TESSARY_BINARY));
    EXPECT_TRUE(lines.contains(BundleReport::row("desktop file installed", "NO")));
    EXPECT_TRUE(lines.contains(BundleReport::row("system notifications", "NO")));
    EXPECT_TRUE(lines.contains(BundleReport::row("sandboxed (Flatpak)", "NO")));
    EXPECT_TRUE(lines.contains(BundleReport::row("home", dir.filePath("no-home"))));
    EXPECT_TRUE(lines.contains(BundleReport::row("bookmark made", "NO, the folder is gone")));
    EXPECT_EQ(lines.at(lines.size() - 2), BundleReport::authorisationLine(std::nullopt));
    EXPECT_EQ(lines.last(), "");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("config/tessary")));
}

TEST_F(BundleReportRun, InstalledItAsksTheNotificationServiceAndReportsNoServerAsDenied)
{
    write(dir.filePath("data/applications/org.tessary.Tessary.desktop"), packagedDesktopFile());
    QDir().mkpath(dir.filePath("home"));
    QDir().mkpath(dir.filePath("runtime"));
    // No session bus at all (none named, none in the runtime folder): the answer comes before the
    // event loop runs, and the report still ends.
    const BuiltProgram::Outcome alone = report(dir.filePath("home"), {{"XDG_RUNTIME_DIR", dir.filePath("runtime")}});
    EXPECT_EQ(alone.status, 0) << alone.err.toStdString();
    EXPECT_TRUE(alone.out.endsWith(BundleReport::authorisationLine(1) + "\n")) << alone.out.toStdString();

    PrivateSessionBus bus;
    if (const QString failure = bus.start(); !failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();
    const BuiltProgram::Outcome run = report(dir.filePath("home"), {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                                                    {"FLATPAK_ID", "org.tessary.Tessary"}});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n');
    for (const QString& line : {BundleReport::row("desktop file installed", "yes"), BundleReport::row("icon", "tessary"),
                                BundleReport::row("category", "Graphics;2DGraphics;"),
                                BundleReport::row("system notifications", "yes"), BundleReport::row("sandboxed (Flatpak)", "yes"),
                                BundleReport::row("file-manager action", "yes"), BundleReport::row("resolves back", "yes")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << run.out.toStdString();
    EXPECT_EQ(lines.at(lines.size() - 2), BundleReport::authorisationLine(1));
}

}
