/*
 * Checks how output names and paths are made, first as plain text and then against a real
 * temporary folder. The plain TEST cases run tables of input and expected text through the naming
 * functions and touch no disk. The OutputURLTest cases start from a folder holding photo.jpg,
 * build a request, change the fields under test and compare the path that comes back as text.
 * Naming::outputURL creates the folders it needs but leaves the file itself to its caller, so a
 * test that wants a name to be taken has to create that file first.
 */
#include "BrevixCore/Naming/Naming.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "support/QStringPrinting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

using Style = NamingRule::Style;

// The fields are filled by position, so the arguments have to follow the order in which NamingRule
// declares them: style, affix, find, replacement. The default affix "-web" suits a suffix rule;
// prefix cases pass their own.
NamingRule rule(Style style, const QString& affix = QStringLiteral("-web"), const QString& find = {},
                const QString& replacement = {})
{
    return NamingRule{style, affix, find, replacement};
}

// Dots are dropped at the start only: "../../etc/passwd" loses its first two, every slash becomes
// a colon, and the inner ".." stays as plain text because no separator is left around it. A text
// with nothing left, or nothing to begin with, becomes "image", so a caller gets a name in either
// case. A NUL character is removed and the text around it joined.
TEST(Naming, SafeFileName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("..photo"), QStringLiteral("photo")},
        {QStringLiteral("..."), QStringLiteral("image")},
        {QString(), QStringLiteral("image")},
        {QStringLiteral("a/b"), QStringLiteral("a:b")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral(":..:etc:passwd")},
        {QStringLiteral("My Photo, final!"), QStringLiteral("My Photo, final!")},
        {QStringLiteral("photo..web"), QStringLiteral("photo..web")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Naming::safeFileName(text), expected) << text.toStdString();
}

// Folder names follow other rules than file names. Slash, colon and backslash become hyphens,
// white space is trimmed from both ends, and a result of "." or ".." becomes empty, which
// outputURL takes as "no folder" where a file name would fall back to "image". Dots inside a
// longer name stay, so "../x" gives "..-x".
TEST(Naming, CleanedFolderName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  Web  "), QStringLiteral("Web")},
        {QStringLiteral("a/b:c\\d"), QStringLiteral("a-b-c-d")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral(" . "), QString()},
        {QStringLiteral("\n\t"), QString()},
        {QStringLiteral("photo.2024"), QStringLiteral("photo.2024")},
        {QStringLiteral("../x"), QStringLiteral("..-x")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Naming::cleanedName(text), expected) << text.toStdString();
}

