/*
 * Works out an entry's savings from its two byte counts, leaving the byte and whole-per-cent sums
 * to SessionHistory.
 */
#include "BrevixCore/Clipboard/ClipboardEntry.h"

#include "BrevixCore/History/SessionHistory.h"

qint64 ClipboardEntry::savedBytes() const
{
    return SessionHistory::savedBytes(originalBytes, newBytes);
}

double ClipboardEntry::savedFraction() const
{
    if (originalBytes <= 0)
        return 0;
    // Unlike savedBytes(), this goes below 0 when the new picture is larger: 100 to 150 bytes
    // gives -0.5.
    return 1.0 - double(newBytes) / double(originalBytes);
}

int ClipboardEntry::savedPercent() const
{
    return SessionHistory::savedPercent(originalBytes, newBytes);
}

QString ClipboardEntry::savedLabel() const
{
    const int percent = savedPercent();
    if (percent == 0)
        return QStringLiteral("0%");
    return QStringLiteral("\u2212%1%").arg(percent);
}
