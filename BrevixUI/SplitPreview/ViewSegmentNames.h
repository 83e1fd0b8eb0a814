#pragma once
// The view switch's segments by name: the raw value each is stored and built from, the word it
// shows, and the order they stand in. Only the three lower-case raw values build a segment.

#include "BrevixUI/AppModel/ViewSegment.h"

#include <QString>

#include <array>
#include <optional>

namespace ViewSegments {

inline constexpr std::array<ViewSegment, 3> allCases{ViewSegment::before, ViewSegment::after, ViewSegment::split};

QString rawValue(ViewSegment segment);
QString word(ViewSegment segment);
std::optional<ViewSegment> fromRaw(const QString& raw);

}