// A custom name stands in for the source's stem and the rule is then applied to it, so "holiday"
// under the suffix rule gives "holiday-web". The `original` style ignores the custom name here,
// and a custom name of spaces counts as none.
TEST(Naming, OutputBaseNameUnderEachRule)
{
    const QString source = QStringLiteral("/pictures/IMG_0001.JPG");
    const QString holiday = QStringLiteral("holiday");
    struct Case
    {
        NamingRule rule;
        std::optional<QString> custom;
        QString expected;
    };
    // Find and replace works on the stem without its extension, minds the case and changes every
    // match: "0" to "o" turns IMG_0001 into IMG_ooo1, while "img" finds nothing. An empty search
    // text leaves the stem as it is instead of matching between all the letters.
    const Case cases[] = {
        {rule(Style::findReplace, {}, QStringLiteral("IMG"), {}), std::nullopt, QStringLiteral("_0001")},
        {rule(Style::findReplace, {}, {}, QStringLiteral("x")), std::nullopt, QStringLiteral("IMG_0001")},
        {rule(Style::findReplace, {}, QStringLiteral("img"), QStringLiteral("x")), std::nullopt, QStringLiteral("IMG_0001")},
        {rule(Style::findReplace, {}, QStringLiteral("0"), QStringLiteral("o")), std::nullopt, QStringLiteral("IMG_ooo1")},
        {rule(Style::original), holiday, QStringLiteral("IMG_0001")},
        {rule(Style::suffix), holiday, QStringLiteral("holiday-web")},
        {rule(Style::prefix, QStringLiteral("web-")), std::nullopt, QStringLiteral("web-IMG_0001")},
        // Only white space is trimmed from the stem here; line breaks stay.
        {rule(Style::suffix), QStringLiteral("  holiday\t"), QStringLiteral("holiday-web")},
        {rule(Style::suffix), QStringLiteral("holiday\n"), QStringLiteral("holiday\n-web")},
        {rule(Style::suffix), QStringLiteral("   "), QStringLiteral("IMG_0001-web")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(Naming::outputBaseName(c.rule, source, c.custom), c.expected);
    }
}

// Here a custom name takes the place of the rule's whole result, unlike in outputBaseName, where
// the rule's affix is still added to it. The last argument is a further suffix, which is joined on
// in both cases: "holiday-full" with a custom name, "IMG_0001-web-full" without one.
TEST(Naming, CustomNameReplacesTheRuleInTheFileName)
{
    const QString source = QStringLiteral("/pictures/IMG_0001.JPG");
    const NamingRule rules[] = {rule(Style::original), rule(Style::suffix), rule(Style::prefix, QStringLiteral("web-")),
                                rule(Style::findReplace, {}, QStringLiteral("IMG"), QStringLiteral("x"))};
    for (const NamingRule& r : rules) {
        EXPECT_EQ(Naming::baseName(source, r, QStringLiteral("holiday"), QStringLiteral("-full")), QStringLiteral("holiday-full"));
        // Line breaks are trimmed as well as spaces at this level, whereas outputBaseName keeps
        // them.
        EXPECT_EQ(Naming::baseName(source, r, QStringLiteral(" \n holiday\n"), {}), QStringLiteral("holiday"));
    }
    // Spaces and line breaks only count as no custom name.
    EXPECT_EQ(Naming::baseName(source, rule(Style::suffix), QStringLiteral(" \n\t "), QStringLiteral("-full")),
              QStringLiteral("IMG_0001-web-full"));
    // The suffix joins before the name is made safe, so a custom name of dots still gives a name.
    EXPECT_EQ(Naming::baseName(source, rule(Style::original), QStringLiteral(".."), {}), QStringLiteral("image"));
}

// An affix changes with the style when it is empty or is still the old style's own default: "-web"
// becomes "web-" on the way from suffix to prefix. A text typed by the user, such as "-small", is
// carried over untouched, and so is the affix on a switch to findReplace, which has no default of
// its own to offer.
TEST(Naming, AffixAfterStyleSwitch)
{
    struct Case
    {
        Style from;
        QString affix;
        Style to;
        QString expected;
    };
    const Case cases[] = {
        {Style::suffix, QStringLiteral("-web"), Style::prefix, QStringLiteral("web-")},
        {Style::prefix, QStringLiteral("web-"), Style::suffix, QStringLiteral("-web")},
        {Style::suffix, QString(), Style::prefix, QStringLiteral("web-")},
        {Style::suffix, QStringLiteral("-small"), Style::prefix, QStringLiteral("-small")},
        {Style::original, QStringLiteral("-web"), Style::findReplace, QStringLiteral("-web")},
        {Style::prefix, QStringLiteral("-web"), Style::suffix, QStringLiteral("-web")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Naming::affixAfterSwitch(c.from, c.affix, c.to), c.expected) << c.affix.toStdString();
}

// Gives each test a fresh folder with pictures/photo.jpg in it, so that names taken by one test
// cannot change the numbering in another.
class OutputURLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A temporary folder may lie behind a symbolic link, as /tmp does on macOS. Resolving it
        // once here keeps expected and returned paths comparable as text, even where the code
        // under test resolves links.
        root = FilePaths::canonicalPath(dir.path());
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("pictures")));
        folder = root + QStringLiteral("/pictures");
        touch(QStringLiteral("pictures/photo.jpg"));
    }

    // The file stays empty, since naming looks at names and not at contents. NewOnly makes the
    // open fail if the file is already there, so a test cannot mistake an existing file for one it
    // has just made.
    void touch(const QString& relative) const
    {
        QFile file(root + QLatin1Char('/') + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << relative.toStdString();
    }

    // Lists everything below the root by relative path, hidden entries included, so that two
    // listings can be compared to show that a call created nothing. The sort is needed because
    // QDirIterator promises no order.
    QStringList everything() const
    {
        QStringList found;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next().mid(root.size() + 1));
        found.sort();
        return found;
    }

    // Leaves the format and the kept extension at their defaults, which gives photo.jpg's copy the
    // extension "jpg".
    Naming::OutputRequest request(const NamingRule& r = rule(Style::suffix)) const
    {
        Naming::OutputRequest req;
        req.source = folder + QStringLiteral("/photo.jpg");
        req.rule = r;
        return req;
    }

    // A failure is turned into a text in angle brackets, so a comparison with an expected path
    // fails and prints the error's own message, and value() is not called on a failed result.
    QString located(const Naming::OutputRequest& req) const
    {
        const FileResult<QString> result = Naming::outputURL(req);
        if (!result)
            return QStringLiteral("<error: ") + result.error().text + QLatin1Char('>');
        return result.value();
    }

    // Owns the folder and deletes it with all its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString root;
    QString folder;
};

