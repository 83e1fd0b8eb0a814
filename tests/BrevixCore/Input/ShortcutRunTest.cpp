/*
 * Checks a batch run that takes file paths and a preset id and returns its outputs in memory,
 * along with the names of files that gave none. ShortcutRun::run receives its encoder as a
 * function, so ScriptedEncoder can dictate the size of a result and count the calls, while other
 * tests go through the real pipelineEncoder. The fixture writes the inputs into a temporary
 * directory and unwraps the result, a variant that can hold UnknownPreset instead of a run.
 * Several tests turn on when the original bytes are handed back in place of the encoded ones.
 */
#include "BrevixCore/Input/ShortcutRun.h"

#include "support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ShortcutRun::Output;
using Outcome = ShortcutRun::Run;

// An encoder that counts its calls and answers bytes of a chosen size at a chosen pixel size.
struct ScriptedEncoder
{
    // Tests set this relative to the input's own length to steer the choice between result and
    // original. They fill bytes and size by position, so the order of these members matters.
    qint64 bytes = 10;
    QSize size{64, 48};
    int calls = 0;

    // The returned function holds a pointer to this object, so the encoder must outlive the run;
    // the tests keep it in a named local variable.
    ShortcutRun::Encoder function()
    {
        // Path and settings are ignored, and the payload is a row of "x" that no decoder would
        // accept. A test using this encoder can judge only names, lengths, flags and the choice of
        // bytes.
        return [this](const QString&, const CompressionSettings&) -> CodecOutcome<Codec::Result> {
            ++calls;
            return Codec::Result{QByteArray(bytes, 'x'), size.width(), size.height(), false};
        };
    }
};

class ShortcutRunTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty directory,
    // and equal file names in different tests do not collide.
    QTemporaryDir dir;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // Names may carry a folder, as in "one/same.png", which lets one test hold two files of
        // the same name.
        QDir().mkpath(QFileInfo(path).absolutePath());
        return PictureFixtures::write(path, bytes);
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so comparing it with non-empty expected
        // bytes fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Without an encoder argument the real pipeline runs, so the input then has to be a genuine
    // picture for an output to come back.
    Outcome run(const QStringList& files, const QString& preset, const ShortcutRun::Encoder& encoder = ShortcutRun::pipelineEncoder())
    {
        ShortcutRun::Result result = ShortcutRun::run(files, preset, encoder);
        EXPECT_TRUE(std::holds_alternative<Outcome>(result));
        // std::get throws when the variant holds the other type. Falling back to an empty run
        // after the failed expectation lets the test report and go on.
        return std::holds_alternative<Outcome>(result) ? std::get<Outcome>(result) : Outcome{};
    }
};

TEST_F(ShortcutRunTest, UnknownPresetIsRefusedBeforeAnyFileIsOpened)
{
    const QString picture = file("a.png", PictureFixtures::png(PictureFixtures::quadrants(32, 32)));
    // Preset ids are matched by case: "web" is known, "WEB" and "Web" are not. A null string is
    // refused in the same way.
    for (const QString& id : {QStringLiteral("nope"), QStringLiteral("WEB"), QStringLiteral("Web"), QString()}) {
        ScriptedEncoder encoder;
        const ShortcutRun::Result result = ShortcutRun::run({picture}, id, encoder.function());
        ASSERT_TRUE(std::holds_alternative<ShortcutRun::UnknownPreset>(result)) << id.toStdString();
        // The refused id comes back exactly as given.
        EXPECT_EQ(std::get<ShortcutRun::UnknownPreset>(result).id, id);
        EXPECT_EQ(encoder.calls, 0);
    }
}

TEST_F(ShortcutRunTest, NoFilesIsAnEmptyRun)
{
    EXPECT_EQ(run({}, "web"), Outcome{});
}

