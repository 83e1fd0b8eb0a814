/*
 * Exercises saving, loading and naming of preset files against real files on disk. The fixture
 * supplies a temporary directory plus helpers that place raw bytes, read them back and list what
 * exists, so a test can check both the returned value and what was left behind. Writing gives an
 * empty optional on success and a PlatformError otherwise; reading gives a variant holding either
 * the preset or a problem. The last two tests deal with strings alone and do without the fixture.
 */
#include "BrevixCore/Presets/PresetFile.h"

#include "Platform/Files/FileErrors.h"
#include "support/QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileProblem = PresetFile::Problem;

// GoogleTest builds a new fixture object for each test, so each starts with an empty directory,
// which QTemporaryDir deletes with its contents when the fixture goes.
class PresetFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with paths in a
    // directory that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Returns the full path so that a call can be nested straight into PresetFile::read. The QFile
    // is closed on return, which flushes the bytes before the caller uses the path. WriteOnly
    // truncates, so loops can reuse one name for many contents.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // The marker text keeps a file that cannot be opened distinct from an empty one in
    // comparisons.
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden is needed to notice a leftover dot file, and System because Qt otherwise leaves out
    // links whose target does not exist. Sorting by name makes the list comparable with a fixed
    // one.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The ids are fixed because tests call this more than once and expect identical bytes each
    // time. The curly quotes in the name take non-ASCII text through the round trip.
    static CustomPreset sample()
    {
        CustomPreset preset;
        preset.id = QStringLiteral("5B0C2A54-1E7D-4C3B-9F7A-2B6E0D8C1A33");
        preset.name = QString::fromUtf8("Blog “large”");
        preset.settings.format = OutputFormat::webp;
        preset.settings.quality = 0.72;
        preset.settings.outputs.append(OutputSpec());
        preset.settings.outputs.first().id = QStringLiteral("ROW-1");
        preset.createdAtAppVersion = QStringLiteral("1.4.0");
        return preset;
    }

    // EXPECT_TRUE records the failure but does not stop, so the second check keeps std::get from
    // throwing when a preset was read after all.
    static FileProblem problemOf(const std::variant<CustomPreset, FileProblem>& result)
    {
        EXPECT_TRUE(std::holds_alternative<FileProblem>(result));
        return std::holds_alternative<FileProblem>(result) ? std::get<FileProblem>(result) : FileProblem{};
    }

    QTemporaryDir dir;
};

TEST_F(PresetFileTest, WrittenTwiceGivesTheSameBytesAndReadsBack)
{
    const CustomPreset preset = sample();
    ASSERT_EQ(PresetFile::write(preset, path("a.brevixpreset")), std::nullopt);
    ASSERT_EQ(PresetFile::write(preset, path("b.brevixpreset")), std::nullopt);
    const QByteArray bytes = contents("a.brevixpreset");
    EXPECT_EQ(bytes, contents("b.brevixpreset"));
    // Ties the file's content to data(), which lets the other tests compare against data() without
    // reading a preset back.
    EXPECT_EQ(bytes, PresetFile::data(preset));
    // Only the two files: no temporary file is left behind.
    EXPECT_EQ(entries(), (QStringList{"a.brevixpreset", "b.brevixpreset"}));

    // Pretty-printed, one key per line, keys sorted at every level.
    const QString text = QString::fromUtf8(bytes);
    EXPECT_GT(bytes.count('\n'), 10);
    // indexOf gives -1 for a missing key, so requiring version >= 0 and a rising chain also proves
    // that the other three keys were found. The rows inside "settings" have an "id" too, but the
    // first match is the top-level one.
    const qsizetype version = text.indexOf(QStringLiteral("\"createdAtAppVersion\""));
    const qsizetype id = text.indexOf(QStringLiteral("\"id\""));
    const qsizetype name = text.indexOf(QStringLiteral("\"name\""));
    const qsizetype settings = text.indexOf(QStringLiteral("\"settings\""));
    EXPECT_TRUE(version >= 0 && version < id && id < name && name < settings) << bytes.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("\"chromaSubsampling\"")), text.indexOf(QStringLiteral("\"format\"")));

    const auto read = PresetFile::read(path("a.brevixpreset"));
    ASSERT_TRUE(std::holds_alternative<CustomPreset>(read));
    EXPECT_EQ(std::get<CustomPreset>(read), preset);
}

