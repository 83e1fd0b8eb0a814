// The main button and the save flow: choosing what the button does, asking for a folder, refusing
// a watched one, asking the engine to save and turning its outcome into a notice or a trouble.

#include "BrevixUI/AppModel/AppModelSaving.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"

#include "BrevixUI/AppModel/CountedNoun.h"

#include "Platform/Desktop/FileReveal.h"
#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/Preferences/RecentDestinations.h"
#include "BrevixUI/Preferences/SaveLocation.h"
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/WatchFolders/WatchFolderRules.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/SecurityScope/SecurityScope.h"
#include "Platform/Threads/ThenOn.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <algorithm>

// Works out what the main button does from the state of the batch and carries a save from the
// press to its notice. A press runs through performPrimaryAction, which either queues pictures for
// compression or reaches saveInto on the next turn of the event loop. saveInto holds m_isSaving
// while it asks for a folder, checks it against the watched ones and waits for saveResults, whose
// future ends in reportSave. Pictures whose save failed come in another way, through the trouble
// actions or saveElsewhere, and join at saveResults. Because panels and engine answers take time,
// selections and pictures are looked up again after the wait.
Q_LOGGING_CATEGORY(primaryActionLog, "primary-action")

namespace {

// Wording for the log line in performPrimaryAction. Only a failed status carries more than its
// kind: its reason goes in brackets.
QString statusName(const ItemStatus& status)
{
    switch (status.kind) {
    case ItemStatus::Kind::queued: return QStringLiteral("queued");
    case ItemStatus::Kind::processing: return QStringLiteral("processing");
    case ItemStatus::Kind::ready: return QStringLiteral("ready");
    case ItemStatus::Kind::saved: return QStringLiteral("saved");
    case ItemStatus::Kind::cancelled: return QStringLiteral("cancelled");
    case ItemStatus::Kind::failed: return QStringLiteral("failed(%1)").arg(status.reason);
    }
    // The switch has no default, so a compiler that checks enum switches can point at a kind added
    // later; this return covers a value outside the list.
    return {};
}

// Wording for the same log line: three selected pictures waiting give "compress(3, scoped: true)".
// With nothing to do, count and scope are left out.
QString actionName(const AppModelSaving::PrimaryAction& action)
{
    const QString scoped = action.scoped ? QStringLiteral("true") : QStringLiteral("false");
    switch (action.kind) {
    case AppModelSaving::PrimaryAction::Kind::compress:
        return QStringLiteral("compress(%1, scoped: %2)").arg(action.count).arg(scoped);
    case AppModelSaving::PrimaryAction::Kind::save:
        return QStringLiteral("save(%1, scoped: %2)").arg(action.count).arg(scoped);
    case AppModelSaving::PrimaryAction::Kind::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

// What a save did, as one line; none when it did nothing worth a word. With `into`, the files
// written are said to have gone into that folder.
std::optional<QString> saveNotice(const SaveOutcome& outcome, const std::optional<QString>& into)
{
    // Each part is added only when its count calls for it, so an outcome with all counts at zero
    // leaves the list empty and gives no notice.
    QStringList parts;
    if (outcome.written >= 1)
        parts.append(QStringLiteral("Saved ") + countedNoun(outcome.written, QStringLiteral("file"))
                     + (into ? QStringLiteral(" into ") + FilePaths::lastComponent(*into) : QString()));
    // keptOriginal takes in the animated files, which have a part of their own below, so they are
    // subtracted here: 3 kept with 1 animated gives 2 in this part and 1 in the next.
    if (const int kept = outcome.keptOriginal - outcome.keptAnimated; kept > 0)
        parts.append(QStringLiteral("kept ") + countedNoun(kept, QStringLiteral("original")) + QStringLiteral(" (already smallest)"));
    if (outcome.keptAnimated > 0)
        parts.append(QStringLiteral("kept ") + countedNoun(outcome.keptAnimated, QStringLiteral("animated file")) + QStringLiteral(" whole"));
    if (outcome.skipped > 0)
        parts.append(QStringLiteral("%1 had nothing to save, so compress %2 again")
                         .arg(outcome.skipped)
                         .arg(outcome.skipped == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    // A single earlier file is named; from two on, only their number is told, which keeps the line
    // short.
    if (outcome.earlierUnderPlainName.size() == 1)
        parts.append(QStringLiteral("an earlier ") + outcome.earlierUnderPlainName.first() + QStringLiteral(" is still there"));
    else if (outcome.earlierUnderPlainName.size() >= 2)
        parts.append(QStringLiteral("%1 earlier files are still there under their plain names").arg(outcome.earlierUnderPlainName.size()));
    if (outcome.renamed > 0) {
        // Beside new files put into a folder, the renamed ones are told apart: they stayed where
        // they were saved before.
        const bool besideNewFiles = outcome.written + outcome.keptOriginal > 0;
        // With 2 files written and 1 renamed, the renamed one is called an "earlier file"; with
        // nothing written or kept, it is plainly a "file".
        QString part = QStringLiteral("renamed ")
                     + countedNoun(outcome.renamed, besideNewFiles ? QStringLiteral("earlier file") : QStringLiteral("file"));
        // A folder given by the outcome wins over "in place". With neither a folder nor new files,
        // the part says only that files were renamed.
        if (outcome.renamedInto)
            part += QStringLiteral(" into ") + *outcome.renamedInto;
        else if (besideNewFiles)
            part += QStringLiteral(" in place");
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    // The parts are not empty here, so there is a first character to raise. It is raised after the
    // join because any part may come first; a digit, as in "2 had nothing to save", stays as it
    // is.
    QString line = parts.join(QStringLiteral(" · ")) + QLatin1Char('.');
    line[0] = line[0].toUpper();
    return line;
}

} // namespace

// Picks one action in a fixed order: compress while anything waits, then save what is ready, then
// save names alone. With 2 queued and 5 ready pictures the answer is compress with a count of 2;
// the 5 are offered only once nothing waits. The count is that of the chosen action, not of all
// the work left.
AppModelSaving::PrimaryAction AppModelSaving::primaryAction() const
{
    MainThread::require("AppModelSaving::primaryAction");
    // An empty scope stands for the whole batch, not for no pictures.
    const QSet<int> ids = model().selecting().scopeIDs();
    const bool scoped = !ids.isEmpty();
    const BatchSnapshot& snapshot = model().snapshot();
    int waiting = 0;
    int ready = 0;
    int renaming = 0;
    if (!scoped && snapshot.renamePending.isEmpty()) {
        // The whole batch without renames waiting: the snapshot's own tally, not a pass.
        waiting = snapshot.queuedCount() + snapshot.cancelledCount();
        ready = snapshot.readyCount();
    } else {
        for (const BatchItem& item : snapshot.items) {
            if (scoped && !ids.contains(item.id))
                continue;
            // A cancelled picture counts as waiting just as a queued one does, so the button
            // offers to compress it. Processing, saved and failed pictures add to neither count.
            if (item.status.is(ItemStatus::Kind::queued) || item.status.is(ItemStatus::Kind::cancelled))
                ++waiting;
            else if (item.status.is(ItemStatus::Kind::ready))
                ++ready;
            // Counted apart from the status, so a ready picture with a new name is in both counts.
            // They are never added together: the ready count is returned first.
            if (snapshot.renamePending.contains(item.id))
                ++renaming;
        }
    }
    if (waiting > 0)
        return PrimaryAction::compress(waiting, scoped);
    if (ready > 0)
        return PrimaryAction::save(ready, scoped);
    // Reached only when nothing waits and nothing is ready, so a batch whose files are all saved
    // can still offer a save for its new names.
    if (renaming > 0)
        return PrimaryAction::save(renaming, scoped);
    return PrimaryAction::nothing();
}

QString AppModelSaving::primaryActionTitle() const
{
    return titleOf(primaryAction());
}

QString AppModelSaving::primaryActionSpokenTitle() const
{
    return spokenTitleOf(primaryAction());
}

// The visible title tells the scope but not the count; spokenTitleOf does the reverse.
QString AppModelSaving::titleOf(const PrimaryAction& action)
{
    switch (action.kind) {
    case PrimaryAction::Kind::compress:
        return action.scoped ? QStringLiteral("Compress selected") : QStringLiteral("Compress images");
    case PrimaryAction::Kind::save:
        return action.scoped ? QStringLiteral("Save selected") : QStringLiteral("Save images");
    case PrimaryAction::Kind::nothing:
        break;
    }
    return QStringLiteral("Save");
}

// For 3 selected pictures waiting, the button reads "Compress selected" while the spoken title
// gives the number 3 and leaves out that they are selected.
QString AppModelSaving::spokenTitleOf(const PrimaryAction& action)
{
    switch (action.kind) {
    case PrimaryAction::Kind::compress:
        return QStringLiteral("Compress ") + countedNoun(action.count, QStringLiteral("image"));
    case PrimaryAction::Kind::save:
        return QStringLiteral("Save ") + countedNoun(action.count, QStringLiteral("image"));
    case PrimaryAction::Kind::nothing:
        break;
    }
    return QStringLiteral("Save");
}

// Scope and action are taken before endAdjusting, so whatever ending the adjustment changes in the
// model does not alter which action this press runs.
void AppModelSaving::performPrimaryAction()
{
    MainThread::require("AppModelSaving::performPrimaryAction");
    const QSet<int> ids = model().selecting().scopeIDs();
    const PrimaryAction action = primaryAction();
    if (model().settingsEditing().isAdjusting())
        model().settingsEditing().endAdjusting();

    // Read after endAdjusting, while the action in the same log line was chosen before it.
    QStringList statuses;
    for (const BatchItem& item : std::as_const(model().snapshot().items))
        statuses.append(statusName(item.status));
    qCInfo(primaryActionLog).noquote()
        << QStringLiteral("primary action: %1 · scope %2 · items %3 · ready %4 · saved %5 · statuses %6")
               .arg(actionName(action))
               .arg(ids.size())
               .arg(model().snapshot().items.size())
               .arg(model().snapshot().readyCount())
               .arg(model().snapshot().savedCount())
               .arg(statuses.join(QLatin1Char(',')));

    switch (action.kind) {
    case PrimaryAction::Kind::nothing:
        // The empty batch must be tested first: its 0 saved pictures equal its 0 items, and the
        // next test would say that everything is saved. A batch of 3 with 2 saved and 1 processing
        // falls through to the last message.
        if (model().snapshot().items.isEmpty())
            model().post(QStringLiteral("Nothing to do. Drop some images first."));
        else if (model().snapshot().savedCount() == model().snapshot().items.size())
            model().post(QStringLiteral("Everything is already saved."));
        else
            model().post(QStringLiteral("Nothing to do. Compress some images first."));
        return;
    case PrimaryAction::Kind::save:
        // On the next turn, so that the press ends before a modal folder panel opens.
        QTimer::singleShot(0, this, [this, scoped = !ids.isEmpty()] {
            // Whether there was a scope is remembered from the press, but the selection itself is
            // read now. If it was emptied in between, saveSelected gets an empty set and says so,
            // rather than the whole batch being saved.
            if (scoped)
                saveSelected(model().selecting().scopeIDs());
            else
                saveAll();
        });
        return;
    case PrimaryAction::Kind::compress: {
        // Pictures the user now asks to compress leave the looked-at-only set. Without a scope the
        // set is cleared; with one, only its own pictures go: {1, 2, 3} with scope {2} leaves {1,
        // 3}.
        if (ids.isEmpty()) {
            model().measuring().setLookedAtOnly({});
        } else {
            QSet<int> lookedAt = model().measuring().lookedAtOnly();
            lookedAt.subtract(ids);
            model().measuring().setLookedAtOnly(std::move(lookedAt));
        }
        // No set at all means the whole batch to the engine, so an empty scope must not be passed
        // on as an empty set. The count the engine answers with is not used here.
        const std::optional<QSet<int>> queued = ids.isEmpty() ? std::nullopt : std::optional<QSet<int>>(ids);
        model().afterEngine(model().engine()->queue(queued), [](int) {});
        return;
    }
    }
}

// An empty set stops here with a notice, so that saveInto is not started, and no folder asked for,
// on behalf of no pictures.
void AppModelSaving::saveSelected(const QSet<int>& ids)
{
    MainThread::require("AppModelSaving::saveSelected");
    if (ids.isEmpty()) {
        model().post(QStringLiteral("Nothing selected to save."));
        return;
    }
    saveInto(ids);
}

// The missing set is what stands for the whole batch in saveInto and the methods it calls.
void AppModelSaving::saveAll()
{
    MainThread::require("AppModelSaving::saveAll");
    saveInto(std::nullopt);
}

void AppModelSaving::saveInto(const std::optional<QSet<int>>& ids)
{
    MainThread::require("AppModelSaving::saveInto");
    // A second press while the folder panel is open or the engine still writes starts nothing:
    // the files would be written, or renamed, twice.
    if (m_isSaving)
        return;
    // Set before the folder is asked for, since a modal panel runs its own event loop, in which
    // another press can arrive. Each way out below has to clear it again, or the check above would
    // turn away every later save.
    setIsSaving(true);
    // Files saved before keep their folders when only their names change: such a save asks for
    // no folder, and no folder becomes the fixed or a recent one by it.
    if (!writesNewFiles(ids)) {
        // The engine is given no folder here, and the history gets no entry, as that is written in
        // saveResults.
        ThenOn::then(model().engine()->renameSaved(ids), this, [this](const SaveOutcome& outcome) {
            setIsSaving(false);
            reportSave(outcome);
        });
        return;
    }
    const std::optional<QString> folder = m_chooseDestination ? m_chooseDestination() : std::nullopt;
    // No chooser, no folder chosen and a watched folder all end the save here. Only the last one
    // gives a notice, posted by the check itself.
    if (!folder || !refuseWatchFolderDestination(*folder)) {
        setIsSaving(false);
        return;
    }
    ThenOn::then(saveResults(ids, *folder), this, [this](const SaveOutcome& outcome) {
        // Cleared before the report, so whoever reacts to the notice or the trouble finds the save
        // over.
        setIsSaving(false);
        reportSave(outcome);
    });
}

// Ready pictures alone call for a folder. One ready picture beside two with new names gives true,
// and the folder is asked for; the two alone give false and go through renameSaved.
bool AppModelSaving::writesNewFiles(const std::optional<QSet<int>>& ids) const
{
    if (!ids)
        return model().snapshot().readyCount() > 0;
    return std::any_of(model().snapshot().items.cbegin(), model().snapshot().items.cend(), [&ids](const BatchItem& item) {
        return ids->contains(item.id) && item.status.is(ItemStatus::Kind::ready);
    });
}

// Counts each picture once even when it is both ready and waiting for a new name: ready {1, 2} and
// renames {2, 3} give 3. primaryAction would show 2 for the same batch, as it counts the ready
// ones only.
int AppModelSaving::savableCount(const std::optional<QSet<int>>& ids) const
{
    MainThread::require("AppModelSaving::savableCount");
    // The whole batch without renames waiting: the snapshot's own tally of ready pictures.
    if (!ids && model().snapshot().renamePending.isEmpty())
        return model().snapshot().readyCount();
    return int(std::count_if(
            model().snapshot().items.cbegin(), model().snapshot().items.cend(), [&](const BatchItem& item) {
                if (ids && !ids->contains(item.id))
                    return false;
                return item.status.is(ItemStatus::Kind::ready) || model().snapshot().renamePending.contains(item.id);
            }));
}

// Saves into a folder the caller has already settled on and records the result in the history.
// Telling the user is left to the caller, which passes the future's outcome to reportSave.
QFuture<SaveOutcome> AppModelSaving::saveResults(const std::optional<QSet<int>>& ids, const QString& folder)
{
    MainThread::require("AppModelSaving::saveResults");
    // Each save holds its own access: with one shared holder, the first save to return would end
    // the access of another still writing.
    auto access = std::make_shared<ScopedAccess>();
    access->begin(folder);
    // Shared with the engine's callback, which keeps it alive until the answer comes: a QPromise
    // destroyed before it is finished cancels its future, and the caller's report would have no
    // outcome to show.
    auto promise = std::make_shared<QPromise<SaveOutcome>>();
    promise->start();
    const bool keepStructure = DropPrefs::keepFolderStructure(model().defaults());
    model().afterEngine(model().engine()->save(ids, folder, keepStructure),
                        [this, access, promise, folder](const SaveOutcome& outcome) {
                            // The folder access has to last until the engine has finished writing,
                            // so it ends in the answer and not when this method returns.
                            access->endAll();
                            // Originals kept as they were count as saved files too: 4 written and
                            // 1 kept are recorded as 5.
                            model().history().record(outcome.written + outcome.keptOriginal, outcome.originalBytes,
                                                     outcome.resultBytes, FilePaths::lastComponent(folder),
                                                     QDateTime::currentDateTime());
                            // The result goes in before finish, since a finished promise takes no
                            // more results.
                            promise->addResult(outcome);
                            promise->finish();
                        });
    return promise->future();
}

// The trouble is set first because the test after it reads the model's trouble: an empty outcome
// that brings a trouble must not be announced as "already saved". A trouble still standing from
// before holds that message back as well.
void AppModelSaving::reportSave(const SaveOutcome& outcome, const std::optional<QString>& into)
{
    MainThread::require("AppModelSaving::reportSave");
    if (const std::optional<Trouble> trouble = outcome.trouble())
        model().setTrouble(trouble);
    if (outcome.isEmpty() && !model().trouble()) {
        model().post(QStringLiteral("Nothing to save. These images are already saved."));
        return;
    }
    // saveNotice may return none, and that is passed on to post as it is.
    model().post(saveNotice(outcome, into));
}

// True means the folder may be used. On false the reason has already been posted, so a caller only
// has to stop.
bool AppModelSaving::refuseWatchFolderDestination(const QString& folder)
{
    MainThread::require("AppModelSaving::refuseWatchFolderDestination");
    // Loaded from the store on each check, so a folder that began to be watched since the last
    // save is taken into account.
    QStringList watched;
    for (const WatchFolder& watch : model().watchStore()->load().folders)
        watched.append(watch.folder);
    const std::optional<QString> holder = WatchFolderRules::watchedFolder(folder, watched);
    if (!holder)
        return true;
    model().post(WatchFolderRules::watchFolderMessage(*holder));
    return false;
}

// The fixed folder, when there is one, is used without a panel; otherwise the user is asked. None
// means that no folder was chosen, and then nothing is recorded.
std::optional<QString> AppModelSaving::pickDestination()
{
    MainThread::require("AppModelSaving::pickDestination");
    std::optional<QString> folder = SaveLocation::fixedFolder(model().defaults());
    if (!folder)
        folder = chooseSaveLocation();
    if (!folder)
        return std::nullopt;
    // Remembered at once, before the watch-folder check: a refused folder is still a recent one.
    RecentDestinations::record(*folder, model().defaults(), QDateTime::currentDateTimeUtc());
    return folder;
}

std::optional<QString> AppModelSaving::chooseSaveLocation()
{
    MainThread::require("AppModelSaving::chooseSaveLocation");
    if (!model().m_services.dialogs)
        return std::nullopt;
    DefaultsStore& store = model().defaults();
    const std::optional<QString> storedPath = store.stringValue(QStringLiteral("saveLocationPath"));
    // The box starts ticked in fixed mode and also when no folder was ever stored. With a stored
    // folder and the mode at "ask", it starts unticked.
    const bool ticked = SaveLocation::mode(store) == SaveLocation::Mode::fixed || !storedPath || storedPath->isEmpty();
    const std::optional<ModelDialogs::FolderChoice> choice =
        model().m_services.dialogs->chooseSaveFolder(SaveLocation::refreshedURL(store), ticked);
    // A cancelled panel leaves the stored location, bookmark and mode untouched.
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    storeSaveLocation(*choice);
    return choice->path;
}

void AppModelSaving::storeSaveLocation(const ModelDialogs::FolderChoice& choice)
{
    DefaultsStore& store = model().defaults();
    store.setString(QStringLiteral("saveLocationPath"), choice.path);
    // The path was stored just above, so for a folder that is to be used from now on an old
    // bookmark cannot stay when no new one could be made: it would belong to the earlier folder.
    const std::optional<QByteArray> bookmark = SecurityScope::bookmark(choice.path);
    if (bookmark)
        store.setData(QStringLiteral("saveLocationBookmark"), *bookmark);
    else if (choice.alwaysSaveHere)
        store.remove(QStringLiteral("saveLocationBookmark"));
    // Unticked means ask next time, starting in this folder: a mode left at "fixed" (its folder
    // gone, hence this panel) would save every later batch here without a word.
    store.setString(QStringLiteral("saveLocationMode"),
                    choice.alwaysSaveHere ? QStringLiteral("fixed") : QStringLiteral("ask"));
}

void AppModelSaving::saveElsewhere(int id)
{
    MainThread::require("AppModelSaving::saveElsewhere");
    // On the next turn, so that the block's press ends before the modal panel opens.
    QTimer::singleShot(0, this, [this, id] {
        const std::optional<BatchItem> picture = model().item(id);
        // Looked up when the turn comes, since the picture may have been removed, or saved after
        // all, after the press.
        if (!picture || !picture->saveFailure || !model().m_services.dialogs)
            return;
        // Where it failed, unless that folder has gone since; then where saves start.
        const QString failedIn = picture->saveFailure->folder;
        // If the folder that failed was on a drive since unplugged, isDir is false and the panel
        // opens at the stored save location instead.
        const std::optional<QString> start =
            QFileInfo(failedIn).isDir() ? std::optional<QString>(failedIn) : SaveLocation::refreshedURL(model().defaults());
        const std::optional<ModelDialogs::FolderChoice> choice = model().m_services.dialogs->chooseSaveFolder(start, false);
        if (!choice || choice->path.isEmpty())
            return;
        // An unticked choice serves this picture only, so the stored location and mode stay as
        // they were.
        if (choice->alwaysSaveHere)
            storeSaveLocation(*choice);
        RecentDestinations::record(choice->path, model().defaults(), QDateTime::currentDateTimeUtc());
        if (!refuseWatchFolderDestination(choice->path))
            return;
        // Read after the panel: a picture removed or saved meanwhile is not saved again.
        const std::optional<BatchItem> still = model().item(id);
        if (!still || !still->saveFailure)
            return;
        // The folder is copied into the callback because the choice is gone by the time the engine
        // answers. Passing it to reportSave makes the notice name where the file went.
        ThenOn::then(saveResults(QSet<int>{id}, choice->path), this,
                     [this, folder = choice->path](const SaveOutcome& outcome) { reportSave(outcome, folder); });
    });
}

// Groups the pictures with a failed save by the folder that failed, in the order the folders first
// turn up in the batch. Pictures 1, 2 and 3 failing in A, B and A give A with {1, 3}, then B with
// {2}.
QList<std::pair<QString, QSet<int>>> AppModelSaving::unsavedByFolder() const
{
    QList<std::pair<QString, QSet<int>>> groups;
    for (const BatchItem& item : model().snapshot().items) {
        if (!item.saveFailure)
            continue;
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto& g) { return g.first == item.saveFailure->folder; });
        if (group != groups.end())
            group->second.insert(item.id);
        else
            groups.append({item.saveFailure->folder, {item.id}});
    }
    return groups;
}

void AppModelSaving::saveUnsavedElsewhere()
{
    // The panel of every save, not the fixed folder: that folder may be the one that refused.
    const std::optional<QString> folder = chooseSaveLocation();
    if (!folder)
        return;
    RecentDestinations::record(*folder, model().defaults(), QDateTime::currentDateTimeUtc());
    if (!refuseWatchFolderDestination(*folder))
        return;
    // Read after the panel: a picture removed meanwhile is not saved.
    QSet<int> ids;
    // One folder now takes them all, so the groups are merged into a single save with a single
    // notice.
    for (const auto& group : unsavedByFolder())
        ids.unite(group.second);
    ThenOn::then(saveResults(ids, *folder), this, [this](const SaveOutcome& outcome) { reportSave(outcome); });
}

// Sends each group back to the folder where it failed, without a panel. Each folder is a save of
// its own, so two folders bring two outcomes and two reports.
void AppModelSaving::saveUnsavedAgain()
{
    for (const auto& [folder, ids] : unsavedByFolder())
        ThenOn::then(saveResults(ids, folder), this, [this](const SaveOutcome& outcome) { reportSave(outcome); });
}

void AppModelSaving::performTroubleAction(Trouble::Action action)
{
    MainThread::require("AppModelSaving::performTroubleAction");
    // The picture the failure block shows; a copy, since removing it changes the batch.
    const BatchItem* shownFailed = model().pictures().failedItemInView();
    const std::optional<BatchItem> failed = shownFailed ? std::optional<BatchItem>(*shownFailed) : std::nullopt;
    // Used only by the Finder case, when no failed picture is in view. It stays valid there
    // because nothing before it changes the batch.
    const auto firstUnsaved = std::find_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(),
                                           [](const BatchItem& item) { return item.saveFailure.has_value(); });
    switch (action) {
    case Trouble::Action::chooseAnotherFolder:
        // Cleared before the new save starts, because reportSave would otherwise find the old
        // trouble standing when it judges an empty outcome.
        model().setTrouble(std::nullopt);
        // On the next turn, so that the banner's press ends, and the banner goes, before the
        // modal panel opens.
        QTimer::singleShot(0, this, [this] { saveUnsavedElsewhere(); });
        return;
    case Trouble::Action::showInFinder:
        // From the most telling picture to the least: the failed one in view, the first whose save
        // failed, then the first in the batch. An empty batch reveals nothing.
        if (failed)
            revealSources({*failed});
        else if (firstUnsaved != model().snapshot().items.cend())
            revealSources({*firstUnsaved});
        else if (!model().snapshot().items.isEmpty())
            revealSources({model().snapshot().items.first()});
        return;
    case Trouble::Action::tryTheRest:
    case Trouble::Action::tryAgain:
        model().setTrouble(std::nullopt);
        // Two kinds of failure are tried again: pictures with a failed status go back to the
        // engine one by one, while those whose save failed are written again by saveUnsavedAgain.
        for (const BatchItem& item : std::as_const(model().snapshot().items)) {
            if (item.status.is(ItemStatus::Kind::failed))
                model().afterEngine(model().engine()->retry(item.id), [] {});
        }
        saveUnsavedAgain();
        return;
    case Trouble::Action::removeFromQueue:
        if (failed)
            model().pictures().removeItem(failed->id);
        return;
    case Trouble::Action::locate:
        // The picture that cannot be found leaves the batch, and the open panel lets the user add
        // it from where it is now. With no failed picture in view, only the panel is asked for.
        if (failed)
            model().pictures().removeItem(failed->id);
        model().requestOpenPanel();
        return;
    }
}

// Shows the originals even for a saved picture, unlike revealInFinder, because a trouble concerns
// the source file.
void AppModelSaving::revealSources(const QList<BatchItem>& items)
{
    QStringList paths;
    for (const BatchItem& item : items)
        paths.append(item.sourceURL);
    if (!paths.isEmpty() && model().m_services.fileReveal)
        model().m_services.fileReveal->reveal(paths);
}

void AppModelSaving::revealInFinder(const QList<BatchItem>& items)
{
    MainThread::require("AppModelSaving::revealInFinder");
    QStringList paths;
    for (const BatchItem& item : items)
        paths.append(item.outputURL.value_or(item.sourceURL));
    if (!paths.isEmpty() && model().m_services.fileReveal)
        model().m_services.fileReveal->reveal(paths);
}

QStringList AppModelSaving::savedOutputURLs() const
{
    MainThread::require("AppModelSaving::savedOutputURLs");
    QStringList paths;
    for (const BatchItem& item : model().snapshot().items) {
        // Both tests are needed: a saved picture without an output path is left out, so the list
        // can be shorter than the number of saved pictures.
        if (item.status.is(ItemStatus::Kind::saved) && item.outputURL)
            paths.append(*item.outputURL);
    }
    return paths;
}

// ---- Stored properties ----

void AppModelSaving::setChooseDestination(DestinationChooser value)
{
    MainThread::require("AppModelSaving::setChooseDestination");
    // A closure has no equality: every assignment is a change.
    m_chooseDestination = std::move(value);
    // Emitted after the chooser is stored, so a directly connected slot already reads the new one.
    emit chooseDestinationChanged();
}

// saveInto sets and clears the flag through here and not by writing the field, so that the change
// signal goes with it.
void AppModelSaving::setIsSaving(bool value)
{
    assign(m_isSaving, std::move(value), &AppModelSaving::isSavingChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelSaving.cpp"
