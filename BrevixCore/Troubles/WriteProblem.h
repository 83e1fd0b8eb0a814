// Why a file could not be written, in the three kinds the interface tells apart: the disk is
// full, the disk is read-only, or the destination refused for any other reason.
#pragma once

#include "Platform/Errors/PlatformError.h"

enum class WriteProblem { outOfSpace, readOnlyVolume, refused };

// Classifies a failed write. The error and, one level down, its underlying error are looked at
// in that order and the first that says "out of space" or "read-only" decides; deeper causes
// are not followed, because a wrapper two levels up has usually already turned them into
// something else (a permission refusal, say). Everything else is `refused`.
WriteProblem writeProblemFrom(const PlatformError& error);