TEST_F(PresetFileTest, WritingNeverReplacesUnlessAsked)
{
    const QString target = write("taken.brevixpreset", "someone else's");
    const std::optional<PlatformError> refused = PresetFile::write(sample(), target);
    ASSERT_TRUE(refused);
    // Callers can tell a taken name from other failures, which is what a question about replacing
    // the file depends on.
    EXPECT_TRUE(FileErrors::isNameTaken(*refused));
    EXPECT_TRUE(refused->text.contains(QStringLiteral("taken.brevixpreset"))) << refused->text.toStdString();
    EXPECT_EQ(contents("taken.brevixpreset"), "someone else's");

    // A link planted at the name is not followed either.
    ASSERT_EQ(::symlink(path("elsewhere").toUtf8().constData(), path("link.brevixpreset").toUtf8().constData()), 0);
    // A filled optional is an error, so EXPECT_TRUE here means that the write was refused.
    EXPECT_TRUE(PresetFile::write(sample(), path("link.brevixpreset")));
    EXPECT_FALSE(QFile::exists(path("elsewhere")));
    // The link still points nowhere, and it is listed only because entries() asks for System
    // entries.
    EXPECT_EQ(entries(), (QStringList{"link.brevixpreset", "taken.brevixpreset"}));

    // Once the user agreed to replace it, the file is replaced whole.
    EXPECT_EQ(PresetFile::write(sample(), target, PresetFile::Existing::replace), std::nullopt);
    EXPECT_EQ(contents("taken.brevixpreset"), PresetFile::data(sample()));

    // A folder that does not exist fails, leaving nothing.
    EXPECT_TRUE(PresetFile::write(sample(), path("missing/x.brevixpreset")));
    // The missing folder is not created on the way, and no partial file turns up beside the
    // others.
    EXPECT_EQ(entries(), (QStringList{"link.brevixpreset", "taken.brevixpreset"}));
}

TEST_F(PresetFileTest, AnyObjectWithANameIsAPreset)
{
    // Only "name" is required. The unknown "colour" key is ignored and does not make the file
    // invalid.
    const auto read = PresetFile::read(write("bare.json", R"({"name": "Bare", "colour": "pink"})"));
    ASSERT_TRUE(std::holds_alternative<CustomPreset>(read));
    const CustomPreset& preset = std::get<CustomPreset>(read);
    EXPECT_EQ(preset.name, QStringLiteral("Bare"));
    // A file without "settings" gets the constructor's defaults. That differs from reading an
    // empty settings object, which turns location metadata on.
    EXPECT_EQ(preset.settings, CompressionSettings());
    EXPECT_EQ(preset.createdAtAppVersion, QStringLiteral("0.0.0"));
    // An id is made up when the file has none; 36 is the length of ids written like the one in
    // sample().
    EXPECT_EQ(preset.id.size(), 36);

    // Keys the settings do not know are dropped, and stay out when written again.
    const auto extra = PresetFile::read(write("extra.brevixpreset", R"({"name": "X", "settings": {"quality": 0.5, "sparkle": 11}})"));
    ASSERT_TRUE(std::holds_alternative<CustomPreset>(extra));
    EXPECT_DOUBLE_EQ(std::get<CustomPreset>(extra).settings.quality, 0.5);
    EXPECT_FALSE(PresetFile::data(std::get<CustomPreset>(extra)).contains("sparkle"));
}

// The two problems split by stage: unreadable means the bytes were not obtained, notAPreset means
// they were but do not form a preset.
TEST_F(PresetFileTest, ReadProblems)
{
    EXPECT_EQ(PresetFile::text(FileProblem::unreadable), QStringLiteral("The file could not be read."));
    EXPECT_EQ(PresetFile::text(FileProblem::notAPreset), QStringLiteral("It is not a preset file."));

    // The 200000 brackets would exhaust the stack of a parser that recurses without a bound. In
    // the "junk" row the outer object and 64 arrays make 65 levels, one more than the 64 that the
    // next test still reads. The largest row is about 2000000 bytes and must stay within
    // maximumFileBytes, or the answer would be unreadable. The space after \x89 matters, since a
    // hex escape swallows each hex digit that follows and "b" is one.
    const std::pair<const char*, QByteArray> notPresets[] = {
        {"empty", QByteArray()},
        {"array", R"([{"name": "a"}, {"name": "b"}])"},
        {"scalar", "\"name\""},
        {"no name", R"({"id": "A", "settings": {}})"},
        {"name not text", R"({"name": 1})"},
        {"bad settings", R"({"name": "x", "settings": {"format": "bmp"}})"},
        {"trailing garbage", R"({"name": "x"} {"name": "y"})"},
        {"not UTF-8", "{\"name\": \"\xff\xfe\"}"},
        {"not JSON", "PNG\x89 binary"},
        {"deeply nested", QByteArray(200000, '[') + QByteArray(200000, ']')},
        {"nesting past the bound in a key no preset has",
         R"({"name": "x", "junk": )" + QByteArray(64, '[') + QByteArray(64, ']') + "}"},
        {"a million values", R"({"name": "x", "junk": [0)" + QByteArray(",0").repeated(1000000) + "]}"},
    };
    for (const auto& [label, bytes] : notPresets)
        EXPECT_EQ(problemOf(PresetFile::read(write(QStringLiteral("p"), bytes))), FileProblem::notAPreset) << label;

    EXPECT_EQ(problemOf(PresetFile::read(path("missing.brevixpreset"))), FileProblem::unreadable);
    EXPECT_EQ(problemOf(PresetFile::read(dir.path())), FileProblem::unreadable);
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // guard against this would hang the test here.
    ASSERT_EQ(::mkfifo(path("fifo").toUtf8().constData(), 0600), 0);
    EXPECT_EQ(problemOf(PresetFile::read(path("fifo"))), FileProblem::unreadable);

    // Larger than any preset: refused without reading it into memory.
    const QString huge = write("huge.brevixpreset", "{\"name\": \"x\"}");
    // truncate also lengthens a file, filling it with zero bytes, so this gives a size one byte
    // over the limit without writing that much data.
    ASSERT_EQ(::truncate(huge.toUtf8().constData(), PresetFile::maximumFileBytes + 1), 0);
    EXPECT_EQ(problemOf(PresetFile::read(huge)), FileProblem::unreadable);

    if (::geteuid() != 0) { // permissions do not stop the superuser
        // The content is a valid preset, so only the missing permissions can cause the refusal.
        const QString locked = write("locked.brevixpreset", "{\"name\": \"x\"}");
        ASSERT_EQ(::chmod(locked.toUtf8().constData(), 0), 0);
        EXPECT_EQ(problemOf(PresetFile::read(locked)), FileProblem::unreadable);
    }
}

