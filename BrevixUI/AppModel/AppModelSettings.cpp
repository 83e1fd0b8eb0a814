// The batch settings: the one road by which they change (settingsDidChange), the rail's undoable
// setters over the selected output row, the drags that become one undo step, several outputs per
// picture, remedies, and the settings and box in effect for a picture.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixCore/Settings/OutputRows.h"

#include <algorithm>

namespace {

// One field of the output view written back, with the step that sets it back through the same
// setter; the current value changes nothing.
template<typename T>
void setViewField(AppModel& model, T CompressionSettings::*field, T value, const QString& actionName,
                  void (AppModel::*setter)(T), bool filesStep = true)
{
    CompressionSettings view = model.outputView();
    if (view.*field == value)
        return;
    const T old = view.*field;
    view.*field = std::move(value);
    model.updateSelectedOutput(view);
    if (filesStep)
        model.undoing().registerUndo(actionName, [old, setter](AppModel& m) { (m.*setter)(old); });
}

} // namespace

void AppModel::settingsDidChange()
{
    MainThread::require("AppModel::settingsDidChange");
    if (!m_presets->applyingPreset())
        m_presets->setSelectedPresetID(std::nullopt);
    const int rows = int(m_settings.outputs.size());
    editSnapshot([rows](BatchSnapshot& snapshot) { snapshot.outputsInTheSet = rows; });
    if (!m_isAdjusting)
        pushSettingsToEngine();
}

void AppModel::pushSettingsToEngine()
{
    MainThread::require("AppModel::pushSettingsToEngine");
    // A copy: later edits never change what this push sends. Pushes are neither merged nor
    // cancelled; the engine takes them in order. The picture in view then is measured again.
    const CompressionSettings copy = m_settings;
    const std::optional<int> inView = m_previewItemID ? m_previewItemID : m_croppingItemID;
    afterEngine(m_engine->apply(copy), [this, inView] {
        if (inView)
            m_ownSettings->remeasure(*inView);
    });
}

void AppModel::setIsAdjusting(bool value)
{
    MainThread::require("AppModel::setIsAdjusting");
    const bool ends = m_isAdjusting && !value;
    if (!assign(m_isAdjusting, value, &AppModel::isAdjustingChanged))
        return;
    // What a continuous edit held back reaches the engine once, at its end: the batch settings,
    // then the held own settings.
    if (ends) {
        pushSettingsToEngine();
        m_ownSettings->pushOwnSettings();
    }
}

void AppModel::endAdjusting()
{
    setIsAdjusting(false);
}

CompressionSettings AppModel::outputView() const
{
    MainThread::require("AppModel::outputView");
    return OutputRows::selected(m_selectedOutputID, m_settings);
}

void AppModel::updateSelectedOutput(const CompressionSettings& view)
{
    MainThread::require("AppModel::updateSelectedOutput");
    const std::optional<QString> row = m_selectedOutputID;
    editSettings([&](CompressionSettings& settings) { OutputRows::update(view, row, settings); });
}

void AppModel::setCropAnchor(std::optional<CropAnchor> anchor)
{
    // The anchor is no row field, so it lands in the batch settings.
    setViewField(*this, &CompressionSettings::cropAnchor, anchor, QStringLiteral("Crop start"), &AppModel::setCropAnchor);
}

void AppModel::setFormat(OutputFormat format)
{
    setViewField(*this, &CompressionSettings::format, format, QStringLiteral("Format"), &AppModel::setFormat);
}

void AppModel::setEffort(EncoderEffort effort)
{
    MainThread::require("AppModel::setEffort");
    // Effort is no row field: it is the batch's.
    if (m_settings.effort == effort)
        return;
    const EncoderEffort old = m_settings.effort;
    editSettings([effort](CompressionSettings& settings) { settings.effort = effort; });
    undoing().registerUndo(QStringLiteral("Effort"), [old](AppModel& model) { model.setEffort(old); });
}

void AppModel::setQuality(double quality)
{
    // During a drag the drag's end files one step for the whole drag.
    setViewField(*this, &CompressionSettings::quality, quality, QStringLiteral("Quality"), &AppModel::setQuality,
                 !m_qualityBeforeDrag);
}

void AppModel::beginQualityDrag()
{
    m_qualityBeforeDrag = outputView().quality;
}

void AppModel::endQualityDrag()
{
    MainThread::require("AppModel::endQualityDrag");
    if (!m_qualityBeforeDrag)
        return;
    const double before = *m_qualityBeforeDrag;
    m_qualityBeforeDrag.reset();
    if (outputView().quality != before)
        undoing().registerUndo(QStringLiteral("Quality"), [before](AppModel& model) { model.setQuality(before); });
}

