// The one way the panel's own controls edit a field of the mark: read it from the edit in
// progress (from the plain starting mark while none is open), write a changed copy of the edit
// back through the app model (dropped while none is open). Main thread.
#pragma once

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

namespace WatermarkPanelBinding {

// The mark the controls show while no edit is open: every field at its starting value.
inline const Watermark& fallbackMark()
{
    static const Watermark mark;
    return mark;
}

template <typename T>
RailBinding<T> binding(AppModel& model, T Watermark::*field)
{
    return {[&model, field]() -> T {
                MainThread::require("WatermarkPanelBinding::get");
                const std::optional<WatermarkEditing>& editing = model.editingWatermark();
                return editing ? editing->mark.*field : fallbackMark().*field;
            },
            [&model, field](const T& value) {
                MainThread::require("WatermarkPanelBinding::set");
                std::optional<WatermarkEditing> editing = model.editingWatermark();
                if (!editing)
                    return;
                editing->mark.*field = value;
                model.setEditingWatermark(editing);
            }};
}

}
