/*
 * Turns the command line into one EntryMode value through a chain of early returns. ofProgram()
 * decodes argv and passes it with the environment to decide(), which reads nothing else, so the
 * same input gives the same answer. The result then answers for itself: refusalText() words a
 * refusal, and restartsForHugePages() maps the kind to yes or no. ignoredWords() and
 * ignoredWordsLine() work apart from it, on the lists they are given.
 */
#include "main/EntryMode.h"


#include "Platform/Files/NativeNames.h"

namespace {

// The words ignoredWords() does not report. An option newly tested in decide() has to be added
// here too, or it would be named as ignored. "compress" is absent because it counts only as the
// first argument.
const QStringList& knownWords()
{
    static const QStringList words{
        QStringLiteral("--snapshot"),    QStringLiteral("--dump-menu"), QStringLiteral("--selftest"),
        QStringLiteral("--spec-diff"),   QStringLiteral("--spec-facts"), QStringLiteral("--bundle-report"),
        QStringLiteral("--open"),        QStringLiteral("--help"),      QStringLiteral("-h"),
        QStringLiteral("--version"),
    };
    return words;
}

std::optional<QString> valueOf(const QStringList& arguments, const QString& word)
{
    const qsizetype at = arguments.indexOf(word);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

// A folder's value that is an option word instead: the user left the folder out. Single-dash
// words count too ("-h" is the help), and so does "-" alone, which names no folder either.
bool isOptionWord(const QString& value)
{
    return value.startsWith(QLatin1Char('-'));
}

QString missingFolder(const QString& option, const QString& word)
{
    // Both values go in with a single arg() call, so a "%1" inside the user's word is printed as
    // it stands and not filled in.
    return QStringLiteral("tessary: option %1 needs a folder, not the option \u201C%2\u201D (for a folder of that "
                          "name, write ./%2)")
        .arg(option, NativeNames::printable(word));
}

}

EntryMode EntryMode::ofProgram(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(NativeNames::decode(argv[i]));
    return decide(arguments, QProcessEnvironment::systemEnvironment());
}

EntryMode EntryMode::decide(const QStringList& arguments, const QProcessEnvironment& environment)
{
    using Kind = EntryMode::Kind;
    EntryMode mode;
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("compress")) {
        mode.kind = Kind::compress;
        return mode;
    }
    // With "--selftest out --snapshot", the last word has index 2 of 3 and so no value: the self
    // test is chosen, yet this flag is true.
    mode.checksToolkit = arguments.contains(QStringLiteral("--snapshot")) || arguments.contains(QStringLiteral("--spec-diff"));
    // Returns a copy of mode, so the other fields must be set before this is called.
    const auto as = [&mode](Kind kind) {
        mode.kind = kind;
        return mode;
    };
    const auto folderMode = [&](const QString& option, const QString& folder, Kind kind) {
        if (isOptionWord(folder)) {
            // Takes back the flag set above, since a refusal ends before the gate.
            mode.checksToolkit = false;
            mode.problem = missingFolder(option, folder);
            return as(Kind::refused);
        }
        mode.folder = folder;
        return as(kind);
    };
    if (const auto folder = valueOf(arguments, QStringLiteral("--snapshot")))
        return folderMode(QStringLiteral("--snapshot"), *folder, Kind::snapshot);
    if (arguments.contains(QStringLiteral("--dump-menu")))
        return as(Kind::menuDump);
    if (const auto folder = valueOf(arguments, QStringLiteral("--selftest")))
        return folderMode(QStringLiteral("--selftest"), *folder, Kind::selfTest);
    if (arguments.contains(QStringLiteral("--spec-diff"))) {
        // Unlike a folder, this value is not tested for a leading dash.
        mode.facts = valueOf(arguments, QStringLiteral("--spec-facts"));
        return as(Kind::specDiff);
    }
    if (arguments.contains(QStringLiteral("--bundle-report")))
        return as(Kind::bundleReport);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return as(Kind::usage);
    if (arguments.contains(QStringLiteral("--version")))
        return as(Kind::version);
    // Tested after the option words, so an explicit mode wins over the variable. Its presence
    // alone counts, even with an empty value.
    if (environment.contains(QStringLiteral("XCTestBundlePath")))
        return as(Kind::testHost);
    return as(Kind::application);
}

QString EntryMode::refusalText() const
{
    return problem + QStringLiteral("\nTry 'tessary --help' for more information.\n");
}

bool EntryMode::restartsForHugePages() const
{
    // There is no default label, so a compiler that warns about unhandled enum values points here
    // when a kind is added.
    switch (kind) {
    case Kind::refused:
    case Kind::compress:
    case Kind::menuDump:
    case Kind::bundleReport:
    case Kind::usage:
    case Kind::version:
        return false;
    case Kind::snapshot:
    case Kind::selfTest:
    case Kind::specDiff:
    case Kind::testHost:
    case Kind::application:
        break;
    }
    return true;
}

QStringList EntryMode::ignoredWords(const QStringList& arguments)
{
    const qsizetype facts = arguments.indexOf(QStringLiteral("--spec-facts"));
    QStringList ignored;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word == QLatin1String("--open"))
            break;
        // indexOf gives -1 when "--spec-facts" is absent, and -1 + 1 is 0, so without the facts >=
        // 0 test an unknown first word would go unreported.
        if (!knownWords().contains(word) && !(facts >= 0 && i == facts + 1))
            ignored.append(word);
    }
    return ignored;
}

std::optional<QString> EntryMode::ignoredWordsLine(const QStringList& words)
{
    if (words.isEmpty())
        return std::nullopt;
    QStringList shown;
    for (const QString& word : words)
        shown.append(QStringLiteral("\u201C") + NativeNames::printable(word) + QStringLiteral("\u201D"));
    return QStringLiteral("tessary: ignored ") + shown.join(QStringLiteral(", "))
        + (words.size() == 1 ? QStringLiteral(": not a word tessary knows") : QStringLiteral(": not words tessary knows"))
        + QStringLiteral(" (see tessary --help; files to open go after --open)");
}
