// Size recipes: the shape, exact size and long edge that an output row asks for, written back as
// one undoable step. They belong to framing; the settings rail's long-edge setter needs them first,
// for its "Resize" undo, so they start here.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <algorithm>

AppModel::SizeRecipe AppModel::sizeRecipe(const CompressionSettings& settings)
{
    return {settings.sizeShape(), settings.resizeWidth, settings.resizeHeight, settings.maxLongEdge};
}

std::optional<QString> AppModel::cropOutputID() const
{
    MainThread::require("AppModel::cropOutputID");
    if (!m_settings.hasOutputs())
        return std::nullopt;
    const QList<Delivery> deliveries = Delivery::all(m_settings);
    if (framing().cropShapeID() && std::any_of(deliveries.cbegin(), deliveries.cend(),
                                     [this](const Delivery& delivery) { return delivery.id == *framing().cropShapeID(); }))
        return framing().cropShapeID();
    if (deliveries.isEmpty())
        return std::nullopt;
    return deliveries.first().id;
}

void AppModel::applySizeRecipe(SizeRecipe recipe, const std::optional<QString>& output, const QString& actionName)
{
    MainThread::require("AppModel::applySizeRecipe");
    const SizeRecipe current = sizeRecipe(OutputRows::selected(output, m_settings));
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
    if (!framing().gestureStart()) {
        undoing().registerUndo(actionName, [current, output, actionName](AppModel& model) {
            model.applySizeRecipe(current, output, actionName);
        });
    }
    CompressionSettings view = OutputRows::selected(output, m_settings);
    view.apply(recipe.shape);
    view.resizeWidth = recipe.width;
    view.resizeHeight = recipe.height;
    view.maxLongEdge = recipe.longEdge;
    editSettings([&view, &output](CompressionSettings& settings) { OutputRows::update(view, output, settings); });
}

void AppModel::restoreSizeRecipe(const SizeRecipe& recipe)
{
    applySizeRecipe(recipe, m_selectedOutputID, QStringLiteral("Resize"));
}
