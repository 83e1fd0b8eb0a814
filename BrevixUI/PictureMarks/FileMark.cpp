#include "BrevixUI/PictureMarks/FileMark.h"

namespace {

const QString damagedFinding = QStringLiteral("Damaged file"); // compared exactly

FileMark unreadable(const Diagnosis* diagnosis)
{
    if (diagnosis && diagnosis->finding == damagedFinding)
        return {FileMark::Kind::failed, QStringLiteral("This file is damaged."), std::nullopt};
    return {FileMark::Kind::failed, QStringLiteral("This file can’t be opened."), std::nullopt};
}

// The failure's own words, as the stage's block shows them: what went wrong and, where there is
// one, what to do about it ("… Limit the long edge, or pick another format."). Closed with a full
// stop when they are not already; none when the failure gave no words.
std::optional<FileMark> inItsOwnWords(const QString& reason)
{
    const QString words = reason.trimmed();
    if (words.isEmpty())
        return std::nullopt;
    const QChar last = words.back();
    const bool closed = last == u'.' || last == u'!' || last == u'?' || last == u'…';
    return FileMark {FileMark::Kind::failed, closed ? words : words + QLatin1Char('.'), std::nullopt};
}

FileMark compressed()
{
    return {FileMark::Kind::good, QStringLiteral("Compressed. Nothing lost."), std::nullopt};
}

}

std::optional<FileMark> FileMark::of(const BatchItem& item)
{
    const Diagnosis* diagnosis = item.diagnosis ? &*item.diagnosis : nullptr;
    if (item.status.is(ItemStatus::Kind::failed)) {
        // Compressed, so the failure came when saving.
        if (item.compressedBytes)
            return FileMark {Kind::failed, QStringLiteral("It couldn’t be saved."), std::nullopt};
        if (const std::optional<FileMark> told = inItsOwnWords(item.status.reason))
            return told;
        // Read, but its file could not be made: the picture itself is fine.
        if (item.status.inEncoding)
            return FileMark {Kind::failed, QStringLiteral("It couldn’t be compressed."), std::nullopt};
        return unreadable(diagnosis);
    }
    if (diagnosis && diagnosis->verdict == Diagnosis::Verdict::fail)
        return unreadable(diagnosis);
    if (item.alreadyOptimal)
        return FileMark {Kind::skipped, QStringLiteral("Already as small as it gets. The original is kept."), std::nullopt};
    if (item.status.is(ItemStatus::Kind::cancelled) || !diagnosis)
        return std::nullopt;
    if (diagnosis->isWarning)
        return FileMark {Kind::warning, diagnosis->finding + QStringLiteral("."), diagnosis->remedy};
    const bool finished = item.status.isReadyOrSaved();
    if (diagnosis->verdict == Diagnosis::Verdict::win) {
        if (finished)
            return compressed();
        return FileMark {Kind::good, QStringLiteral("Nothing will be lost."), std::nullopt};
    }
    if (finished)
        return compressed();
    return FileMark {Kind::skipped, diagnosis->finding + QStringLiteral("."), std::nullopt};
}

QString FileMark::symbolName(Kind kind)
{
    switch (kind) {
    case Kind::good:
        return QStringLiteral("checkmark.circle.fill");
    case Kind::warning:
        return QStringLiteral("exclamationmark.circle.fill");
    case Kind::skipped:
        return QStringLiteral("minus.circle.fill");
    case Kind::failed:
        return QStringLiteral("xmark.circle.fill");
    }
    return {};
}

QString FileMark::colourToken(Kind kind)
{
    switch (kind) {
    case Kind::good:
        return QStringLiteral("success");
    case Kind::warning:
        return QStringLiteral("warning");
    case Kind::skipped:
        return QStringLiteral("text3");
    case Kind::failed:
        return QStringLiteral("danger");
    }
    return {};
}

QString FileMark::label(Kind kind)
{
    switch (kind) {
    case Kind::good:
        return QStringLiteral("Good");
    case Kind::warning:
        return QStringLiteral("Warning");
    case Kind::skipped:
        return QStringLiteral("Skipped");
    case Kind::failed:
        return QStringLiteral("Failed");
    }
    return {};
}