TEST_F(PresetFileTest, NestingAndValuesWithinTheBoundsStillRead)
{
    // The object plus 63 arrays is 64 levels deep, the deepest nesting that is accepted.
    const QByteArray deep = R"({"name": "x", "junk": )" + QByteArray(63, '[') + QByteArray(63, ']') + "}";
    const QByteArray many = R"({"name": "x", "junk": [0)" + QByteArray(",0").repeated(100000) + "]}";
    for (const QByteArray& bytes : {deep, many}) {
        const auto read = PresetFile::read(write(QStringLiteral("p"), bytes));
        ASSERT_TRUE(std::holds_alternative<CustomPreset>(read));
        EXPECT_EQ(std::get<CustomPreset>(read).name, QStringLiteral("x"));
    }
}

TEST(PresetFile, ExportedNamesAreOneFileNameWithTheExtension)
{
    // Separators become single hyphens, leading dots and outer spaces go, and a name with nothing
    // left becomes "Preset". In "a/../b\c" the ".." part vanishes, which leaves "a-b-c". Dots
    // inside a name stay, as in "Web 1.2".
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("report"), QStringLiteral("report.brevixpreset")},
        {QStringLiteral("../../.."), QStringLiteral("Preset.brevixpreset")},
        {QStringLiteral(".."), QStringLiteral("Preset.brevixpreset")},
        {QString(), QStringLiteral("Preset.brevixpreset")},
        {QStringLiteral(" a/b:c "), QStringLiteral("a-b-c.brevixpreset")},
        {QStringLiteral("a/../b\\c"), QStringLiteral("a-b-c.brevixpreset")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden.brevixpreset")},
        {QStringLiteral("..  .dots"), QStringLiteral("dots.brevixpreset")},
        {QStringLiteral("tab\tand\nline"), QStringLiteral("tab and line.brevixpreset")},
        {QStringLiteral("Web 1.2"), QStringLiteral("Web 1.2.brevixpreset")},
    };
    for (const auto& [name, file] : names)
        EXPECT_EQ(PresetFile::suggestedFileName(name), file) << name.toStdString();

    // Long names are cut to what a file name can hold, never inside a character.
    const QString longName = QString(300, QLatin1Char('x')) + QString::fromUtf8("\U0001F600").repeated(100);
    // The extension takes 13 of the 255 bytes and leaves 242. Each emoji needs 4 bytes in UTF-8,
    // so 60 fit in 240 bytes and a cut at exactly 242 would split the next one.
    for (const QString& name : {longName, QString::fromUtf8("\U0001F600").repeated(200)}) {
        const QString file = PresetFile::suggestedFileName(name);
        EXPECT_LE(file.toUtf8().size(), 255);
        EXPECT_TRUE(file.endsWith(QStringLiteral(".brevixpreset")));
        // An emoji is two UTF-16 units; a lone half turns into a replacement character in UTF-8,
        // so the round trip would no longer match.
        EXPECT_EQ(QString::fromUtf8(file.toUtf8()), file) << "no half of a character is left";
    }

    // The extension is appended and never swapped for another, so "report.json" keeps its ".json".
    // One that is already there counts in any mix of case and is left as typed.
    const std::pair<QString, QString> paths[] = {
        {QStringLiteral("/d/report"), QStringLiteral("/d/report.brevixpreset")},
        {QStringLiteral("/d/report.json"), QStringLiteral("/d/report.json.brevixpreset")},
        {QStringLiteral("/d/report.brevixpreset"), QStringLiteral("/d/report.brevixpreset")},
        {QStringLiteral("/d/Report.BrevixPreset"), QStringLiteral("/d/Report.BrevixPreset")},
    };
    for (const auto& [path, withExtension] : paths)
        EXPECT_EQ(PresetFile::withFileExtension(path), withExtension) << path.toStdString();
}

TEST(PresetFile, ContentTypeFallsBackToJson)
{
    EXPECT_EQ(PresetFile::fileExtension, QStringLiteral("brevixpreset"));
    const QString type = PresetFile::contentType();
    // Both outcomes pass, so the test does not fix which of the two types the running system
    // reports.
    EXPECT_TRUE(type == QStringLiteral("public.json") || type.endsWith(QStringLiteral("preset")));
}

}