TEST_F(ShortcutRunTest, OutputsAreNamedByThePresetsRuleAndFormat)
{
    // A flat 16 px PNG is smaller than any JPEG of it: a change of format hands the result back anyway.
    QImage flat(16, 16, QImage::Format_RGBX8888);
    flat.fill(QColor(30, 90, 200));
    const QString png = file("flat.png", PictureFixtures::png(flat));
    const qint64 pngSize = QFileInfo(png).size();
    struct Case
    {
        const char* preset;
        const char* name;
        const char* magic; // the output's first bytes
    };
    const Case cases[] = {
        {"web", "flat-web.jpg", "\xFF\xD8"},
        {"retina", "flat@2x.jpg", "\xFF\xD8"},
        {"web-webp", "flat-web.webp", "RIFF"},
        {"client", "flat-final.heic", ""},
    };
    for (const Case& c : cases) {
        const Outcome result = run({png}, c.preset);
        ASSERT_EQ(result.outputs.size(), 1) << c.preset;
        const Output& output = result.outputs.first();
        EXPECT_EQ(output.fileName, QString::fromUtf8(c.name));
        EXPECT_FALSE(output.keptOriginal);
        EXPECT_TRUE(output.data.startsWith(c.magic)) << c.preset;
        // The output is larger than its PNG source and is still not replaced by the original,
        // because PNG to JPEG is a change of format.
        if (QByteArrayView(c.preset) == "web") {
            EXPECT_GT(output.data.size(), pngSize);
        }
        EXPECT_TRUE(result.unreadable.isEmpty());
    }
}

TEST_F(ShortcutRunTest, OriginalIsHandedBackWhenItsOwnFormatComesOutNoSmaller)
{
    const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    // Every JPEG spelling counts as the format's own; the result is exactly as large as the original.
    for (const char* name : {"a.jpg", "b.JPEG", "c.jpe", "d.jfif", "e.jpg_large"}) {
        const QString path = file(name, jpeg);
        // Same length and same pixel size as the source: nothing was saved and nothing was
        // resized, so the original goes back under its own name.
        ScriptedEncoder encoder{jpeg.size(), {64, 48}};
        const Outcome result = run({path}, "web", encoder.function());
        EXPECT_EQ(result.outputs, (QList<Output>{{name, jpeg, true}})) << name;
    }
    // One byte smaller is a compression.
    ScriptedEncoder smaller{jpeg.size() - 1, {64, 48}};
    // The comparison is strict: a saving of a single byte is enough to use the result and the
    // preset's name.
    const Outcome compressed = run({file("f.jpg", jpeg)}, "web", smaller.function());
    ASSERT_EQ(compressed.outputs.size(), 1);
    EXPECT_EQ(compressed.outputs.first().fileName, "f-web.jpg");
    EXPECT_FALSE(compressed.outputs.first().keptOriginal);
    // PNG and APNG under the lossless preset.
    const QByteArray png = PictureFixtures::png(PictureFixtures::quadrants(64, 48));
    for (const char* name : {"g.png", "h.apng"}) {
        // Five bytes more than the source, so the rule also covers results that grew, not just
        // equal ones.
        ScriptedEncoder encoder{png.size() + 5, {64, 48}};
        EXPECT_EQ(run({file(name, png)}, "lossless", encoder.function()).outputs, (QList<Output>{{name, png, true}}));
    }
}

TEST_F(ShortcutRunTest, OriginalIsNotHandedBackWhenThatWouldUndoThePreset)
{
    // The web preset drops the location: handing back the original would leak it.
    PictureFixtures::Metadata located;
    located.latitude = 48.85;
    located.longitude = 2.35;
    const QByteArray jpeg = PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48)), located);
    ASSERT_FALSE(jpeg.isEmpty());
    // Format and pixel size match and the result is 100 bytes larger, so by size alone the
    // original would be handed back. Only the location in it stands against that.
    ScriptedEncoder encoder{jpeg.size() + 100, {64, 48}};
    const Outcome withLocation = run({file("located.jpg", jpeg)}, "web", encoder.function());
    ASSERT_EQ(withLocation.outputs.size(), 1);
    EXPECT_FALSE(withLocation.outputs.first().keptOriginal);
    EXPECT_EQ(withLocation.outputs.first().fileName, "located-web.jpg");

    // A result of another size was resized or cropped.
    const QByteArray plain = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    // The source is 64 by 48 and the result 32 by 24. Being larger in bytes does not matter here,
    // since the original would bring back the old dimensions.
    ScriptedEncoder resized{plain.size() + 100, {32, 24}};
    EXPECT_FALSE(run({file("plain.jpg", plain)}, "web", resized.function()).outputs.value(0).keptOriginal);
}