TEST_F(OutputURLTest, SuffixBesideTheOriginalCreatesNothing)
{
    const QStringList before = everything();
    EXPECT_EQ(located(request()), folder + QStringLiteral("/photo-web.jpg"));
    EXPECT_EQ(everything(), before);
}

// A copy that would carry the original's own name is put into a "Compressed" subfolder beside it,
// so the original is not overwritten. That folder already exists when the call returns, ready for
// the caller to write into.
TEST_F(OutputURLTest, NameLikeTheOriginalGoesIntoCompressed)
{
    EXPECT_EQ(located(request(rule(Style::original))), folder + QStringLiteral("/Compressed/photo.jpg"));
    EXPECT_TRUE(FilePaths::isDirectory(folder + QStringLiteral("/Compressed")));

    // An empty suffix gives the original's name, and "png" equals "PNG" lower-cased.
    touch(QStringLiteral("pictures/shot.PNG"));
    Naming::OutputRequest png = request(rule(Style::suffix, QString()));
    png.source = folder + QStringLiteral("/shot.PNG");
    png.format = OutputFormat::png;
    EXPECT_EQ(located(png), folder + QStringLiteral("/Compressed/shot.png"));

    // A different extension keeps the copy apart from the original on its own.
    png.format = OutputFormat::webp;
    EXPECT_EQ(located(png), folder + QStringLiteral("/shot.webp"));
    // ... except under `original`, which always uses the subfolder.
    png.rule = rule(Style::original);
    EXPECT_EQ(located(png), folder + QStringLiteral("/Compressed/shot.webp"));
}

TEST_F(OutputURLTest, DestinationDecidesCompressedByCanonicalFolder)
{
    // The source's own folder spelled another way still counts as "beside the original".
    ASSERT_EQ(::symlink(folder.toUtf8().constData(), (root + QStringLiteral("/alias")).toUtf8().constData()), 0);
    Naming::OutputRequest req = request(rule(Style::original));
    req.destination = root + QStringLiteral("/alias/");
    // The path keeps the destination's spelling: the link is followed for the comparison with the
    // source's folder, not for the result, and the trailing slash does not lead to a double one.
    EXPECT_EQ(located(req), root + QStringLiteral("/alias/Compressed/photo.jpg"));

    // In a folder other than the source's the original's name is free, so even the `original`
    // style needs no subfolder. Both missing levels, "out" and "nested", are created.
    req.destination = root + QStringLiteral("/out/nested");
    EXPECT_EQ(located(req), root + QStringLiteral("/out/nested/photo.jpg"));
    EXPECT_TRUE(FilePaths::isDirectory(root + QStringLiteral("/out/nested")));
}

// A named delivery folder already keeps the copy apart from the original, so no "Compressed" is
// added inside it. The name goes through the same cleaning as in CleanedFolderName, which turns "
// Web " into "Web".
TEST_F(OutputURLTest, DeliveryFolderIsNeverCompressed)
{
    Naming::OutputRequest req = request(rule(Style::original));
    req.folderName = QStringLiteral(" Web ");
    EXPECT_EQ(located(req), folder + QStringLiteral("/Web/photo.jpg"));
    EXPECT_TRUE(FilePaths::isDirectory(folder + QStringLiteral("/Web")));

    // A folder name that cleans to nothing adds no folder.
    req.folderName = QStringLiteral(" .. ");
    EXPECT_EQ(located(req), folder + QStringLiteral("/Compressed/photo.jpg"));
}

// The unnumbered file counts as the first, so the first number given is 2. The number goes between
// the stem and the extension.
TEST_F(OutputURLTest, TakenNamesAreNumberedFromTwo)
{
    touch(QStringLiteral("pictures/photo-web.jpg"));
    EXPECT_EQ(located(request()), folder + QStringLiteral("/photo-web (2).jpg"));
    touch(QStringLiteral("pictures/photo-web (2).jpg"));
    EXPECT_EQ(located(request()), folder + QStringLiteral("/photo-web (3).jpg"));

    // The file being renamed counts as free, under any spelling of its path.
    Naming::OutputRequest renaming = request();
    // Both photo-web.jpg and photo-web (2).jpg exist by now, yet the plain name is returned,
    // because the file that holds it is the one being replaced.
    renaming.replacing = folder + QStringLiteral("/../pictures/photo-web.jpg");
    EXPECT_EQ(located(renaming), folder + QStringLiteral("/photo-web.jpg"));

    // A freed number below a taken one is found again.
    touch(QStringLiteral("pictures/photo-web (3).jpg"));
    // Taken names are now photo-web and photo-web (3). The search counts up from 2 and stops at
    // the first gap; it does not go on from the highest number.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/photo-web (2).jpg")));
    EXPECT_EQ(located(request()), folder + QStringLiteral("/photo-web (2).jpg"));
}

