// The saved-watermark library and the batch's choice from it: picking, setting the batch's mark and
// the library with undo, the chooser's rows, deleting a row with the marks taken from it, the logo
// panel and a picture's place for the counter token.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"

#include "BrevixCore/Watermark/WatermarkLibrary.h"

void AppModel::pickWatermark(const std::optional<QUuid>& id)
{
    MainThread::require("AppModel::pickWatermark");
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

void AppModel::setBatchWatermark(const std::optional<Watermark>& mark, const QString& actionName)
{
    MainThread::require("AppModel::setBatchWatermark");
    if (mark == m_settings.watermark)
        return;
    if (m_isAdjusting)
        endAdjusting();
    const std::optional<Watermark> previous = m_settings.watermark;
    registerUndo(actionName, [previous, actionName](AppModel& model) { model.setBatchWatermark(previous, actionName); });
    editSettings([&mark](CompressionSettings& settings) { settings.watermark = mark; });
}

void AppModel::setSavedWatermarks(const QList<SavedWatermark>& library, const QString& actionName)
{
    MainThread::require("AppModel::setSavedWatermarks");
    if (library == m_savedWatermarks)
        return;
    const QList<SavedWatermark> previous = m_savedWatermarks;
    registerUndo(actionName, [previous, actionName](AppModel& model) { model.setSavedWatermarks(previous, actionName); });
    setSavedWatermarks(library);
    m_watermarkStore->save(m_savedWatermarks);
}

std::optional<SavedWatermark> AppModel::batchSavedWatermark() const
{
    MainThread::require("AppModel::batchSavedWatermark");
    if (!m_settings.watermark)
        return std::nullopt;
    return WatermarkLibrary::row(*m_settings.watermark, m_savedWatermarks);
}

QList<WatermarkMenuRow> AppModel::batchWatermarkRows() const
{
    MainThread::require("AppModel::batchWatermarkRows");
    const std::optional<SavedWatermark> row = batchSavedWatermark();
    return WatermarkPopup::rows(m_savedWatermarks, row ? std::optional(row->id) : std::nullopt,
                                m_settings.watermark.has_value());
}

void AppModel::deleteWatermark(const QUuid& id)
{
    MainThread::require("AppModel::deleteWatermark");
    const QString actionName = QStringLiteral("Delete Watermark");
    const bool batchWearsIt = m_settings.watermark && m_settings.watermark->libraryID == id;
    setSavedWatermarks(WatermarkLibrary::remove(id, m_savedWatermarks), actionName);
    if (batchWearsIt)
        setBatchWatermark(std::nullopt, actionName);
    // A picture that wore the row keeps an own choice of no mark rather than falling back to the
    // batch's, which it had chosen not to wear.
    const QList<BatchItem> items = m_snapshot.items;
    for (const BatchItem& item : items) {
        const PictureSettings own = m_heldOwnSettings.value(item.id, item.ownSettings);
        if (own.watermark && own.watermark->watermark() && own.watermark->watermark()->libraryID == id)
            setOwnWatermark(PictureSettings::OwnWatermark::noMark(), item.id, actionName);
    }
}

std::optional<QString> AppModel::chooseWatermarkLogo()
{
    MainThread::require("AppModel::chooseWatermarkLogo");
    if (!m_services.dialogs)
        return std::nullopt;
    ModelDialogs::OpenFileRequest request;
    request.contentTypes = Watermark::logoContentTypes();
    request.prompt = QStringLiteral("Choose");
    request.message = QStringLiteral(
        "Pick the picture to use as your mark. An SVG, a PDF or a PNG with a transparent background works best.");
    return m_services.dialogs->chooseFileToOpen(request);
}

Watermark::BatchPlace AppModel::position(int id) const
{
    MainThread::require("AppModel::position");
    const QList<BatchItem>& items = m_snapshot.items;
    const auto found = std::find_if(items.cbegin(), items.cend(), [id](const BatchItem& item) { return item.id == id; });
    const int index = found == items.cend() ? 0 : int(found - items.cbegin());
    return Watermark::BatchPlace{index, std::max(1, int(items.size()))};
}
