#include "main/CompressCommand.h"

#include "BrevixCore/Engine/EngineFiles.h"
#include "BrevixCore/Input/CompressBatch.h"
#include "BrevixCore/Input/CompressImagesIntent.h"
#include "BrevixCore/Input/ShortcutRun.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Text/Bytes.h"
#include "main/CompressReasons.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Process/SignalEnd.h"
#include "Platform/Process/WorkerPriority.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace CompressCommand {

namespace {

const char* const helpText = R"HELP(Usage: tessary compress --preset ID [--output-dir DIR] [--quiet] FILE...
       tessary compress --list-presets
       tessary compress --help

Makes smaller copies of picture files with one of Tessary's built-in presets.
The originals are never changed and no existing file is ever replaced: a name
that is taken gets " (2)", " (3)", ... before its extension. A file that would
come out no smaller in its own format is left as it was (copied unchanged when
the output folder is not its own). Animated pictures are left as they were.
An original is never kept in place of a result that does what the preset
asks besides compressing: when the preset drops details such as the location,
resizes or crops, the result is written even if it comes out larger.
Runs without a display, and neither reads nor changes your Tessary settings.

Options:
  -p, --preset ID        the preset to compress with (see --list-presets)
  -o, --output-dir DIR   where the results go, created when missing;
                         the current folder by default
  -q, --quiet            print only problems and the summary line
      --list-presets     list the preset ids with what they make, and exit
  -h, --help             show this help, and exit
      --                 end of options: every later argument is a FILE

Output:
  One line per file written, then a summary line such as
  "Compressed 3 · 1 left as they were · 2 couldn’t be read."
  Files that cannot be read, compressed or written are named on standard error,
  each with the reason. Names holding control characters or bytes that are not UTF-8
  are printed quoted as $'...', the way a shell reads them back.

Exit status:
  0  every FILE was compressed or left as it was
  1  some FILEs couldn’t be read or compressed, or their results couldn’t be
     written
  2  usage error: unknown option, missing preset or FILE, unknown preset
  3  nothing was done: no FILE could be handled, or the output folder
     couldn’t be made

Example:
  tessary compress --preset web --output-dir ~/Export *.jpg *.png
)HELP";

const QString commandName = QStringLiteral("tessary compress");

struct Options
{
    QString presetID;
    QString outputDir = QStringLiteral(".");
    QStringList files;
    bool help = false;
    bool listPresets = false;
    bool quiet = false;
};

// Reads the value of an option given as "--name VALUE", "-n VALUE" or "--name=VALUE". Answers
// false when the argument is not this option; `problem` is set when its value is missing.
bool optionValue(const QStringList& arguments, qsizetype& i, const QString& longName, const QString& shortName,
                 QString& into, std::optional<QString>& problem)
{
    const QString& argument = arguments.at(i);
    if (argument.startsWith(longName + QLatin1Char('='))) {
        into = argument.mid(longName.size() + 1);
    } else if (argument == longName || argument == shortName) {
        into = ++i < arguments.size() ? arguments.at(i) : QString();
    } else {
        return false;
    }
    if (into.isEmpty())
        problem = QStringLiteral("option %1 needs a value").arg(longName);
    return true;
}

// A problem with the command line: the text to show, or nothing when the options are fine.
std::optional<QString> parse(const QStringList& arguments, Options& options)
{
    bool presetGiven = false;
    std::optional<QString> problem;
    for (qsizetype i = 0; i < arguments.size() && !problem; ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            options.files += arguments.mid(i + 1);
            break;
        }
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            options.help = true;
        else if (argument == QLatin1String("--list-presets"))
            options.listPresets = true;
        else if (argument == QLatin1String("-q") || argument == QLatin1String("--quiet"))
            options.quiet = true;
        else if (optionValue(arguments, i, QStringLiteral("--preset"), QStringLiteral("-p"), options.presetID, problem))
            presetGiven = true;
        else if (optionValue(arguments, i, QStringLiteral("--output-dir"), QStringLiteral("-o"), options.outputDir, problem))
            continue;
        else if (argument.size() > 1 && argument.startsWith(QLatin1Char('-')))
            problem = QStringLiteral("unknown option %1").arg(argument);
        else
            options.files.append(argument);
    }
    if (problem || options.help || options.listPresets)
        return problem;
    if (!presetGiven)
        return QStringLiteral("no preset given: choose one with --preset ID (see --list-presets)");
    if (options.files.isEmpty())
        return QStringLiteral("no FILE given");
    return std::nullopt;
}

void listPresets(QTextStream& out)
{
    qsizetype width = 0;
    for (const PresetChoice& choice : PresetChoice::allCases())
        width = qMax(width, choice.rawValue.size());
    for (const PresetChoice& choice : PresetChoice::allCases()) {
        const std::optional<Preset> preset = Preset::withID(choice.rawValue);
        const QString detail = preset ? preset->detail : QString();
        out << choice.rawValue.leftJustified(width + 2) << choice.title
            << (detail.isEmpty() ? QString() : QStringLiteral(" \u00B7 ") + detail) << '\n';
    }
}

