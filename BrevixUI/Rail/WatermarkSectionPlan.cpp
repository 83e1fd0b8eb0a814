/*
 * Reads the model once and returns a plain value for the Watermark group: the scope decides where
 * the mark, the saved watermark and the rows come from, and showsSetup and label then derive the
 * setup flag and title.
 */
#include "BrevixUI/Rail/WatermarkSectionPlan.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"

namespace WatermarkSectionPlan {

bool showsSetup(const QList<SavedWatermark>& library, const std::optional<Watermark>& mark)
{
    return library.isEmpty() && !mark;
}

QString label(const std::optional<Watermark>& mark, const std::optional<SavedWatermark>& saved)
{
    if (!mark)
        return QStringLiteral("None");
    // Reached only with a mark in effect, so a saved watermark passed without a mark still reads
    // "None".
    if (saved)
        return saved->name;
    return QStringLiteral("Custom");
}

WatermarkSectionState state(const AppModel& model, WatermarkSectionScope scope)
{
    using Field = PictureSettings::Field;
    WatermarkSectionState state;
    // The batch's mark is the starting value; picture scope replaces it, possibly with no mark,
    // only when the model has settings to show.
    std::optional<Watermark> mark = model.settings().watermark;
    if (scope == WatermarkSectionScope::picture) {
        if (const std::optional<CompressionSettings> shown = model.ownSettings().pictureScopeSettings())
            mark = shown->watermark;
        state.inUse = model.ownSettings().ownSavedWatermark();
        state.rows = model.ownSettings().ownWatermarkRows();
        if (model.ownSettings().focusedPicture() && model.ownSettings().focusedOwnSettings().isSet(Field::watermark))
            state.batchLabel = model.ownSettings().batchWatermarkLabel();
    } else {
        state.inUse = model.watermarks().batchSavedWatermark();
        state.rows = model.watermarks().batchWatermarkRows();
        state.countLine =
                model.ownSettings().ownSettingsSummary(QStringLiteral("watermark"), {Field::watermark}, false);
    }
    // Runs after both branches because it needs the final mark.
    state.showsSetup = showsSetup(model.watermarks().savedWatermarks(), mark);
    state.title = label(mark, state.inUse);
    return state;
}

}
