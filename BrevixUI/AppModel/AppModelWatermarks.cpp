// The saved-watermark library and the batch's choice from it: picking, setting the batch's mark and
// the library with undo, the chooser's rows, deleting a row with the marks taken from it, the logo
// panel and a picture's place for the counter token.

#include "BrevixUI/AppModel/AppModelWatermarks.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"

#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"

#include "BrevixCore/Watermark/WatermarkLibrary.h"

void AppModelWatermarks::pickWatermark(const std::optional<QUuid>& id)
{
    MainThread::require("AppModelWatermarks::pickWatermark");
    const QString actionName = QStringLiteral("Pick Watermark");
    if (!id) {
        setBatchWatermark(std::nullopt, actionName);
        return;
    }
    for (const SavedWatermark& row : std::as_const(m_savedWatermarks)) {
        if (row.id == *id) {
            setBatchWatermark(row.mark, actionName);
            return;
        }
    }
}

void AppModelWatermarks::setBatchWatermark(const std::optional<Watermark>& mark, const QString& actionName)
{
    MainThread::require("AppModelWatermarks::setBatchWatermark");
    if (mark == model().settings().watermark)
        return;
    if (model().settingsEditing().isAdjusting())
        model().settingsEditing().endAdjusting();
    const std::optional<Watermark> previous = model().settings().watermark;
    model().undoing().registerUndo(actionName, [previous, actionName](AppModel& model) {
        model.watermarks().setBatchWatermark(previous, actionName);
    });
    model().editSettings([&mark](CompressionSettings& settings) { settings.watermark = mark; });
}

void AppModelWatermarks::setSavedWatermarks(const QList<SavedWatermark>& library, const QString& actionName)
{
    MainThread::require("AppModelWatermarks::setSavedWatermarks");
    if (library == m_savedWatermarks)
        return;
    const QList<SavedWatermark> previous = m_savedWatermarks;
    model().undoing().registerUndo(actionName, [previous, actionName](AppModel& model) {
        model.watermarks().setSavedWatermarks(previous, actionName);
    });
    setSavedWatermarks(library);
    m_watermarkStore->save(m_savedWatermarks);
}

std::optional<SavedWatermark> AppModelWatermarks::batchSavedWatermark() const
{
    MainThread::require("AppModelWatermarks::batchSavedWatermark");
    if (!model().settings().watermark)
        return std::nullopt;
    return WatermarkLibrary::row(*model().settings().watermark, m_savedWatermarks);
}

QList<WatermarkMenuRow> AppModelWatermarks::batchWatermarkRows() const
{
    MainThread::require("AppModelWatermarks::batchWatermarkRows");
    const std::optional<SavedWatermark> row = batchSavedWatermark();
    return WatermarkPopup::rows(m_savedWatermarks, row ? std::optional(row->id) : std::nullopt,
                                model().settings().watermark.has_value());
}

void AppModelWatermarks::deleteWatermark(const QUuid& id)
{
    MainThread::require("AppModelWatermarks::deleteWatermark");
    const QString actionName = QStringLiteral("Delete Watermark");
    const bool batchWearsIt = model().settings().watermark && model().settings().watermark->libraryID == id;
    setSavedWatermarks(WatermarkLibrary::remove(id, m_savedWatermarks), actionName);
    if (batchWearsIt)
        setBatchWatermark(std::nullopt, actionName);
    // A picture that wore the row keeps an own choice of no mark rather than falling back to the
    // batch's, which it had chosen not to wear.
    const QList<BatchItem> items = model().snapshot().items;
    for (const BatchItem& item : items) {
        const PictureSettings own = model().ownSettings().heldOwnSettings().value(item.id, item.ownSettings);
        if (own.watermark && own.watermark->watermark() && own.watermark->watermark()->libraryID == id)
            model().ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::noMark(), item.id, actionName);
    }
}

std::optional<QString> AppModelWatermarks::chooseWatermarkLogo()
{
    MainThread::require("AppModelWatermarks::chooseWatermarkLogo");
    if (!model().m_services.dialogs)
        return std::nullopt;
    ModelDialogs::OpenFileRequest request;
    request.contentTypes = Watermark::logoContentTypes();
    request.prompt = QStringLiteral("Choose");
    // A FIFO or a device under a picture's name is refused by the reader, which never opens it,
    // with the same sentence as any file it cannot read.
    request.handsBackOtherFiles = true;
    request.message = QStringLiteral(
        "Pick the picture to use as your mark. An SVG, a PDF or a PNG with a transparent background works best.");
    return model().m_services.dialogs->chooseFileToOpen(request);
}

Watermark::BatchPlace AppModelWatermarks::position(int id) const
{
    MainThread::require("AppModelWatermarks::position");
    const QList<BatchItem>& items = model().snapshot().items;
    const auto found = std::find_if(items.cbegin(), items.cend(), [id](const BatchItem& item) { return item.id == id; });
    const int index = found == items.cend() ? 0 : int(found - items.cbegin());
    return Watermark::BatchPlace{index, std::max(1, int(items.size()))};
}

// ---- Stored properties ----

void AppModelWatermarks::setSavedWatermarks(QList<SavedWatermark> value)
{
    assign(m_savedWatermarks, std::move(value), &AppModelWatermarks::savedWatermarksChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelWatermarks.cpp"
