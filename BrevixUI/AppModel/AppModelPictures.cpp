// Pictures in and out of the batch: adding files and folders (drops, the open panel, the file
// manager, "--open", Paste), removing one picture or the selection, clearing the batch, and
// putting them back on Undo. The engine owns the batch; the model only asks and reports.

#include "BrevixUI/AppModel/AppModelPictures.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixUI/AppModel/CountedNoun.h"

#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/Input/DroppedItems.h"
#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Desktop/FileReveal.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/SecurityScope/ScopedAccess.h"
#include "Platform/Threads/ThenOn.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Where dropped files and folders are looked at: off the main thread, since a drop of thousands of
// files or of a deep folder (maybe on a network share) takes long to walk and test. One thread, so
// that two drops reach the batch in the order they came.
QThreadPool& dropReading()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// "a, b, c" or "a, b, c and 2 more".
QString namesWithTail(const QStringList& names)
{
    QString text = names.mid(0, 3).join(QStringLiteral(", "));
    if (names.size() > 3)
        text += QStringLiteral(" and %1 more").arg(names.size() - 3);
    return text;
}

// What a resolution found and skipped, or none when there is nothing to say.
std::optional<QString> resolvedNotice(const DroppedItems::Resolved& resolved)
{
    QStringList parts;
    if (resolved.foldersWalked >= 1) {
        parts.append((resolved.foldersWalked == 1 ? QStringLiteral("Folder") : QStringLiteral("Folders"))
                     + QStringLiteral(" added ") + countedNoun(resolved.images.size(), QStringLiteral("image")));
    }
    if (!resolved.skipped.isEmpty())
        parts.append(QStringLiteral("skipped ") + namesWithTail(resolved.skipped));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · ")) + QLatin1Char('.');
}

QString removedNotice(qsizetype count)
{
    return QStringLiteral("Removed ") + countedNoun(count, QStringLiteral("image")) + QLatin1Char('.');
}

QSet<int> idsOf(const QList<BatchItem>& items)
{
    QSet<int> ids;
    for (const BatchItem& item : items)
        ids.insert(item.id);
    return ids;
}

} // namespace

