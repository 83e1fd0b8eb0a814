// The main button and the save flow: choosing what the button does, asking for a folder, refusing
// a watched one, asking the engine to save and turning its outcome into a notice or a trouble.

#include "BrevixUI/AppModel/AppModel.h"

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
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(primaryActionLog, "primary-action")

namespace {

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
    return {};
}

QString actionName(const AppModel::PrimaryAction& action)
{
    const QString scoped = action.scoped ? QStringLiteral("true") : QStringLiteral("false");
    switch (action.kind) {
    case AppModel::PrimaryAction::Kind::compress:
        return QStringLiteral("compress(%1, scoped: %2)").arg(action.count).arg(scoped);
    case AppModel::PrimaryAction::Kind::save:
        return QStringLiteral("save(%1, scoped: %2)").arg(action.count).arg(scoped);
    case AppModel::PrimaryAction::Kind::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

// What a save did, as one line; none when it did nothing worth a word.
std::optional<QString> saveNotice(const SaveOutcome& outcome)
{
    QStringList parts;
    if (outcome.written >= 1)
        parts.append(QStringLiteral("Saved ") + countedNoun(outcome.written, QStringLiteral("file")));
    if (const int kept = outcome.keptOriginal - outcome.keptAnimated; kept > 0)
        parts.append(QStringLiteral("kept ") + countedNoun(kept, QStringLiteral("original")) + QStringLiteral(" (already smallest)"));
    if (outcome.keptAnimated > 0)
        parts.append(QStringLiteral("kept ") + countedNoun(outcome.keptAnimated, QStringLiteral("animated file")) + QStringLiteral(" whole"));
    if (outcome.skipped > 0)
        parts.append(QStringLiteral("%1 had nothing to save, so compress %2 again")
                         .arg(outcome.skipped)
                         .arg(outcome.skipped == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    if (outcome.earlierUnderPlainName.size() == 1)
        parts.append(QStringLiteral("an earlier ") + outcome.earlierUnderPlainName.first() + QStringLiteral(" is still there"));
    else if (outcome.earlierUnderPlainName.size() >= 2)
        parts.append(QStringLiteral("%1 earlier files are still there under their plain names").arg(outcome.earlierUnderPlainName.size()));
    if (outcome.renamed > 0) {
        QString part = QStringLiteral("renamed ") + countedNoun(outcome.renamed, QStringLiteral("file"));
        if (outcome.renamedInto)
            part += QStringLiteral(" into ") + *outcome.renamedInto;
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    QString line = parts.join(QStringLiteral(" · ")) + QLatin1Char('.');
    line[0] = line[0].toUpper();
    return line;
}

} // namespace

AppModel::PrimaryAction AppModel::primaryAction() const
{
    MainThread::require("AppModel::primaryAction");
    const QSet<int> ids = scopeIDs();
    const bool scoped = !ids.isEmpty();
    int waiting = 0;
    int ready = 0;
    int renaming = 0;
    for (const BatchItem& item : m_snapshot.items) {
        if (scoped && !ids.contains(item.id))
            continue;
        if (item.status.is(ItemStatus::Kind::queued) || item.status.is(ItemStatus::Kind::cancelled))
            ++waiting;
        else if (item.status.is(ItemStatus::Kind::ready))
            ++ready;
        if (m_snapshot.renamePending.contains(item.id))
            ++renaming;
    }
    if (waiting > 0)
        return PrimaryAction::compress(waiting, scoped);
    if (ready > 0)
        return PrimaryAction::save(ready, scoped);
    if (renaming > 0)
        return PrimaryAction::save(renaming, scoped);
    return PrimaryAction::nothing();
}

QString AppModel::primaryActionTitle() const
{
    const PrimaryAction action = primaryAction();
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

QString AppModel::primaryActionSpokenTitle() const
{
    const PrimaryAction action = primaryAction();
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

void AppModel::performPrimaryAction()
{
    MainThread::require("AppModel::performPrimaryAction");
    const QSet<int> ids = scopeIDs();
    const PrimaryAction action = primaryAction();
    if (m_isAdjusting)
        endAdjusting();

    QStringList statuses;
    for (const BatchItem& item : std::as_const(m_snapshot.items))
        statuses.append(statusName(item.status));
    qCInfo(primaryActionLog).noquote()
        << QStringLiteral("primary action: %1 · scope %2 · items %3 · ready %4 · saved %5 · statuses %6")
               .arg(actionName(action))
               .arg(ids.size())
               .arg(m_snapshot.items.size())
               .arg(m_snapshot.readyCount())
               .arg(m_snapshot.savedCount())
               .arg(statuses.join(QLatin1Char(',')));

    switch (action.kind) {
    case PrimaryAction::Kind::nothing:
        if (m_snapshot.items.isEmpty())
            post(QStringLiteral("Nothing to do. Drop some images first."));
        else if (m_snapshot.savedCount() == m_snapshot.items.size())
            post(QStringLiteral("Everything is already saved."));
        else
            post(QStringLiteral("Nothing to do. Compress some images first."));
        return;
    case PrimaryAction::Kind::save:
        // On the next turn, so that the press ends before a modal folder panel opens.
        QTimer::singleShot(0, this, [this, scoped = !ids.isEmpty()] {
            if (scoped)
                saveSelected(scopeIDs());
            else
                saveAll();
        });
        return;
    case PrimaryAction::Kind::compress: {
        if (ids.isEmpty()) {
            setLookedAtOnly({});
        } else {
            QSet<int> lookedAt = m_lookedAtOnly;
            lookedAt.subtract(ids);
            setLookedAtOnly(std::move(lookedAt));
        }
        const std::optional<QSet<int>> queued = ids.isEmpty() ? std::nullopt : std::optional<QSet<int>>(ids);
        afterEngine(m_engine->queue(queued), [](int) {});
        return;
    }
    }
}

void AppModel::saveSelected(const QSet<int>& ids)
{
    MainThread::require("AppModel::saveSelected");
    if (ids.isEmpty()) {
        post(QStringLiteral("Nothing selected to save."));
        return;
    }
    saveInto(ids);
}

void AppModel::saveAll()
{
    MainThread::require("AppModel::saveAll");
    saveInto(std::nullopt);
}

void AppModel::saveInto(const std::optional<QSet<int>>& ids)
{
    MainThread::require("AppModel::saveInto");
    // A second press while the folder panel is open or the engine still writes starts nothing:
    // the files would be written, or renamed, twice.
    if (m_isSaving)
        return;
    setIsSaving(true);
    const std::optional<QString> folder = m_chooseDestination ? m_chooseDestination() : std::nullopt;
    if (!folder || !refuseWatchFolderDestination(*folder)) {
        setIsSaving(false);
        return;
    }
    ThenOn::then(saveResults(ids, *folder), this, [this](const SaveOutcome& outcome) {
        setIsSaving(false);
        reportSave(outcome);
    });
}

int AppModel::savableCount(const std::optional<QSet<int>>& ids) const
{
    MainThread::require("AppModel::savableCount");
    return int(std::count_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [&](const BatchItem& item) {
        if (ids && !ids->contains(item.id))
            return false;
        return item.status.is(ItemStatus::Kind::ready) || m_snapshot.renamePending.contains(item.id);
    }));
}

QFuture<SaveOutcome> AppModel::saveResults(const std::optional<QSet<int>>& ids, const QString& folder)
{
    MainThread::require("AppModel::saveResults");
    // Each save holds its own access: with one shared holder, the first save to return would end
    // the access of another still writing.
    auto access = std::make_shared<ScopedAccess>();
    access->begin(folder);
    auto promise = std::make_shared<QPromise<SaveOutcome>>();
    promise->start();
    const bool keepStructure = DropPrefs::keepFolderStructure(defaults());
    afterEngine(m_engine->save(ids, folder, keepStructure), [this, access, promise, folder](const SaveOutcome& outcome) {
        access->endAll();
        m_history.record(outcome.written + outcome.keptOriginal, outcome.originalBytes, outcome.resultBytes,
                         FilePaths::lastComponent(folder), QDateTime::currentDateTime());
        promise->addResult(outcome);
        promise->finish();
    });
    return promise->future();
}

void AppModel::reportSave(const SaveOutcome& outcome)
{
    MainThread::require("AppModel::reportSave");
    if (const std::optional<Trouble> trouble = outcome.trouble())
        setTrouble(trouble);
    if (outcome.isEmpty() && !m_trouble) {
        post(QStringLiteral("Nothing to save. These images are already saved."));
        return;
    }
    post(saveNotice(outcome));
}

bool AppModel::refuseWatchFolderDestination(const QString& folder)
{
    MainThread::require("AppModel::refuseWatchFolderDestination");
    QStringList watched;
    for (const WatchFolder& watch : m_watchStore->load().folders)
        watched.append(watch.folder);
    const std::optional<QString> holder = WatchFolderRules::watchedFolder(folder, watched);
    if (!holder)
        return true;
    post(WatchFolderRules::watchFolderMessage(*holder));
    return false;
}

std::optional<QString> AppModel::pickDestination()
{
    MainThread::require("AppModel::pickDestination");
    std::optional<QString> folder = SaveLocation::fixedFolder(defaults());
    if (!folder)
        folder = chooseSaveLocation();
    if (!folder)
        return std::nullopt;
    // Remembered at once, before the watch-folder check: a refused folder is still a recent one.
    RecentDestinations::record(*folder, defaults(), QDateTime::currentDateTimeUtc());
    return folder;
}

std::optional<QString> AppModel::chooseSaveLocation()
{
    MainThread::require("AppModel::chooseSaveLocation");
    if (!m_services.dialogs)
        return std::nullopt;
    DefaultsStore& store = defaults();
    const std::optional<QString> storedPath = store.stringValue(QStringLiteral("saveLocationPath"));
    const bool ticked = SaveLocation::mode(store) == SaveLocation::Mode::fixed || !storedPath || storedPath->isEmpty();
    const std::optional<ModelDialogs::FolderChoice> choice =
        m_services.dialogs->chooseSaveFolder(SaveLocation::refreshedURL(store), ticked);
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    store.setString(QStringLiteral("saveLocationPath"), choice->path);
    const std::optional<QByteArray> bookmark = SecurityScope::bookmark(choice->path);
    if (bookmark)
        store.setData(QStringLiteral("saveLocationBookmark"), *bookmark);
    else if (choice->alwaysSaveHere)
        store.remove(QStringLiteral("saveLocationBookmark"));
    // Unticked means ask next time, starting in this folder: a mode left at "fixed" (its folder
    // gone, hence this panel) would save every later batch here without a word.
    store.setString(QStringLiteral("saveLocationMode"),
                    choice->alwaysSaveHere ? QStringLiteral("fixed") : QStringLiteral("ask"));
    return choice->path;
}

QList<std::pair<QString, QSet<int>>> AppModel::unsavedByFolder() const
{
    QList<std::pair<QString, QSet<int>>> groups;
    for (const BatchItem& item : m_snapshot.items) {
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

void AppModel::saveUnsavedElsewhere()
{
    // The panel of every save, not the fixed folder: that folder may be the one that refused.
    const std::optional<QString> folder = chooseSaveLocation();
    if (!folder)
        return;
    RecentDestinations::record(*folder, defaults(), QDateTime::currentDateTimeUtc());
    if (!refuseWatchFolderDestination(*folder))
        return;
    // Read after the panel: a picture removed meanwhile is not saved.
    QSet<int> ids;
    for (const auto& group : unsavedByFolder())
        ids.unite(group.second);
    ThenOn::then(saveResults(ids, *folder), this, [this](const SaveOutcome& outcome) { reportSave(outcome); });
}

void AppModel::saveUnsavedAgain()
{
    for (const auto& [folder, ids] : unsavedByFolder())
        ThenOn::then(saveResults(ids, folder), this, [this](const SaveOutcome& outcome) { reportSave(outcome); });
}

void AppModel::performTroubleAction(Trouble::Action action)
{
    MainThread::require("AppModel::performTroubleAction");
    // The picture the failure block shows; a copy, since removing it changes the batch.
    const BatchItem* shownFailed = failedItemInView();
    const std::optional<BatchItem> failed = shownFailed ? std::optional<BatchItem>(*shownFailed) : std::nullopt;
    const auto firstUnsaved = std::find_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(),
                                           [](const BatchItem& item) { return item.saveFailure.has_value(); });
    switch (action) {
    case Trouble::Action::chooseAnotherFolder:
        setTrouble(std::nullopt);
        // On the next turn, so that the banner's press ends, and the banner goes, before the
        // modal panel opens.
        QTimer::singleShot(0, this, [this] { saveUnsavedElsewhere(); });
        return;
    case Trouble::Action::showInFinder:
        if (failed)
            revealSources({*failed});
        else if (firstUnsaved != m_snapshot.items.cend())
            revealSources({*firstUnsaved});
        else if (!m_snapshot.items.isEmpty())
            revealSources({m_snapshot.items.first()});
        return;
    case Trouble::Action::tryTheRest:
    case Trouble::Action::tryAgain:
        setTrouble(std::nullopt);
        for (const BatchItem& item : std::as_const(m_snapshot.items)) {
            if (item.status.is(ItemStatus::Kind::failed))
                afterEngine(m_engine->retry(item.id), [] {});
        }
        saveUnsavedAgain();
        return;
    case Trouble::Action::removeFromQueue:
        if (failed)
            removeItem(failed->id);
        return;
    case Trouble::Action::locate:
        if (failed)
            removeItem(failed->id);
        requestOpenPanel();
        return;
    }
}

void AppModel::revealSources(const QList<BatchItem>& items)
{
    QStringList paths;
    for (const BatchItem& item : items)
        paths.append(item.sourceURL);
    if (!paths.isEmpty() && m_services.fileReveal)
        m_services.fileReveal->reveal(paths);
}

void AppModel::revealInFinder(const QList<BatchItem>& items)
{
    MainThread::require("AppModel::revealInFinder");
    QStringList paths;
    for (const BatchItem& item : items)
        paths.append(item.outputURL.value_or(item.sourceURL));
    if (!paths.isEmpty() && m_services.fileReveal)
        m_services.fileReveal->reveal(paths);
}

QStringList AppModel::savedOutputURLs() const
{
    MainThread::require("AppModel::savedOutputURLs");
    QStringList paths;
    for (const BatchItem& item : m_snapshot.items) {
        if (item.status.is(ItemStatus::Kind::saved) && item.outputURL)
            paths.append(*item.outputURL);
    }
    return paths;
}
