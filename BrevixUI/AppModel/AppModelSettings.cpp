// Editing the batch settings: the rail's undoable setters over the selected output row, the drags
// that become one undo step, several outputs per picture, remedies, and the settings and box in
// effect for a picture. The one road by which the settings change (settingsDidChange) is the
// model's own (AppModelProperties.cpp).

#include "BrevixUI/AppModel/AppModelSettings.h"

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
                  void (AppModelSettings::*setter)(T), bool filesStep = true)
{
    CompressionSettings view = model.settingsEditing().outputView();
    if (view.*field == value)
        return;
    const T old = view.*field;
    view.*field = std::move(value);
    model.settingsEditing().updateSelectedOutput(view);
    if (filesStep)
        model.undoing().registerUndo(actionName, [old, setter](AppModel& m) { (m.settingsEditing().*setter)(old); });
}

} // namespace

void AppModelSettings::pushSettingsToEngine()
{
    MainThread::require("AppModelSettings::pushSettingsToEngine");
    // A copy: later edits never change what this push sends. Pushes are neither merged nor
    // cancelled; the engine takes them in order. The picture in view then is measured again.
    const CompressionSettings copy = model().settings();
    const std::optional<int> inView = model().previewItemID() ? model().previewItemID() : model().croppingItemID();
    model().afterEngine(model().engine()->apply(copy), [this, inView] {
        if (inView)
            model().ownSettings().remeasure(*inView);
    });
}

void AppModelSettings::setIsAdjusting(bool value)
{
    MainThread::require("AppModelSettings::setIsAdjusting");
    const bool ends = m_isAdjusting && !value;
    if (!assign(m_isAdjusting, value, &AppModelSettings::isAdjustingChanged))
        return;
    // What a continuous edit held back reaches the engine once, at its end: the batch settings,
    // then the held own settings.
    if (ends) {
        pushSettingsToEngine();
        model().ownSettings().pushOwnSettings();
    }
}

void AppModelSettings::endAdjusting()
{
    setIsAdjusting(false);
}

CompressionSettings AppModelSettings::outputView() const
{
    MainThread::require("AppModelSettings::outputView");
    return OutputRows::selected(m_selectedOutputID, model().settings());
}

void AppModelSettings::updateSelectedOutput(const CompressionSettings& view)
{
    MainThread::require("AppModelSettings::updateSelectedOutput");
    const std::optional<QString> row = m_selectedOutputID;
    model().editSettings([&](CompressionSettings& settings) { OutputRows::update(view, row, settings); });
}

void AppModelSettings::setCropAnchor(std::optional<CropAnchor> anchor)
{
    // The anchor is no row field, so it lands in the batch settings.
    setViewField(model(), &CompressionSettings::cropAnchor, anchor, QStringLiteral("Crop start"), &AppModelSettings::setCropAnchor);
}

void AppModelSettings::setFormat(OutputFormat format)
{
    setViewField(model(), &CompressionSettings::format, format, QStringLiteral("Format"), &AppModelSettings::setFormat);
}

void AppModelSettings::setEffort(EncoderEffort effort)
{
    MainThread::require("AppModelSettings::setEffort");
    // Effort is no row field: it is the batch's.
    if (model().settings().effort == effort)
        return;
    const EncoderEffort old = model().settings().effort;
    model().editSettings([effort](CompressionSettings& settings) { settings.effort = effort; });
    model().undoing().registerUndo(QStringLiteral("Effort"), [old](AppModel& model) { model.settingsEditing().setEffort(old); });
}

void AppModelSettings::setQuality(double quality)
{
    // During a drag the drag's end files one step for the whole drag.
    setViewField(model(), &CompressionSettings::quality, quality, QStringLiteral("Quality"), &AppModelSettings::setQuality,
                 !m_qualityBeforeDrag);
}

void AppModelSettings::beginQualityDrag()
{
    m_qualityBeforeDrag = outputView().quality;
}

void AppModelSettings::endQualityDrag()
{
    MainThread::require("AppModelSettings::endQualityDrag");
    if (!m_qualityBeforeDrag)
        return;
    const double before = *m_qualityBeforeDrag;
    m_qualityBeforeDrag.reset();
    if (outputView().quality != before)
        model().undoing().registerUndo(QStringLiteral("Quality"), [before](AppModel& model) { model.settingsEditing().setQuality(before); });
}

void AppModelSettings::setLongEdge(int longEdge)
{
    CompressionSettings view = outputView();
    const SizeRecipe before = sizeRecipe(view);
    // Below 640 is no limit; above 8192 is 8192. The value is written back even when unchanged,
    // so the preset is forgotten and the engine gets the settings again.
    view.setLongEdge(longEdge);
    updateSelectedOutput(view);
    if (!m_longEdgeBeforeDrag && sizeRecipe(outputView()) != before)
        model().undoing().registerUndo(QStringLiteral("Resize"), [before](AppModel& model) { model.settingsEditing().restoreSizeRecipe(before); });
}

void AppModelSettings::beginLongEdgeDrag()
{
    setLongEdgeBeforeDrag(sizeRecipe(outputView()));
}