void AppModelPictures::add(const QList<QUrl>& urls)
{
    MainThread::require("AppModelPictures::add");
    QStringList files;
    files.reserve(urls.size());
    for (const QUrl& url : urls) {
        // Web addresses and other non-file URLs have nothing to compress.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    addFiles(files);
}

void AppModelPictures::addFiles(const QStringList& files)
{
    MainThread::require("AppModelPictures::addFiles");
    QStringList presets;
    QStringList paths;
    paths.reserve(files.size());
    for (const QString& path : files) {
        if (PresetFile::hasFileExtension(path))
            presets.append(path);
        else
            paths.append(path);
    }

    for (const QString& preset : std::as_const(presets))
        model().warnWhenImportFails(model().presets().importPreset(preset));
    if (paths.isEmpty())
        return;

    const bool lookInside = DropPrefs::lookInsideSubfolders(model().defaults());
    // Access to the files is asked for on the walk's thread too (one stat a path, thousands for a
    // large drop) and held for the life of the application: the engine reads these files long
    // after this call. The notice and the pictures follow on a later turn. The pictures reach the
    // engine even when the model has closed meanwhile, as they would have had the walk been
    // quick; only the notices are dropped then, and the access asked for ends at once.
    struct Walked
    {
        ScopedAccess::Grants grants;
        DroppedItems::Resolved resolved;
    };
    QPointer<AppModel> model(&this->model());
    const ScopedAccess::Gate gate = this->model().access().gate();
    QFuture<Walked> walk = QtConcurrent::run(&dropReading(), [paths, lookInside, gate] {
        return Walked{ScopedAccess::ask(gate, paths), DroppedItems::resolve(paths, lookInside)};
    });
    ThenOn::then(walk, QCoreApplication::instance(), [model, engine = this->model().engine(), gate](const Walked& walked) {
        if (model) {
            model->access().keep(walked.grants);
        } else {
            ScopedAccess(gate).keep(walked.grants);
        }
        const DroppedItems::Resolved& resolved = walked.resolved;
        if (const std::optional<QString> notice = resolvedNotice(resolved); notice && model)
            model->post(notice);
        if (resolved.images.isEmpty())
            return;
        QFuture<QStringList> added = engine->add(resolved.images, resolved.subpaths);
        if (!model)
            return;
        model->afterEngine(added, [model = model.data()](const QStringList& duplicates) {
            if (duplicates.isEmpty())
                return;
            model->post(QStringLiteral("Skipped ") + countedNoun(duplicates.size(), QStringLiteral("duplicate"))
                        + QStringLiteral(" (") + namesWithTail(duplicates) + QStringLiteral(")."));
        });
    });
}

void AppModelPictures::pasteFromClipboard()
{
    MainThread::require("AppModelPictures::pasteFromClipboard");
    if (!model().m_services.pasteboard) {
        model().post(QStringLiteral("There is no image on the clipboard."));
        return;
    }
    QList<QUrl> files;
    for (const QString& path : model().m_services.pasteboard->filePaths())
        files.append(QUrl::fromLocalFile(path));
    if (!files.isEmpty()) {
        add(files);
        return;
    }
    model().post(model().m_services.pasteboard->offersImage()
             ? QStringLiteral("Copy the image FILE (Ctrl+C in the file manager). A pasted picture has no file to "
                              "compress yet.")
             : QStringLiteral("There is no image on the clipboard."));
}

std::optional<QList<QUrl>> AppModelPictures::fileURLs(const QList<QVariant>& values)
{
    QList<QUrl> urls;
    for (const QVariant& value : values) {
        if (value.metaType() != QMetaType::fromType<QUrl>())
            return std::nullopt;
        urls.append(value.toUrl());
    }
    return urls;
}

void AppModelPictures::removeItem(int id)
{
    MainThread::require("AppModelPictures::removeItem");
    const std::optional<BatchItem> held = model().item(id);
    if (!held)
        return;
    // The copy carries the own settings the model holds: the published ones may not show a
    // choice still on its way to the engine, and the picture would come back without it.
    BatchItem copy = *held;
    copy.ownSettings = model().ownSettings().currentOwnSettings(*held);
    model().undoing().registerUndo(QStringLiteral("Remove"), [copy](AppModel& model) { model.pictures().restoreRemoved(copy); });
    model().afterEngine(model().engine()->remove(id), [this](const std::optional<BatchItem>& removed) {
        if (!removed)
            return;
        setLastRemoved(removed);
        model().post(QStringLiteral("Removed ") + removed->fileName + QLatin1Char('.'));
    });
}

void AppModelPictures::restoreRemoved(const BatchItem& item)
{
    MainThread::require("AppModelPictures::restoreRemoved");
    if (m_lastRemoved && m_lastRemoved->id == item.id)
        setLastRemoved(std::nullopt);
    model().setNotice(std::nullopt);
    model().undoing().registerUndo(QStringLiteral("Remove"), [id = item.id](AppModel& model) { model.pictures().removeItem(id); });
    model().afterEngine(model().engine()->readd(item), [] {});
}

void AppModelPictures::removeSelected()
{
    MainThread::require("AppModelPictures::removeSelected");
    const QSet<int> ids = model().selecting().scopeIDs();
    if (ids.isEmpty())
        return;
    model().afterEngine(model().engine()->removeItems(ids), [this](const QList<BatchItem>& removed) {
        if (removed.isEmpty())
            return;
        QSet<int> selection = model().selection();
        selection.subtract(idsOf(removed));
        model().setSelection(std::move(selection));
        model().post(removedNotice(removed.size()));
        model().undoing().registerUndo(QStringLiteral("Remove"), [removed](AppModel& model) { model.pictures().restoreRemovedSelection(removed); });
    });
}

void AppModelPictures::restoreRemovedSelection(const QList<BatchItem>& items)
{
    MainThread::require("AppModelPictures::restoreRemovedSelection");
    model().setNotice(std::nullopt);
    model().undoing().registerUndo(QStringLiteral("Remove"), [items](AppModel& model) { model.pictures().removeSelectionAgain(items); });
    model().afterEngine(model().engine()->readdItems(items), [] {});
}

void AppModelPictures::removeSelectionAgain(const QList<BatchItem>& items)
{
    MainThread::require("AppModelPictures::removeSelectionAgain");
    // Filed here, inside the redo: filed once the engine has answered it would arrive on a later
    // turn as a new edit and wipe whatever is left to redo.
    model().undoing().registerUndo(QStringLiteral("Remove"), [items](AppModel& model) { model.pictures().restoreRemovedSelection(items); });
    model().afterEngine(model().engine()->removeItems(idsOf(items)), [this](const QList<BatchItem>& removed) {
        if (!removed.isEmpty())
            model().post(removedNotice(removed.size()));
    });
}

void AppModelPictures::clearAll()
{
    MainThread::require("AppModelPictures::clearAll");
    if (model().snapshot().items.isEmpty())
        return;
    setLastCleared(model().snapshot().items);
    setLastRemoved(std::nullopt);
    model().undoing().registerUndo(QStringLiteral("Clear All"), [](AppModel& model) { model.pictures().restoreCleared(); });
    model().afterEngine(model().engine()->clearAll(), [this](const QList<BatchItem>& cleared) {
        if (cleared.isEmpty())
            return;
        setLastCleared(cleared);
        model().post(QStringLiteral("Cleared ") + countedNoun(cleared.size(), QStringLiteral("image")) + QLatin1Char('.'));
    });
}

void AppModelPictures::restoreCleared()
{
    MainThread::require("AppModelPictures::restoreCleared");
    if (m_lastCleared.isEmpty())
        return;
    const QList<BatchItem> items = m_lastCleared;
    setLastCleared({});
    model().setNotice(std::nullopt);
    model().undoing().registerUndo(QStringLiteral("Clear All"), [](AppModel& model) { model.pictures().clearAll(); });
    model().afterEngine(model().engine()->readdItems(items), [] {});
}

QFuture<void> AppModelPictures::cancelCompression()
{
    MainThread::require("AppModelPictures::cancelCompression");
    return model().engine()->stop();
}

const BatchItem* AppModelPictures::failedItemInView() const
{
    const BatchItem* firstFailed = model().snapshot().firstFailed();
    if (!firstFailed)
        return nullptr;
    const auto failed = [](const BatchItem& item) { return item.status.is(ItemStatus::Kind::failed); };
    // Opened from its tile, a failed picture's block speaks of it, not of an earlier failure.
    for (const std::optional<int>& open : {model().croppingItemID(), model().previewItemID()}) {
        if (!open)
            continue;
        const auto found = std::find_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(),
                                        [id = *open](const BatchItem& item) { return item.id == id; });
        if (found != model().snapshot().items.cend() && failed(*found))
            return &*found;
    }
    return firstFailed;
}