TEST_F(ShortcutRunTest, AnEmptyEncodeIsAFailureNotASmallerFile)
{
    const QString path = file("a.jpg", PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48)));
    ScriptedEncoder empty{0, {64, 48}};
    // Zero bytes is less than any real file, so a bare size comparison would take this for the
    // best compression of all. The name goes into the third list, apart from the second, where the
    // next test expects paths that were not opened.
    EXPECT_EQ(run({path}, "web", empty.function()), (Outcome{{}, {}, {"a.jpg"}}));
}

TEST_F(ShortcutRunTest, OnlyRegularFilesAreOpened)
{
    const QString fifo = dir.filePath("pipe.jpg");
    // Nothing ever writes to this FIFO, so a run that opened it for reading would hang here
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    ScriptedEncoder encoder;
    const Outcome result = run({fifo, dir.filePath("folder.png"), dir.filePath("missing.png")}, "web", encoder.function());
    // Files are reported by their last path component and in input order.
    EXPECT_EQ(result, (Outcome{{}, {"pipe.jpg", "folder.png", "missing.png"}, {}}));
    EXPECT_EQ(encoder.calls, 0);
}

TEST_F(ShortcutRunTest, EachFileEndsCompressedKeptOrUnreadableInInputOrder)
{
    const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    const QByteArray gif = PictureFixtures::gif(16, 16, 3);
    // cut.jpg keeps the first two thirds of a real JPEG: its start looks right, but the image data
    // breaks off. The two same.png files differ in width, 40 and 48, so that their outputs differ
    // as well.
    const QStringList files{
        file("text.txt", "just words, no picture\n"),
        file("moving.gif", gif),
        file("cut.jpg", jpeg.left(jpeg.size() * 2 / 3)),
        file("one/same.png", PictureFixtures::png(PictureFixtures::quadrants(40, 40))),
        file("two/same.png", PictureFixtures::png(PictureFixtures::quadrants(48, 40))),
    };
    const Outcome result = run(files, "web");
    // Fatal, because the indexing below needs all three entries.
    ASSERT_EQ(result.outputs.size(), 3);
    // An animation is handed back unchanged under its own name.
    EXPECT_EQ(result.outputs[0], (Output{"moving.gif", gif, true}));
    // Inputs of one name give outputs of one name; the caller tells them apart.
    EXPECT_EQ(result.outputs[1].fileName, "same-web.jpg");
    EXPECT_EQ(result.outputs[2].fileName, "same-web.jpg");
    EXPECT_NE(result.outputs[1].data, result.outputs[2].data);
    EXPECT_EQ(result.unreadable, (QStringList{"text.txt", "cut.jpg"}));
    // The run never writes to its inputs.
    EXPECT_EQ(read(files[1]), gif);
}

TEST_F(ShortcutRunTest, NamesFromOutsideBecomeOneSafeComponent)
{
    const QByteArray png = PictureFixtures::png(PictureFixtures::quadrants(32, 32));
    ScriptedEncoder encoder;
    const Outcome result = run({file(".hidden.png", png), file("...png", png)}, "web", encoder.function());
    ASSERT_EQ(result.outputs.size(), 2);
    // The leading dot is dropped so that the output is not a hidden file: ".hidden.png" becomes
    // "hidden" plus "-web.jpg".
    EXPECT_EQ(result.outputs[0].fileName, "hidden-web.jpg");
    // Without its extension "...png" is "..", and dropping those dots leaves an empty stem, so
    // only the preset's suffix and the extension remain.
    EXPECT_EQ(result.outputs[1].fileName, "-web.jpg");
    // A long name is shortened so that a " (N)" number still fits into one file name.
    const QString longName = QString(250, QLatin1Char('x')) + ".png";
    // The input name is 254 bytes long. The retina suffix and extension, "@2x.jpg", would take the
    // 250-letter stem to 257, past the usual limit of 255.
    const Outcome shortened = run({file(longName, png)}, "retina", encoder.function());
    ASSERT_EQ(shortened.outputs.size(), 1);
    const QString name = shortened.outputs.first().fileName;
    EXPECT_TRUE(name.startsWith("xxx") && name.endsWith(".jpg")) << qPrintable(name);
    // Measured in UTF-8 bytes, since that is how many file systems count. " (99)" takes five,
    // which leaves at most 250 for the name itself.
    EXPECT_LE(name.toUtf8().size() + QByteArray(" (99)").size(), 255);
}

}
