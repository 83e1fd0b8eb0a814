/*
 * Turns a mode or a picture line, whose sizes and percentages arrive as text, into the sentences
 * drawn and spoken for the block. The mode texts pick their wording by the state the variant
 * holds, and summaryText joins the eyebrow, the spoken number and the explanation line into one.
 * The picture state has neither eyebrow nor explanation, so its whole text comes through
 * numberText, which hands the line to spokenText. Nothing is kept between calls, so they can come
 * in any order.
 */
#include "BrevixUI/Hero/HeroBlockTexts.h"

#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "DesignKit/MainThread.h"

#include <QStringList>

namespace HeroBlock {

namespace {

const QString dot = QStringLiteral(" · ");

// Gathers one lambda per state into a single overload set for std::visit. No visit here has a
// catch-all lambda, so a new state in Mode stops the build until it gets its own wording.
template<class... Fs>
struct Visitor : Fs...
{
    using Fs::operator()...;
};
// Lets Visitor{...} work out its bases from the lambdas, whose types cannot be written down.
template<class... Fs>
Visitor(Fs...) -> Visitor<Fs...>;

// QString::number ignores the locale, so 12000 reads "12000" without a group separator.
QString count(qint64 n)
{
    return QString::number(n);
}

// A size text read aloud: the units spelt out, a count of bytes left as it is.
QString spokenSize(QString size)
{
    // Works on its own copy, as the size is taken by value: "4.82 MB" comes back as "4.82
    // megabytes" and the caller's text stays.
    size.replace(QStringLiteral(" KB"), QStringLiteral(" kilobytes"));
    size.replace(QStringLiteral(" MB"), QStringLiteral(" megabytes"));
    return size;
}

// Empty parts are dropped first, so a missing text leaves no doubled separator: "a", "" and "b"
// joined by a space give "a b".
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(separator);
}

}

QString imagesWord(int n)
{
    return n == 1 ? QStringLiteral("image") : QStringLiteral("images");
}

std::optional<EyebrowHalves> queuedEyebrowHalves(const Mode& mode, bool showsDiagnosis)
{
    const auto* queued = std::get_if<Queued>(&mode);
    // An empty result is also the sign for eyebrowText to use the plain queued or failed wording.
    if (!queued || !showsDiagnosis || queued->worthFixing <= 0)
        return std::nullopt;
    return EyebrowHalves{count(queued->count) + " " + imagesWord(queued->count) + " ·",
                         count(queued->worthFixing) + QStringLiteral(" worth fixing")};
}

QString eyebrowText(const Mode& mode, bool showsDiagnosis)
{
    // Asked before the visit, because the queued lambda below knows nothing of worthFixing. The
    // first half already ends in its dot, so a space is enough between them.
    if (const std::optional<EyebrowHalves> halves = queuedEyebrowHalves(mode, showsDiagnosis))
        return halves->before + " " + halves->after;
    return std::visit(
        Visitor{
            [](const Saved& m) {
                QString text = totalHeading(m.grew) + dot + count(m.count) + " " + imagesWord(m.count);
                if (m.changedSince >= 1)
                    text += dot + count(m.changedSince) + QStringLiteral(" changed since saved");
                return text;
            },
            [](const Queued& m) {
                // A batch of failed pictures only has nothing waiting.
                const bool allFailed = m.count > 0 && m.failed == m.count;
                // With 12 images, 12 failures read "12 images · failed", but 11 still read "12
                // images · queued". An empty batch counts as queued.
                return count(m.count) + " " + imagesWord(m.count)
                       + (allFailed ? QStringLiteral(" · failed") : QStringLiteral(" · queued"));
            },
            [](const Working& m) { return "Saved so far · " + count(m.done) + " of " + count(m.count); },
            [](const Keep&) { return QStringLiteral("Already smallest"); },
            [](const NoWin&) { return QStringLiteral("Nothing to save"); },
            [](const Set& m) {
                return count(m.outputsOn) + " of " + count(m.outputsTotal) + " outputs" + dot + count(m.sources) + " "
                       + imagesWord(m.sources) + dot + m.saving;
            },
            [](const Picture&) { return QString(); },
        },
        mode);
}

// In the picture state this is the whole line, not one figure, and spokenText then requires the
// main thread.
QString numberText(const Mode& mode)
{
    return std::visit(Visitor{
                          [](const Saved& m) { return m.percent; },
                          [](const Queued& m) { return m.totalIn; },
                          [](const Working& m) { return m.percent; },
                          [](const Keep& m) { return singleLine(m.fileName) + QStringLiteral(" kept as-is"); },
                          [](const NoWin&) { return QString(QChar(0x2014)); },
                          [](const Set& m) { return QStringLiteral("%1 files").arg(m.files); },
                          [](const Picture& m) { return spokenText(m.line); },
                      },
                      mode);
}

