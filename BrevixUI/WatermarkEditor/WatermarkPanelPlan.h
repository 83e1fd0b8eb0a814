// What the side panel shows, read from the app model: its groups only while an edit is open, the
// name, the kind whose section stands under the kind switch, where the model's problem shows (a
// name problem under the name field with the red outline, a content problem under the kind's
// section), and the two switches of the text section.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QString>

#include <optional>

class AppModel;

struct WatermarkPanelPlan
{
    bool editing = false;
    QString name;
    Watermark mark;
    std::optional<QString> nameProblem;
    std::optional<QString> contentProblem;

    bool operator==(const WatermarkPanelPlan&) const = default;
};

WatermarkPanelPlan planWatermarkPanel(const AppModel& model);
