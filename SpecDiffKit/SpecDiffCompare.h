// The comparison of one scene: the contract's facts against the application's, every difference
// that matters as a finding, in a fixed order: the window, then per contract tag in tag order its
// presence, text, size and position (or its absence from the app), then the tags only the app
// reports. Geometry differs only by more than 2 points; declared exceptions silence what they
// cover.
#pragma once

#include "SpecDiffKit/SpecDiffExceptions.h"
#include "SpecDiffKit/SpecDiffFinding.h"
#include "SpecDiffKit/SpecFact.h"

#include <QList>

#include <optional>

namespace SpecDiff {

// The points by which geometry may differ and still count as the same.
inline constexpr double tolerance = 2;

// `positions` false leaves positions out; windows are compared only when both are given.
QList<Finding> compare(const QString& scene, const SpecFacts& contract, const SpecFacts& app,
                       const Exceptions& exceptions, bool positions, std::optional<WindowFact> contractWindow,
                       std::optional<WindowFact> appWindow);

}
