// What the Watermark group shows in either scope, read from the model: the setup button alone
// while there is no saved watermark and no mark in effect, else the pop-up (its title and rows)
// with the actions row on the saved watermark in use; under it the batch's count of pictures
// with a watermark of their own, or, for a picture that has one, the batch's label to go back to.
#pragma once

#include "BrevixCore/Watermark/SavedWatermark.h"
#include "BrevixUI/WatermarkPicker/WatermarkMenuRow.h"

#include <QList>

#include <optional>

class AppModel;

enum class WatermarkSectionScope { batch, picture };

struct WatermarkSectionState
{
    bool showsSetup = false;
    QString title;
    QList<WatermarkMenuRow> rows;
    std::optional<SavedWatermark> inUse;  // the saved watermark the mark in effect is
    std::optional<QString> countLine;     // batch: "· 1 picture has its own watermark"
    std::optional<QString> batchLabel;    // picture with its own watermark setting: the batch's label

    bool operator==(const WatermarkSectionState&) const = default;
};

namespace WatermarkSectionPlan {

// No saved watermark and no mark in effect.
bool showsSetup(const QList<SavedWatermark>& library, const std::optional<Watermark>& mark);
// "None", the saved watermark's name, or "Custom" for a mark no saved one matches.
QString label(const std::optional<Watermark>& mark, const std::optional<SavedWatermark>& saved);

// The picture scope reads the picture in view; without one it shows what the batch would.
WatermarkSectionState state(const AppModel& model, WatermarkSectionScope scope);

}
