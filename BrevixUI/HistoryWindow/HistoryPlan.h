// What the History window shows, worked out from the entries and the moment it is drawn: the
// total saved at the top, one row per finished batch, or the empty state. Pure; any thread.
#pragma once

#include "BrevixCore/History/SessionHistory.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

namespace HistoryPlan {

struct Header
{
    QString heading; // "Total saved", or "Larger in total" when the files grew; drawn in upper case
    QString saving;  // "−70%", or "+12%" when the files grew
    QString line;    // "42 MB saved · 16 files", or "3 MB larger · 2 files"
};

struct Row
{
    QUuid id;
    QString files;  // "12 files"
    QString when;   // the date text, then " · " and the destination when there is one
    QString saving; // "−75%", or "+158%" for a save whose files grew
    QString bytes;  // "37 MB", or "2 MB larger"

    // One sentence for assistive technology.
    QString spoken() const;
};

struct Plan
{
    bool empty = true;
    Header header;
    QList<Row> rows;
};

Plan plan(const QList<SessionHistory::Entry>& entries, const QDateTime& now, const QLocale& locale = QLocale());

// "−" (U+2212) and the per cent with "%" when 1 or more, else "0%".
QString savingText(int percent);
// What `original` bytes becoming `result` bytes saved, as the main window says it: the saving
// (savingText), or for files that grew (grewInTotal) "+" and the per cent they grew by ("+158%";
// "0%" under one per cent either way).
QString savingText(qint64 original, qint64 result);
// The bytes saved ("37 MB"), or for files that grew the bytes added and " larger" ("2 MB larger").
QString bytesText(qint64 original, qint64 result);
// "1 file", "0 files", "2 files".
QString fileCount(qint64 files);
// Whole days from `finishedAt` to `now` under the local calendar: a time of day not yet reached
// today does not count its day. Negative when `finishedAt` lies ahead.
qint64 wholeDays(const QDateTime& finishedAt, const QDateTime& now);
// Under 7 whole days (or ahead of now): a relative text in the largest whole unit ("6 days ago",
// "in 2 hours", "now"); otherwise the locale's medium date, with the month abbreviated.
QString dateText(const QDateTime& finishedAt, const QDateTime& now, const QLocale& locale = QLocale());
// The locale's long date without the weekday and with the month abbreviated: "Mar 31, 2026",
// "31 Mar 2026".
QString mediumDate(const QDate& date, const QLocale& locale);
// `seconds` from now, positive ahead: "in 2 hours", "3 minutes ago".
QString relativeText(qint64 seconds);

}
