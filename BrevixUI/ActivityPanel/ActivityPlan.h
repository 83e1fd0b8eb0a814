#pragma once
// What the activity panel shows, worked out from plain values: the status line, the ring and its
// three cells, the compressing block, the clipboard's last result, the notices, the newest watch
// results and the foot's Pause or Resume. Pure, so the panel's every state is tested headless; the
// panel keeps nothing between drawings and replans whenever a value it reads changes.

#include "BrevixCore/Clipboard/ClipboardEntry.h"
#include "BrevixCore/Clipboard/ClipboardRun.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ClipboardCenter;

namespace ActivityPlan {

// A saving as a whole percentage after a U+2212 minus sign ("−42%"), halves away from zero;
// "0%" below one per cent, for a negative fraction and for one that is not a number.
QString savingPercentText(double fraction);

// "Watching 1 folder and the clipboard", "Paused · 2 folders", "No folders are being watched.".
QString statusLine(int watchedCount, bool clipboardRunning, bool paused);

// The values the panel reads from the two centres and the "automaticPaused" preference.
struct Facts
{
    int watchedCount = 0;
    int inFlight = 0;
    int imagesToday = 0;
    qint64 savedToday = 0;
    qint64 originalToday = 0;
    double bestSavingToday = 0;
    QList<WatchCenter::Recent> recent; // newest first
    QList<WatchCenter::Refused> refused;

    bool clipboardRunning = false;
    bool accessDenied = false;
    // The replacements: what the ring and the cells count of the clipboard (those undone aside).
    std::optional<ClipboardEntry> current;
    QList<ClipboardEntry> history;
    std::optional<ClipboardRun::Kept> lastKept;
    bool canUndo = false;

    bool paused = false;

    static Facts read(const WatchCenter& center, const ClipboardCenter& clipboard);
};

struct Ring
{
    double fraction = 0; // the average saving, 0 to 1
    qint64 savedBytes = 0;
    bool empty = true;   // nothing saved and no saving: the arc is not drawn
    QString figure;      // "—" when empty, else the percentage
    QString caption;     // "Nothing saved yet", else "1.2 MB saved"
    QString accessibleName;
    bool operator==(const Ring&) const = default;
};

struct ClipboardResult
{
    QString sizes;      // "2.1 MB → 640 KB"
    QString savedLabel; // "−70%"
    bool canUndo = false;
    bool operator==(const ClipboardResult&) const = default;
};

struct Notice
{
    QString text;
    bool danger = false;
    bool operator==(const Notice&) const = default;
};

struct RecentLine
{
    WatchCenter::Recent entry;
    QString percent;
    QString age;
    bool operator==(const RecentLine&) const = default;
};

struct Plan
{
    bool paused = false;
    bool live = false;
    bool busy = false;
    QString status;
    Ring ring;
    QString images;
    QString folders;
    QString best;
    std::optional<QString> compressing; // "Compressing 3 files" while any file is
    std::optional<ClipboardResult> clipboard;
    std::optional<Notice> clipboardNotice;
    std::optional<Notice> refusedNotice;
    QList<RecentLine> recent; // the four newest at most
    QString pauseTitle;       // "Pause" or "Resume"
    QString pauseSymbol;      // "pause" or "play"
    bool operator==(const Plan&) const = default;
};

inline constexpr int recentShown = 4;

// Ages are written against `now`, taken once per plan.
Plan plan(const Facts& facts, const QDateTime& now);
// Milliseconds from `now` until one of the plan's ages reads otherwise; none without ages.
std::optional<qint64> untilAgesChange(const Plan& plan, const QDateTime& now);

}
