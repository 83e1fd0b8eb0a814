// Which mode a command line and environment select, and what the mode is handed.

#include "main/EntryMode.h"

#include <gtest/gtest.h>

namespace {

using Kind = EntryMode::Kind;

// Pins the mode that EntryMode::decide chooses from a command line and an environment, and what
// the result answers afterwards. A row of this type holds the input and the fields of the expected
// mode; the first test builds an EntryMode from it and compares whole values. The other tests have
// the same shape with tables of their own: options refused as folders, words named as ignored, and
// modes that restart for huge pages. They share no state and start no process, so their order does
// not matter.
struct Case
{
    const char* why;
    QStringList arguments;
    Kind kind;
    // Expected checksToolkit. It follows the words given and not just the kind chosen:
    // "--dump-menu --snapshot" ends as a menu dump, which has no gate by itself, yet the gate is
    // set because --snapshot is present.
    bool gate = false;
    QString folder = {};
    // No value means that no filter was given, which has to stay distinct from a filter with some
    // text; "{}" in this position of a row also means no value.
    std::optional<QString> facts = std::nullopt;
    bool testEnvironment = false;
};

TEST(EntryMode, TheFirstRuleThatAppliesWins)
{
    // Rows that name two modes fix their order: compress as the first word, snapshot with a value,
    // menu dump, self test with a folder, contract check, bundle report, and further down help
    // before version. A folder mode whose word comes last does not apply, so the search goes on:
    // "--dump-menu --snapshot" reaches the menu dump and "--selftest" alone reaches the
    // application. A new rule needs a row against its neighbour on either side, or a swapped order
    // would go unnoticed.
    const Case cases[] = {
        {"nothing given", {}, Kind::application},
        {"unknown words are ignored", {"--bogus", "photo.jpg", "-x"}, Kind::application},
        {"--open is read by the application", {"--open", "a.png", "b.png"}, Kind::application},
        {"compress only as the first word", {"compress", "--snapshot", "x"}, Kind::compress},
        {"compress elsewhere is a stray word", {"--version", "compress"}, Kind::version},
        {"snapshot takes the word after it", {"--snapshot", "proofs"}, Kind::snapshot, true, "proofs"},
        {"snapshot beats every other word", {"--dump-menu", "--snapshot", "A", "--selftest", "B"}, Kind::snapshot, true, "A"},
        {"the first occurrence's value counts", {"--snapshot", "A", "--snapshot", "B"}, Kind::snapshot, true, "A"},
        {"a value is whatever follows", {"--snapshot", "x-"}, Kind::snapshot, true, "x-"},
        {"a folder named like an option, written as a path", {"--snapshot", "./--dump-menu"}, Kind::snapshot, true, "./--dump-menu"},
        {"a folder named like the help, written as a path", {"--selftest", "./-h"}, Kind::selfTest, false, "./-h"},
        {"an empty value is a value", {"--snapshot", ""}, Kind::snapshot, true, ""},
        {"valueless snapshot: gate, then the dump", {"--dump-menu", "--snapshot"}, Kind::menuDump, true},
        {"valueless snapshot alone: gate, then the application", {"--snapshot"}, Kind::application, true},
        {"words are whole and exact", {"--snapshot=x", "--Dump-menu", "--selftes", "x"}, Kind::application},
        {"dump beats the self test", {"--selftest", "F", "--dump-menu"}, Kind::menuDump},
        {"self test takes its folder unchanged", {"--selftest", "./pics/../pics "}, Kind::selfTest, false, "./pics/../pics "},
        {"self test as the last word: the application", {"--selftest"}, Kind::application},
        {"self test beats the contract check", {"--spec-diff", "--selftest", "F"}, Kind::selfTest, true, "F"},
        {"contract check with a facts filter", {"--spec-diff", "--spec-facts", "toolbar"}, Kind::specDiff, true, {}, "toolbar"},
        {"facts word as the last word: no filter", {"--spec-diff", "--spec-facts"}, Kind::specDiff, true},
        {"facts without the check are ignored", {"--spec-facts", "x"}, Kind::application},
        {"the check beats the bundle report", {"--bundle-report", "--spec-diff"}, Kind::specDiff, true},
        {"bundle report", {"--bundle-report"}, Kind::bundleReport},
        {"developer modes beat the test host", {"--bundle-report"}, Kind::bundleReport, false, {}, {}, true},
        {"test host", {}, Kind::testHost, false, {}, {}, true},
        {"help beats the version", {"--version", "-h"}, Kind::usage},
        {"help", {"--help"}, Kind::usage},
        {"a developer mode beats help", {"--help", "--bundle-report"}, Kind::bundleReport},
    };
    for (const Case& c : cases) {
        // Starts empty and inherits nothing from the process running the tests, so a row's result
        // rests on its own fields.
        QProcessEnvironment environment;
        if (c.testEnvironment)
            environment.insert("XCTestBundlePath", "");
        const EntryMode mode = EntryMode::decide(c.arguments, environment);
        // Starts from a default EntryMode, so a field that no row sets but equality covers must
        // still hold its default.
        EntryMode expected;
        expected.kind = c.kind;
        expected.checksToolkit = c.gate;
        expected.folder = c.folder;
        expected.facts = c.facts;
        EXPECT_EQ(mode, expected) << c.why;
    }
}

// A folder left out before another option: the option is not taken as the folder (which would
// fill a folder named "--dump-menu" or "-h" with proofs), and the command line is refused before
// anything runs, the toolkit gate included. Where the mode's rule is not reached, nothing is
// refused.
TEST(EntryMode, AModeThatTakesAFolderRefusesAnOptionAsItsFolder)
{
    // Each row puts an option directly behind a word that takes a folder. The leading dash is what
    // counts, whether or not the program knows the option: "--x" is refused like "--dump-menu",
    // and so is a lone "-". The advice in the message works because "./-h" begins with a dot, and
    // the first table shows it being taken as a folder.
    const struct {
        QStringList arguments;
        const char* problem;
    } refused[] = {
        {{"--snapshot", "--dump-menu"}, "tessary: option --snapshot needs a folder, not the option \u201C--dump-menu\u201D "
                                        "(for a folder of that name, write ./--dump-menu)"},
        {{"--selftest", "--bundle-report"}, "tessary: option --selftest needs a folder, not the option "
                                            "\u201C--bundle-report\u201D (for a folder of that name, write ./--bundle-report)"},
        {{"--spec-diff", "--selftest", "--"}, "tessary: option --selftest needs a folder, not the option \u201C--\u201D "
                                              "(for a folder of that name, write ./--)"},
        // A single dash begins an option too: "-h" is the help, not a folder for the proofs.
        {{"--snapshot", "-h"}, "tessary: option --snapshot needs a folder, not the option \u201C-h\u201D "
                               "(for a folder of that name, write ./-h)"},
        {{"--selftest", "-h"}, "tessary: option --selftest needs a folder, not the option \u201C-h\u201D "
                               "(for a folder of that name, write ./-h)"},
        {{"--selftest", "-"}, "tessary: option --selftest needs a folder, not the option \u201C-\u201D "
                              "(for a folder of that name, write ./-)"},
        // Only the first occurrence's value counts, as for a folder.
        {{"--snapshot", "--x", "--snapshot", "proofs"}, "tessary: option --snapshot needs a folder, not the option "
                                                        "\u201C--x\u201D (for a folder of that name, write ./--x)"},
    };
    for (const auto& c : refused) {
        const EntryMode mode = EntryMode::decide(c.arguments, {});
        EXPECT_EQ(mode.kind, Kind::refused) << c.arguments.join(' ').toStdString();
        // The row "--spec-diff --selftest --" matters here: with a usable folder the same two
        // options set the gate, as the first table shows, so a refusal must leave it unset.
        EXPECT_FALSE(mode.checksToolkit) << c.arguments.join(' ').toStdString();
        // The curly quotes make these literals UTF-8 text, so they are converted explicitly before
        // being compared.
        EXPECT_EQ(mode.problem, QString::fromUtf8(c.problem));
        EXPECT_EQ(mode.refusalText(), QString::fromUtf8(c.problem) + "\nTry 'tessary --help' for more information.\n");
        EXPECT_FALSE(mode.restartsForHugePages());
    }
    // An earlier rule wins before the folder is looked at.
    EXPECT_EQ(EntryMode::decide({"--snapshot", "proofs", "--selftest", "--dump-menu"}, {}).kind, Kind::snapshot);
    // "--selftest --bundle-report" is refused in the table above, but here the menu dump's rule
    // applies first and the self test's folder is not examined.
    EXPECT_EQ(EntryMode::decide({"--dump-menu", "--selftest", "--bundle-report"}, {}).kind, Kind::menuDump);
    EXPECT_EQ(EntryMode::decide({"compress", "--snapshot", "--x"}, {}).kind, Kind::compress);
}

TEST(EntryMode, TheWindowNamesTheWordsItIgnores)
{
    // Words match whole and by case, so "--Open" is a stray while "--open" ends the search for
    // strays. "compress" is known in first place only: behind "compress-later" it is listed too.
    // Strays keep the order in which they were typed.
    const struct {
        QStringList arguments;
        QStringList ignored;
    } cases[] = {
        {{}, {}},
        {{"--bogus"}, {"--bogus"}},
        {{"photo.jpg", "--Open", "-x"}, {"photo.jpg", "--Open", "-x"}},
        // Known words, valueless ones included, and the facts filter's value are not strays.
        {{"--selftest", "--snapshot", "--spec-facts", "toolbar", "--version"}, {}},
        // Everything after "--open" is a file to open, option-like or not.
        {{"--x", "--open", "a.png", "--bogus"}, {"--x"}},
        {{"compress-later", "compress"}, {"compress-later", "compress"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryMode::ignoredWords(c.arguments), c.ignored) << c.arguments.join(' ').toStdString();

    EXPECT_FALSE(EntryMode::ignoredWordsLine({}));
    // One stray gives the singular "not a word"; the pair below expects "not words", so both
    // wordings are covered.
    EXPECT_EQ(EntryMode::ignoredWordsLine({"--bogus"}),
              QString::fromUtf8("tessary: ignored \u201C--bogus\u201D: not a word tessary knows (see tessary --help; "
                                "files to open go after --open)"));
    // One line whatever the words hold: a line break is shown quoted, never printed.
    const std::optional<QString> two = EntryMode::ignoredWordsLine({"--a", "b\nc"});
    // Stops the test when there is no line, because the checks below dereference the optional.
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->contains('\n'));
    // The literal's "\\n" is a backslash and an n, the shell's $'...' way of writing the line
    // break. "--a" needs no such quoting and appears as typed.
    EXPECT_TRUE(two->startsWith(QString::fromUtf8("tessary: ignored \u201C--a\u201D, \u201C$'b\\nc'\u201D: not words ")))
        << two->toStdString();
}

}

TEST(EntryMode, OnlyTheWindowAndTheEngineModesStartAfreshForHugePages)
{
    // The answer goes with the mode, so compress stays false for each shape of its arguments here:
    // one file or several, files behind "--", a preset option without its value, or a mere
    // listing. The rows that restart are the self test and the window, with or without a file to
    // open.
    const struct {
        QStringList arguments;
        bool restarts;
    } cases[] = {
        {{"compress", "--preset", "web", "a.jpg"}, false},
        {{"compress", "-p", "web", "-o", "out", "--quiet", "a.jpg", "b.png"}, false},
        {{"compress", "--preset", "web", "--", "-a.jpg", "-b.jpg"}, false},
        {{"compress", "--preset", "web", "--output-dir", "a.jpg"}, false},
        {{"compress", "--list-presets", "a.jpg", "b.jpg"}, false},
        {{"compress", "--preset"}, false},
        {{"--version"}, false},
        {{"--help"}, false},
        {{"--dump-menu"}, false},
        {{"--bundle-report"}, false},
        {{}, true},
        {{"--open", "a.jpg"}, true},
        {{"--selftest", "folder"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryMode::decide(c.arguments, {}).restartsForHugePages(), c.restarts) << c.arguments.join(' ').toStdString();
}
