#pragma once
// What the split preview shows: the original, the result, or both side by side.

enum class ViewSegment { before, after, split };
