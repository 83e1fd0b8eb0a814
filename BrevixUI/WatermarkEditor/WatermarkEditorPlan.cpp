/*
 * Condenses the app model into one plain value without changing it. The kicker depends on the open
 * edit alone, the notice on the batch alone, and the stage on two optional answers of the model.
 */
#include "BrevixUI/WatermarkEditor/WatermarkEditorPlan.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/RailControls/OneLineText.h"

// Trimming serves the comparison only, which minds case: "watermark" still gives "· watermark".
QString watermarkEditorKicker(const QString& name)
{
    const QString line = OneLineText::withoutControls(name, OneLineText::Breaks::space);
    // A new mark is named after the title: "Watermark · Watermark" would say it twice.
    if (line.trimmed() == QLatin1String(WatermarkEditorPlan::title))
        return {};
    return QStringLiteral("· ") + line;
}

WatermarkEditorPlan planWatermarkEditor(const AppModel& model)
{
    WatermarkEditorPlan plan;
    const std::optional<WatermarkEditing>& editing = model.editingWatermark();
    plan.editing = editing.has_value();
    if (editing)
        plan.kicker = watermarkEditorKicker(editing->name);
    plan.photos = model.watermarkEditing().editingPhotos();
    const std::optional<BatchItem> shown = model.watermarkEditing().editingWatermarkPreviewItem();
    if (shown)
        plan.currentID = shown->id;
    // A picture to draw on and a mark to draw are both needed, so currentID can be set while this
    // is false.
    plan.showsStage = shown.has_value() && model.watermarkEditing().editorStageMark().has_value();
    plan.showsNotice = model.snapshot().items.isEmpty();
    return plan;
}
