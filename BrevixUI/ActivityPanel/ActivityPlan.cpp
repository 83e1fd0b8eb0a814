/*
 * Turns what the watched folders and the clipboard report into the words and figures the panel
 * shows. Facts::read() gathers the state in one go, plan() derives a whole Plan from those facts
 * and the time it is given, and untilAgesChange() tells how long the ages in that plan stay right.
 * plan() itself asks neither the centers' current state nor a clock.
 */
#include "BrevixUI/ActivityPanel/ActivityPlan.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"
#include "Platform/Text/ByteCountFormatter.h"

#include <algorithm>
#include <cmath>

namespace ActivityPlan {

namespace {

QString folders(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" folder") : QStringLiteral(" folders"));
}

// An original size below 1 gives 0, which avoids dividing by zero. An entry that grew gives a
// negative share, 100 to 120 bytes being -0.2, which plan() passes over once its best is 0 or
// more.
double entrySaving(const ClipboardEntry& entry)
{
    if (entry.originalBytes < 1)
        return 0;
    return 1.0 - double(entry.newBytes) / double(entry.originalBytes);
}

}

// 0.426 reads as minus 43%. What rounds to less than 1, a loss included, reads as a plain 0%, and
// so does a value that is not finite.
QString savingPercentText(double fraction)
{
    if (!std::isfinite(fraction))
        return QStringLiteral("0%");
    const double n = std::round(fraction * 100); // halves away from zero
    if (n < 1)
        return QStringLiteral("0%");
    return QStringLiteral("\u2212%1%").arg(qint64(n));
}

// Two folders and a running clipboard give "Watching 2 folders and the clipboard". When paused,
// only the folders are named, even if the clipboard is running.
QString statusLine(int watchedCount, bool clipboardRunning, bool paused)
{
    if (paused)
        return watchedCount == 0 ? QStringLiteral("Paused") : QStringLiteral("Paused \u00B7 ") + folders(watchedCount);
    QStringList parts;
    if (watchedCount >= 1)
        parts << folders(watchedCount);
    if (clipboardRunning)
        parts << QStringLiteral("the clipboard");
    if (parts.isEmpty())
        return QStringLiteral("No folders are being watched.");
    return QStringLiteral("Watching ") + parts.join(QStringLiteral(" and "));
}

Facts Facts::read(const WatchCenter& center, const ClipboardCenter& clipboard)
{
    Facts facts;
    facts.watchedCount = center.watchedCount();
    facts.inFlight = center.inFlight();
    facts.imagesToday = center.imagesToday();
    facts.savedToday = center.savedToday();
    facts.originalToday = center.originalToday();
    facts.bestSavingToday = center.bestSavingToday();
    facts.recent = center.recent();
    facts.refused = center.refused();
    facts.clipboardRunning = clipboard.isRunning();
    facts.accessDenied = clipboard.accessDenied();
    facts.current = clipboard.current();
    facts.history = clipboard.history();
    facts.lastKept = clipboard.lastKept();
    facts.canUndo = clipboard.canUndo();
    facts.paused = center.isPaused();
    return facts;
}

