// Size recipes: the shape, exact size and long edge that an output row asks for, written back as
// one undoable step. They belong to framing; the settings rail's long-edge setter needs them first,
// for its "Resize" undo, so they start here.

#include "BrevixUI/AppModel/AppModelSettings.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixCore/Settings/OutputRows.h"

#include <algorithm>

AppModelSettings::SizeRecipe AppModelSettings::sizeRecipe(const CompressionSettings& settings)
{
    return {settings.sizeShape(), settings.resizeWidth, settings.resizeHeight, settings.maxLongEdge};
}

void AppModelSettings::applySizeRecipe(SizeRecipe recipe, const std::optional<QString>& output, const QString& actionName)
{
    MainThread::require("AppModelSettings::applySizeRecipe");
    const SizeRecipe current = sizeRecipe(OutputRows::selected(output, model().settings()));
    if (recipe == current)
        return;
    // A long edge set while the shape is automatic is kept for when the row returns to it.
    const QString key = output.value_or(QString());
    if (current.shape == SizeShape::automatic) {
        QHash<QString, int> kept = m_keptLongEdge;
        kept.insert(key, current.longEdge);
        setKeptLongEdge(std::move(kept));
    } else if (recipe.shape == SizeShape::automatic && recipe.longEdge == 0) {
        recipe.longEdge = std::max(0, m_keptLongEdge.value(key, 0));
    }
    if (recipe == current)
        return;
    // A gesture files one step of its own when it ends.
    if (!model().framing().gestureStart()) {
        model().undoing().registerUndo(actionName, [current, output, actionName](AppModel& model) {
            model.settingsEditing().applySizeRecipe(current, output, actionName);
        });
    }
    CompressionSettings view = OutputRows::selected(output, model().settings());
    view.apply(recipe.shape);
    view.resizeWidth = recipe.width;
    view.resizeHeight = recipe.height;
    view.maxLongEdge = recipe.longEdge;
    model().editSettings([&view, &output](CompressionSettings& settings) { OutputRows::update(view, output, settings); });
}

void AppModelSettings::restoreSizeRecipe(const SizeRecipe& recipe)
{
    applySizeRecipe(recipe, model().outputRows().selectedOutputID(), QStringLiteral("Resize"));
}
