/*
 * Turns history entries and one moment into the finished texts the window draws. plan() sums the
 * entries for the header, then words each entry as a row with the same saving, byte and count
 * helpers, so header and rows say things alike. Those helpers test for growth first and speak of a
 * saving only when there is none. Dates pass through dateText, which chooses between a relative
 * text and a calendar date.
 */
#include "BrevixUI/HistoryWindow/HistoryPlan.h"

#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixCore/Text/Bytes.h"
#include "BrevixUI/QueueRow/SingleLine.h"

#include <QRegularExpression>

#include <cstdlib>

namespace HistoryPlan {

QString Row::spoken() const
{
    // A leading plus marks growth; mid(1) drops it, so "+158%" is spoken as "grew 158%".
    if (saving.startsWith(QLatin1Char('+')))
        return QStringLiteral("%1, %2, grew %3, %4").arg(files, when, saving.mid(1), bytes);
    return QStringLiteral("%1, %2, saved %3, %4").arg(files, when, saving, bytes);
}

QString savingText(int percent)
{
    // Zero and negative values end here too, so the minus sign below is only put before a positive
    // number.
    if (percent < 1)
        return QStringLiteral("0%");
    return QChar(0x2212) + QString::number(percent) + QLatin1Char('%');
}

QString savingText(qint64 original, qint64 result)
{
    // An empty growth text means there is no growth to report, and the saving is worded instead.
    if (const QString grown = growthText(original, result); !grown.isEmpty())
        return grown;
    return savingText(SessionHistory::savedPercent(original, result));
}

QString bytesText(qint64 original, qint64 result)
{
    // For growth the subtraction is turned round to stay positive: 5 MB becoming 8 MB gives the 3
    // MB added.
    if (grewInTotal(original, result))
        return Bytes::rounded(result - original) + QStringLiteral(" larger");
    return Bytes::rounded(SessionHistory::savedBytes(original, result));
}

QString fileCount(qint64 files)
{
    return QString::number(files) + (files == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

qint64 wholeDays(const QDateTime& finishedAt, const QDateTime& now)
{
    const QDateTime from = finishedAt.toLocalTime();
    const QDateTime to = now.toLocalTime();
    // From Monday 18:00 to Wednesday 09:00 the dates differ by 2, but 18:00 is not reached yet, so
    // the result is 1.
    qint64 days = from.date().daysTo(to.date());
    // A calendar difference counts a day only once its time of day is reached.
    if (days > 0 && to.time() < from.time())
        --days;
    else if (days < 0 && to.time() > from.time())
        ++days;
    return days;
}

QString relativeText(qint64 seconds)
{
    // The size picks the unit; the sign is used only to choose between "in" and "ago".
    const qint64 span = std::llabs(seconds);
    struct Unit
    {
        qint64 seconds;
        const char* one;
        const char* many;
    };
    // The largest unit of which the span holds one whole.
    static constexpr Unit units[] = {
        {365 * 86400, "year", "years"}, {30 * 86400, "month", "months"}, {7 * 86400, "week", "weeks"},
        {86400, "day", "days"},         {3600, "hour", "hours"},         {60, "minute", "minutes"},
        {1, "second", "seconds"},
    };
    if (span == 0)
        return QStringLiteral("now");
    for (const Unit& unit : units) {
        // The division drops the remainder: -90000 seconds is 25 hours, too short for a week, so
        // it becomes "1 day ago".
        const qint64 count = span / unit.seconds;
        if (count < 1)
            continue;
        const QString amount = QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? unit.one : unit.many);
        return seconds > 0 ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
    }
    return QStringLiteral("now");
}

QString mediumDate(const QDate& date, const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday goes with whatever separates it from the rest ("dddd, ", "dddd ").
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"));
    // "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy" here and "MMM d, yyyy" after the month step.
    format.remove(weekday);
    static const QRegularExpression month(QStringLiteral("M{4}"));
    format.replace(month, QStringLiteral("MMM"));
    format = format.trimmed();
    // A pattern with nothing left after the weekday is removed cannot format a date, so the short
    // format steps in.
    if (format.isEmpty())
        return locale.toString(date, QLocale::ShortFormat);
    return locale.toString(date, format);
}

QString dateText(const QDateTime& finishedAt, const QDateTime& now, const QLocale& locale)
{
    if (!finishedAt.isValid() || !now.isValid())
        return QStringLiteral("now");
    // A finish ahead of now counts as negative days and so stays relative however far off. secsTo
    // runs from now to the finish, which makes past times negative, as relativeText expects.
    if (wholeDays(finishedAt, now) < 7)
        return relativeText(now.secsTo(finishedAt));
    return mediumDate(finishedAt.toLocalTime().date(), locale);
}

Plan plan(const QList<SessionHistory::Entry>& entries, const QDateTime& now, const QLocale& locale)
{
    Plan plan;
    // An empty history returns with the header texts blank and no rows.
    plan.empty = entries.isEmpty();
    if (plan.empty)
        return plan;
    const SessionHistory::Total total = SessionHistory::total(entries);
    // The header's words follow its figure, as the main window's summary does: a history that
    // grew in total is headed as larger, never as saved.
    const bool grew = grewInTotal(total.originalBytes, total.resultBytes);
    plan.header.heading = totalHeading(grew);
    plan.header.saving = savingText(total.originalBytes, total.resultBytes);
    // bytesText already ends in " larger" for growth, so " saved" is added only in the other case.
    plan.header.line = bytesText(total.originalBytes, total.resultBytes) + (grew ? QString() : QStringLiteral(" saved"))
                       + QStringLiteral(" · ") + fileCount(total.files);
    for (const SessionHistory::Entry& entry : entries) {
        Row row;
        // The id goes with the row so that a row picked in the window can be traced back to its
        // entry.
        row.id = entry.id;
        row.files = fileCount(entry.files);
        row.when = dateText(entry.finishedAt, now, locale);
        // Destinations come from folder names and may hold anything; shown as one plain line.
        const QString destination = singleLine(entry.destination);
        if (!destination.isEmpty())
            row.when += QStringLiteral(" · ") + destination;
        row.saving = savingText(entry.originalBytes, entry.resultBytes);
        row.bytes = bytesText(entry.originalBytes, entry.resultBytes);
        plan.rows << row;
    }
    return plan;
}

}
