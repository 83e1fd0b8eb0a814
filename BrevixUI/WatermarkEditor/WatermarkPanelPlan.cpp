/*
 * Copies the open edit into a plain value and sorts the model's problem into one of two places by
 * its kind.
 */
#include "BrevixUI/WatermarkEditor/WatermarkPanelPlan.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"

WatermarkPanelPlan planWatermarkPanel(const AppModel& model)
{
    WatermarkPanelPlan plan;
    const std::optional<WatermarkEditing>& editing = model.editingWatermark();
    if (!editing)
        return plan; // the fallback mark, as the bindings read it
    plan.editing = true;
    plan.name = editing->name;
    plan.mark = editing->mark;
    // Looked at only while an edit is open. Each kind other than name counts as content, so at
    // most one of the two messages is set.
    if (const std::optional<AppModel::WatermarkProblem>& problem = model.watermarkEditing().watermarkProblem()) {
        if (problem->kind == AppModel::WatermarkProblem::Kind::name)
            plan.nameProblem = problem->message;
        else
            plan.contentProblem = problem->message;
    }
    return plan;
}
