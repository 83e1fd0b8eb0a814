/*
 * Holds the list of presets on offer and words the outcome of a run. A run is first reduced to a
 * tally of counts, and the summary is made from the tally alone, so a caller can also fill in or
 * adjust a tally, such as its unwritten count, before asking for the text. Looking up a preset
 * searches the same list that is offered.
 */
#include "BrevixCore/Input/CompressImagesIntent.h"

#include <QStringList>

const QList<PresetChoice>& PresetChoice::allCases()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<PresetChoice> choices{
        {QStringLiteral("web"), QStringLiteral("Web")},
        {QStringLiteral("web-webp"), QStringLiteral("Web (WebP)")},
        {QStringLiteral("retina"), QStringLiteral("Retina @2x")},
        {QStringLiteral("hero"), QStringLiteral("Hero image")},
        {QStringLiteral("ig-square"), QStringLiteral("Instagram post")},
        {QStringLiteral("ig-portrait"), QStringLiteral("Instagram portrait")},
        {QStringLiteral("story"), QStringLiteral("Story / Reel")},
        {QStringLiteral("yt-thumb"), QStringLiteral("YouTube thumbnail")},
        {QStringLiteral("email"), QStringLiteral("Email under 1 MB")},
        {QStringLiteral("email-5"), QStringLiteral("Email under 5 MB")},
        {QStringLiteral("mls"), QStringLiteral("Real estate (MLS)")},
        {QStringLiteral("client"), QStringLiteral("Client delivery")},
        {QStringLiteral("lossless"), QStringLiteral("Lossless PNG")},
        {QStringLiteral("archive"), QStringLiteral("Archive")},
    };
    return choices;
}

std::optional<PresetChoice> PresetChoice::fromRawValue(const QString& rawValue)
{
    for (const PresetChoice& choice : allCases()) {
        // The comparison is case-sensitive: "web" is found, "Web" is not.
        if (choice.rawValue == rawValue)
            return choice;
    }
    return std::nullopt;
}

namespace CompressImagesIntent {

Tally tally(const ShortcutRun::Run& run)
{
    Tally counts;
    // Each output adds to exactly one of the two counts, so together they equal the number of
    // outputs.
    for (const ShortcutRun::Output& output : run.outputs)
        ++(output.keptOriginal ? counts.keptAsTheyWere : counts.compressed);
    counts.unreadable = run.unreadable.size();
    counts.uncompressed = run.uncompressed.size();
    return counts;
}

QString summary(const Tally& tally)
{
    QStringList pieces;
    if (tally.compressed > 0)
        pieces.append(QStringLiteral("Compressed ") + QString::number(tally.compressed));
    if (tally.keptAsTheyWere > 0)
        pieces.append(QString::number(tally.keptAsTheyWere) + QStringLiteral(" left as they were"));
    if (tally.unreadable > 0)
        pieces.append(QString::number(tally.unreadable) + QStringLiteral(" couldn\u2019t be read"));
    if (tally.uncompressed > 0)
        pieces.append(QString::number(tally.uncompressed) + QStringLiteral(" couldn\u2019t be compressed"));
    if (tally.unwritten > 0)
        pieces.append(QString::number(tally.unwritten) + QStringLiteral(" couldn\u2019t be written"));
    if (pieces.isEmpty())
        return QStringLiteral("Nothing to do.");
    // The full stop is added after joining, so it appears once: 3 compressed and 2 unreadable give
    // "Compressed 3 · 2 couldn’t be read."
    return pieces.join(QStringLiteral(" \u00B7 ")) + QLatin1Char('.');
}

QString summary(const ShortcutRun::Run& run)
{
    return summary(tally(run));
}

QString unknownPresetMessage(const QString& id)
{
    return QStringLiteral("No preset called ") + id + QLatin1Char('.');
}

}
