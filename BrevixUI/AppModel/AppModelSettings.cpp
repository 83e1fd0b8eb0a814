// Editing the batch settings: the rail's undoable setters over the selected output row (the rows
// themselves are AppModelOutputRows.cpp's), the drags that become one undo step, remedies and the
// results over the target. The one road by which the settings change (settingsDidChange) is the
// model's own (AppModelProperties.cpp).

#include "BrevixUI/AppModel/AppModelSettings.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelUndo.h"


#include <algorithm>

namespace {

// One field of the output view written back, with the step that sets it back through the same
// setter; the current value changes nothing.
template<typename T>
void setViewField(AppModel& model, T CompressionSettings::*field, T value, const QString& actionName,
                  void (AppModelSettings::*setter)(T), bool filesStep = true)
{
    CompressionSettings view = model.outputRows().outputView();
    if (view.*field == value)
        return;
    const T old = view.*field;
    view.*field = std::move(value);
    model.outputRows().updateSelectedOutput(view);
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
    m_qualityBeforeDrag = model().outputRows().outputView().quality;
}

void AppModelSettings::endQualityDrag()
{
    MainThread::require("AppModelSettings::endQualityDrag");
    if (!m_qualityBeforeDrag)
        return;
    const double before = *m_qualityBeforeDrag;
    m_qualityBeforeDrag.reset();
    if (model().outputRows().outputView().quality != before)
        model().undoing().registerUndo(QStringLiteral("Quality"), [before](AppModel& model) { model.settingsEditing().setQuality(before); });
}

void AppModelSettings::setLongEdge(int longEdge)
{
    CompressionSettings view = model().outputRows().outputView();
    const SizeRecipe before = sizeRecipe(view);
    // Below 640 is no limit; above 8192 is 8192. The value is written back even when unchanged,
    // so the preset is forgotten and the engine gets the settings again.
    view.setLongEdge(longEdge);
    model().outputRows().updateSelectedOutput(view);
    if (!m_longEdgeBeforeDrag && sizeRecipe(model().outputRows().outputView()) != before)
        model().undoing().registerUndo(QStringLiteral("Resize"), [before](AppModel& model) { model.settingsEditing().restoreSizeRecipe(before); });
}

void AppModelSettings::beginLongEdgeDrag()
{
    setLongEdgeBeforeDrag(sizeRecipe(model().outputRows().outputView()));
}

void AppModelSettings::endLongEdgeDrag()
{
    MainThread::require("AppModelSettings::endLongEdgeDrag");
    if (!m_longEdgeBeforeDrag)
        return;
    const SizeRecipe before = *m_longEdgeBeforeDrag;
    setLongEdgeBeforeDrag(std::nullopt);
    if (sizeRecipe(model().outputRows().outputView()) != before)
        model().undoing().registerUndo(QStringLiteral("Resize"), [before](AppModel& model) { model.settingsEditing().restoreSizeRecipe(before); });
}

void AppModelSettings::applyRemedy(const Remedy& remedy)
{
    MainThread::require("AppModelSettings::applyRemedy");
    // On the batch itself, not the selected row; unclamped; no undo step.
    model().editSettings([&remedy](CompressionSettings& settings) { settings = remedy.apply(settings); });
    model().post(remedy.title() + QStringLiteral(" applied to the batch."));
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
