// The mark under edit as the editor's controls see it: read from the app model's edit (a default
// mark while none is open), and written back one field at a time as a changed copy of the edit,
// so the model stays the only keeper of the mark. Main thread.
#pragma once

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/SettingsRail/RailBinding.h"
#include "BrevixUI/WatermarkEditor/MarkAcross.h"

#include "BrevixCore/Watermark/Watermark.h"

namespace EditedMark {

// The edit's mark, or a new default mark while nothing is edited.
inline Watermark current(const AppModel& model)
{
    const std::optional<WatermarkEditing>& editing = model.editingWatermark();
    return editing ? editing->mark : Watermark();
}

// The mark the controls show while nothing is edited: every field at its starting value.
inline const Watermark& fallbackMark()
{
    static const Watermark mark;
    return mark;
}

// One field of the edit's mark; a write while nothing is edited goes nowhere.
template <typename T>
RailBinding<T> field(AppModel& model, T Watermark::*member)
{
    return {[&model, member]() -> T {
                MainThread::require("EditedMark::field");
                const std::optional<WatermarkEditing>& editing = model.editingWatermark();
                return editing ? editing->mark.*member : fallbackMark().*member;
            },
            [&model, member](const T& value) {
                MainThread::require("EditedMark::field");
                std::optional<WatermarkEditing> editing = model.editingWatermark();
                if (!editing)
                    return;
                editing->mark.*member = value;
                model.setEditingWatermark(std::move(editing));
            }};
}

}