std::optional<ItemTrouble> AppModelPictures::itemTrouble() const
{
    MainThread::require("AppModelPictures::itemTrouble");
    if (const BatchItem* failed = failedItemInView())
        return troubleOf(*failed);
    if (const BatchItem* candidate = model().snapshot().firstWithSaveFailure())
        return troubleOf(*candidate);
    return std::nullopt;
}

bool AppModelPictures::hasTrouble(const BatchItem& item)
{
    return item.status.is(ItemStatus::Kind::failed) || item.saveFailure.has_value();
}

std::optional<ItemTrouble> AppModelPictures::troubleOf(const BatchItem& item)
{
    if (item.status.is(ItemStatus::Kind::failed))
        return ItemTrouble::fromFailure(item.fileName, item.status.reason, item.sourceURL, item.writeProblem,
                                        item.status.inEncoding);
    // A picture that could not be saved is still ready; its block names what the save ran into.
    if (item.saveFailure)
        return ItemTrouble::fromSaveFailure(item.fileName, item.saveFailure->reason, item.saveFailure->folder,
                                            item.saveFailure->problem);
    return std::nullopt;
}

void AppModelPictures::performBlockAction(Trouble::Action action, int id)
{
    MainThread::require("AppModelPictures::performBlockAction");
    // A copy: taking the picture out changes the batch.
    const std::optional<BatchItem> picture = model().item(id);
    if (!picture)
        return;
    switch (action) {
    case Trouble::Action::tryAgain:
    case Trouble::Action::tryTheRest:
        if (picture->status.is(ItemStatus::Kind::failed)) {
            model().retry(id);
        } else if (picture->saveFailure) {
            AppModelSaving& saving = model().saving();
            ThenOn::then(saving.saveResults(QSet<int>{id}, picture->saveFailure->folder), &saving,
                         [&saving](const SaveOutcome& outcome) { saving.reportSave(outcome); });
        }
        return;
    case Trouble::Action::removeFromQueue:
        removeItem(id);
        return;
    case Trouble::Action::locate:
        removeItem(id);
        model().requestOpenPanel();
        return;
    case Trouble::Action::showInFinder:
        if (model().m_services.fileReveal)
            model().m_services.fileReveal->reveal({picture->sourceURL});
        return;
    case Trouble::Action::chooseAnotherFolder:
        model().saving().saveElsewhere(id);
        return;
    }
}

void AppModelPictures::setLastRemoved(std::optional<BatchItem> value)
{
    assign(m_lastRemoved, std::move(value), &AppModelPictures::lastRemovedChanged);
}

void AppModelPictures::setLastCleared(QList<BatchItem> value)
{
    assign(m_lastCleared, std::move(value), &AppModelPictures::lastClearedChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelPictures.cpp"
