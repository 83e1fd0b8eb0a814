// Stand-ins for the open-picture area's members that the watermark session calls: which picture
// the rail acts on, its settings in the picture scope, and setting one picture's own mark with
// undo. The open-picture area owns these members; when it is built, its versions replace this
// file whole.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixCore/Watermark/WatermarkLibrary.h"

std::optional<BatchItem> AppModel::focusedPicture() const
{
    MainThread::require("AppModel::focusedPicture");
    for (const std::optional<int>& candidate : {m_croppingItemID, m_previewItemID}) {
        if (!candidate)
            continue;
        if (std::optional<BatchItem> found = item(*candidate))
            return found;
    }
    return std::nullopt;
}

bool AppModel::isPictureScope() const
{
    MainThread::require("AppModel::isPictureScope");
    return m_railScope == RailScope::picture && focusedPicture() && !m_settings.hasOutputs();
}

std::optional<CompressionSettings> AppModel::pictureScopeSettings() const
{
    MainThread::require("AppModel::pictureScopeSettings");
    const std::optional<BatchItem> picture = focusedPicture();
    if (!picture || !isPictureScope())
        return std::nullopt;
    return m_heldOwnSettings.value(picture->id, picture->ownSettings).applied(m_settings);
}

std::optional<SavedWatermark> AppModel::ownSavedWatermark() const
{
    MainThread::require("AppModel::ownSavedWatermark");
    const std::optional<CompressionSettings> scoped = pictureScopeSettings();
    if (!scoped || !scoped->watermark)
        return std::nullopt;
    return WatermarkLibrary::row(*scoped->watermark, m_savedWatermarks);
}

void AppModel::setOwnWatermark(const PictureSettings::OwnWatermark& mark, int id, const QString& actionName)
{
    MainThread::require("AppModel::setOwnWatermark");
    const std::optional<BatchItem> picture = item(id);
    if (!picture)
        return;
    const PictureSettings before = m_heldOwnSettings.value(id, picture->ownSettings);
    PictureSettings after = before;
    after.watermark = mark;
    if (after == before)
        return;
    registerUndo(actionName, [before, id](AppModel& model) { model.holdOwnSettings(before, id); });
    holdOwnSettings(after, id);
}

void AppModel::holdOwnSettings(const PictureSettings& own, int id)
{
    MainThread::require("AppModel::holdOwnSettings");
    QHash<int, PictureSettings> held = m_heldOwnSettings;
    held.insert(id, own);
    setHeldOwnSettings(held);
    afterEngine(m_engine->setOwnSettings(own, id), [](bool) {});
}
