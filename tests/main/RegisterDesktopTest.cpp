// scripts/register-desktop, as `make run` calls it: the desktop entry, icons and MIME type land in
// the user's data folder, the entry passes the desktop's own checker even for a build folder with
// quotes, dollars, percents and backslashes in its path, and the application then counts itself
// installed.

#include "Platform/Bundle/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment, int* status)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

TEST(RegisterDesktop, InstallsAnEntryTheDesktopAcceptsAndTheApplicationFinds)
{
    QTemporaryDir dir;
    const QString buildFolder = dir.filePath(R"(odd "build" $HOME %f \n)");
    ASSERT_TRUE(QDir().mkpath(buildFolder));
    const QString built = QFileInfo(QStringLiteral(TESSARY_BINARY)).absolutePath();
    for (const QString& name : {QStringLiteral("tessary"), QStringLiteral("tessary-render-icons")})
        ASSERT_TRUE(QFile::link(built + '/' + name, buildFolder + '/' + name)) << name.toStdString();

    const QString data = dir.filePath("data");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", data);
    int status = -1;
    const QString said = run(QStringLiteral(TESSARY_SOURCE_DIR "/scripts/register-desktop"), {buildFolder}, environment, &status);
    ASSERT_EQ(status, 0) << said.toStdString();

    const QString entry = data + "/applications/org.tessary.Tessary.desktop";
    ASSERT_TRUE(QFileInfo::exists(entry));
    const QString checked = run(QStringLiteral("desktop-file-validate"), {entry}, environment, &status);
    EXPECT_EQ(status, 0) << checked.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The entry's escapes undone, then the argument's: the build folder's own path, unchanged.
    EXPECT_TRUE(text.contains(QString(R"(Exec="ODD/odd \\"build\\" \\$HOME %%f \\\\n/tessary" --open %F)").replace("ODD", dir.path())))
        << text.toStdString();

    for (const int size : {16, 48, 512}) {
        const QImage icon(data + QStringLiteral("/icons/hicolor/%1x%1/apps/tessary.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    EXPECT_TRUE(QFileInfo::exists(data + "/mime/packages/tessary-preset.xml"));

    qputenv("XDG_DATA_HOME", data.toUtf8());
    EXPECT_TRUE(AppIdentity::isInstalled());
    qunsetenv("XDG_DATA_HOME");
}

}