// Writes one run's outputs for one input into the folder; counts what happened. The inputs' runs
// come in input order; each may have been staged before (on any thread, in any order): its files'
// bytes already written to the folder under no name and flushed, so that writing it in order only
// gives those files their names.
class Writer
{
public:
    Writer(const Options& options, QTextStream& out, QTextStream& err)
        : m_options(options), m_out(out), m_err(err), m_folder(FilePaths::identity(options.outputDir)),
          m_staged(size_t(options.files.size()))
    {
    }

    // Safe on any thread, once for each input (`index`, its place among the files), before write.
    // A file that cannot be staged is written whole in order, and fails there as it would alone.
    void stage(qsizetype index, const QString& input, const ShortcutRun::Run& run)
    {
        std::vector<SafeFileOps::Unnamed> unnamed(size_t(run.outputs.size()));
        for (qsizetype i = 0; i < run.outputs.size(); ++i) {
            const ShortcutRun::Output& output = run.outputs.at(i);
            if (!writesFile(input, output))
                continue;
            if (FileResult<SafeFileOps::Unnamed> written =
                    SafeFileOps::writeUnnamed(output.data, FilePaths::parentFolder(wantedPath(output))))
                unnamed[size_t(i)] = std::move(written.value());
        }
        m_staged[size_t(index)] = std::move(unnamed);
    }

    void write(const QString& input, const ShortcutRun::Run& run, const CompressReasons::Recorder& reasons)
    {
        std::vector<SafeFileOps::Unnamed> staged = std::move(m_staged[size_t(m_written++)]);
        staged.resize(size_t(run.outputs.size()));
        for (qsizetype i = 0; i < run.outputs.size(); ++i) {
            const ShortcutRun::Output& output = run.outputs.at(i);
            SafeFileOps::Unnamed& file = staged[size_t(i)];
            output.keptOriginal ? keep(input, output, file) : save(input, output, file);
        }
        for (qsizetype i = 0; i < run.unreadable.size(); ++i) {
            ++m_tally.unreadable;
            m_err << commandName << ": " << shown(input) << QStringLiteral(": couldn\u2019t be read. ")
                  << reasons.reason(input) << '\n';
        }
        for (qsizetype i = 0; i < run.uncompressed.size(); ++i) {
            ++m_tally.uncompressed;
            m_err << commandName << ": " << shown(input) << QStringLiteral(": couldn\u2019t be compressed: ")
                  << reasons.reason(input) << '\n';
        }
    }

    const CompressImagesIntent::Tally& tally() const { return m_tally; }

    // Before the lines of files written since the last call are shown: their names reach the disk.
    void settle()
    {
        if (m_unsynced.isEmpty())
            return;
        SafeFileOps::syncFolder(m_unsynced);
        m_unsynced.clear();
    }

private:
    static QString shown(const QString& name) { return NativeNames::printable(name); }

    QString wantedPath(const ShortcutRun::Output& output) const
    {
        return m_options.outputDir + QLatin1Char('/') + output.fileName;
    }

    // Whether an output becomes a file: not an original that already stands in the folder, and
    // only under a name that is one component inside the folder.
    bool writesFile(const QString& input, const ShortcutRun::Output& output) const
    {
        return !(output.keptOriginal && isInItsOwnFolder(input)) && FilePaths::isSinglePathComponent(output.fileName);
    }

    // The original already stands in the output folder under its own name: no second copy.
    bool isInItsOwnFolder(const QString& input) const
    {
        return m_folder && FilePaths::identity(FilePaths::parentFolder(input)) == m_folder;
    }

    void keep(const QString& input, const ShortcutRun::Output& output, SafeFileOps::Unnamed& staged)
    {
        if (isInItsOwnFolder(input)) {
            ++m_tally.keptAsTheyWere;
            if (!m_options.quiet)
                m_out << shown(input) << QStringLiteral(": left as it was\n");
            return;
        }
        if (const auto written = writeBytes(output, staged)) {
            ++m_tally.keptAsTheyWere;
            if (!m_options.quiet)
                m_out << shown(input) << QStringLiteral(" \u2192 ") << shown(*written) << QStringLiteral(" (left as it was)\n");
        }
    }

    void save(const QString& input, const ShortcutRun::Output& output, SafeFileOps::Unnamed& staged)
    {
        if (const auto written = writeBytes(output, staged)) {
            ++m_tally.compressed;
            if (!m_options.quiet)
                m_out << shown(input) << QStringLiteral(" \u2192 ") << shown(*written) << " (" << Bytes::shortText(EngineFiles::fileSize(input))
                      << QStringLiteral(" \u2192 ") << Bytes::shortText(output.data.size()) << ")\n";
        }
    }

