/*
 * Turns a time-out or two byte counts into a sentence for the user, choosing a rounding that keeps
 * the figures meaningful.
 */
#include "OrrinUpdates/TransferFailures.h"

#include "Platform/Text/ByteCountFormatter.h"

namespace TransferFailures {

QString stalled(int timeoutMs)
{
    // Rounds up: 1500 ms reads as 2 s, and anything shorter than a second as 1 s.
    const int seconds = std::max(1, (timeoutMs + 999) / 1000);
    return QStringLiteral("The update server stopped sending; nothing arrived for %1 s. Try again later.").arg(seconds);
}

QString endedEarly(bool download, qint64 received, qint64 expected)
{
    QString arrived = ByteCountFormatter::fileString(received);
    QString whole = ByteCountFormatter::fileString(expected);
    // Sizes a few bytes apart can round to one text.
    if (arrived == whole) {
        // Exact counts show the gap; the second one carries the unit for both.
        arrived = QString::number(received);
        whole = QString::number(expected) + QStringLiteral(" bytes");
    }
    return QStringLiteral("%1 ended early: only %2 of %3 arrived. Try again later.")
        .arg(download ? QStringLiteral("The download") : QStringLiteral("The update feed"), arrived, whole);
}

}
