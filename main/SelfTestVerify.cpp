/*
 * Judges one finished self test run: it compares what is on disk with the facts recorded before
 * the run and turns the result into a report and an exit status. The pass over the originals comes
 * first, since it collects the paths that outputs are later tested against. Each batch item is
 * then judged by its status, and the files of a saved item one by one. The steps share a single
 * Tally; its problems list alone decides between pass and failure, while a note such as accepted
 * growth only feeds the summary.
 */
#include "SelfTestVerify.h"

#include "SelfTest.h"

#include "main/SelfTestExemption.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Text/ByteCountFormatter.h"

#include <QSet>

#include <algorithm>

namespace SelfTest {

namespace {

// Names as a terminal shows them safely (quoted when they hold control characters or bytes that
// are not UTF-8).
QString shown(const QString& name)
{
    return NativeNames::printable(name);
}

// Limits the lines printed, not the count: with 45 problems the FAIL line says 45 and 40 follow.
constexpr int problemsShown = 40;
const QString arrow = QStringLiteral(" → ");

struct Tally
{
    QStringList problems;
    int intact = 0;
    int smaller = 0;
    int kept = 0;
    // Sum over the smaller outputs only; one that grew takes nothing off.
    qint64 savedBytes = 0;
    // Canonical paths, so that two spellings of one file compare equal. This set holds new outputs
    // that exist and decode; copyPaths holds the originals still on disk.
    QSet<QString> seenPaths;
    QSet<QString> copyPaths;
    QStringList failed; // the pictures that failed, by name, in batch order
    // The outputs that grew for a reason accepted above, counted by reason in the order first met.
    QList<std::pair<QString, int>> grown;

