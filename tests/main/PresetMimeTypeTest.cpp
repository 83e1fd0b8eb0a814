// The preset file's type: the desktop recognises *.brevixpreset (in any case) as a kind of JSON
// and offers Tessary to open it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Checks the packaging files that tie the preset's type to the application. One test reads the XML
// and the desktop entry as they stand in the source folder; the other has update-mime-database
// compile the XML into a temporary database. Both look for this one name, so renaming the type
// means changing both packaging files with it.
const QString type = QStringLiteral("application/x-tessary-preset");

TEST(PresetMimeType, IsAKindOfJsonListedInTheDesktopFile)
{
    QFile xml(QStringLiteral(TESSARY_SOURCE_DIR "/packaging/tessary-preset.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    QStringList found;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        if (name == "mime-type")
            found.append("type " + reader.attributes().value("type").toString());
        else if (name == "glob")
            found.append("glob " + reader.attributes().value("pattern").toString());
        else if (name == "sub-class-of")
            found.append("of " + reader.attributes().value("type").toString());
    }
    // The loop also ends on a parse error, so without this check a broken file would look like one
    // that merely lacks some entries.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(found.contains("type " + type));
    EXPECT_TRUE(found.contains("glob *.brevixpreset"));
    EXPECT_TRUE(found.contains("of application/json"));

    QFile desktop(QStringLiteral(TESSARY_SOURCE_DIR "/packaging/org.tessary.Tessary.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    // The leading line break ties the key to the start of a line. The 10 skipped below is that
    // break plus the nine characters of "MimeType=".
    const qsizetype line = entry.indexOf("\nMimeType=");
    ASSERT_GE(line, 0);
    // Splitting at the semicolons compares whole types, so a longer name that contains this one
    // does not count.
    EXPECT_TRUE(entry.mid(line + 10).section('\n', 0, 0).split(';').contains(type));
}

TEST(PresetMimeType, TheSharedDatabaseTakesIt)
{
    const QString update = QStandardPaths::findExecutable("update-mime-database");
    if (update.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed (shared-mime-info)";
    QTemporaryDir data;
    // The tool reads its sources from the "packages" folder under the path it is given and writes
    // its results beside that folder, so the user's own database stays untouched.
    ASSERT_TRUE(QDir(data.path()).mkpath("packages"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/packaging/tessary-preset.xml"),
                            data.filePath("packages/tessary-preset.xml")));
    QProcess run;
    run.start(update, {data.path()});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile globs(data.filePath("globs2"));
    // A line here is weight, type, glob and optional flags. The text sought begins at the colon
    // after the weight, which may be anything, and its closing line break rules out flags.
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    // Without "cs" the glob matches whatever the case of the name.
    EXPECT_TRUE(globs.readAll().contains(":" + type.toUtf8() + ":*.brevixpreset\n"));
}

}
