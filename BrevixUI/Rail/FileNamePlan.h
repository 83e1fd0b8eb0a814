// What the rail's File name group shows, from the batch settings and the selected output id: the
// naming styles on offer and the example name of the sample picture. Pure functions on values.
#pragma once

#include "BrevixUI/Rail/OutputsPlan.h"

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QList>
#include <QString>

#include <optional>

namespace FileNamePlan {

// The example's fixed start: the sample's name and an arrow.
inline const QString leadIn = QStringLiteral("hero-shot.png \u2192 ");

// Original, Suffix and Prefix always; Replace only while the rule in force is find-and-replace,
// since the rail can show such a rule (from a preset) but has no fields to make one.
QList<RailOption<NamingRule::Style>> namingStyleOptions(NamingRule::Style current);

// Whether the style adds the typed text, and so shows the field for it.
bool showsAffix(NamingRule::Style style);

// The name the save gives the sample: the rule the save uses (with outputs a suffix rule counts
// as original), the selected output's ending or folder, its format's extension, made safe the
// way the file name is. Without an output that is on, the rule and the selected output's format.
// `source` is the sample picture's path (the rail's hero shot unless given).
QString namingExample(const CompressionSettings& settings, const std::optional<QString>& selectedID,
                      const QString& source = OutputsPlan::sampleSource);

}