// Only two states differ from the drawn number: a dash has no words to read out, and a set also
// names its sources, as in "18 files from 3".
QString spokenNumberText(const Mode& mode)
{
    if (std::holds_alternative<NoWin>(mode))
        return QStringLiteral("No savings");
    if (const auto* set = std::get_if<Set>(&mode))
        return QStringLiteral("%1 files from %2").arg(set->files).arg(set->sources);
    return numberText(mode);
}

QString nowinSentence(int n)
{
    return n == 1 ? QStringLiteral("Compressing it would have made it larger.")
                  : QStringLiteral("Compressing them would have made every one larger.");
}

std::optional<LinePieces> explanationLine(const Mode& mode)
{
    return std::visit(
        Visitor{
            [](const Saved& m) -> std::optional<LinePieces> {
                return LinePieces{m.saved + (m.grew ? QStringLiteral(" larger ") : QStringLiteral(" saved ")),
                                  "· " + m.from + " → " + m.to};
            },
            [](const Queued&) -> std::optional<LinePieces> { return std::nullopt; },
            [](const Working& m) -> std::optional<LinePieces> {
                // The space before the dot belongs to the second piece here, so the line ends
                // cleanly at "saved" when no file is being compressed.
                return LinePieces{m.saved + QStringLiteral(" saved"),
                                  m.currentFile ? " · compressing " + singleLine(*m.currentFile) : QString()};
            },
            [](const Keep& m) -> std::optional<LinePieces> {
                return LinePieces{m.size + " ", QStringLiteral("· compressing would make it larger")};
            },
            [](const NoWin& m) -> std::optional<LinePieces> { return LinePieces{nowinSentence(m.count), {}}; },
            [](const Set& m) -> std::optional<LinePieces> {
                return LinePieces{m.from + " in → " + m.to + " out ",
                                  QStringLiteral("· a delivery set can be larger than the originals")};
            },
            [](const Picture&) -> std::optional<LinePieces> { return std::nullopt; },
        },
        mode);
}

QString summaryText(const Mode& mode, bool showsDiagnosis)
{
    DesignKit::requireMainThread("HeroBlock::summaryText");
    const std::optional<LinePieces> line = explanationLine(mode);
    // For one image with nothing to save this gives "Nothing to save No savings Compressing it
    // would have made it larger."
    return joined({eyebrowText(mode, showsDiagnosis), spokenNumberText(mode), line ? line->first + line->second : QString()},
                  QStringLiteral(" "));
}

QString progressValue(int done, int n)
{
    return QStringLiteral("%1 of %2 done").arg(done).arg(n);
}

QString progressLabel()
{
    return QStringLiteral("Compressing");
}

QString formatLabel(const PictureLine& line)
{
    DesignKit::requireMainThread("HeroBlock::formatLabel");
    if (!line.originalFormat)
        return line.format;
    // The format in line.format is named beside the original only once the output is shown.
    if (line.showsOutput)
        return "Original " + *line.originalFormat + " → " + line.format;
    return "Original " + *line.originalFormat;
}

QString spokenText(const PictureLine& line)
{
    DesignKit::requireMainThread("HeroBlock::spokenText");
    QString sizes = line.original;
    // A result wins over progress; with neither, the original size stands alone.
    if (line.result)
        sizes += " → " + *line.result;
    else if (line.progress)
        sizes += " → " + *line.progress;
    return joined({sizes, formatLabel(line), line.percent.value_or(QString())}, QStringLiteral(" "));
}

QString accessibilityText(const PictureLine& line)
{
    DesignKit::requireMainThread("HeroBlock::accessibilityText");
    QStringList parts;
    // An output shown in the original's own format is named once, as "JPEG", where formatLabel
    // would give "Original JPEG → JPEG". While the output is not shown, the word "Original" stays.
    const bool namesFormatOnce = !line.originalFormat || (*line.originalFormat == line.format && line.showsOutput);
    if (namesFormatOnce) {
        parts.append(line.format);
    } else {
        parts.append("Original " + *line.originalFormat);
        if (line.showsOutput)
            parts.append("saved as " + line.format);
    }
    parts.append(line.result ? spokenSize(line.original) + " to " + spokenSize(*line.result) : spokenSize(line.original));
    if (!line.result && line.progress)
        parts.append(*line.progress);
    if (line.percent) {
        QString figure = *line.percent;
        // Takes the sign and the percent mark off, so "−77%" becomes "77 percent smaller". Only
        // the true minus U+2212 is removed, not an ASCII hyphen.
        figure.remove(QChar(0x2212));
        figure.remove(QLatin1Char('%'));
        parts.append(figure + QStringLiteral(" percent smaller"));
    }
    QString text = parts.join(QStringLiteral(", "));
    // Added after the join so that it is heard last, behind the figures it qualifies.
    if (line.isStale)
        text += QStringLiteral(", measuring again");
    return text;
}

}