void AppModelSettings::endLongEdgeDrag()
{
    MainThread::require("AppModelSettings::endLongEdgeDrag");
    if (!m_longEdgeBeforeDrag)
        return;
    const SizeRecipe before = *m_longEdgeBeforeDrag;
    setLongEdgeBeforeDrag(std::nullopt);
    if (sizeRecipe(outputView()) != before)
        model().undoing().registerUndo(QStringLiteral("Resize"), [before](AppModel& model) { model.settingsEditing().restoreSizeRecipe(before); });
}

void AppModelSettings::setSeveralOutputs(bool on)
{
    MainThread::require("AppModelSettings::setSeveralOutputs");
    // Switching rows off drops them, and neither way files an undo step: the rows come back as
    // the starters, not as they were.
    if (!on) {
        model().editSettings([](CompressionSettings& settings) { settings.outputs.clear(); });
        setSelectedOutputID(std::nullopt);
        return;
    }
    // Told before the rows arrive: what they put on hold is judged on the settings without them.
    const std::optional<QString> notice = model().settings().hasOutputs() ? std::nullopt : outputsPausedNotice();
    const QList<OutputSpec> starters = OutputRows::starters();
    model().editSettings([&starters](CompressionSettings& settings) { settings.outputs = starters; });
    setSelectedOutputID(starters.first().id);
    if (notice)
        model().post(notice);
}

std::optional<QString> AppModelSettings::outputsPausedNotice() const
{
    MainThread::require("AppModelSettings::outputsPausedNotice");
    const SizeShape batchShape = model().settings().sizeShape();
    const std::optional<QString> shapePart = model().settings().appliesShapeToAll && batchShape != SizeShape::automatic
                                                 ? std::optional(label(batchShape))
                                                 : std::nullopt;
    const auto paused = std::count_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(), [this](const BatchItem& item) {
        const PictureSettings own = model().ownSettings().heldOwnSettings().value(item.id, item.ownSettings);
        return !own.isEmpty() || item.ownsShape
            || (!model().settings().appliesShapeToAll && item.effectiveSettings(model().settings()).sizeShape() != SizeShape::automatic);
    });
    const QString pictures = paused == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(paused);
    if (!shapePart)
        return paused == 0 ? std::nullopt : std::optional(QStringLiteral("Own settings on %1 paused").arg(pictures));
    if (paused == 0)
        return *shapePart + QStringLiteral(" paused while Several files each is on");
    return *shapePart + QStringLiteral(" and own settings on %1 paused").arg(pictures);
}

void AppModelSettings::applyRemedy(const Remedy& remedy)
{
    MainThread::require("AppModelSettings::applyRemedy");
    // On the batch itself, not the selected row; unclamped; no undo step.
    model().editSettings([&remedy](CompressionSettings& settings) { settings = remedy.apply(settings); });
    model().post(remedy.title() + QStringLiteral(" applied to the batch."));
}

CompressionSettings AppModelSettings::effectiveSettings(const std::optional<BatchItem>& item) const
{
    MainThread::require("AppModelSettings::effectiveSettings");
    if (const std::optional<QString> output = cropOutputID()) {
        if (const std::optional<OutputSpec> row = OutputRows::find(output, model().settings()); row && row->id == *output)
            return OutputRows::settings(*row, model().settings());
    }
    if (!item)
        return model().settings();
    return item->effectiveSettings(model().settings());
}

std::optional<PixelBox> AppModelSettings::effectiveBox(const std::optional<BatchItem>& item) const
{
    const CompressionSettings effective = effectiveSettings(item);
    if (effective.sizeShape() == SizeShape::automatic)
        return std::nullopt;
    return PixelBox{effective.resizeWidth, effective.resizeHeight};
}

int AppModelSettings::itemsOverTarget() const
{
    MainThread::require("AppModelSettings::itemsOverTarget");
    const qint64 target = model().settings().targetBytes;
    if (target < 1)
        return 0;
    return int(std::count_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(), [target](const BatchItem& item) {
        const std::optional<qint64> bytes = item.resultBytes();
        return item.status.isReadyOrSaved() && bytes && *bytes > target;
    }));
}

void AppModelSettings::setSelectedOutputID(std::optional<QString> value)
{
    assign(m_selectedOutputID, std::move(value), &AppModelSettings::selectedOutputIDChanged);
}

void AppModelSettings::setQualityBaselineSettings(CompressionSettings value)
{
    assign(m_qualityBaselineSettings, std::move(value), &AppModelSettings::qualityBaselineSettingsChanged);
}

void AppModelSettings::setLongEdgeBeforeDrag(std::optional<SizeRecipe> value)
{
    assign(m_longEdgeBeforeDrag, std::move(value), &AppModelSettings::longEdgeBeforeDragChanged);
}

void AppModelSettings::setQualityBeforeDrag(std::optional<double> value)
{
    MainThread::require("AppModelSettings::setQualityBeforeDrag");
    m_qualityBeforeDrag = std::move(value);
}

void AppModelSettings::setKeptLongEdge(QHash<QString, int> value)
{
    assign(m_keptLongEdge, std::move(value), &AppModelSettings::keptLongEdgeChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelSettings.cpp"
