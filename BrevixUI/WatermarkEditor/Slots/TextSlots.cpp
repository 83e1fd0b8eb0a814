// The text section's entry (the token field with its chip row) and the font rows of the text and
// of the QR code's initials, each following the edit in progress.
#include "BrevixUI/WatermarkEditor/EditorSlots.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/WatermarkEditor/Font/FontRow.h"
#include "BrevixUI/WatermarkEditor/Text/TokenTextEntry.h"

namespace EditorSlots {

namespace {

QString& fontField(Watermark& mark, FontTarget target)
{
    return target == FontTarget::text ? mark.font : mark.initialsFont;
}

RailBinding<QString> markFont(AppModel& model, FontTarget target)
{
    return {[&model, target] {
                std::optional<WatermarkEditing> editing = model.editingWatermark();
                return editing ? fontField(editing->mark, target) : QString();
            },
            [&model, target](const QString& name) {
                std::optional<WatermarkEditing> editing = model.editingWatermark();
                if (!editing || fontField(editing->mark, target) == name)
                    return;
                fontField(editing->mark, target) = name;
                model.setEditingWatermark(std::move(editing));
            }};
}

}

QWidget* textEntry(AppModel& model, QWidget* parent)
{
    return new TokenTextEntry(model, parent);
}

QWidget* fontRow(AppModel& model, FontTarget target, QWidget* parent)
{
    // The initials row treats an empty name as the initials' default face and offers no "App font".
    const std::optional<QString> appFace =
        target == FontTarget::initials ? std::optional(Watermark::initialsFontName()) : std::nullopt;
    auto* row = new FontRow(
            markFont(model, target), appFace,
            [&model](const std::optional<QString>& name) { model.watermarkEditing().setEditorFontPreview(name); },
            model.defaults(), FontCatalogue::installed(), parent);
    QObject::connect(&model, &AppModel::editingWatermarkChanged, row,
                     &FontRow::refresh);
    return row;
}

}
