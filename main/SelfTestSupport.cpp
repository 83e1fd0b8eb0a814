// The small pieces of the self test: file facts, the recipe, the quality from the environment,
// and the outcome's text in the report.

#include "SelfTest.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/SourceBytes.h"

#include <QCryptographicHash>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>

namespace SelfTest {

namespace {

// Taken by qualityFrom for text that is not a plain finite number.
constexpr double defaultQuality = 0.6;

// Puts the text in double quotes, so that commas and brackets in a file name can't be taken for
// the report's own punctuation.
QString quotedText(const QString& text)
{
    QString escaped = text;
    // Backslashes go first: the other way round, the backslash put before each quote would be
    // doubled too. The text a"b\c becomes "a\"b\\c".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString problemName(WriteProblem problem)
{
    // There is no default case: refused leaves the switch and shares the last return with a value
    // outside the enumerators.
    switch (problem) {
    case WriteProblem::outOfSpace:
        return QStringLiteral("outOfSpace");
    case WriteProblem::readOnlyVolume:
        return QStringLiteral("readOnlyVolume");
    case WriteProblem::refused:
        break;
    }
    return QStringLiteral("refused");
}

QString describe(const SaveOutcome::Failure& failure)
{
    return QStringLiteral("Failure(fileName: ") + quotedText(failure.fileName) + QStringLiteral(", folder: ")
        + quotedText(failure.folder) + QStringLiteral(", reason: ") + quotedText(failure.reason)
        + QStringLiteral(", problem: ") + problemName(failure.problem) + QLatin1Char(')');
}

// describeOne turns one value into text; an empty list gives [].
template<typename T, typename Describe>
QString listOf(const QList<T>& values, Describe describeOne)
{
    QStringList parts;
    for (const T& value : values)
        parts.append(describeOne(value));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Shows presence as well as value, so an empty text, Optional(""), stays apart from none, nil.
template<typename T, typename Describe>
QString optionalOf(const std::optional<T>& value, Describe describeOne)
{
    return value ? QStringLiteral("Optional(") + describeOne(*value) + QLatin1Char(')') : QStringLiteral("nil");
}

} // namespace

std::optional<CompressionSettings> decodeRecipe(const QByteArray& bytes)
{
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // next, instead of throwing.
    const nlohmann::json json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return CompressionSettings::fromJson(json);
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<QByteArray> readAll(const QString& path)
{
    // Only regular files, never held whole beyond the source limit: a FIFO never blocks the run.
    const auto bytes = SourceBytes::openFile(path);
    if (bytes)
        return bytes->view().toByteArray();
    // A source that didn't open still counts as read if it is a regular file of zero bytes, which
    // keeps empty content apart from nullopt.
    const bool empty = FilePaths::isRegularFile(path) && FilePaths::stamp(path).value_or(FilePaths::FileStamp{}).size == 0;
    return empty ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
}

// Answers 0 for a file without a stamp too, so a caller that must tell missing from empty checks
// existence first, as checkOutput does.
qint64 fileSize(const QString& path)
{
    const std::optional<FilePaths::FileStamp> stamp = FilePaths::stamp(path);
    return stamp ? stamp->size : 0;
}

bool loadsAsImage(const QString& path)
{
    const auto source = ImageSource::open(path);
    // A small decode is enough to know the file holds a picture, and quick on large photographs.
    return source && source->count() > 0 && source->decode({64, false}).has_value();
}

double qualityFrom(const QString& text)
{
    bool ok = false;
    const double quality = text.toDouble(&ok);
    if (!ok || text.trimmed() != text || !std::isfinite(quality))
        return defaultQuality;
    return std::clamp(quality, 0.0, 1.0);
}

QString describe(const SaveOutcome& outcome)
{
    // Serves the plain counts and byte totals directly, and bytesStillNeeded as the describeOne of
    // optionalOf.
    const auto number = [](qint64 n) { return QString::number(n); };
    const QStringList fields{
        QStringLiteral("written: ") + number(outcome.written),
        QStringLiteral("keptOriginal: ") + number(outcome.keptOriginal),
        QStringLiteral("keptAnimated: ") + number(outcome.keptAnimated),
        QStringLiteral("failures: ") + listOf(outcome.failures, [](const auto& f) { return describe(f); }),
        QStringLiteral("skipped: ") + number(outcome.skipped),
        QStringLiteral("renamed: ") + number(outcome.renamed),
        QStringLiteral("earlierUnderPlainName: ") + listOf(outcome.earlierUnderPlainName, quotedText),
        QStringLiteral("renamedInto: ") + optionalOf(outcome.renamedInto, quotedText),
        QStringLiteral("originalBytes: ") + number(outcome.originalBytes),
        QStringLiteral("resultBytes: ") + number(outcome.resultBytes),
        QStringLiteral("bytesStillNeeded: ") + optionalOf(outcome.bytesStillNeeded, number),
    };
    return QStringLiteral("SaveOutcome(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}