void AppModel::setLongEdge(int longEdge)
{
    CompressionSettings view = outputView();
    const SizeRecipe before = sizeRecipe(view);
    // Below 640 is no limit; above 8192 is 8192. The value is written back even when unchanged,
    // so the preset is forgotten and the engine gets the settings again.
    view.setLongEdge(longEdge);
    updateSelectedOutput(view);
    if (!m_longEdgeBeforeDrag && sizeRecipe(outputView()) != before)
        undoing().registerUndo(QStringLiteral("Resize"), [before](AppModel& model) { model.restoreSizeRecipe(before); });
}

void AppModel::beginLongEdgeDrag()
{
    setLongEdgeBeforeDrag(sizeRecipe(outputView()));
}

void AppModel::endLongEdgeDrag()
{
    MainThread::require("AppModel::endLongEdgeDrag");
    if (!m_longEdgeBeforeDrag)
        return;
    const SizeRecipe before = *m_longEdgeBeforeDrag;
    setLongEdgeBeforeDrag(std::nullopt);
    if (sizeRecipe(outputView()) != before)
        undoing().registerUndo(QStringLiteral("Resize"), [before](AppModel& model) { model.restoreSizeRecipe(before); });
}

void AppModel::setSeveralOutputs(bool on)
{
    MainThread::require("AppModel::setSeveralOutputs");
    // Switching rows off drops them, and neither way files an undo step: the rows come back as
    // the starters, not as they were.
    if (!on) {
        editSettings([](CompressionSettings& settings) { settings.outputs.clear(); });
        setSelectedOutputID(std::nullopt);
        return;
    }
    // Told before the rows arrive: what they put on hold is judged on the settings without them.
    const std::optional<QString> notice = m_settings.hasOutputs() ? std::nullopt : outputsPausedNotice();
    const QList<OutputSpec> starters = OutputRows::starters();
    editSettings([&starters](CompressionSettings& settings) { settings.outputs = starters; });
    setSelectedOutputID(starters.first().id);
    if (notice)
        post(notice);
}

std::optional<QString> AppModel::outputsPausedNotice() const
{
    MainThread::require("AppModel::outputsPausedNotice");
    const SizeShape batchShape = m_settings.sizeShape();
    const std::optional<QString> shapePart = m_settings.appliesShapeToAll && batchShape != SizeShape::automatic
                                                 ? std::optional(label(batchShape))
                                                 : std::nullopt;
    const auto paused = std::count_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [this](const BatchItem& item) {
        const PictureSettings own = m_ownSettings->heldOwnSettings().value(item.id, item.ownSettings);
        return !own.isEmpty() || item.ownsShape
            || (!m_settings.appliesShapeToAll && item.effectiveSettings(m_settings).sizeShape() != SizeShape::automatic);
    });
    const QString pictures = paused == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(paused);
    if (!shapePart)
        return paused == 0 ? std::nullopt : std::optional(QStringLiteral("Own settings on %1 paused").arg(pictures));
    if (paused == 0)
        return *shapePart + QStringLiteral(" paused while Several files each is on");
    return *shapePart + QStringLiteral(" and own settings on %1 paused").arg(pictures);
}

void AppModel::applyRemedy(const Remedy& remedy)
{
    MainThread::require("AppModel::applyRemedy");
    // On the batch itself, not the selected row; unclamped; no undo step.
    editSettings([&remedy](CompressionSettings& settings) { settings = remedy.apply(settings); });
    post(remedy.title() + QStringLiteral(" applied to the batch."));
}

CompressionSettings AppModel::effectiveSettings(const std::optional<BatchItem>& item) const
{
    MainThread::require("AppModel::effectiveSettings");
    if (const std::optional<QString> output = cropOutputID()) {
        if (const std::optional<OutputSpec> row = OutputRows::find(output, m_settings); row && row->id == *output)
            return OutputRows::settings(*row, m_settings);
    }
    if (!item)
        return m_settings;
    return item->effectiveSettings(m_settings);
}

std::optional<PixelBox> AppModel::effectiveBox(const std::optional<BatchItem>& item) const
{
    const CompressionSettings effective = effectiveSettings(item);
    if (effective.sizeShape() == SizeShape::automatic)
        return std::nullopt;
    return PixelBox{effective.resizeWidth, effective.resizeHeight};
}

int AppModel::itemsOverTarget() const
{
    MainThread::require("AppModel::itemsOverTarget");
    const qint64 target = m_settings.targetBytes;
    if (target < 1)
        return 0;
    return int(std::count_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [target](const BatchItem& item) {
        const std::optional<qint64> bytes = item.resultBytes();
        return item.status.isReadyOrSaved() && bytes && *bytes > target;
    }));
}