Plan plan(const Facts& facts, const QDateTime& now)
{
    Plan plan;
    plan.paused = facts.paused;
    plan.live = (facts.watchedCount >= 1 || facts.clipboardRunning) && !facts.paused;
    // Not tied to the pause: files still in flight keep the panel busy.
    plan.busy = facts.inFlight > 0;
    plan.status = statusLine(facts.watchedCount, facts.clipboardRunning, facts.paused);

    // The ring and the cells read one source: the watch tallies and the clipboard's replacements
    // that still stand (the earlier ones and the one on view). An undone replacement saved
    // nothing, so it counts in none of them.
    QList<ClipboardEntry> entries = facts.history;
    // Joined to the earlier ones, so an entry that was in the history as well would be counted
    // twice.
    if (facts.current)
        entries.append(*facts.current);

    qint64 saved = facts.savedToday;
    qint64 original = facts.originalToday;
    int images = facts.imagesToday;
    // std::max keeps its first argument when that is NaN, so such a best would stick through the
    // whole loop; it starts from 0 instead.
    double best = std::isfinite(facts.bestSavingToday) ? facts.bestSavingToday : 0;
    for (const ClipboardEntry& entry : std::as_const(entries)) {
        if (entry.undone)
            continue;
        saved += entry.savedBytes();
        original += entry.originalBytes;
        images += 1;
        best = std::max(best, entrySaving(entry));
    }
    // Weighted by bytes and not a mean of percentages: 50 saved of 100 and 90 of 900 make 140 of
    // 1000, so 14%, where the mean would be 30%.
    double average = original < 1 ? 0 : double(saved) / double(original);
    average = std::isfinite(average) ? std::clamp(average, 0.0, 1.0) : 0;

    Ring& ring = plan.ring;
    ring.fraction = average;
    ring.savedBytes = saved;
    // A small saving is not empty: 400 bytes of 1,000,000 is a share of 0.0004, so the figure
    // reads 0% but the caption still names the bytes.
    ring.empty = saved == 0 && average == 0;
    if (ring.empty) {
        ring.figure = QStringLiteral("\u2014");
        ring.caption = QStringLiteral("Nothing saved yet");
        ring.accessibleName = ring.caption;
    } else {
        const QString bytes = ByteCountFormatter::fileString(saved);
        ring.figure = savingPercentText(average);
        ring.caption = bytes + QStringLiteral(" saved");
        ring.accessibleName = ring.figure + QStringLiteral(" on average, ") + bytes + QStringLiteral(" saved");
    }

    plan.images = QString::number(images);
    plan.folders = QString::number(facts.watchedCount);
    // A best of 0.003 is above 0 and reads 0%; the dash stands for no saving at all.
    plan.best = best > 0 ? savingPercentText(best) : QStringLiteral("\u2014");

    // Left unset with nothing in flight, which moveBlocks() takes as the sign to close the block.
    if (facts.inFlight >= 1) {
        plan.compressing = QStringLiteral("Compressing %1 %2")
                               .arg(facts.inFlight)
                               .arg(facts.inFlight == 1 ? QStringLiteral("file") : QStringLiteral("files"));
    }

    if (facts.current) {
        plan.clipboard = ClipboardResult{ByteCountFormatter::fileString(facts.current->originalBytes) +
                                             QStringLiteral(" \u2192 ") +
                                             ByteCountFormatter::fileString(facts.current->newBytes),
                                         facts.current->savedLabel(), facts.canUndo};
    }

    if (facts.clipboardRunning) {
        // Refused access is said even while a result is on view; a copy left alone only while none is.
        if (facts.accessDenied)
            plan.clipboardNotice = Notice{ClipboardCenter::accessDeniedMessage(), true};
        else if (!facts.current && facts.lastKept)
            plan.clipboardNotice = Notice{ClipboardRun::message(*facts.lastKept), false};
    }

    if (!facts.refused.isEmpty()) {
        const WatchCenter::Refused& first = facts.refused.first();
        plan.refusedNotice =
            Notice{first.name + QStringLiteral(" is not running. ") + WatchFolder::message(first.problem), true};
    }

    // mid() copes with a shorter list. The order is kept, and moveBlocks() takes the first line as
    // the newest.
    for (const WatchCenter::Recent& entry : facts.recent.mid(0, recentShown))
        plan.recent.append(RecentLine{entry, savingPercentText(entry.savedFraction), WatchCenter::Recent::ago(entry.at, now)});

    plan.pauseTitle = facts.paused ? QStringLiteral("Resume") : QStringLiteral("Pause");
    plan.pauseSymbol = facts.paused ? QStringLiteral("play") : QStringLiteral("pause");
    return plan;
}

// Empty when the plan has no recent lines. Otherwise the shortest wait wins: 40, 15 and 200 give
// 15, so no age is left standing past its change.
std::optional<qint64> untilAgesChange(const Plan& plan, const QDateTime& now)
{
    std::optional<qint64> soonest;
    for (const RecentLine& line : plan.recent) {
        const qint64 until = WatchCenter::Recent::untilAgoChanges(line.entry.at, now);
        soonest = soonest ? std::min(*soonest, until) : until;
    }
    return soonest;
}

}