    void grew(const QString& reason)
    {
        const auto found = std::find_if(grown.begin(), grown.end(), [&](const auto& r) { return r.first == reason; });
        if (found == grown.end())
            grown.append({reason, 1});
        else
            ++found->second;
    }
};

// Pads to 22 columns so that the values line up; a longer word is not cut. Inside this namespace
// it hides the global label for formats, which is why checkOutput writes ::label.
QString label(const char* word)
{
    return (QStringLiteral("  ") + QString::fromLatin1(word)).leftJustified(22);
}

void checkOriginals(const Run& run, Tally& tally)
{
    for (const QString& copy : run.copies) {
        // A vanished copy gets no line of its own; it shows up as a shortfall in the count below.
        // With 5 copies and 1 gone, the report says only 4 of 5.
        if (!FilePaths::exists(copy))
            continue;
        const QString name = FilePaths::lastComponent(copy);
        const std::optional<QByteArray> bytes = readAll(copy);
        // A copy that was unreadable before the run can't match: its recorded digest is the word
        // "unreadable", never a hash.
        if (bytes && sha256(*bytes) == run.digests.value(name))
            ++tally.intact;
        else
            tally.problems.append(QStringLiteral("ORIGINAL CHANGED: ") + shown(name));
        // Changed copies are recorded too, so that an output lying on one is still recognised as
        // an overwrite.
        tally.copyPaths.insert(FilePaths::canonicalPath(copy));
    }
    if (tally.intact != run.copies.size())
        tally.problems.append(QStringLiteral("only ") + QString::number(tally.intact) + QStringLiteral(" of ")
                              + QString::number(run.copies.size()) + QStringLiteral(" originals are byte-identical"));
}

void checkOutput(const Run& run, const BatchItem& item, const ItemOutput& output, Tally& tally, QTextStream& out)
{
    const QString& path = *output.outputURL;
    // The result is the source file itself: the original was kept, and the tests for a new file
    // don't apply.
    if (path == item.sourceURL) {
        ++tally.kept;
        return;
    }
    const QString outputName = shown(FilePaths::lastComponent(path));
    const QString itemName = shown(item.fileName);
    // The check must end here: fileSize would answer 0 for a missing file, which would then count
    // as smaller.
    if (!FilePaths::exists(path)) {
        tally.problems.append(itemName + arrow + outputName + QStringLiteral(" is not on disk"));
        return;
    }
    if (!loadsAsImage(path)) {
        tally.problems.append(itemName + arrow + outputName + QStringLiteral(" is not a decodable image"));
        return;
    }
    const QString canonical = FilePaths::canonicalPath(path);
    // Collision and overwrite are recorded without returning, so the same file is still judged by
    // size.
    if (tally.seenPaths.contains(canonical))
        tally.problems.append(QStringLiteral("TWO OUTPUTS COLLIDED at ") + outputName);
    tally.seenPaths.insert(canonical);
    // An output in a subfolder may share an original's name; only the original's own path is one.
    if (tally.copyPaths.contains(canonical))
        tally.problems.append(QStringLiteral("OUTPUT OVERWROTE AN INPUT: ") + outputName);

    const qint64 outputBytes = fileSize(path);
    const QString sourceName = FilePaths::lastComponent(item.sourceURL);
    // The size noted before the run wins; the item's own figure stands in only when the name has
    // no entry.
    const qint64 originalBytes = run.sizes.value(sourceName, item.originalBytes);
    // Strictly less: 1000 bytes to 700 adds 300 to savedBytes, while an equal size goes on to the
    // tests below.
    if (outputBytes < originalBytes) {
        ++tally.smaller;
        tally.savedBytes += originalBytes - outputBytes;
        return;
    }
    const QString sizes = QString::number(originalBytes) + arrow + QString::number(outputBytes);
    const QString sourceExtension = FilePaths::splitName(sourceName).extension;
    if (differsFromExtension(output.format, sourceExtension)) {
        // A format change writes the format asked for, bigger or not; only a same-format output
        // could have given way to its original.
        out << "  bigger  " << itemName << ": " << sizes << ", written as " << ::label(output.format)
            << " as asked" << Qt::endl;
        tally.grew(QStringLiteral("written as ") + ::label(output.format));
        return;
    }
    if (const std::optional<QString> change = changeAskedFor(item, run.settings, path)) {
        // A mark, a new size or dropped details is what was asked for: the original, though
        // smaller, would not have done it.
        out << "  bigger  " << itemName << ": " << sizes << ", changed as asked (" << *change << ')' << Qt::endl;
        tally.grew(*change);
        return;
    }
    tally.problems.append(itemName + QStringLiteral(" got BIGGER: ") + sizes
                          + QStringLiteral(", and the engine must never do this"));
}

// Only a saved item gets past the switch to have its files checked.
void checkItem(const Run& run, const BatchItem& item, Tally& tally, QTextStream& out)
{
    const QString itemName = shown(item.fileName);
    switch (item.status.kind) {
    case ItemStatus::Kind::queued:
    case ItemStatus::Kind::processing:
        tally.problems.append(itemName + QStringLiteral(" is still ")
                              + QString::fromLatin1(item.status.is(ItemStatus::Kind::queued) ? "queued" : "processing")
                              + QStringLiteral(" after drain"));
        return;
    case ItemStatus::Kind::ready:
        // A save that failed leaves the picture ready to save again: reported as a failure.
        if (item.saveFailure) {
            out << "  failed  " << itemName << ": " << item.saveFailure->reason << Qt::endl;
            tally.failed.append(itemName);
        } else {
            tally.problems.append(itemName + QStringLiteral(" never saved"));
        }
        return;
    case ItemStatus::Kind::cancelled:
        tally.problems.append(itemName + QStringLiteral(" was cancelled"));
        return;
    case ItemStatus::Kind::failed:
        out << "  failed  " << itemName << ": " << item.status.reason << Qt::endl;
        // Listed in the summary but not by itself a problem: a run with some unreadable pictures
        // can still pass.
        tally.failed.append(itemName);
        // A picture that could be read but not compressed is the engine's own failure.
        if (item.status.inEncoding)
            tally.problems.append(itemName + QStringLiteral(" couldn\u2019t be compressed: ") + item.status.reason);
        return;
    case ItemStatus::Kind::saved:
        break;
    }
    if (!item.outputURL) {
        tally.problems.append(itemName + QStringLiteral(" says saved with no file"));
        return;
    }
    for (const ItemOutput& output : item.outputs)
        if (output.outputURL)
            checkOutput(run, item, output, tally, out);
}

// A run that compressed nothing proves nothing about the engine.
void checkSomethingWasDone(const Run& run, Tally& tally)
{
    const QList<BatchItem>& items = run.snapshot.items;
    // all_of is true for an empty list, so without the isEmpty test an empty batch would be
    // reported as every picture failed.
    const bool allFailed = !items.isEmpty()
        && std::all_of(items.cbegin(), items.cend(), [](const BatchItem& i) {
              return i.status.is(ItemStatus::Kind::failed) || i.saveFailure.has_value();
          });
    if (allFailed)
        tally.problems.append(QStringLiteral("every picture failed"));
    else if (run.outcome.written == 0)
        tally.problems.append(QStringLiteral("nothing was written"));
}

void printSummary(const Run& run, const Tally& tally, QTextStream& out)
{
    qint64 total = 0;
    for (const qint64 size : run.sizes)
        total += size;
    // The guard avoids dividing by zero when there are no bytes. The fraction is cut, not rounded:
    // 2 saved of 3 gives 66.
    const qint64 percent = total < 1 ? 0 : qint64(double(tally.savedBytes) / double(total) * 100.0);
    const QString count = QString::number(run.copies.size());
    out << '\n';
    out << label("files in") << count;
    if (run.refused > 0)
        out << "  (" << run.refused << " rejected on add)";
    out << '\n';
    out << label("written") << describe(run.outcome) << '\n';
    out << label("failed files") << tally.failed.size();
    if (!tally.failed.isEmpty())
        out << "  (" << tally.failed.join(QStringLiteral(", ")) << ')';
    out << '\n';
    out << label("smaller") << tally.smaller << '\n';
    out << label("kept as-is") << tally.kept << '\n';
    int grown = 0;
    QStringList reasons;
    // This count hides the outer one, which is the number of files as text and is used again
    // below.
    for (const auto& [reason, count] : tally.grown) {
        grown += count;
        reasons.append(QString::number(count) + QLatin1Char(' ') + reason);
    }
    out << label("grew as asked") << grown;
    if (grown > 0)
        out << "  (" << reasons.join(QStringLiteral(", ")) << ')';
    out << '\n';
    out << label("originals intact") << tally.intact << '/' << count << '\n';
    out << label("saved") << ByteCountFormatter::fileString(tally.savedBytes) << " of "
        << ByteCountFormatter::fileString(total) << QStringLiteral("  \u2212") << percent << "%\n";
    out << '\n';
}

} // namespace

int verify(const Run& run, QTextStream& out)
{
    Tally tally;
    // Has to run before the items: it fills copyPaths, without which no overwrite would be found.
    checkOriginals(run, tally);
    for (const BatchItem& item : run.snapshot.items)
        checkItem(run, item, tally, out);
    checkSomethingWasDone(run, tally);
    printSummary(run, tally, out);
    if (tally.problems.isEmpty()) {
        out << "PASS. Every original intact, every output a real image, nothing overwritten." << Qt::endl;
        return 0;
    }
    const qsizetype count = tally.problems.size();
    out << "FAIL: " << count << " problem" << (count == 1 ? "" : "s") << ":\n";
    for (const QString& problem : tally.problems.mid(0, problemsShown))
        out << QStringLiteral("  \u00B7 ") << problem << '\n';
    // The lines above end in plain newlines, which don't flush the stream; the PASS branch flushes
    // through Qt::endl.
    out.flush();
    return 1;
}

}