TEST_F(OutputURLTest, KeptExtensionIsLowerCased)
{
    Naming::OutputRequest req = request();
    // A kept extension takes precedence over the one the format would give.
    req.keptExtension = QStringLiteral("GIF");
    EXPECT_EQ(located(req), folder + QStringLiteral("/photo-web.gif"));

    // An original without an extension keeps none, rather than gaining a trailing dot.
    touch(QStringLiteral("pictures/scan"));
    req.source = folder + QStringLiteral("/scan");
    // Setting an empty extension differs from leaving the field alone: untouched it gives ".jpg",
    // empty it gives no extension and no dot. The number then simply ends the name.
    req.keptExtension = QString();
    EXPECT_EQ(located(req), folder + QStringLiteral("/scan-web"));
    touch(QStringLiteral("pictures/scan-web"));
    EXPECT_EQ(located(req), folder + QStringLiteral("/scan-web (2)"));
}

TEST_F(OutputURLTest, FolderThatCannotBeCreatedFails)
{
    // A plain file in the middle of the path makes it impossible to create the folder below it.
    // The test asks for some POSIX code, not a certain one, and checks that the file in the way is
    // still a file.
    touch(QStringLiteral("blocker"));
    Naming::OutputRequest req = request();
    req.destination = root + QStringLiteral("/blocker/out");
    const FileResult<QString> result = Naming::outputURL(req);
    ASSERT_FALSE(result);
    EXPECT_NE(FileErrors::posixCode(result.error()), 0);
    EXPECT_TRUE(FilePaths::isRegularFile(root + QStringLiteral("/blocker")));

    // A file standing where "Compressed" should be fails the same way, and nothing is made below.
    touch(QStringLiteral("pictures/Compressed"));
    const FileResult<QString> compressed = Naming::outputURL(request(rule(Style::original)));
    ASSERT_FALSE(compressed);
    EXPECT_NE(FileErrors::posixCode(compressed.error()), 0);
}

TEST_F(OutputURLTest, FolderThatClaimsEveryNameStopsTheSearch)
{
    // Claims that every path is taken, so no number can ever be free. The search has to give up
    // with a "name taken" error after a finite number of tries; without such a bound this test
    // would not end.
    class EverythingExists : public FileManager {
    public:
        bool fileExists(const QString&) const override { return true; }
    };
    const FileResult<QString> result = Naming::outputURL(request(), EverythingExists());
    ASSERT_FALSE(result);
    EXPECT_TRUE(FileErrors::isNameTaken(result.error()));
}

// Affixes, find/replace texts, custom names, suffixes and delivery folders come from preset
// files, the command line and typing; none of them may steer a file out of its folder.
TEST_F(OutputURLTest, HostileNamesStayInTheirFolder)
{
    // Covers parent steps at the start, in the middle and alone, bare separators, backslashes and
    // a NUL, which is dropped from names and so could bring a hidden "../x" to light.
    const QString hostile[] = {
        QStringLiteral("/../../escaped"), QStringLiteral("../"), QStringLiteral(".."), QStringLiteral("/"),
        QStringLiteral("a/../../b"), QStringLiteral("\\..\\x"), QStringLiteral("./."),
        QStringLiteral("..") + QChar(0) + QStringLiteral("/x"),
    };
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        // Each variant puts the text into one field and leaves the others ordinary, so a failure
        // points to that field. In the findReplace variant "photo" is the whole stem, so the text
        // becomes the entire name.
        const Naming::OutputRequest variants[] = {
            [&] { auto r = request(rule(Style::suffix, text)); return r; }(),
            [&] { auto r = request(rule(Style::prefix, text)); return r; }(),
            [&] { auto r = request(rule(Style::findReplace, {}, QStringLiteral("photo"), text)); return r; }(),
            [&] { auto r = request(rule(Style::original)); r.customName = text; return r; }(),
            [&] { auto r = request(rule(Style::suffix)); r.suffix = text; return r; }(),
            [&] { auto r = request(rule(Style::suffix)); r.keptExtension = text; return r; }(),
        };
        for (const Naming::OutputRequest& req : variants) {
            const QString path = located(req);
            const QString parent = FilePaths::parentFolder(path);
            // "Compressed" is allowed as well as the folder itself, since the `original` style may
            // place its copy there. Comparing the path with its standardized form then shows that
            // no "." or ".." step is left in it.
            EXPECT_TRUE(parent == folder || parent == folder + QStringLiteral("/Compressed")) << path.toStdString();
            EXPECT_TRUE(FilePaths::isSinglePathComponent(FilePaths::lastComponent(path))) << path.toStdString();
            EXPECT_EQ(FilePaths::standardized(path), path);
        }

        Naming::OutputRequest delivery = request();
        delivery.folderName = text;
        const QString parent = FilePaths::parentFolder(located(delivery));
        // A delivery name may add one folder level at most. A text such as ".." cleans to nothing,
        // which leaves the file in the source's folder; otherwise the new folder has to lie
        // directly inside it.
        EXPECT_TRUE(parent == folder || FilePaths::parentFolder(parent) == folder) << parent.toStdString();
    }
    // Nothing was created outside the temporary folder's "pictures".
    for (const QString& entry : everything())
        EXPECT_TRUE(entry.startsWith(QStringLiteral("pictures"))) << entry.toStdString();
}

