#pragma once
// The app model's pictures area: every way pictures come in (files, folders, preset files, the
// clipboard) and go out (remove, remove the ticked ones, clear all, each undoable), stopping the
// batch's work, and the trouble a failed picture shows (AppModelPictures.cpp). Reached through
// AppModel::pictures(). Finding a picture of the batch (item) and the open picture are the model's
// own.

#include "BrevixUI/AppModel/AppModelArea.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Troubles/ItemTrouble.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

class AppModelPictures final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // Every way of giving the application files ends here: preset files are imported (a warning
    // alert for each that fails), folders are walked, one notice says what was found and skipped,
    // and the pictures go to the engine in one call, which names the duplicates it refused.
    void add(const QList<QUrl>& urls);
    // The same for local paths, as the file manager and "--open" name them.
    void addFiles(const QStringList& paths);
    // Adds the files copied on the clipboard, or says why there is nothing to add.
    void pasteFromClipboard();
    // Every value as a URL, in order; none as soon as one is not a URL.
    static std::optional<QList<QUrl>> fileURLs(const QList<QVariant>& values);
    // One picture out, undoable under "Remove"; its undo puts it back under its own id.
    void removeItem(int id);
    void restoreRemoved(const BatchItem& item);
    // The pictures in scope out, undoable under "Remove" once the engine has answered; the undo
    // and redo of that step.
    void removeSelected();
    void restoreRemovedSelection(const QList<BatchItem>& items);
    void removeSelectionAgain(const QList<BatchItem>& items);
    // Every picture out, undoable under "Clear All".
    void clearAll();
    void restoreCleared();
    // Stops all work of the batch, keeping its pictures.
    QFuture<void> cancelCompression();
    // The trouble of the first failed picture, in batch order; else that of the first picture
    // whose save failed.
    std::optional<ItemTrouble> itemTrouble() const;
    // One picture's own trouble: it failed, or its last save did; none when it has none. Whether
    // it has any is known without looking at the disk (its trouble tells a moved file apart).
    static bool hasTrouble(const BatchItem& item);
    static std::optional<ItemTrouble> troubleOf(const BatchItem& item);
    // A button of the failure block drawn over picture `id`, acting on that picture alone: "Try
    // again" sends it back to be compressed (or saves it again where its save failed), "Remove
    // from queue" takes it out (undoable), "Locate…" takes it out and asks for the open panel,
    // "Show in File Manager" shows its file. A save failure's "Choose another folder…" is the
    // banner's. Nothing happens once the picture has left the batch.
    void performBlockAction(Trouble::Action action, int id);

    // Stored properties; the writers tell observers only of a real change.
    const std::optional<BatchItem>& lastRemoved() const { return use(m_lastRemoved); }
    const QList<BatchItem>& lastCleared() const { return use(m_lastCleared); }
    void setLastRemoved(std::optional<BatchItem> value);
    void setLastCleared(QList<BatchItem> value);

signals:
    void lastRemovedChanged();
    void lastClearedChanged();

private:
    // The model, and the save flow that acts on the failure block, use this too.
    friend class AppModel;
    friend class AppModelSaving;
    // The failed picture a failure block tells of and acts on: the open one when it failed, else
    // the first in batch order; none when no picture failed.
    const BatchItem* failedItemInView() const;

    std::optional<BatchItem> m_lastRemoved;
    QList<BatchItem> m_lastCleared;
};
