// What this process is, decided from its arguments and environment before any application object,
// window or model exists. A pure decision, so that the order of the words is checked as a table.
//
// Option words are compared whole and exactly; an option's value is the argument right after its
// first occurrence (none when that is the last argument). Words this decision does not know are
// ignored. The first rule that applies wins:
//   "compress" as the first argument     the headless compress command
//   "--snapshot" with a value            screen proofs into that folder
//   "--dump-menu"                        the menu dump
//   "--selftest" with a value            the engine's self test on that folder
//   "--spec-diff"                        the design-contract check ("--spec-facts" value: its filter)
//   "--bundle-report"                    the bundle report
//   "--help" or "-h", then "--version"   the usage text, the version
//   XCTestBundlePath in the environment  a bare host for unit tests
//   otherwise                            the application (which reads "--open" itself)
// Whenever "--snapshot" or "--spec-diff" appears, valued or not, the toolkit gate is asked first.
// A mode that takes a folder refuses a value that begins with "-": that is another option the
// user meant (`--snapshot --dump-menu`, `--selftest -h`), not a folder to fill, so the command
// line is refused with a line saying the folder is missing (status 2, before the gate). A folder
// whose name begins so is written "./-name". As the last argument such a mode is passed over.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

struct EntryMode
{
    enum class Kind { compress, snapshot, menuDump, selfTest, specDiff, bundleReport, usage, version, testHost, application, refused };

    Kind kind = Kind::application;
    // The proof modes ask the toolkit gate before anything else runs.
    bool checksToolkit = false;
    // The folder of "--snapshot" or "--selftest", exactly as given.
    QString folder;
    // The facts filter of "--spec-diff".
    std::optional<QString> facts;
    // Of a refused command line: the line that says what is missing.
    QString problem;

    bool operator==(const EntryMode&) const = default;

    // `arguments` are those after the program's path.
    static EntryMode decide(const QStringList& arguments, const QProcessEnvironment& environment);
    // The mode of this process: main()'s arguments, decoded as file names are, and its environment.
    static EntryMode ofProgram(int argc, char** argv);

    // What a refused command line prints on standard error, its problem and a pointer to the
    // usage text, and the status it ends with.
    QString refusalText() const;
    static constexpr int refusalStatus = 2;

    // Whether this process starts afresh with the big buffers on huge pages (PictureMemory.h): the
    // window and the modes that run its engine. Not the command line: the advice reaches only the
    // first heap, not the workers' own, so of a 28-picture batch's 850 MB about 30 MB came on huge
    // pages, and the second start (the libraries loaded again, 25 ms) cost more than they gave
    // back (median 1.20 s with it, 1.16 s without); nor the modes that handle no picture.
    bool restartsForHugePages() const;

    // The words the window ignores, in order: every argument before the first "--open" that is
    // none of the words above and not the value of "--spec-facts" (the files after "--open" are
    // the window's). Given the arguments the toolkit left after taking its own ("-platform X").
    static QStringList ignoredWords(const QStringList& arguments);
    // The one line that names them on standard error (printable, as a shell reads them back);
    // none when no word was ignored.
    static std::optional<QString> ignoredWordsLine(const QStringList& words);
};