TEST_F(OutputURLTest, OverlongNamesAreShortenedToFitWithANumber)
{
    // 200 three-byte characters: 600 bytes, far past what one file name may hold.
    const QString longName = QString(200, QChar(0x20AC));
    Naming::OutputRequest req = request();
    req.customName = longName;
    const QString path = located(req);
    const QString name = FilePaths::lastComponent(path);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg")));
    // Cutting off the four characters of ".jpg" leaves the stem, which must be an unaltered
    // beginning of the long name.
    EXPECT_TRUE(longName.startsWith(name.chopped(4)));
    // Ten bytes stay free below the 255 that common file systems allow for a name, so " (2)" can
    // be added later. At three bytes a character at most 80 of the 200 can remain: 80 × 3 + 4 is
    // 244, while 81 would give 247, above 245.
    EXPECT_LE(name.toUtf8().size() + 10, 255);

    // Creating the file shows that the file system really accepts the name, and makes it taken, so
    // the next call has to number it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    file.close();
    const QString numbered = FilePaths::lastComponent(located(req));
    EXPECT_TRUE(numbered.endsWith(QStringLiteral(" (2).jpg"))) << numbered.toStdString();

    // Characters outside the basic plane are never split in half.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // The emoji takes two UTF-16 units and four UTF-8 bytes, so 100 of them make 400 bytes and
    // must be cut. An even length that equals whole repeats shows that the cut fell between
    // characters; half a surrogate pair would be invalid text.
    const QString fitted = Naming::fittedBaseName(emoji.repeated(100), QStringLiteral("jpg"));
    EXPECT_EQ(fitted.size() % 2, 0);
    EXPECT_EQ(fitted, emoji.repeated(fitted.size() / 2));
    EXPECT_EQ(Naming::fittedBaseName(QStringLiteral("photo"), QStringLiteral("jpg")), QStringLiteral("photo"));
}

TEST_F(OutputURLTest, SameFile)
{
    const QString photo = folder + QStringLiteral("/photo.jpg");
    EXPECT_FALSE(Naming::isSameFile(photo, std::nullopt));
    EXPECT_TRUE(Naming::isSameFile(photo, folder + QStringLiteral("/./photo.jpg")));

    // A hard link has another path but is the same file on disk, so existing files must be
    // compared by identity and not by name alone.
    ASSERT_EQ(::link(photo.toUtf8().constData(), (folder + QStringLiteral("/linked.jpg")).toUtf8().constData()), 0);
    EXPECT_TRUE(Naming::isSameFile(photo, folder + QStringLiteral("/linked.jpg")));
    touch(QStringLiteral("pictures/other.jpg"));
    EXPECT_FALSE(Naming::isSameFile(photo, folder + QStringLiteral("/other.jpg")));

    // Files that do not exist compare by their standardized paths.
    EXPECT_TRUE(Naming::isSameFile(folder + QStringLiteral("/gone/../none.jpg"), folder + QStringLiteral("//none.jpg")));
    // With no file to ask, names that differ in case count as different, even on a volume that
    // ignores case.
    EXPECT_FALSE(Naming::isSameFile(folder + QStringLiteral("/none.jpg"), folder + QStringLiteral("/None.jpg")));
}

}
