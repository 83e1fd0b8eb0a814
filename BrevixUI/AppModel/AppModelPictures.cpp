// Pictures in and out of the batch: adding files and folders (drops, the open panel, the file
// manager, "--open", Paste), removing one picture or the selection, clearing the batch, and
// putting them back on Undo. The engine owns the batch; the model only asks and reports.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixUI/AppModel/CountedNoun.h"

#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/Input/DroppedItems.h"
#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Threads/ThenOn.h"

#include <QCoreApplication>
#include <QFileInfo>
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

void AppModel::add(const QList<QUrl>& urls)
{
    MainThread::require("AppModel::add");
    QStringList presets;
    QStringList paths;
    for (const QUrl& url : urls) {
        // Web addresses and other non-file URLs have nothing to compress.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).suffix().toLower() == PresetFile::fileExtension)
            presets.append(path);
        else
            paths.append(path);
    }

    for (const QString& preset : std::as_const(presets))
        warnWhenImportFails(m_presets->importPreset(preset));
    if (paths.isEmpty())
        return;

    // Held for the life of the application: the engine reads these files long after this call.
    for (const QString& path : std::as_const(paths))
        m_access.begin(path);
    const bool lookInside = DropPrefs::lookInsideSubfolders(defaults());
    // The notice and the pictures follow on a later turn. The pictures reach the engine even when
    // the model has closed meanwhile, as they would have had the walk been quick; only the notices
    // are dropped then.
    QPointer<AppModel> model(this);
    ThenOn::then(QtConcurrent::run(&dropReading(), [paths, lookInside] { return DroppedItems::resolve(paths, lookInside); }),
                 QCoreApplication::instance(), [model, engine = m_engine](const DroppedItems::Resolved& resolved) {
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

void AppModel::pasteFromClipboard()
{
    MainThread::require("AppModel::pasteFromClipboard");
    if (!m_services.pasteboard) {
        post(QStringLiteral("There is no image on the clipboard."));
        return;
    }
    QList<QUrl> files;
    for (const QString& path : m_services.pasteboard->filePaths())
        files.append(QUrl::fromLocalFile(path));
    if (!files.isEmpty()) {
        add(files);
        return;
    }
    post(m_services.pasteboard->offersImage()
             ? QStringLiteral("Copy the image FILE (Ctrl+C in the file manager). A pasted picture has no file to "
                              "compress yet.")
             : QStringLiteral("There is no image on the clipboard."));
}

std::optional<QList<QUrl>> AppModel::fileURLs(const QList<QVariant>& values)
{
    QList<QUrl> urls;
    for (const QVariant& value : values) {
        if (value.metaType() != QMetaType::fromType<QUrl>())
            return std::nullopt;
        urls.append(value.toUrl());
    }
    return urls;
}

void AppModel::removeItem(int id)
{
    MainThread::require("AppModel::removeItem");
    const std::optional<BatchItem> held = item(id);
    if (!held)
        return;
    // The copy carries the own settings the model holds: the published ones may not show a
    // choice still on its way to the engine, and the picture would come back without it.
    BatchItem copy = *held;
    copy.ownSettings = m_ownSettings->currentOwnSettings(*held);
    undoing().registerUndo(QStringLiteral("Remove"), [copy](AppModel& model) { model.restoreRemoved(copy); });
    afterEngine(m_engine->remove(id), [this](const std::optional<BatchItem>& removed) {
        if (!removed)
            return;
        setLastRemoved(removed);
        post(QStringLiteral("Removed ") + removed->fileName + QLatin1Char('.'));
    });
}

void AppModel::restoreRemoved(const BatchItem& item)
{
    MainThread::require("AppModel::restoreRemoved");
    if (m_lastRemoved && m_lastRemoved->id == item.id)
        setLastRemoved(std::nullopt);
    setNotice(std::nullopt);
    undoing().registerUndo(QStringLiteral("Remove"), [id = item.id](AppModel& model) { model.removeItem(id); });
    afterEngine(m_engine->readd(item), [] {});
}

void AppModel::removeSelected()
{
    MainThread::require("AppModel::removeSelected");
    const QSet<int> ids = selecting().scopeIDs();
    if (ids.isEmpty())
        return;
    afterEngine(m_engine->removeItems(ids), [this](const QList<BatchItem>& removed) {
        if (removed.isEmpty())
            return;
        QSet<int> selection = selecting().selection();
        selection.subtract(idsOf(removed));
        selecting().setSelection(std::move(selection));
        post(removedNotice(removed.size()));
        undoing().registerUndo(QStringLiteral("Remove"), [removed](AppModel& model) { model.restoreRemovedSelection(removed); });
    });
}

void AppModel::restoreRemovedSelection(const QList<BatchItem>& items)
{
    MainThread::require("AppModel::restoreRemovedSelection");
    setNotice(std::nullopt);
    undoing().registerUndo(QStringLiteral("Remove"), [items](AppModel& model) { model.removeSelectionAgain(items); });
    afterEngine(m_engine->readdItems(items), [] {});
}

void AppModel::removeSelectionAgain(const QList<BatchItem>& items)
{
    MainThread::require("AppModel::removeSelectionAgain");
    // Filed here, inside the redo: filed once the engine has answered it would arrive on a later
    // turn as a new edit and wipe whatever is left to redo.
    undoing().registerUndo(QStringLiteral("Remove"), [items](AppModel& model) { model.restoreRemovedSelection(items); });
    afterEngine(m_engine->removeItems(idsOf(items)), [this](const QList<BatchItem>& removed) {
        if (!removed.isEmpty())
            post(removedNotice(removed.size()));
    });
}

void AppModel::clearAll()
{
    MainThread::require("AppModel::clearAll");
    if (m_snapshot.items.isEmpty())
        return;
    setLastCleared(m_snapshot.items);
    setLastRemoved(std::nullopt);
    undoing().registerUndo(QStringLiteral("Clear All"), [](AppModel& model) { model.restoreCleared(); });
    afterEngine(m_engine->clearAll(), [this](const QList<BatchItem>& cleared) {
        if (cleared.isEmpty())
            return;
        setLastCleared(cleared);
        post(QStringLiteral("Cleared ") + countedNoun(cleared.size(), QStringLiteral("image")) + QLatin1Char('.'));
    });
}

void AppModel::restoreCleared()
{
    MainThread::require("AppModel::restoreCleared");
    if (m_lastCleared.isEmpty())
        return;
    const QList<BatchItem> items = m_lastCleared;
    setLastCleared({});
    setNotice(std::nullopt);
    undoing().registerUndo(QStringLiteral("Clear All"), [](AppModel& model) { model.clearAll(); });
    afterEngine(m_engine->readdItems(items), [] {});
}

QFuture<void> AppModel::cancelCompression()
{
    MainThread::require("AppModel::cancelCompression");
    return m_engine->stop();
}

std::optional<BatchItem> AppModel::item(int id) const
{
    MainThread::require("AppModel::item");
    for (const BatchItem& candidate : m_snapshot.items) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

std::optional<int> AppModel::focusedPictureID() const
{
    MainThread::require("AppModel::focusedPictureID");
    for (const std::optional<int>& id : {m_croppingItemID, m_previewItemID}) {
        if (id && item(*id))
            return id;
    }
    return std::nullopt;
}

const BatchItem* AppModel::failedItemInView() const
{
    const auto failed = [](const BatchItem& item) { return item.status.is(ItemStatus::Kind::failed); };
    // Opened from its tile, a failed picture's block speaks of it, not of an earlier failure.
    for (const std::optional<int>& open : {m_croppingItemID, m_previewItemID}) {
        if (!open)
            continue;
        const auto found = std::find_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(),
                                        [id = *open](const BatchItem& item) { return item.id == id; });
        if (found != m_snapshot.items.cend() && failed(*found))
            return &*found;
    }
    const auto first = std::find_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), failed);
    return first != m_snapshot.items.cend() ? &*first : nullptr;
}

std::optional<ItemTrouble> AppModel::itemTrouble() const
{
    MainThread::require("AppModel::itemTrouble");
    if (const BatchItem* failed = failedItemInView())
        return ItemTrouble::fromFailure(failed->fileName, failed->status.reason, failed->sourceURL,
                                        failed->writeProblem);
    // A picture that could not be saved is still ready; its block names what the save ran into.
    for (const BatchItem& candidate : m_snapshot.items) {
        if (const auto& failure = candidate.saveFailure)
            return ItemTrouble::fromSaveFailure(candidate.fileName, failure->reason, failure->folder, failure->problem);
    }
    return std::nullopt;
}
