#pragma once
// The target-size search around the core run.

#include "BrevixCore/Pipeline/Codec.h"

#include <functional>

namespace Codec {
using CoreRun = std::function<CodecOutcome<Result>(const CompressionSettings&)>;

// Without a target (targetBytes below 1) or for PNG: one run as set. Otherwise the run as set,
// kept when it fits; else 8 steps of bisection on quality between 0.05 and the set quality,
// keeping the best fitting result or, when none fits, the smallest. The first failure ends the
// search with that failure. At most 9 runs.
CodecOutcome<Result> searchTargetSize(const CompressionSettings& settings, const CoreRun& run);
}