    // `staged`: the output's bytes already written to the folder, or empty.
    std::optional<QString> writeBytes(const ShortcutRun::Output& output, SafeFileOps::Unnamed& staged)
    {
        // Names come from the command line: only ever one component inside the output folder.
        if (!FilePaths::isSinglePathComponent(output.fileName)) {
            ++m_tally.unwritten;
            m_err << commandName << ": " << shown(output.fileName) << QStringLiteral(": not a usable file name\n");
            return std::nullopt;
        }
        const QString wanted = wantedPath(output);
        const bool ahead = !staged.isEmpty();
        FileResult<QString> written = ahead
            ? SafeFileOps::claimFreeName(std::move(staged), wanted, SafeFileOps::FolderSync::byCaller)
            : SafeFileOps::writeToFreeName(output.data, wanted);
        if (ahead && written)
            m_unsynced = FilePaths::parentFolder(wanted);
        else if (ahead) // what was written ahead could not be named: the whole write, as alone
            written = SafeFileOps::writeToFreeName(output.data, wanted);
        if (!written) {
            ++m_tally.unwritten;
            m_err << commandName << ": " << written.error().text << '\n';
            return std::nullopt;
        }
        return written.value();
    }

    const Options& m_options;
    QTextStream& m_out;
    QTextStream& m_err;
    std::optional<FileIdentity> m_folder;
    CompressImagesIntent::Tally m_tally;
    // Each input's files written ahead, by output (empty: none), taken as the input is written.
    std::vector<std::vector<SafeFileOps::Unnamed>> m_staged;
    qsizetype m_written = 0;
    QString m_unsynced; // the folder of names given since the last settle()
};

// While files are written: the hidden temporary files among them (where the output folder's file
// system has no unnamed ones) are on this run's record until named, so that a start after a kill
// can remove them; what earlier runs left is cleared meanwhile, on a thread of its own.
class RunRecord
{
public:
    RunRecord()
    {
        TemporaryRecord::begin(TemporaryRecord::defaultFolder());
        m_sweep = std::thread([] { TemporaryRecord::sweepLeftovers(); });
    }
    ~RunRecord()
    {
        m_sweep.join();
        TemporaryRecord::end();
    }
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

private:
    std::thread m_sweep;
};

int exitStatus(const CompressImagesIntent::Tally& tally)
{
    const qsizetype handled = tally.compressed + tally.keptAsTheyWere;
    const qsizetype failed = tally.unreadable + tally.uncompressed + tally.unwritten;
    if (failed == 0)
        return allHandled;
    return handled == 0 ? nothingDone : someFailed;
}

int usage(QTextStream& err, const QString& problem)
{
    err << commandName << ": " << problem << '\n'
        << "Try '" << commandName << " --help' for more information.\n";
    return usageError;
}

}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    Options options;
    if (const auto problem = parse(arguments, options))
        return usage(err, *problem);
    if (options.help) {
        out << QString::fromUtf8(helpText);
        return allHandled;
    }
    if (options.listPresets) {
        listPresets(out);
        return allHandled;
    }
    if (!PresetChoice::fromRawValue(options.presetID)) {
        err << CompressImagesIntent::unknownPresetMessage(options.presetID) << '\n'
            << "Try '" << commandName << " --list-presets' for the presets.\n";
        return usageError;
    }
    if (const auto error = SafeFileOps::createFolder(options.outputDir)) {
        err << commandName << ": " << error->text << '\n';
        return nothingDone;
    }

    // No window waits on this process: its workers keep the normal priority.
    WorkerPriority::setBatchYields(false);
    const RunRecord record;
    Writer writer(options, out, err);
    CompressReasons::Recorder reasons;
    CompressBatch::Options batch;
    batch.encoder = reasons.encoder();
    // Each result's bytes reach the disk on its own worker as soon as it is done; in input order
    // only the names are given. Written in order at the end, the files' flushes kept every core
    // but one waiting.
    batch.prepare = [&](qsizetype index, ShortcutRun::Run& run) { writer.stage(index, options.files.at(index), run); };
    // The folder is flushed once for the files written together, and then their lines go out.
    batch.caughtUp = [&] {
        writer.settle();
        out.flush();
        err.flush();
    };
    // Several files at once, as the engine runs them; each is written as soon as it and the files
    // before it are done, so lines and files keep the order of the command line.
    const auto refusal = CompressBatch::run(options.files, options.presetID, [&](const QString& file, const ShortcutRun::Run& run) {
        writer.write(file, run, reasons);
    }, batch);
    if (refusal) {
        err << CompressImagesIntent::unknownPresetMessage(refusal->id) << '\n';
        return usageError;
    }
    out << CompressImagesIntent::summary(writer.tally()) << '\n';
    return exitStatus(writer.tally());
}

int main(int argc, char** argv)
{
    // Before any thread: Ctrl+C or a `kill` removes what is being written, then ends the run.
    SignalEnd::install();
    // No display, no settings, no single-instance check: only what file names and text need.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Byte-exact: Qt's own arguments() would turn a name's bytes that are not UTF-8 into U+FFFD.
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments.append(NativeNames::decode(argv[i]));
    const int status = run(arguments, out, err);
    out.flush();
    err.flush();
    return status;
}

}
